#pragma once
// One arrow that shows where a link or an interaction leads while the
// pointer rests on a link point: from the edge of the project tree to the
// tree item of the link's target page, or a short arrow down onto a target
// component with the titles of the commands run on it. Each lies over the
// whole main form and takes no pointer input; coordinates are the form's.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TRectangle.h"

// Where the page arrow starts: just left of the project tree, or (never
// used by the manager) at the source component, which draws no page arrow.
enum class TLinkTargetIndicatorLineMode { imShowNear, imShowWhole };

// Where the target item lies against the tree's visible area.
enum class TTargetInTreeViewMode { amContain, amUpOver, amDownOver };

class TVellLinkTargetIndicator : public Fmx::TRectangle {
public:
    static constexpr Fmx::TAlphaColor LineColor = 0xFFFF461F;

    TVellLinkTargetIndicator();

    QPointF LineStartPos() const { return FLineStartPos; }
    void SetLineStartPos(const QPointF& value);
    QPointF LineEndPos() const { return FLineEndPos; }
    void SetLineEndPos(const QPointF& value);
    TTargetInTreeViewMode TargetInTreeViewMode() const { return FTargetInTreeViewMode; }
    void SetTargetInTreeViewMode(TTargetInTreeViewMode value) { FTargetInTreeViewMode = value; }
    TLinkTargetIndicatorLineMode LineMode() const { return FLineMode; }
    void SetLineMode(TLinkTargetIndicatorLineMode value) { FLineMode = value; }
    bool TargetIsPage() const { return FTargetIsPage; }
    void SetTargetIsPage(bool value) { FTargetIsPage = value; }
    QRectF TargetBound() const { return FTargetBound; }
    void SetTargetBound(const QRectF& value) { FTargetBound = value; }
    const QString& InteractiveCmdText() const { return FInteractiveCmdText; }
    void SetInteractiveCmdText(const QString& value) { FInteractiveCmdText = value; }

    // Covers its parent (the main form's overlay) and shows itself.
    void ShowSelf();
    void HideSelf() { SetVisible(false); }

    // The lines the page arrow draws, in local coordinates: the shaft and
    // the arrow (from, to) pairs, for painting and for checking.
    struct TPageArrow {
        QPointF ShaftFrom, ShaftTo;
        QPointF ArrowFrom, ArrowTo;
        bool HasShaft = false;
        bool DrawsFrame = false;
    };
    TPageArrow PageArrow() const;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    QRectF GetAbsoluteRect() const override;

private:
    void PaintPageArrow(Fmx::TCanvas& canvas);
    void PaintComArrow(Fmx::TCanvas& canvas);

    float FInflate = 8;
    Fmx::TStrokeBrush FLineStroke{Fmx::TBrushKind::Solid, LineColor};
    QPointF FLineStartPos;
    QPointF FLineEndPos;
    TTargetInTreeViewMode FTargetInTreeViewMode = TTargetInTreeViewMode::amContain;
    TLinkTargetIndicatorLineMode FLineMode = TLinkTargetIndicatorLineMode::imShowNear;
    bool FTargetIsPage = false;
    QRectF FTargetBound;
    QString FInteractiveCmdText;
};
