/*
 * Fills an icon list from the document's trash module and turns what the user does there into
 * deletes and restores on that document. A row holds its page's ID, not a pointer, so a command
 * looks the node up again in the trash module before it acts. Change notices go through
 * RefreshTrash, which gathers them into one delayed RebuildList, while deleting or restoring a
 * single page from the menu rebuilds at once. Mouse events of the list's viewport arrive through
 * an event filter and drive the zoomer, which is parented to the window. The strip's height lives
 * in the options between showings.
 */
#include "ui/panels/FrameTrashDisplay.h"

#include "base/utils/UDialogTypes.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/FormProjectPaste.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/panels/UTrashSplitter.h"
#include "ui/panels/UTrashZoomer.h"
#include "ui/panels/UVellTreeView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Either affirmative button counts as consent; with any other answer the delete commands leave the
// trash as it is.
bool IsYes(int answer)
{
    return answer == mrYes || answer == mrOk;
}

} // namespace

// Must name the format that mimeData fills in; it takes the place of Qt's default item format.
QStringList TTrashListWidget::mimeTypes() const
{
    return {TVellTreeView::NodeMimeType};
}

// Carries the page ID as UTF-8 text. Reading only the first item loses nothing, because the list
// allows a single selection.
QMimeData* TTrashListWidget::mimeData(const QList<QListWidgetItem*>& items) const
{
    // Qt starts no drag when it gets null here.
    if (items.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    mime->setData(TVellTreeView::NodeMimeType, items.first()->data(Qt::UserRole).toString().toUtf8());
    return mime;
}

// Ends hidden and with an empty list; the first DisplayTrash fills it. The manager is kept as a
// plain pointer and is not owned.
TFrame_TrashDisplay::TFrame_TrashDisplay(QWidget* owner, TProjectManager* manager)
    : QWidget(owner), FProjectManager(manager)
{
    setObjectName(QStringLiteral("Frame_TrashDisplay"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FSplitter = new TTrashSplitter(this);
    column->addWidget(FSplitter);
    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("Rect_Remark_Title"));
    title->setFixedHeight(22);
    title->setAttribute(Qt::WA_StyledBackground);
    title->setStyleSheet(QStringLiteral("#Rect_Remark_Title { border-top: 1px solid #BBBBBB; border-bottom: 1px solid #BBBBBB; }"));
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(8, 0, 4, 0);
    Txt_Title = new QLabel(MessageText(TVellMessageID::msgProjectPageTrash), title);
    Txt_Title->setObjectName(QStringLiteral("Txt_Title"));
    titleRow->addWidget(Txt_Title, 1);
    Btn_Close = new QToolButton(title);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
    Btn_Close->setText(QStringLiteral("\u00D7"));
    Btn_Close->setFixedSize(16, 16);
    Btn_Close->setAutoRaise(true);
    titleRow->addWidget(Btn_Close);
    // The button does not hide the strip itself: closing is left to whoever registered the
    // callback, and without one a click has no effect.
    connect(Btn_Close, &QToolButton::clicked, this, [this] {
        if (FCloseCallback)
            FCloseCallback();
    });

    Lst_Trash = new TTrashListWidget(this);
    Lst_Trash->setObjectName(QStringLiteral("Lst_Trash"));
    Lst_Trash->setFrameShape(QFrame::NoFrame);
    // White thumbnails must stand out from the ground.
    Lst_Trash->setStyleSheet(QStringLiteral("QListWidget { background: #EDEDED; }"));
    Lst_Trash->setViewMode(QListView::IconMode);
    // With ThumbSize 120 the icons get 96 by 80 in cells of 120 by 120, which leaves 40 in height
    // for the title below the picture.
    Lst_Trash->setIconSize(QSize(ThumbSize - 24, ThumbSize - 40));
    Lst_Trash->setGridSize(QSize(ThumbSize, ThumbSize));
    Lst_Trash->setResizeMode(QListView::Adjust);
    Lst_Trash->setMovement(QListView::Static);
    Lst_Trash->setSelectionMode(QAbstractItemView::SingleSelection);
    // Dragging is enabled after setMovement on purpose: static movement switches it off in a
    // QListView, and a page could then no longer be dragged out.
    Lst_Trash->setDragEnabled(true);
    Lst_Trash->setDragDropMode(QAbstractItemView::DragOnly);
    Lst_Trash->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pointer resting on a page shows its larger picture.
    Lst_Trash->setMouseTracking(true);
    // Mouse moves are delivered to the viewport, so it needs tracking as well; otherwise they
    // would come only while a button is held.
    Lst_Trash->viewport()->setMouseTracking(true);
    Lst_Trash->viewport()->installEventFilter(this);
    connect(Lst_Trash, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { Popup_TrashPopup(at); });
    column->addWidget(title);
    column->addWidget(Lst_Trash, 1);

    Popup_Trash = new QMenu(this);
    Popup_Trash->setObjectName(QStringLiteral("Popup_Trash"));
    Popup_Trash->addAction(MessageText(TVellMessageID::msgProjectMoveTo), this, [this] { Mem_MoveToClick(); })
        ->setObjectName(QStringLiteral("Mem_MoveTo"));
    Popup_Trash->addAction(MessageText(TVellMessageID::msgDelete), this, [this] { Mem_DeleteClick(); })
        ->setObjectName(QStringLiteral("Mem_Delete"));
    // Popup_TrashPopup recognises this action by its object name, so the two must stay the same.
    Popup_Trash->addAction(MessageText(TVellMessageID::msgProjectTrashDeleteAll), this, [this] { Mem_DeleteAllClick(); })
        ->setObjectName(QStringLiteral("Mem_DeleteAll"));
    // The option holds the height last written by HideTrash or by the destructor of an earlier
    // strip.
    setFixedHeight(TTrashSplitter::Bounded(AppOption()->Project()->PageTrashHeight));
    hide();
}

TFrame_TrashDisplay::~TFrame_TrashDisplay()
{
    AppOption()->Project()->PageTrashHeight = height();
    // A call still waiting captures this frame, so it must not run after the frame is gone.
    if (FRefreshCall)
        Rtl::TScheduler::Instance().Cancel(FRefreshCall);
    // The zoomer is a child of the window, so it would outlive the frame. If the window has
    // already destroyed it, the QPointer is null and the delete does nothing.
    delete FZoomer;
}

// ---- Showing.

void TFrame_TrashDisplay::DisplayTrash()
{
    setFixedHeight(TTrashSplitter::Bounded(AppOption()->Project()->PageTrashHeight));
    show();
    raise();
    // Called directly, not through the timer, so that rows from the last showing do not stay
    // visible for another 100 ms.
    RebuildList();
}

// The zoomer needs its own hide, since it is not a child of the strip and would stay on the
// window. The height is still valid after hiding and can be saved then.
void TFrame_TrashDisplay::HideTrash()
{
    hide();
    if (FZoomer)
        FZoomer->hide();
    AppOption()->Project()->PageTrashHeight = height();
}

// A burst of changes rebuilds the list once; a hidden strip waits until it
// is shown, which rebuilds it anyway.
void TFrame_TrashDisplay::RefreshTrash()
{
    // Unlike a test of isVisible, this stays false when only a parent is hidden, so an opened
    // strip in a hidden panel still gets its refresh.
    if (isHidden())
        return;
    // Each new request restarts the wait: changes at 0, 60 and 120 ms cancel the first two calls
    // and give one rebuild at about 220 ms.
    if (FRefreshCall)
        Rtl::TScheduler::Instance().Cancel(FRefreshCall);
    FRefreshCall = Rtl::TScheduler::Instance().CallLater(RefreshDelayMs, [this] {
        // Cleared first, because the call has now fired: IsRefreshPending must turn false and a
        // later request must not cancel a spent ID.
        FRefreshCall = 0;
        RebuildList();
    }, &FLifeOwner);
}

void TFrame_TrashDisplay::RebuildList()
{
    // The row under the pointer may be gone.
    if (FZoomer)
        FZoomer->hide();
    // Clearing deletes the rows and with them the selection. Without a manager, a document or a
    // trash module the list stays empty.
    Lst_Trash->clear();
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document || !document->TrashModule())
        return;
    for (TVellAbstractNode* node : document->TrashModule()->NodeItems()) {
        auto* page = dynamic_cast<TVellAbstractPage*>(node);
        // A node that is not a TVellAbstractPage still gets a row, but with an empty icon.
        QImage thumb = page ? page->Thumb() : QImage();
        if (page && thumb.isNull()) {
            // A page without a picture keeps a white one, as any new thumbnail.
            thumb = QImage(ThumbSize, ThumbSize, QImage::Format_ARGB32);
            thumb.fill(Qt::white);
            // Given to the page too, because the zoomer takes its picture from the page and not
            // from the row.
            page->SetThumb(thumb);
        }
        auto* row = new QListWidgetItem(QIcon(QPixmap::fromImage(thumb)), node->Title(), Lst_Trash);
        // The row's only link to the model: PageOfRow and mimeData both read this value back.
        row->setData(Qt::UserRole, node->ID());
        row->setToolTip(node->Title());
    }
}

TVellAbstractNode* TFrame_TrashDisplay::SelectedPage() const
{
    QListWidgetItem* row = Lst_Trash->currentItem();
    // A current item can remain after its selection was cleared, so being current is not enough.
    return row && row->isSelected() ? PageOfRow(row) : nullptr;
}

// Searches the trash module for the row's ID. A page that left the trash during the refresh delay
// still has a row, and the result for it is null.
TVellAbstractNode* TFrame_TrashDisplay::PageOfRow(const QListWidgetItem* row) const
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!row || !document || !document->TrashModule())
        return nullptr;
    const QString id = row->data(Qt::UserRole).toString();
    for (TVellAbstractNode* node : document->TrashModule()->NodeItems()) {
        if (node->ID() == id)
            return node;
    }
    return nullptr;
}

// ---- The larger picture.

void TFrame_TrashDisplay::Lst_TrashMouseEnter()
{
    // Made once, then moved along if the frame has come to sit in a different top-level window.
    if (!FZoomer)
        FZoomer = new TTrashZoomer(window());
    else if (FZoomer->parentWidget() != window())
        FZoomer->setParent(window());
    FZoomer->PlaceBeside(*Lst_Trash);
}

void TFrame_TrashDisplay::Lst_TrashMouseMove(const QPoint& position)
{
    // The zoomer may also be gone because its window was destroyed, so a move makes it again when
    // needed.
    if (!FZoomer)
        Lst_TrashMouseEnter();
    // Empty space gives a null row, which PageOfRow accepts; that case, an outdated row and a node
    // that is not a page all end in hiding the picture.
    auto* page = dynamic_cast<TVellAbstractPage*>(PageOfRow(Lst_Trash->itemAt(position)));
    if (!page) {
        FZoomer->hide();
        return;
    }
    FZoomer->SetBitmap(page->Thumb());
    FZoomer->ShowInFront();
}

void TFrame_TrashDisplay::Lst_TrashMouseLeave()
{
    if (FZoomer)
        FZoomer->hide();
}

// Only watches: the event is passed on, so the list keeps its own selecting and dragging.
bool TFrame_TrashDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Lst_Trash->viewport()) {
        if (event->type() == QEvent::Enter)
            Lst_TrashMouseEnter();
        else if (event->type() == QEvent::MouseMove)
            Lst_TrashMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            Lst_TrashMouseLeave();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Removing.

void TFrame_TrashDisplay::RemovePage(TVellAbstractNode* page)
{
    // Needs a manager with a document. Mem_DeleteClick has that from SelectedPage, which finds a
    // page only when both exist. If the document refuses, the rows stay.
    if (FProjectManager->Document()->DeleteFromTrash(page))
        RebuildList();
}

// A page restored from the strip has already left the trash: the list is
// rebuilt from the trash module rather than dropping whatever row is
// selected, which need not be the page that was dragged.
void TFrame_TrashDisplay::RemoveSelectItems()
{
    RefreshTrash();
}

// Dragging stays enabled from the constructor on, so the refresh is all there is to do here.
void TFrame_TrashDisplay::EnableDragAndRemoveSelectedItems()
{
    RefreshTrash();
}

void TFrame_TrashDisplay::Popup_TrashPopup(const QPoint& position)
{
    const bool hasSelection = SelectedPage() != nullptr;
    for (QAction* action : Popup_Trash->actions()) {
        if (action->objectName() == QStringLiteral("Mem_DeleteAll"))
            action->setEnabled(Lst_Trash->count() > 0);
        else
            action->setEnabled(hasSelection);
    }
    // The position is in viewport coordinates. popup returns at once, so the commands run later
    // and check the selection again themselves.
    Popup_Trash->popup(Lst_Trash->viewport()->mapToGlobal(position));
}

void TFrame_TrashDisplay::Mem_DeleteClick()
{
    TVellAbstractNode* page = SelectedPage();
    // The page is tested first, so no question appears when nothing is selected.
    if (!page || !IsYes(TAlert::YesNo(MessageText(TVellMessageID::msgSureWantToDeleteSingle))))
        return;
    RemovePage(page);
}

void TFrame_TrashDisplay::Mem_DeleteAllClick()
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document || Lst_Trash->count() == 0)
        return;
    if (!IsYes(TAlert::YesNo(MessageText(TVellMessageID::msgTrashRemoveAllConfirm))))
        return;
    // Once the trash is empty there is nothing to read back, so the rows are simply cleared; on
    // failure they stay.
    if (document->EmptyTrash())
        Lst_Trash->clear();
}

// A chooser that was set replaces the dialog. The dialog needs a TVellProjectTree as the display;
// with any other the result is empty, which the caller takes as no choice.
QString TFrame_TrashDisplay::ChooseTarget()
{
    if (FTargetChooser)
        return FTargetChooser();
    auto* tree = dynamic_cast<TVellProjectTree*>(FProjectManager->Display());
    return tree ? TFrmProjectPaste::ChooseTarget(*tree, TClipboardType::CtCut) : QString();
}

// The page goes back under the chosen module or page (a copy of it in a
// team project).
void TFrame_TrashDisplay::Mem_MoveToClick()
{
    TVellAbstractNode* page = SelectedPage();
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!page || !document)
        return;
    const QString id = ChooseTarget();
    if (id.isEmpty())
        return;
    // The main module can itself be the target, so its own ID is compared before the search.
    TVellAbstractNode* target = document->MainModule()->ID() == id ? document->MainModule()
                                                                  : document->MainModule()->FindNodeByID(id);
    // An ID that is not found ends here, with the page still in the trash. In a team project the
    // target must also report IsLockedEditor.
    if (!target || (document->IsTeamProject() && !target->IsLockedEditor()))
        return;
    TVellAbstractNode* restored = document->RestoreFromTrash(page, target);
    if (!restored)
        return;
    // The display is told of the restored node, not of page, since the two can be different
    // objects.
    if (IProjectDisplay* display = FProjectManager->Display())
        display->AfterImportFragment(target, {restored});
    RebuildList();
}

// ---- Kept across a reload.

std::unique_ptr<TTrashDisplayMemento> TFrame_TrashDisplay::SaveStateToMemento()
{
    // The height needs no place here, as it travels through the options; a target chooser is not
    // carried over.
    auto memento = std::make_unique<TTrashMemento>();
    memento->CloseCallback = FCloseCallback;
    memento->IsTrashDisplay = IsDisplayTrash();
    return memento;
}

void TFrame_TrashDisplay::RestoreStateByMemento(const TTrashDisplayMemento* memento)
{
    // Null and a memento of another type both give null here and leave the frame unchanged.
    const auto* state = dynamic_cast<const TTrashMemento*>(memento);
    if (!state)
        return;
    FCloseCallback = state->CloseCallback;
    state->IsTrashDisplay ? DisplayTrash() : HideTrash();
}
