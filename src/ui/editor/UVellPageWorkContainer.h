#pragma once
// The editing area of the main window: the scroll area with the page worker,
// the two rulers with their corner, and the page's guide lines. Guide lines
// belong to the page: every finished gesture on them writes the page's list
// at once, so the page document always holds what the user sees.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "platform/fmx/TBrush.h"
#include "platform/rtl/TMessageManager.h"
#include "base/core/TEvent.h"
#include "model/components/core/UVellTypes.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class TVellPage;
class TVellPageWorker;
class TVellPageWorkScrollArea;
class TVellRuler;
class TVellGuideLineLayer;
class TGuideLineDefaultButton;

class TVellPageWorkContainer : public QWidget {
public:
    static constexpr int RulerSize = 20;

    explicit TVellPageWorkContainer(QWidget* parent = nullptr);
    ~TVellPageWorkContainer() override;

    // Not owned; detach (null) before the worker dies.
    void SetWorker(TVellPageWorker* worker);
    TVellPageWorker* Worker() const { return FWorker; }
    TVellPageWorkScrollArea* ScrollArea() const { return FScrollArea; }
    TVellRuler* HoriRuler() const { return FHoriRuler; }
    TVellRuler* VertRuler() const { return FVertRuler; }
    // The buttons by the ruler corner that new lines are dragged out of.
    TGuideLineDefaultButton* DefaultHoriButton() const { return FDefaultHoriButton; }
    TGuideLineDefaultButton* DefaultVertButton() const { return FDefaultVertButton; }

    // ---- Rulers.
    bool IsShowRuler() const { return FIsShowRuler; }
    void SetIsShowRuler(bool value);
    UPlotvaneOptionsTypes::TVellRulerMode RulerMode() const { return FRulerMode; }
    void SetRulerMode(UPlotvaneOptionsTypes::TVellRulerMode value);

    // ---- Guide lines, in page-content units. IsHori means the handle sits
    // on the horizontal ruler: the line is vertical, at an x.
    const QList<TGuideLineValue>& GuideLineList() const { return FLines; }
    bool IsShowGuideLines() const { return FIsShowGuideLines; }
    void SetIsShowGuideLines(bool value);
    Fmx::TAlphaColor GuideLineColor() const { return FGuideLineColor; }
    void SetGuideLineColor(Fmx::TAlphaColor value);
    // Reads the current page's lines (none without a page).
    void LoadGuideLines();
    void AddGuideLine(const TGuideLineValue& value);
    // The line last pressed; -1 when none or when it was removed.
    int CurrentGuideLine() const { return FCurrent; }
    void SetCurrentGuideLine(int index) { FCurrent = index; }
    void DeleteGuideLine();
    void LockGuideLine();
    void DeleteAllGuideLines();
    // A page that may not be edited (team page without the edit lock)
    // refuses guide-line gestures.
    bool IsLocked() const { return FIsLocked; }
    void SetIsLocked(bool value);
    QMenu* GuideLinePopupMenu() const { return FGuideLineMenu; }

    // ---- Dragging a line; points in this widget's coordinates.
    void BeginLineDrag(int index, const QPointF& point);
    void DragLineTo(const QPointF& point);
    void EndLineDrag(const QPointF& point);
    bool IsDraggingLine() const { return FDragIndex >= 0; }
    // A line's screen position lies over the visible page area.
    bool IsInsideContentArea(const TGuideLineValue& line) const;
    // Page content to this widget's coordinates and back.
    QPointF ContentToContainer(const QPointF& point) const;
    QPointF ContainerToContent(const QPointF& point) const;
    // The pop-up of a line's distance from the page origin while dragging.
    QLabel* ValueShower() const { return FValueShower; }
    // Right-click on a line or its handle.
    void PopupGuideLineMenu(int index, const QPoint& globalPos);

    std::function<void(bool)> OnIsShowGuideLineChanged;

    // ---- The user's commands on the two, kept together: hiding the ruler
    // hides the guide lines and showing it brings them back when they were
    // shown before; showing the guide lines shows a hidden ruler. Each
    // command first remembers whether the guide lines were shown.
    void ShowRulerCommand(bool value);
    void ShowGuideLinesCommand(bool value);
    bool IsLastShowGuideLines() const { return FIsLastShowGuideLines; }
    void SetIsLastShowGuideLines(bool value) { FIsLastShowGuideLines = value; }
    // The ruler shown or hidden by a command (not by run mode).
    std::function<void(bool)> OnIsShowRulerChanged;

    // ---- Run mode: the view's background, and room at its sides left to
    // the panels laid over it (the page centres in the rest). No colour
    // gives the editor's background back.
    void SetViewBackground(std::optional<QColor> color);
    void SetViewPadding(int left, int right);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Relayout();
    void PlaceDefaultButtons();
    void RepaintGuides();
    void ShowRuler(bool value);
    void StoreGuideLines();
    void UpdateValueShower();
    void BuildMenu();

    TVellPageWorker* FWorker = nullptr;
    TVellPageWorkScrollArea* FScrollArea = nullptr;
    TVellRuler* FHoriRuler = nullptr;
    TVellRuler* FVertRuler = nullptr;
    QWidget* FCorner = nullptr;
    TGuideLineDefaultButton* FDefaultHoriButton = nullptr;
    TGuideLineDefaultButton* FDefaultVertButton = nullptr;
    QLabel* FValueShower = nullptr;
    QMenu* FGuideLineMenu = nullptr;
    TVellGuideLineLayer* FGuideLayer = nullptr;
    TEvent<TVellPage*>::TSubscription FPageLoaded;
    QList<TGuideLineValue> FLines;
    int FCurrent = -1;
    int FDragIndex = -1;
    QPointF FDragStart;
    float FDragStartValue = 0;
    bool FIsShowRuler = false;
    bool FIsShowGuideLines = false;
    bool FIsLastShowGuideLines = false;
    bool FIsLocked = false;
    Fmx::TAlphaColor FGuideLineColor = 0xFF41C7D6;
    UPlotvaneOptionsTypes::TVellRulerMode FRulerMode = UPlotvaneOptionsTypes::TVellRulerMode::rmPixel;
    Rtl::TMessageManager::TSubscriptionId FLockSubscription = 0;
    std::optional<QPalette> FEditorViewPalette;
    std::optional<QPalette> FEditorOwnPalette;
    std::optional<QPalette> FEditorHostPalette;
};
