#pragma once
// A request for a page picture, and the description a stored picture keeps
// of how it was made: the page, the page's random code at that moment (it
// changes whenever the page is changed, so that a picture of an older state
// never matches) and the painting options.
#include "model/components/core/UVellTypes.h"

#include <QRectF>
#include <QString>

#include <pugixml.hpp>

class TVellAbstractNode;

class TVellPageCacheQueryParameter {
public:
    explicit TVellPageCacheQueryParameter(const QString& pageID = QString());
    // For the page as it is now: its ID and random code.
    explicit TVellPageCacheQueryParameter(const TVellAbstractNode& page);
    virtual ~TVellPageCacheQueryParameter() = default;
    TVellPageCacheQueryParameter(const TVellPageCacheQueryParameter&) = default;
    TVellPageCacheQueryParameter& operator=(const TVellPageCacheQueryParameter&) = default;

    // The attributes of an index "page" element and its "parameter" child.
    virtual void LoadFromXml(pugi::xml_node element);
    virtual void SaveToXml(pugi::xml_node element) const;
    // The options, not the page, its code or the shell's look.
    void Assign(const TVellPageCacheQueryParameter& source);
    // Same page, same code and the same options; the cipher flag and the
    // shell's look do not count.
    virtual bool IsEqualQuery(const TVellPageCacheQueryParameter& query) const;

    // Page IDs name files in the cache folder: only letters, digits and
    // "-", "_", "{", "}" of a sensible length make one.
    static bool IsValidFileID(const QString& id);

    QString PageID;
    QString Key;
    bool Transparent = false;
    bool OnlyContent = false;
    float Scale = 1;
    bool IncludeBorder = false;
    bool IncludeOverBoundsCom = false;
    bool IncludeOverBoundsCommentCom = false;
    bool IncludeComment = false;
    // Pictures are stored plainly; an entry marked enciphered (left by an
    // older program) is never used.
    bool Encrypt = false;
    bool IsExportHtml = false;
    bool IsEffectiveArea = false;
    // Left, top, right and bottom margins.
    QRectF Margin;
    TShellDrawMode ShellDrawMode = TShellDrawMode::SmNormal;
    TShellOS ShellOS = TShellOS::SoIOS;
};

// "(left,top,right,bottom)" with "." decimals; text that is no such
// rectangle reads as the zero rectangle.
QString MarginToText(const QRectF& margin);
QRectF TextToMargin(const QString& text);
