#pragma once
// The transparent layer over the flow chart's pages that paints the routed
// link lines: a frame round each link area, a dot where the line starts,
// the orthogonal line and an arrow head at the target page. Which lines
// show, and in which colour, follows the settings and the selected page.
// Clicks on it are reported with their position in chart coordinates.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"

#include <QPointF>

#include <functional>

class TDocumentLinkLines;
class TFlowChartParams;
class TLinkLinePath;
class TPageLinkLineList;
class TTrunkPointArray;
class TVellPage;

enum class TClickType { mtClick, mtDbClick };

class TLinkLineDrawingboard : public Fmx::TControl {
public:
    using TOnDrawingboardClickEvent = std::function<void(const QPointF& clickPoint, TClickType clickType)>;
    using TKeyEvent = std::function<void(int& key)>;

    explicit TLinkLineDrawingboard(const TDocumentLinkLines& lines);

    TOnDrawingboardClickEvent OnDrawingboardClick;
    TKeyEvent OnKeyDown;

    const TVellPage* CurrentPage() const { return FCurrentPage; }
    void SetCurrentPage(const TVellPage* page);
    TFlowChartParams* Params() const { return FParams; }
    void SetParams(TFlowChartParams* params);
    void SetSelectedLinkLinePath(const TLinkLinePath* path);
    void SetTrunkPoints(const TTrunkPointArray* trunks) { FTrunks = trunks; }

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void Click() override;
    void DblClick() override;
    void KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    void PaintList(Fmx::TCanvas& canvas, const TPageLinkLineList& list, bool isCurrent);
    void PaintLine(Fmx::TCanvas& canvas, const TLinkLinePath& line, Fmx::TAlphaColor color);

    Fmx::TStrokeBrush FStroke{Fmx::TBrushKind::Solid, 0xFFFF0000};
    Fmx::TBrush FFill{Fmx::TBrushKind::Solid, 0xFFFF0000};
    const TDocumentLinkLines& FLines;
    const TTrunkPointArray* FTrunks = nullptr;
    const TVellPage* FCurrentPage = nullptr;
    TFlowChartParams* FParams = nullptr;
    const TLinkLinePath* FSelected = nullptr;
    QPointF FPressPoint;
};
