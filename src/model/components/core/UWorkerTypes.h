#pragma once
// Small values that component kinds and the editor share: a bitmap icon
// from an icon library, a glyph of an icon font, and the corner radius of a
// component (absolute, or in percent of half its shorter side).
#include "base/core/Types.h"
#include "model/components/core/UVellTypes.h"

#include <QImage>
#include <QString>
#include <QVariant>

#include <optional>

class TVellComponent;

class IIconDataBase {
public:
    virtual ~IIconDataBase() = default;
    // The path of the icon's file.
    virtual QString GetURL() const = 0;
};

class IIconAssetData : public IIconDataBase {
public:
    virtual QString GetID() const = 0;
    // Null when there is no picture.
    virtual const QImage* GetBitmap() const = 0;
};

class ISvgAssetData : public IIconDataBase {
public:
    virtual QString GetFontName() const = 0;
    virtual int GetFontCode() const = 0;
};

class TIconAssetData;
class TSvgAssetData;

// Components that carry an icon; an icon value replaces the glyph and the
// other way round. Null clears.
class IComIconAsset {
public:
    virtual ~IComIconAsset() = default;
    virtual void SetIconData(const IIconAssetData* value) = 0;
    virtual void SetSvgData(const ISvgAssetData* value) = 0;
};

// A bitmap icon: its library id (empty: no icon), its file and the picture
// read from that file on demand.
class TIconAssetData : public IIconAssetData {
public:
    QString ID;
    // Mutable: reading the picture on demand forgets a path that cannot be read.
    mutable QString URL;

    QString GetURL() const override { return URL; }
    QString GetID() const override { return ID; }
    // The picture, read and decoded from URL the first time it is asked for.
    // An unreadable file forgets the path; an undecodable one gives none.
    const QImage* GetBitmap() const override;
    // A null picture drops the held one.
    void SetBitmap(const QImage& value);

    void Assign(const IIconAssetData* source);
    void Clear();
    bool IsEmpty() const { return ID.isEmpty(); }
    // "id#path".
    QVariant ToValue() const;
    // "id#path", split at the first "#"; without "#" the whole text is the
    // path and the id stays empty. An empty value changes nothing.
    void ParseValue(const QVariant& value);

private:
    mutable std::optional<QImage> FBitmap;
};

// A glyph of an icon font: the font (library) name, the glyph code (-1: no
// glyph) and the glyph's SVG file.
class TSvgAssetData : public ISvgAssetData {
public:
    TSvgAssetData() = default;
    TSvgAssetData(const QString& fontName, int fontCode, const QString& url)
        : URL(url), FontName(fontName), FontCode(fontCode) {}

    QString URL;
    QString FontName;
    int FontCode = -1;

    QString GetURL() const override { return URL; }
    QString GetFontName() const override { return FontName; }
    int GetFontCode() const override { return FontCode; }

    void Assign(const ISvgAssetData* source);
    void Clear();
    bool IsEmpty() const { return FontName.isEmpty() || FontCode == -1; }
    // "font#code#path".
    QVariant ToValue() const;
    // "font#code#path"; a code that is no integer gives -1; missing "#"
    // leave the earlier parts empty and put the rest into the path. An empty
    // value changes nothing.
    void ParseValue(const QVariant& value);
};

namespace pugi {
class xml_node;
}

// The "icon" element of a component: the bitmap icon's id and the glyph's
// font and code (the glyph's file is the component's "URL" property).
void WriteIconElement(pugi::xml_node comNode, const QString& bitmapID, const TSvgAssetData& glyph);
// Reads the id and the glyph's font and code (a code that is no integer
// gives -1); false, changing nothing, without the element.
bool ReadIconElement(const pugi::xml_node& comNode, QString& bitmapID, TSvgAssetData& glyph);

// The corner radius of a component. The radius never exceeds its limit:
// 100 in percent mode, else half the owner's shorter side, rounded down; the
// range's maximum always shows that limit.
class TRadiusObject {
public:
    explicit TRadiusObject(TVellComponent* com);
    TRadiusObject(const TRadiusObject&) = delete;
    TRadiusObject& operator=(const TRadiusObject&) = delete;

    TRange* Radius() const { return &FRadius; }
    bool IsPercent() const { return FIsPercent; }

    // Both at once, as a component reads them from its element.
    void InitValue(bool isPercent, float radius);
    // Copies all four values, then clamps.
    void SetRadius(const TRange* value);
    void SetIsPercent(bool value);
    // The radius to draw with.
    float UsedRadiusValue() const;
    // Clamps to the current limit and tells the property panel the new bound.
    void VerifyRadius();

private:
    float HalfShortSide() const;

    TVellComponent* FCom;
    mutable TRange FRadius{0, 0, 100000, 4};
    bool FIsPercent = false;
};
