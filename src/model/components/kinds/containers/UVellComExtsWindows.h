#pragma once
// Window frames and separator lines: a desktop window with its title bar,
// buttons and bottom bar; a browser frame with its title and address lines;
// horizontal and vertical rules.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"

#include <QImage>

class TVellTitleWindow : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(bool, ShowDrag, false)
    PLV_TRAITS(ShowDrag, "StyleCopy Repaints")
    PLV_PROPERTY(bool, ShowMin, false)
    PLV_TRAITS(ShowMin, "StyleCopy Repaints")
    PLV_PROPERTY(bool, ShowMax, false)
    PLV_TRAITS(ShowMax, "StyleCopy Repaints")
    PLV_PROPERTY(bool, ShowClose, false)
    PLV_TRAITS(ShowClose, "StyleCopy Repaints")
    PLV_RANGE(TopHeight, 30, 20, 60, 1)
    PLV_TRAITS(TopHeight, "StyleCopy Repaints")
    PLV_RANGE(BottomHeight, 24, 0, 40, 1)
    PLV_TRAITS(BottomHeight, "StyleCopy Repaints")

public:
    TVellTitleWindow(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);


    // Where the last drawing put the buttons (close, maximise, minimise; empty
    // when hidden) and the title text (empty when there was no room).
    const QRectF& ButtonRect(int index) const { return FButtonRects[index]; }
    const QRectF& TitleRect() const { return FTitleRect; }

protected:
    void ResetTextToTypeID() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    QRectF GetSnapAlignInnerRect() const override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    QImage FMinBitmap, FMaxBitmap, FCloseBitmap, FDragBitmap;
    QRectF FButtonRects[3];
    QRectF FTitleRect;
};

// The address a new browser window shows on its second line: the maker's
// site, the one base address of the program's endpoints that never changes.
QString BrowserWindowAddress();

class TVellBrowserWindow : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellBrowserWindow(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);

    const QStringList& Lines() const { return FLines; }

    // "(l,t,r,b)" as four numbers; nothing for any other text.
    static std::optional<QRectF> ParseEdgeRect(const QString& text);

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    QRectF GetSnapAlignInnerRect() const override;

private:
    QString WireframeText(const char* key) const;

    QStringList FLines;
    QImage FSkin;
    QRectF FSkinCentre;
};

// A straight line of one thickness and dash, across the middle of the
// component: horizontal or vertical.
class TVellRuleBase : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TVellStrokeDash DashMode READ DashMode WRITE SetDashMode DESIGNABLE false)
    PLV_TRAITS(DashMode, "PerState StyleCopy Repaints")
    PLV_FIELD(UVellTypes::TVellStrokeDash, DashMode, TVellStrokeDash::SdSolid)

public:
    TVellRuleBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* Thickness() const { return &FThickness; }
    void SetThickness(TRange* value);
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }

    // The line the rule draws, in its own coordinates.
    virtual QLineF RuleLine() const = 0;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

    mutable TRange FThickness{2, 1, 12, 1};
};

class TVellHRule : public TVellRuleBase {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellHRule(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    QLineF RuleLine() const override;
};

class TVellVRule : public TVellRuleBase {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellVRule(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    QLineF RuleLine() const override;
};

class TVellComKindRegistry;
void RegisterWindowComKinds(TVellComKindRegistry& registry);
