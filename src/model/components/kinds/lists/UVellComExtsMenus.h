#pragma once
// The vertical menu and the horizontal menu bar, drawn from their text: one
// menu row per line (with marks, shortcuts, sub-menu arrows and separators
// written in the line itself), one bar title per comma-separated item. Every
// row and title carries its own page link and interaction entry.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"

// One line of a menu's text as the menu shows it.
struct TMenuRow {
    enum class TMark { None, Radio, Check };
    bool Separator = false;
    bool Disabled = false;
    TMark Mark = TMark::None;
    bool SubMenu = false;
    QString Caption;
    QString Shortcut;
    bool operator==(const TMenuRow&) const = default;
};

// Blank, or nothing but "-", or nothing but "=" (blanks around ignored).
bool IsMenuSeparator(const QString& row);
// Reads one line: a separator; "-text-" greyed; "o " radio, "x " check
// (either case); a closing ">" for a sub-menu arrow; "caption,shortcut".
TMenuRow ParseMenuRow(const QString& row);

class TVellMenu : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)
    PLV_TRAITS(ItemHeight, "StyleCopy")
    PLV_PROPERTY(Fmx::TAlphaColor, SeparatorColor, 0xFF666666)
    PLV_TRAITS(SeparatorColor, "StyleCopy Repaints")
public:
    TVellMenu(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* ItemHeight() const { return &FItemHeight; }
    void SetItemHeight(TRange* value);
    // The height the rows take.
    float RowsHeight() const;

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void DrawRow(Fmx::TCanvas& canvas, const TMenuRow& row, const QRectF& rect);

    mutable TRange FItemHeight{25, 16, 100, 1};
};

class TVellMenuBar : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellMenuBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // The title rectangles of the last drawing; empty for titles not drawn.
    const QList<QRectF>& TitleRects() const { return FTitleRects; }

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void DoAutoSizeChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QList<QRectF> FTitleRects;
};

class TVellComKindRegistry;
void RegisterMenuKinds(TVellComKindRegistry& registry);
