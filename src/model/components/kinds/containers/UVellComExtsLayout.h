#pragma once
// Pictures of window furniture that designers lay out on a page: the two
// splitter bars, the two scroll bars and the framed group box.
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"

// A horizontal splitter: two long edge lines and a three-dot grip. Only its
// width can be changed.
class TVellHSplitter : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellHSplitter(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    // The grip's three squares, in local coordinates.
    QList<QRectF> GripSquares() const;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

class TVellVSplitter : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellVSplitter(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    QList<QRectF> GripSquares() const;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

// A scroll bar with its thumb at a progress of 0 to 100 % of the track.
class TVellHorizontalScrollBar : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Progress READ Progress WRITE SetProgress)
    PLV_TRAITS(Progress, "PerState StyleCopy")
public:
    TVellHorizontalScrollBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder);
    TRange* Progress() const { return &FProgress; }
    void SetProgress(TRange* value);
    // Where the thumb is drawn.
    virtual QRectF ThumbRect() const;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    virtual void DrawScrollBar(Fmx::TCanvas& canvas, const QRectF& rect, float progress, float opacity);
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

    mutable TRange FProgress{0, 0, 100, 10};
};

class TVellVerticalScrollbar : public TVellHorizontalScrollBar {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellVerticalScrollbar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder);
    QRectF ThumbRect() const override;

protected:
    void DrawScrollBar(Fmx::TCanvas& canvas, const QRectF& rect, float progress, float opacity) override;
};

// A framed box whose caption sits in a gap of the frame's top edge.
class TVellGroupBox : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellGroupBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // The frame's outline: it starts at the gap's left end, runs round the
    // box and stops at the gap's right end.
    QPainterPath FramePath() const;
    // Where the caption is drawn.
    QRectF CaptionRect() const;

protected:
    void ResetTextToTypeID() override;
    QRectF GetSnapAlignInnerRect() const override;
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QSizeF CaptionTextSize() const;
};

class TVellComKindRegistry;
void RegisterLayoutKinds(TVellComKindRegistry& registry);
