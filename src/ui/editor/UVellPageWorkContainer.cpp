/*
 * Arranges the scroll area, rulers and corner in a grid, floats the guide-line buttons and the
 * value label above them, and edits the guide lines of the worker's current page. FLines is a
 * working copy: it is loaded when a worker is attached or a page arrives, changed by gestures, and
 * handed back to the page through StoreGuideLines. FCurrent and FDragIndex are positions in that
 * list, so whatever reloads or shortens it has to reset them. Drag points arrive in this widget's
 * coordinates and pass through the scroll area and the worker to become page units.
 */
#include "ui/editor/UVellPageWorkContainer.h"

#include "base/utils/UGlobalTypes.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UGuideLineDefaultButton.h"
#include "ui/editor/UVellEditorProcs.h"
#include "ui/editor/UVellGuideLineLayer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellRuler.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace {

const QColor RulerBackground(0xE5, 0xE5, 0xE5);

} // namespace

TVellPageWorkContainer::TVellPageWorkContainer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageWorkContainer"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    FCorner = new QWidget(this);
    FCorner->setObjectName(QStringLiteral("RulerCorner"));
    FCorner->setFixedSize(RulerSize, RulerSize);
    FCorner->setAttribute(Qt::WA_StyledBackground);
    FCorner->setStyleSheet(QStringLiteral("background: %1;").arg(RulerBackground.name()));
    FHoriRuler = new TVellRuler(this, true);
    FVertRuler = new TVellRuler(this, false);
    FScrollArea = new TVellPageWorkScrollArea(this);
    grid->addWidget(FCorner, 0, 0);
    grid->addWidget(FHoriRuler, 0, 1);
    grid->addWidget(FVertRuler, 1, 0);
    grid->addWidget(FScrollArea, 1, 1);
    // The rulers already exist here, which Relayout relies on: it updates them without a null
    // test, while a missing worker or layer is allowed for.
    FScrollArea->OnScrollChange = [this] { Relayout(); };
    FScrollArea->OnLayoutChange = [this] { Relayout(); };
    // These buttons and the value label are children but not in the grid, so they are placed by
    // hand and raised over the grid's widgets.
    FDefaultHoriButton = new TGuideLineDefaultButton(this, true);
    FDefaultVertButton = new TGuideLineDefaultButton(this, false);

    FValueShower = new QLabel(this);
    FValueShower->setObjectName(QStringLiteral("GuideLineValueShower"));
    FValueShower->setFixedSize(50, 22);
    FValueShower->setAlignment(Qt::AlignCenter);
    FValueShower->setStyleSheet(QStringLiteral("background: #FACF4E; border-radius: 10px;"));
    FValueShower->hide();
    BuildMenu();
    // Has to come after all the widgets it shows or hides are made. The flag is already false, but
    // the call is still needed: children not hidden explicitly would appear with their parent.
    SetIsShowRuler(false);

    // A team page the user may not edit takes no guide-line gestures.
    FLockSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TVellPageLockedMessage>(
        [this](const TVellPageLockedMessage& message) {
            // Each message sets the state both ways. Outside a team project the result is false,
            // whatever the message says, so an earlier lock is lifted.
            SetIsLocked(CurrentProjectType() == TVellProjectType::ptTeamProject && !message.IsCanEdit());
        });
}

TVellPageWorkContainer::~TVellPageWorkContainer()
{
    // The handler uses this object and the message manager outlives it, so it is unsubscribed
    // first. Detaching the worker then takes the guide layer off it, while the child widgets still
    // exist.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLockSubscription);
    SetWorker(nullptr);
}

void TVellPageWorkContainer::BuildMenu()
{
    FGuideLineMenu = new QMenu(this);
    FGuideLineMenu->setObjectName(QStringLiteral("GuideLinePopupMenu"));
    QAction* remove = FGuideLineMenu->addAction(MessageText(TVellMessageID::msgMainDeleteGuideLine));
    remove->setObjectName(QStringLiteral("Act_DeleteGuideLine"));
    connect(remove, &QAction::triggered, this, [this] { DeleteGuideLine(); });
    QAction* removeAll = FGuideLineMenu->addAction(MessageText(TVellMessageID::msgMainDeleteAllGuideLine));
    removeAll->setObjectName(QStringLiteral("Act_DeleteAllGuideLines"));
    connect(removeAll, &QAction::triggered, this, [this] { DeleteAllGuideLines(); });
    QAction* lock = FGuideLineMenu->addAction(QString());
    lock->setObjectName(QStringLiteral("Act_LockGuideLine"));
    connect(lock, &QAction::triggered, this, [this] { LockGuideLine(); });
    // The caption depends on the line the menu is opened for, so it is set at each showing.
    // PopupGuideLineMenu sets FCurrent before that.
    connect(FGuideLineMenu, &QMenu::aboutToShow, this, [this, lock] {
        const bool locked = FCurrent >= 0 && FCurrent < FLines.size() && FLines[FCurrent].IsLocked;
        lock->setText(MessageText(locked ? TVellMessageID::msgMainUnlockGuideLine : TVellMessageID::msgMainLockGuideLine));
    });
    QAction* hide = FGuideLineMenu->addAction(MessageText(TVellMessageID::msgMainHideAllGuideLine));
    hide->setObjectName(QStringLiteral("Act_HideGuideLines"));
    connect(hide, &QAction::triggered, this, [this] { ShowGuideLinesCommand(false); });
}

void TVellPageWorkContainer::SetWorker(TVellPageWorker* worker)
{
    if (FWorker == worker)
        return;
    // The layer and the subscription belong to the old worker, so both are released before FWorker
    // changes.
    if (FWorker) {
        if (FGuideLayer)
            FWorker->RemoveObject(FGuideLayer);
        FPageLoaded.Reset();
    }
    FGuideLayer = nullptr;
    FWorker = worker;
    FScrollArea->SetWorker(worker);
    // Cleared without storing: finished gestures have already handed their lines to the page.
    FLines.clear();
    FCurrent = FDragIndex = -1;
    if (FWorker) {
        FGuideLayer = &FWorker->Add<TVellGuideLineLayer>(this);
        // The lines of each page come with it.
        FPageLoaded = FWorker->Events().PageLoaded.Subscribe([this](TVellPage*) { LoadGuideLines(); });
        // The subscription tells of pages loaded from now on; a page the worker already shows is
        // read here.
        LoadGuideLines();
    }
    Relayout();
}

void TVellPageWorkContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
    PlaceDefaultButtons();
}

// Ten pixels past the corner, over the start of each ruler; the rulers are
// laid out by the grid, the buttons float above them.
void TVellPageWorkContainer::PlaceDefaultButtons()
{
    // With a RulerSize of 20 both buttons start at 30.
    FDefaultHoriButton->PlaceAt(RulerSize + 10);
    FDefaultVertButton->PlaceAt(RulerSize + 10);
    FDefaultHoriButton->raise();
    FDefaultVertButton->raise();
}

// After scrolling, zooming and resizing: the guide layer covers the worker
// and stays above what the worker added since, the rulers follow.
void TVellPageWorkContainer::Relayout()
{
    // Every change of the page's size, zoom or scroll passes here.
    if (FWorker)
        UpdateComAvailableArea(*FWorker, *FScrollArea);
    if (FWorker && FGuideLayer) {
        FGuideLayer->SetBounds(0, 0, FWorker->Width(), FWorker->Height());
        // The last child is drawn on top: among five children the layer must have index 4. When it
        // is there already, the order is left alone.
        if (FGuideLayer->Index() != FWorker->ChildrenCount() - 1)
            FGuideLayer->BringToFront();
    }
    FHoriRuler->update();
    FVertRuler->update();
}

void TVellPageWorkContainer::RepaintGuides()
{
    if (FGuideLayer)
        FGuideLayer->Repaint();
    FHoriRuler->update();
    FVertRuler->update();
}

// ---- Rulers.

void TVellPageWorkContainer::SetIsShowRuler(bool value)
{
    // Tells no listener, so run mode can use it without changing what is remembered; the commands
    // go through ShowRuler, which does report.
    FIsShowRuler = value;
    FCorner->setVisible(value);
    FHoriRuler->setVisible(value);
    FVertRuler->setVisible(value);
    FDefaultHoriButton->setVisible(value);
    FDefaultVertButton->setVisible(value);
    PlaceDefaultButtons();
}

void TVellPageWorkContainer::SetRulerMode(UPlotvaneOptionsTypes::TVellRulerMode value)
{
    FRulerMode = value;
    FHoriRuler->update();
    FVertRuler->update();
}

// ---- Coordinates.

QPointF TVellPageWorkContainer::ContentToContainer(const QPointF& point) const
{
    if (!FWorker)
        return point;
    // From page content to the worker's absolute coordinates, then to the scroll area, then to
    // this widget by adding the area's position. With rulers shown and no padding that position is
    // (20, 20), so (100, 50) in the area becomes (120, 70) here.
    const QPointF absolute = FWorker->Content()->LocalToAbsolute(point);
    return FScrollArea->HostToArea(absolute) + QPointF(FScrollArea->pos());
}

QPointF TVellPageWorkContainer::ContainerToContent(const QPointF& point) const
{
    if (!FWorker)
        return point;
    // The steps of ContentToContainer in reverse order; the area's position is taken off first. A
    // change to one function needs its counterpart in the other, or dragged lines drift from the
    // pointer.
    const QPointF absolute = FScrollArea->AreaToHost(point - QPointF(FScrollArea->pos()));
    return FWorker->Content()->AbsoluteToLocal(absolute);
}

bool TVellPageWorkContainer::IsInsideContentArea(const TGuideLineValue& line) const
{
    const QRectF view(FScrollArea->mapTo(this, FScrollArea->viewport()->pos()), FScrollArea->viewport()->size());
    // A line has one coordinate, so its value fills both and only the matching axis is tested. The
    // comparisons are strict: with the view starting at x 20, a line at exactly 20 counts as
    // outside.
    const QPointF at = ContentToContainer(QPointF(line.Value, line.Value));
    return line.IsHori ? at.x() > view.left() && at.x() < view.right() : at.y() > view.top() && at.y() < view.bottom();
}

// ---- Guide lines.

void TVellPageWorkContainer::LoadGuideLines()
{
    FLines.clear();
    // The old positions mean nothing in the new list, so a drag under way ends here too.
    FCurrent = FDragIndex = -1;
    TVellPage* page = FWorker ? FWorker->CurrentPage() : nullptr;
    TVellPageDocument* document = page ? page->PageDocument() : nullptr;
    if (document)
        FLines = document->GuideLineValueList().value_or(QList<TGuideLineValue>());
    RepaintGuides();
}

// When the page refuses the list for another reason than being held, FLines stays as edited. A
// reload resets FCurrent and FDragIndex, so callers must be done with both before calling this.
void TVellPageWorkContainer::StoreGuideLines()
{
    // Guide lines are kept out of the history. While run mode or an export
    // holds the project the page keeps its own, and the ruler shows them.
    if (FWorker && !TVellAbstractDocument::SetGuideLines(FWorker->CurrentPage(), FLines) &&
        TVellAbstractDocument::IsHeld())
        LoadGuideLines();
}

void TVellPageWorkContainer::AddGuideLine(const TGuideLineValue& value)
{
    // Appending leaves the positions of the earlier lines valid.
    FLines.append(value);
    StoreGuideLines();
    RepaintGuides();
}

void TVellPageWorkContainer::DeleteGuideLine()
{
    if (FCurrent < 0 || FCurrent >= FLines.size() || FIsLocked)
        return;
    FLines.removeAt(FCurrent);
    FCurrent = -1;
    StoreGuideLines();
    RepaintGuides();
}

void TVellPageWorkContainer::LockGuideLine()
{
    if (FCurrent < 0 || FCurrent >= FLines.size())
        return;
    // A locked line can still be made current, but BeginLineDrag will not move it.
    FLines[FCurrent].IsLocked = !FLines[FCurrent].IsLocked;
    StoreGuideLines();
    RepaintGuides();
}

void TVellPageWorkContainer::DeleteAllGuideLines()
{
    if (FIsLocked)
        return;
    FLines.clear();
    FCurrent = FDragIndex = -1;
    StoreGuideLines();
    RepaintGuides();
}

void TVellPageWorkContainer::SetIsShowGuideLines(bool value)
{
    if (FIsShowGuideLines == value)
        return;
    // The new state is in place before the callback runs, so a listener that asks IsShowGuideLines
    // gets the new value.
    FIsShowGuideLines = value;
    RepaintGuides();
    if (OnIsShowGuideLineChanged)
        OnIsShowGuideLineChanged(value);
}

void TVellPageWorkContainer::ShowGuideLinesCommand(bool value)
{
    // Must be read before the change. Hiding the ruler while lines are shown stores true here and
    // hides them; showing the ruler again finds that true and brings them back. A ruler missing
    // below is shown through ShowRuler, since ShowRulerCommand would call back into this function.
    FIsLastShowGuideLines = FIsShowGuideLines;
    const bool changed = FIsShowGuideLines != value;
    SetIsShowGuideLines(value);
    // What is remembered changed even where the lines did not.
    if (!changed && OnIsShowGuideLineChanged)
        OnIsShowGuideLineChanged(value);
    // Lines are placed from the ruler: shown without it they could not be.
    if (value && !FIsShowRuler)
        ShowRuler(true);
}

void TVellPageWorkContainer::ShowRulerCommand(bool value)
{
    // The ruler goes first: when the lines are then shown, ShowGuideLinesCommand finds it visible
    // and does not report it a second time.
    ShowRuler(value);
    if (!value)
        ShowGuideLinesCommand(false);
    else if (FIsLastShowGuideLines)
        ShowGuideLinesCommand(true);
}

void TVellPageWorkContainer::ShowRuler(bool value)
{
    SetIsShowRuler(value);
    if (OnIsShowRulerChanged)
        OnIsShowRulerChanged(value);
}

void TVellPageWorkContainer::SetGuideLineColor(Fmx::TAlphaColor value)
{
    FGuideLineColor = value;
    RepaintGuides();
}

void TVellPageWorkContainer::SetIsLocked(bool value)
{
    FIsLocked = value;
    FDefaultHoriButton->update();
    FDefaultVertButton->update();
    // Locking during a drag drops it; the DragLineTo and EndLineDrag calls that still follow
    // return at their first test.
    if (value && FDragIndex >= 0) {
        FDragIndex = -1;
        FValueShower->hide();
    }
}

void TVellPageWorkContainer::PopupGuideLineMenu(int index, const QPoint& globalPos)
{
    // Set before the menu opens, because its caption and its actions work on FCurrent.
    FCurrent = index;
    FGuideLineMenu->popup(globalPos);
}

// ---- Dragging.

void TVellPageWorkContainer::BeginLineDrag(int index, const QPointF& point)
{
    // Selected before the lock tests, so pressing a locked line still makes it current without
    // starting a drag.
    FCurrent = index;
    if (FIsLocked || index < 0 || index >= FLines.size() || FLines[index].IsLocked)
        return;
    FDragIndex = index;
    FDragStart = point;
    FDragStartValue = FLines[index].Value;
    UpdateValueShower();
}

void TVellPageWorkContainer::DragLineTo(const QPointF& point)
{
    if (FDragIndex < 0)
        return;
    TGuideLineValue& line = FLines[FDragIndex];
    const QPointF start = ContainerToContent(FDragStart);
    const QPointF now = ContainerToContent(point);
    // Measured from the start of the drag and not from the last step, so errors do not add up and
    // the line keeps its distance from the pointer. Starting at value 100 with the pointer at
    // content x 98, a move to 128.4 gives 130.4.
    line.Value = FDragStartValue + float(line.IsHori ? now.x() - start.x() : now.y() - start.y());
    UpdateValueShower();
    RepaintGuides();
}

// The line settles on a whole page pixel; released outside the visible page
// area (back on its ruler) it goes.
void TVellPageWorkContainer::EndLineDrag(const QPointF& point)
{
    if (FDragIndex < 0)
        return;
    DragLineTo(point);
    TGuideLineValue& line = FLines[FDragIndex];
    // Halves go to the even number in the default rounding mode: 130.5 becomes 130 and 131.5
    // becomes 132. Rounding comes before the inside test, so the test sees the value that would be
    // stored.
    line.Value = float(std::nearbyint(line.Value));
    const bool inside = IsInsideContentArea(line);
    if (!inside) {
        // The reference taken above points into FLines and must not be used after this removal;
        // the test result was kept for that reason.
        FLines.removeAt(FDragIndex);
        FCurrent = -1;
    }
    FDragIndex = -1;
    FValueShower->hide();
    StoreGuideLines();
    RepaintGuides();
}

void TVellPageWorkContainer::UpdateValueShower()
{
    // In percent mode no label is shown, as it would give a pixel value.
    if (FDragIndex < 0 || FRulerMode == UPlotvaneOptionsTypes::TVellRulerMode::rmPercent) {
        FValueShower->hide();
        return;
    }
    const TGuideLineValue& line = FLines[FDragIndex];
    const QPointF at = ContentToContainer(QPointF(line.Value, line.Value));
    const int top = FIsShowRuler ? RulerSize : 0;
    // The label sits beside the line, just past the ruler. With the ruler shown, a vertical line
    // at x 140 puts it at (148, 24), a horizontal one at y 140 at (24, 148).
    QPointF anchor = line.IsHori ? QPointF(at.x() + 8, top + 4) : QPointF(top + 4, at.y() + 8);
    // Keeps the label inside: in a widget 800 wide, x stops at 750. The inner max keeps the upper
    // bound from falling below 0 in a widget narrower than the label, which clamp does not allow.
    anchor.setX(std::clamp<qreal>(anchor.x(), 0, std::max(0, width() - FValueShower->width())));
    anchor.setY(std::clamp<qreal>(anchor.y(), 0, std::max(0, height() - FValueShower->height())));
    FValueShower->move(anchor.toPoint());
    // Shown without a sign: a line at -35.6 reads 36.
    FValueShower->setText(QString::number(std::abs(std::lround(line.Value))));
    // The same test decides in EndLineDrag whether the line is removed, so a vanishing label tells
    // the user that letting go would delete it.
    FValueShower->setVisible(IsInsideContentArea(line));
    FValueShower->raise();
}

// ---- Run mode.

void TVellPageWorkContainer::SetViewBackground(std::optional<QColor> color)
{
    QWidget* view = FScrollArea->viewport();
    // The page's widget fills the margin around the page (and its device
    // shell) itself; styled widgets take no palette from their parents.
    QWidget* host = FScrollArea->Host();
    // Taken once, before the first colour is applied. Taking them again later would save a
    // run-mode colour as the editor's own.
    if (!FEditorViewPalette) {
        FEditorViewPalette = view->palette();
        FEditorOwnPalette = palette();
        FEditorHostPalette = host->palette();
    }
    if (!color) {
        view->setPalette(*FEditorViewPalette);
        FScrollArea->setPalette(*FEditorViewPalette);
        host->setPalette(*FEditorHostPalette);
        setAutoFillBackground(false);
        setPalette(*FEditorOwnPalette);
        return;
    }
    // Starts from the saved palette, so a second colour replaces the first and roles other than
    // Window keep the editor's values.
    QPalette viewPalette = *FEditorViewPalette;
    viewPalette.setColor(QPalette::Window, *color);
    view->setPalette(viewPalette);
    FScrollArea->setPalette(viewPalette);
    QPalette hostPalette = *FEditorHostPalette;
    hostPalette.setColor(QPalette::Window, *color);
    host->setPalette(hostPalette);
    // The strips kept free beside the view show the same colour.
    QPalette own = *FEditorOwnPalette;
    own.setColor(QPalette::Window, *color);
    setPalette(own);
    // A plain widget does not paint its Window colour without this; the way back above switches it
    // off again.
    setAutoFillBackground(true);
}

void TVellPageWorkContainer::SetViewPadding(int left, int right)
{
    // Negative room counts as none: (-5, 240) gives margins of 0 and 240. The margins are those of
    // the whole grid, so the rulers move in with the view.
    const QMargins margins(qMax(0, left), 0, qMax(0, right), 0);
    if (layout()->contentsMargins() == margins)
        return;
    layout()->setContentsMargins(margins);
    // At once: the page is centred in the view's new size in the same step.
    layout()->activate();
}
