#pragma once
// A grid of colour swatches. Choosing a swatch reports its colour (red-low)
// and opacity; hovering one reports it as a preview.
#include "ui/controls/UColorBoxEvents.h"

#include <QWidget>

#include <vector>

class TColorBlock;

class TColorSelectorBase : public QWidget {
public:
    explicit TColorSelectorBase(QWidget* parent = nullptr);

    // The swatches in creation order; the grid's children.
    const std::vector<TColorBlock*>& Items() const { return FItems; }
    quint32 Color() const { return FColor; }
    // Highlights, without a report, the first swatch of that colour; when no
    // swatch has it the highlight stays where it was.
    void SetColor(quint32 rgb);
    Fmx::TAlphaColor HoveredColor() const { return FHoveredColor; }
    // Stores and reports the hovered colour (red-low, no opacity).
    virtual void SetHoveredColor(Fmx::TAlphaColor value);
    // Removes every swatch.
    void ClearSwatches();

    TColorChangeEvent OnChanged;
    TColorChangeEvent OnHovered;

protected:
    // Subclasses call it from their constructors.
    virtual void BuildSwatches() {}
    // Takes a new swatch made with this grid as master and parent.
    TColorBlock* AddSwatch(TColorBlock* block, quint32 rgb, float alpha, const QRect& bounds);
    void SetHoveredColorOnly(Fmx::TAlphaColor value) { FHoveredColor = value; }

    std::vector<TColorBlock*> FItems;

private:
    quint32 FColor = 0;
    Fmx::TAlphaColor FHoveredColor = 0;
};
