#pragma once
// A vector icon: one glyph of an icon font, as the SVG drawing of its
// package entry. The entry is named by the glyph's code point in hexadecimal
// ("E904.svg"), and the icon's id puts the library name before it
// ("kxiconfontB_E904.svg").
#include "model/icons/UVellBaseIconAsset.h"

#include <QByteArray>
#include <QString>

class TVellSvgAsset : public TVellBaseIconAsset {
public:
    using TVellBaseIconAsset::TVellBaseIconAsset;

    // With a library, raises EKarvexError when the entry name without its
    // extension is no hexadecimal number (the package then fails to load).
    void SetID(const QString& id) override;
    int Code() const { return FCode; }

    // The entry's bytes, loaded on first use; null when there is no id, no
    // library, or the entry is missing or damaged.
    QByteArray Contents();
    // The drawing without its size attributes, for the renderer; empty when
    // there are no contents or they are no SVG.
    QByteArray SvgBytes();
    // An SVG file of the contents in the temporary folder, written once and
    // again only when it has gone; empty without contents or on an error.
    QString URL();

    void Load(QIODevice* stream) override;
    void Assign(const TVellBaseIconAsset& source) override;
    void Clear() override;

private:
    QByteArray FContents;
    bool FLoadTried = false;
    QByteArray FSvgBytes;
    bool FSvgBuilt = false;
    int FCode = -1;
    QString FURL;
};
