// The outline's frame, loading and clearing, layout, selection and scrolling.
#include "ui/panels/UVellOutlineView.h"

#include "base/core/Logger.h"
#include "base/core/SystemUtils.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TMessageManager.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/UVellOutlineScrollBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TOutlineTreeView::TOutlineTreeView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OutlineTreeView"));
    // The root row comes before the scroll box, whose painting and sizing ask the outline for its
    // rows.
    FRootItem = std::make_unique<TOutlineTreeRootItem>(*this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BuildToolbar();
    FScrollBox = new TOutlineTreeScrollBox(*this, this);
    column->addWidget(FScrollBox, 1);
    BuildMenu();
    // Needs the toolbar and the menu in place, since it writes their texts.
    ResetStringResource();
    FPageLockSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TVellPageLockedMessage>(
        [this](const TVellPageLockedMessage& message) { OnPageLocked(message.IsCanEdit()); });
}

TOutlineTreeView::~TOutlineTreeView()
{
    // Notices are cut off first, so that no lock message or page load reaches an outline that is
    // half taken down.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FPageLockSubscription);
    DetachPageWorker();
    // The scroll box and the name editor go while the outline they call is
    // still whole; an editor losing its focus on the way commits nothing.
    if (FEdit)
        FEdit->disconnect(this);
    FIsEditing = false;
    delete FScrollBox;
    FScrollBox = nullptr;
    FEdit = nullptr;
    // A pending rename or scroll would otherwise run against the editor or scroll box just
    // removed.
    Rtl::TScheduler::Instance().Cancel(FRenameCall);
    Rtl::TScheduler::Instance().Cancel(FScrollCall);
    FRenameMaster = nullptr;
    // Rows unregister from the components and leave the outline's lists
    // while those still exist.
    FRootItem->Clear();
    FRootItem->Unbind();
    // reset empties the pointer before it deletes the row, so the ItemRemoving call from the row's
    // destructor returns at its first test.
    FRootItem.reset();
}

void TOutlineTreeView::BuildToolbar()
{
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("Lay_Toolbar"));
    toolbar->setFixedHeight(24);
    toolbar->setAttribute(Qt::WA_StyledBackground);
    toolbar->setStyleSheet(QStringLiteral("#Lay_Toolbar { background: #D9D9D9; border-bottom: 1px solid #B9B9B9; }"));
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(5, 0, 4, 0);
    Lab_Title = new QLabel(toolbar);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    Lab_Title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    row->addWidget(Lab_Title);
    row->addStretch(1);
    Rect_Layout = new QToolButton(toolbar);
    Rect_Layout->setObjectName(QStringLiteral("Rect_Layout"));
    Rect_Layout->setFixedSize(15, 15);
    Rect_Layout->setAutoRaise(true);
    Rect_Layout->setStyleSheet(QStringLiteral("QToolButton { background: #F0F0F0; border: 1px solid #C9C9C9; }"
                                              "QToolButton:hover { background: #DDDDDD; }"));
    Rect_Layout->setText(QStringLiteral("+"));
    connect(Rect_Layout, &QToolButton::clicked, this, [this] {
        EndNameEdit();
        // Both other states lead to esMax, so the button maximises a minimised outline directly.
        SetExpandState(FExpandState == TLibsExpandState::esMax ? TLibsExpandState::esNormal
                                                                : TLibsExpandState::esMax);
    });
    row->addWidget(Rect_Layout);
    // The column layout must already be set by the constructor; the toolbar is added ahead of the
    // scroll box and so lies above it.
    layout()->addWidget(toolbar);
    FHeader = toolbar;
    // The title and the empty part of the row answer a click; the
    // maximise button keeps its own.
    toolbar->installEventFilter(this);
    Lab_Title->installEventFilter(this);
}

int TOutlineTreeView::HeaderHeight() const
{
    return FHeader->height();
}

void TOutlineTreeView::ToggleMinimised()
{
    EndNameEdit();
    // The state before minimising is not kept: an outline that was esMax comes back as esNormal.
    SetExpandState(FExpandState == TLibsExpandState::esMin ? TLibsExpandState::esNormal : TLibsExpandState::esMin);
}

bool TOutlineTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == FHeader || watched == Lab_Title) && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        const auto* widget = static_cast<QWidget*>(watched);
        // Pressing the title and letting go outside it does nothing.
        if (release->button() == Qt::LeftButton && widget->rect().contains(release->position().toPoint())) {
            ToggleMinimised();
            // Ends the event here. A release on the title would otherwise go on to the toolbar,
            // whose own filter would toggle the state back.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TOutlineTreeView::ResetStringResource()
{
    Lab_Title->setText(MessageText(TVellMessageID::msgOutline));
    if (Mn_Rename)
        Mn_Rename->setText(MessageText(TVellMessageID::msgRename));
    if (MenuItemClone)
        MenuItemClone->setText(MessageText(TVellMessageID::msgClone));
    if (MenuItemForward)
        MenuItemForward->setText(MessageText(TVellMessageID::msgBringUp));
    if (MenuItemBackward)
        MenuItemBackward->setText(MessageText(TVellMessageID::msgSendBack));
}

void TOutlineTreeView::SetExpandState(TLibsExpandState value)
{
    FExpandState = value;
    // Minimised, only the title row shows; the host sizes the outline from
    // its new minimum right away.
    FScrollBox->setVisible(value != TLibsExpandState::esMin);
    layout()->activate();
    updateGeometry();
    // Restore shows while the outline fills the panel, maximise otherwise.
    Rect_Layout->setText(value == TLibsExpandState::esMax ? QStringLiteral("-") : QStringLiteral("+"));
    // Told last, when the scroll box is shown or hidden and the layout has been recomputed, so
    // that the host reads the new minimum size.
    if (OnExpandChanged)
        OnExpandChanged(value);
}

void TOutlineTreeView::keyPressEvent(QKeyEvent* event)
{
    // F2 is used up only when a rename starts; otherwise the key goes on to the base class.
    if (event->key() == Qt::Key_F2 && StartEditSelectedName())
        return;
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- page

// The outline follows the worker's pages by itself: it empties when the
// worker clears its page and loads each page the worker has loaded.
void TOutlineTreeView::SetPageWorker(TVellPageWorker* worker)
{
    if (FPageWorker == worker)
        return;
    // The old rows go while the old worker is still attached. The call also outdates a load that
    // is still queued for that worker.
    Clear();
    DetachPageWorker();
    FPageWorker = worker;
    // Without a worker the state makes DoLoad refuse.
    FOutlineState = worker ? TOutlineState::otsWorking : TOutlineState::otsSuppend;
    if (!worker)
        return;
    FPageWorkerLife = worker->LifeToken();
    FPageLoaded = worker->Events().PageLoaded.Subscribe([this, worker](TVellPage* page) {
        if (!page)
            return;
        FollowPageLock(*page);
        Load(worker->RootGroup());
    });
    FClearSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TClearPageWorkerMessage>(
        [this](const TClearPageWorkerMessage&, const void* sender) {
            // The message goes to all subscribers through the default manager, so one sent for
            // another worker must be ignored.
            if (sender != static_cast<const void*>(FPageWorker))
                return;
            Clear();
            // With no page shown there is nothing to lock, so the overlay is taken away.
            OnPageLocked(true);
        });
    // A page that was loaded before this subscription announces itself no more, so it is fetched
    // here.
    if (TVellPage* page = worker->CurrentPage()) {
        FollowPageLock(*page);
        Load(worker->RootGroup());
    }
}

// The lock is told when it changes for the page shown; a page loaded later,
// of this project or of the next one opened, answers for its own lock, so
// the grey of a held page never outlives it.
void TOutlineTreeView::FollowPageLock(const TVellPage& page)
{
    OnPageLocked(page.IsLockedEditor());
}

void TOutlineTreeView::DetachPageWorker()
{
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FClearSubscription);
    FClearSubscription = 0;
    FPageLoaded.Reset();
    // From here on ActiveGroup answers null, and the selection methods that depend on it return
    // early.
    FPageWorker = nullptr;
    FPageWorkerLife.reset();
}

void TOutlineTreeView::Load(TVellGroup* rootGroup)
{
    Clear();
    // Clear has just set this flag; it must be dropped again or OnAddCom would refuse new
    // components.
    FStopCreate = false;
    FSelected = nullptr;
    SetHoverdItem(nullptr);
    // Clear and this line both raise the number. From 0, a first load captures 2 and a second one
    // in the same event 4; the first queued step then finds 4 instead of 2 and gives up.
    const quint64 generation = ++FLoadGeneration;
    // For a null group the token is empty and counts as expired, so the queued step returns and
    // the outline stays empty.
    const std::weak_ptr<const void> groupLife = rootGroup ? rootGroup->LifeToken() : std::weak_ptr<const void>();
    // The rows appear once the event that loaded the page has been handled;
    // by then the page may have gone or another one come.
    Rtl::TScheduler::Instance().Queue(
        [this, generation, groupLife, rootGroup] {
            if (generation != FLoadGeneration || groupLife.expired())
                return;
            DoLoad(rootGroup);
        },
        &FLife);
}

void TOutlineTreeView::DoLoad(TVellGroup* rootGroup)
{
    if (FOutlineState == TOutlineState::otsSuppend) {
        TLogger::GetInstance()->Info(QStringLiteral("TOutlineState.otsSuppend state."));
        return;
    }
    // In any state but tsNormal, LayoutChanged only marks the layout as dirty, so the rows are
    // laid out once, at the end.
    FTreeState = TOutlineTreeState::tsLoaded;
    try {
        FRootItem->Bind(rootGroup);
        // Makes the rows of one level only. A group further down gets its rows from its own Load,
        // for instance when OnGroupEditChanged finds it being edited.
        FRootItem->Load();
    } catch (...) {
        // The state must be restored on failure as well, or no later change would be laid out.
        FTreeState = TOutlineTreeState::tsNormal;
        throw;
    }
    FTreeState = TOutlineTreeState::tsNormal;
    LayoutChanged();
}

void TOutlineTreeView::Clear()
{
    // Makes a load that is still queued return without effect.
    ++FLoadGeneration;
    HideEditor();
    FIsEditing = false;
    // Must come before the rows are destroyed, because it writes to the selected ones.
    UnselectRows();
    FRootItem->Clear();
    FRootItem->Unbind();
    FStopCreate = true;
    FScrollBox->CancelDrag();
    LayoutChanged();
}

void TOutlineTreeView::OnPageLocked(bool canEdit)
{
    FIsLocked = !canEdit;
    FScrollBox->SetLocked(FIsLocked);
}

// ---------------------------------------------------------------- rows

void TOutlineTreeView::ItemRemoving(TOutlineTreeItem* row)
{
    // The root pointer is null while the outline is being built or taken down; the lists need no
    // care then.
    if (!FRootItem)
        return;
    // Runs when a component dies and again when its row is destroyed; the second call finds
    // nothing left to remove. Any new member that holds a row pointer must be cleared here too.
    FMultiSelectedItems.removeAll(row);
    if (FSelected == row)
        FSelected = nullptr;
    if (FHoverdItem == row)
        FHoverdItem = nullptr;
    // The delayed rename would start on a row that has gone.
    if (FRenameMaster == row) {
        Rtl::TScheduler::Instance().Cancel(FRenameCall);
        FRenameMaster = nullptr;
    }
    if (FScrollBox)
        FScrollBox->ForgetRow(row);
    // Only marked, not laid out, because the parent's child list may be in the middle of a change.
    // FShownRows can still hold the row, so it must be read through ShownRows, which rebuilds it
    // first.
    FLayoutDirty = true;
}

TOutlineTreeItem* TOutlineTreeView::RowOf(const TVellComponent* com) const
{
    if (!com)
        return nullptr;
    // Walks the tree with its own stack. The root row is not compared, so asking for the root
    // group gives null, as does a component whose row has not been made yet. The address is only
    // compared, so nothing is read through it.
    std::vector<TOutlineTreeItem*> pending{FRootItem.get()};
    while (!pending.empty()) {
        TOutlineTreeItem* row = pending.back();
        pending.pop_back();
        for (int i = 0; i < row->Count(); ++i) {
            TOutlineTreeItem* child = row->ItemByIndex(i);
            if (child->ComData() == com)
                return child;
            pending.push_back(child);
        }
    }
    return nullptr;
}

int TOutlineTreeView::SelCount() const
{
    if (FIsMultiSelect)
        return int(FMultiSelectedItems.size());
    return FSelected ? 1 : 0;
}

// ---------------------------------------------------------------- layout

void TOutlineTreeView::LayoutChanged()
{
    FLayoutDirty = true;
    // A batch of changes made in another state is thus laid out by the first call after the return
    // to tsNormal.
    if (FTreeState != TOutlineTreeState::tsNormal || !FScrollBox)
        return;
    Relayout();
    FScrollBox->viewport()->update();
}

const std::vector<TOutlineTreeItem*>& TOutlineTreeView::ShownRows()
{
    // The list returned is valid until the next layout, so it must not be kept across calls that
    // change rows.
    Relayout();
    return FShownRows;
}

// The topmost component of a level comes first, as in a stack of layers.
void TOutlineTreeView::CollectShownRows(TOutlineTreeItem& row)
{
    // The children lie in ascending z-order, so they are walked backwards: z 0, 1, 2 appear as 2,
    // 1, 0, and the rows of an expanded child follow right below it.
    for (int i = row.Count() - 1; i >= 0; --i) {
        TOutlineTreeItem* child = row.ItemByIndex(i);
        if (child->IsReleased())
            continue;
        FShownRows.push_back(child);
        if (child->IsExpanded())
            CollectShownRows(*child);
    }
}

void TOutlineTreeView::Relayout()
{
    if (!FLayoutDirty)
        return;
    // Cleared before the work, because UpdateScrollRanges asks for the content size and so comes
    // back into this method; with the flag still set it would recurse without end.
    FLayoutDirty = false;
    FShownRows.clear();
    CollectShownRows(*FRootItem);
    // A long title widens every row and brings the horizontal scroll bar.
    qreal width = FScrollBox ? FScrollBox->viewport()->width() : 0;
    for (const TOutlineTreeItem* row : FShownRows)
        width = std::max(width, row->OrignalWidth());
    FContentWidth = width;
    // All rows have the same height and width: with an item height of 24 the third row covers y 48
    // to 72. ItemByPoint relies on this even spacing.
    for (size_t i = 0; i < FShownRows.size(); ++i)
        FShownRows[i]->SetTitleRect(QRectF(0, qreal(i) * FItemHeight, width, FItemHeight));
    if (FScrollBox)
        FScrollBox->UpdateScrollRanges();
}

qreal TOutlineTreeView::ContentWidth()
{
    Relayout();
    return FContentWidth;
}

qreal TOutlineTreeView::ContentHeight()
{
    return qreal(ShownRows().size()) * FItemHeight;
}

TOutlineTreeItem* TOutlineTreeView::ItemByPoint(const QPointF& contentPoint)
{
    const std::vector<TOutlineTreeItem*>& rows = ShownRows();
    // A negative y must be turned away before the conversion to an unsigned index.
    if (contentPoint.y() < 0 || contentPoint.x() < 0 || contentPoint.x() > FContentWidth)
        return nullptr;
    // With an item height of 24, y 50 gives 2.08, cut to index 2, the third row; a point below the
    // last row gives null.
    const auto index = size_t(contentPoint.y() / FItemHeight);
    return index < rows.size() ? rows[index] : nullptr;
}

// ---------------------------------------------------------------- selection

TVellGroup* TOutlineTreeView::ActiveGroup() const
{
    return FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
}

bool TOutlineTreeView::IsChildOfActiveGroup(const TVellComponent* com) const
{
    TVellGroup* active = ActiveGroup();
    return com && active && com->ParentGroup() == active;
}

void TOutlineTreeView::UnselectRows()
{
    // The pointers in the list are valid because ItemRemoving takes out the rows that go. Only the
    // rows change here; the group's own selection stays as it is.
    for (TOutlineTreeItem* row : FMultiSelectedItems)
        row->SetSelected(false);
    FMultiSelectedItems.clear();
    if (FSelected)
        FSelected->SetSelected(false);
    FSelected = nullptr;
    if (FScrollBox)
        FScrollBox->viewport()->update();
}

void TOutlineTreeView::ShowGroupSelection(TOutlineTreeItem& groupRow, const QList<TOutlineTreeItem*>& rows)
{
    Q_UNUSED(groupRow);
    // Mirrors a selection the group already has and reports nothing back to it, so a notice from
    // the group cannot go round in a circle.
    UnselectRows();
    for (TOutlineTreeItem* row : rows) {
        row->SetSelected(true);
        FMultiSelectedItems.append(row);
    }
    // In single mode FSelected is what SelCount goes by, so it has to follow the group as well.
    if (!FIsMultiSelect)
        FSelected = rows.isEmpty() ? nullptr : rows.first();
    LayoutChanged();
    ScrollItemsIntoView(rows);
}

void TOutlineTreeView::SelectItem(TOutlineTreeItem* row, Qt::KeyboardModifiers shift)
{
    TVellComponent* com = row ? row->ComData() : nullptr;
    TVellGroup* active = ActiveGroup();
    if (!com || !active)
        return;
    if (!FIsMultiSelect) {
        UnselectRows();
        // A row outside the group being edited cannot be selected; the click has still cleared the
        // old marks.
        if (com->ParentGroup() != active)
            return;
        FRootItem->UnselectAll();
        row->SetSelected(true);
        FSelected = row;
        active->SelOneItem(com);
        if (FPageWorker)
            FPageWorker->ScrollToSelFrame();
        return;
    }
    // Ctrl and Shift act alike here: either one toggles the clicked row and leaves the others.
    // With A and B selected, a plain click on C leaves only C, and Ctrl with a click on B leaves
    // only A.
    const bool plain = !(shift & (Qt::ControlModifier | Qt::ShiftModifier));
    if (plain) {
        if (!IsChildOfActiveGroup(com) || !FMultiSelectedItems.contains(row)) {
            UnselectRows();
        } else {
            // Toggled back on below: a plain click on a selected row keeps
            // the whole selection.
            FMultiSelectedItems.removeAll(row);
            row->SetSelected(false);
        }
    }
    // Pop-up panels and timers are selected only on their own.
    const TVellFactory& factory = ComFactory();
    bool invisual = factory.IsInvisualInteractiveCom(com->TypeID());
    for (const TOutlineTreeItem* selected : FMultiSelectedItems)
        if (const TVellComponent* other = selected->ComData(); other && factory.IsInvisualInteractiveCom(other->TypeID()))
            invisual = true;
    // With the list emptied, the toggle below finds the row unselected and selects it alone, even
    // if it was selected before or a modifier is held.
    if (invisual)
        UnselectRows();
    // For a row of another group nothing is added: a plain click then ends with an empty
    // selection, one with a modifier keeps the old one.
    if (IsChildOfActiveGroup(com)) {
        if (FMultiSelectedItems.contains(row)) {
            FMultiSelectedItems.removeAll(row);
            row->SetSelected(false);
        } else {
            FMultiSelectedItems.append(row);
            row->SetSelected(true);
        }
    }
    DoUpdateItemSelected();
}

// The group learns the selection at once; it tells its listeners (this
// outline among them) a moment later, when the click is over.
void TOutlineTreeView::DoUpdateItemSelected()
{
    TVellGroup* active = ActiveGroup();
    if (!active)
        return;
    // Loops over a copy, because each removal changes the group's own list.
    for (TVellComponent* com : QList<TVellComponent*>(active->SelItems()))
        active->RemoveComToSelItems(com);
    // The components go to the group in the order in which their rows were chosen.
    for (TOutlineTreeItem* row : FMultiSelectedItems) {
        row->SetSelected(true);
        active->AddComToSelItems(row->ComData());
    }
    FScrollBox->viewport()->update();
    const std::weak_ptr<const void> life = active->LifeToken();
    CallByTimeOut(
        1,
        [this, active, life] {
            // By now the group may have been destroyed or left for another one; its selection is
            // then no longer the one to announce.
            if (life.expired() || ActiveGroup() != active)
                return;
            // The notice comes back through OnComSelChanged to ScrollItemsIntoView; the flag keeps
            // the rows from moving under the pointer that has just clicked one.
            FStopAutoScroll = true;
            try {
                active->SelCurrentItems();
            } catch (...) {
                // The flag must not outlast a failure, or the outline would stop following
                // selections made elsewhere.
                FStopAutoScroll = false;
                throw;
            }
            FStopAutoScroll = false;
            // A row chosen here may stand for a component scrolled out of
            // the canvas's view.
            if (FPageWorker)
                FPageWorker->ScrollToSelFrame();
        },
        &FLife);
}

void TOutlineTreeView::BackgroundPressed()
{
    // The name editor is closed first, while the row being renamed is still selected.
    EndNameEdit();
    UnselectRows();
    if (TVellGroup* active = ActiveGroup())
        active->SelNone(true);
}

void TOutlineTreeView::BackgroundDoubleClicked()
{
    TVellGroup* active = ActiveGroup();
    // The root group has no group around it to return to, so only an inner group is left.
    if (active && FPageWorker && active != FPageWorker->RootGroup())
        FPageWorker->EndEditGroup(active, true, false);
}

void TOutlineTreeView::SetHoverdItem(TOutlineTreeItem* row)
{
    // The old row gives up its mark before the new one takes it; moving within the same row skips
    // this.
    if (FHoverdItem && FHoverdItem != row) {
        FHoverdItem->SetHoverd(false);
        if (TVellComponent* com = FHoverdItem->ComData())
            com->SetIsHovered(false);
    }
    FHoverdItem = row && !row->IsReleased() ? row : nullptr;
    if (!FHoverdItem)
        return;
    FHoverdItem->SetHoverd(true);
    TVellComponent* com = FHoverdItem->ComData();
    // The row lights up in any case, its component only when it is unlocked and its parent group
    // is being edited.
    if (com && !FHoverdItem->IsLocked() && FHoverdItem->IsEditingParent())
        com->SetIsHovered(true);
}

// ---------------------------------------------------------------- scrolling

void TOutlineTreeView::ScrollItemsIntoView(const QList<TOutlineTreeItem*>& rows)
{
    if (FStopAutoScroll || rows.isEmpty() || !FScrollBox)
        return;
    // The rectangles must be current, since the caller may just have added, moved or opened rows.
    Relayout();
    const qreal top = FScrollBox->verticalScrollBar()->value();
    // Only the first and last rows are looked at, so callers pass the list with its two ends
    // outermost. The result is in viewport coordinates.
    const QRectF s = rows.first()->TitleRect().united(rows.last()->TitleRect()).translated(0, -top);
    const QRectF b(0, 0, FScrollBox->viewport()->width(), FScrollBox->viewport()->height());
    const qreal h = FItemHeight;
    const bool fits = b.height() >= s.height();
    // In a viewport 240 high with rows of 24, a row at -48 scrolls by -48, one from 264 to 288 by
    // 48, and one cut off at 230 to 254 by 14. A span of 480 that starts at 100 does not fit and
    // scrolls by 76, which brings its top to 24 and leaves one row of context above.
    qreal d = 0;
    if (s.top() < b.top())
        d = fits ? s.top() - b.top() : s.top() - b.top() - h;
    else if (s.top() > b.bottom())
        d = fits ? s.bottom() - b.bottom() : s.top() - b.top() - h;
    else if (fits)
        d = s.bottom() > b.bottom() ? s.bottom() - b.bottom() : 0;
    else
        d = s.top() - b.top() - h;
    DoDelayScroll(int(std::lround(d)));
}

// Requests of a burst are coalesced: only the last one scrolls.
void TOutlineTreeView::DoDelayScroll(int amount)
{
    // Even a request of 0 cancels the waiting one, since it means that the newest target is
    // already in view.
    Rtl::TScheduler::Instance().Cancel(FScrollCall);
    if (amount == 0)
        return;
    FScrollCall = Rtl::TScheduler::Instance().CallLater(
        30,
        [this, amount] {
            // The value is read when the step runs, and setValue keeps the sum within the bar's
            // range, so an amount that is too large stops at the end.
            QScrollBar* bar = FScrollBox->verticalScrollBar();
            bar->setValue(bar->value() + amount);
        },
        &FLife);
}
