#pragma once
// The content document of a page: root "vellup" with the page's frame as
// attributes (identity, versions, platform, orientation, sizes), the
// components in "controls" and the page parameters in "param".
//
// Reads never raise and never change the document (ParamData and
// GuideLineValueList excepted, which add "param"); what is missing or
// unreadable reads as its default.
#include "model/document/UVellAbstractPageDocument.h"
#include "model/components/core/UVellTypes.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QStringList>

#include <optional>

class IVellPageComponents;

class TVellPageDocument : public TVellAbstractPageDocument {
public:
    // Starts as a new empty page.
    TVellPageDocument();

    // ---- Frame.
    QString PageVersion() const override;
    void SetPageVersion(const QString& value) override;
    QString MinAllowVersion() const override;
    void SetMinAllowVersion(const QString& value) override;
    QString ID() const override;
    void SetID(const QString& value) override;
    TVellPlatform VellPlatform() const;
    void SetVellPlatform(TVellPlatform value);
    TVellScreenOrientation ScreenOrientation() const;
    void SetScreenOrientation(TVellScreenOrientation value);
    float MobilePageRatio() const;
    void SetMobilePageRatio(float value);
    QRectF ClipArea() const;
    void SetClipArea(const QRectF& value);
    QSize PageSize() const;
    void SetPageSize(const QSize& value);
    QSize DefaultPageSize() const;
    void SetDefaultPageSize(const QSize& value);
    // "controlCount" of "controls".
    int ComponentCount() const;

    // ---- Storage.
    pugi::xml_node ControlsData() override;
    pugi::xml_node RootNode() const { return FXmlDocument->document_element(); }
    void CreateNew() override;
    // Parses the whole stream from its start.
    void LoadFromStream(QIODevice& stream) override;
    // Writes at the stream's current position.
    void SaveToStream(QIODevice& stream) override;

    // ---- Components.
    // Replaces the content of "controls" by the page's components: the new
    // element is built aside and put in place only once every component
    // wrote itself, so an error leaves the stored components as they were.
    void WriteComponents(const IVellPageComponents& coms);

    // ---- Page parameters.
    // The "param" element, added when missing.
    pugi::xml_node ParamData();
    QString FontFamily() const;
    // Also gives every text style that follows the page's family the new
    // family.
    void SetFontFamily(const QString& value);
    int FontSize() const;
    // 0 keeps the platform's size; every component that follows the page's
    // text size gets the effective size.
    void SetFontSize(int value);
    QString Remark() const;
    void SetRemark(const QString& value);
    // 0 (no background colour) unless the stored colour is fully opaque.
    Fmx::TAlphaColor BackgroundColor() const;
    void SetBackgroundColor(Fmx::TAlphaColor value);
    // Nothing when the page has no "guideLines"; adds "param".
    std::optional<QList<TGuideLineValue>> GuideLineValueList();
    void SetGuideLineValueList(const QList<TGuideLineValue>& value);

    // ---- Scans.
    // The IDs of the masters placed on the page, in document order.
    QStringList GetAllRefMasterID() const;
    // How many "control" elements below "controls" name each master.
    QHash<QString, int> GetMasterReference() const;
    void TraversalAllLink(const TVellLinkTraversalProc& proc) override;

private:
    pugi::xml_node Root() const { return FXmlDocument->document_element(); }
    pugi::xml_node Controls() const;
    pugi::xml_node Param() const;
    pugi::xml_node EnsureControls();
    QSize ReadSize(const char* wName, const char* hName) const;
    void WriteSize(const char* wName, const char* hName, const QSize& value);

    std::unique_ptr<pugi::xml_document> FXmlDocument;
};

// "(left,top,right,bottom)" with invariant numbers, and back: the four
// numbers after the opening parenthesis; anything unreadable is the empty
// rectangle.
QString PageRectToText(const QRectF& rect);
QRectF PageTextToRect(const QString& text);
