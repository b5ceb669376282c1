// The window's own keys, the shortcut sets that step aside while text is
// typed, the canvas's context menus and files dropped on the window.
#include "app/FormMain.h"

#include "ui/controls/QxAction.h"
#include "base/texts/UAlert.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UMain.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/panels/FrameProjectPanel.h"
#include "ui/panels/UVellOutlineView.h"
#include "app/UMainActionTable.h"
#include "app/UMainComLibrary.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"
#include "model/icons/UIconManager.h"
#include "model/userlibs/UVellUserLibManager.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <utility>

namespace {

enum class TDroppedFileKind { Project, Image, Foreign };

TDroppedFileKind DroppedFileKind(const QString& file)
{
    // Only the name decides: nothing is read before the file is opened.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("vd"))
        return TDroppedFileKind::Project;
    static const QStringList images = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("svg")};
    return images.contains(suffix) ? TDroppedFileKind::Image : TDroppedFileKind::Foreign;
}

QStringList DroppedLocalFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

bool IsTextEditWidget(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

// ---- Shortcut sets.

void TFrm_Main::SetShortCutSet(int set, bool on)
{
    for (const TMainActionInfo& info : MainActionTable())
        if (int(info.ShortCutSet) == set)
            if (auto* action = dynamic_cast<TAcrossAction*>(Action(info.Name)))
                action->SetIsUseShortCut(on);
}

void TFrm_Main::ActiveComActionShortCuts()
{
    if (!FPageWorker)
        return;
    SetShortCutSet(int(TShortCutSet::Selected), true);
    SetShortCutSet(int(TShortCutSet::Page), true);
}

void TFrm_Main::DeactiveSelectedComActionShortCuts()
{
    SetShortCutSet(int(TShortCutSet::Selected), false);
}

void TFrm_Main::DeactiveAllComActionShortCuts()
{
    DeactiveSelectedComActionShortCuts();
    SetShortCutSet(int(TShortCutSet::Page), false);
}

// A text field or the page tree owns the keys while it has the focus; the
// canvas gets them back when it takes the focus again.
void TFrm_Main::FormFocusChanged(QWidget* now)
{
    if (!now || !isAncestorOf(now) || !FPageWorker || FQuitStatusTaken)
        return;
    if (Lay_Tree && Lay_Tree->isAncestorOf(now)) {
        // The tree's keys act on pages: the canvas's selection steps aside.
        if (FPageWorker->CurrentPage() && FPageWorker->ActiveGroup())
            FPageWorker->ActiveGroup()->SelNone(true);
        DeactiveAllComActionShortCuts();
    } else if (IsTextEditWidget(now)) {
        DeactiveAllComActionShortCuts();
    } else if (now == Lay_WorkContainer || Lay_WorkContainer->isAncestorOf(now)) {
        ActiveComActionShortCuts();
    }
}

// ---- Keys the window handles itself.

void TFrm_Main::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        DoEscapeKey();
        event->accept();
        return;
    }
    // Backspace deletes as Delete does, while Delete's key is the canvas's.
    auto* remove = dynamic_cast<TAcrossAction*>(Action(QStringLiteral("Act_DeleteCom")));
    if (event->key() == Qt::Key_Backspace && remove && remove->isEnabled() && remove->IsUseShortCut()) {
        remove->trigger();
        event->accept();
        return;
    }
    // F2 renames the selected component in the outline.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && FOutline &&
        FOutline->StartEditSelectedName()) {
        event->accept();
        return;
    }
    // "/" takes the keyboard to the search box of the library shown.
    if (event->key() == Qt::Key_Slash && !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) &&
        !IsTextEditFocused() && !(FPageWorker && FPageWorker->GetIsPreview()) && FocusLibSearch()) {
        event->accept();
        return;
    }
    if (InsertComByLetterKey(*event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TFrm_Main::FocusLibSearch()
{
    switch (FCurrentLibType) {
    case TLibType::LtCom:
        return FComLibrary && FComLibrary->FocusSearch();
    case TLibType::LtIcon:
        if (!FIconPanelCreated)
            return false;
        GetIconManager()->SetSearchFocus();
        return true;
    case TLibType::LtMaster:
        if (!FProjectManager || !FProjectManager->Masters())
            return false;
        FProjectManager->Masters()->SetSearchFocus();
        return true;
    case TLibType::LtUserLibs:
        GetUserLibManager().SetSearchFocus();
        return true;
    }
    return false;
}

// A plain letter while the canvas has the keys inserts the kind that letter
// stands for, under the mouse. The keys are the user's choice (off unless
// set in the options), and they act only where the mouse points into the
// page view: a letter typed with the mouse elsewhere must not drop a
// component somewhere the user cannot see.
bool TFrm_Main::InsertComByLetterKey(const QKeyEvent& event)
{
    if (!AppOption()->IsUseSingleLetterShortcut)
        return false;
    // Shift only makes the letter a capital, which stands for the same kind.
    if (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier) || event.text().size() != 1 ||
        IsTextEditFocused())
        return false;
    auto* selectAll = dynamic_cast<TAcrossAction*>(Action(QStringLiteral("Act_SelAllCom")));
    if (!selectAll || !selectAll->IsUseShortCut() || !FPageWorker || !FPageWorker->RootGroup())
        return false;
    const QPoint global = QCursor::pos();
    const QWidget* view = Sc_Work->viewport();
    if (!view->isVisible() || !view->rect().contains(view->mapFromGlobal(global)))
        return false;
    const QString typeID = GetComTypeBySingleLetter(event.text());
    if (typeID.isEmpty())
        return false;
    InsertComAtContentPoint(typeID, FPageWorker->RootGroup()->ScreenToLocal(QPointF(global)));
    return true;
}

// Esc undoes one layer at a time: the selection, then group editing, and
// only then full screen.
void TFrm_Main::DoEscapeKey()
{
    if (FPageWorker && FPageWorker->CurrentPage() && FPageWorker->ActiveGroup()) {
        TVellGroup* active = FPageWorker->ActiveGroup();
        if (!active->SelItems().isEmpty()) {
            active->SelNone(true);
            ActionListUpdate();
            return;
        }
        if (active != FPageWorker->RootGroup() && FPageWorker->Selection().IsInsideGroup()) {
            GetMain().Edit_LeaveGroup();
            ActionListUpdate();
            return;
        }
    }
    if (isFullScreen())
        ToggleFullScreen();
}

bool TFrm_Main::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && FPageWorker && FPageWorker->CurrentPage() &&
        FPageWorker->ActiveGroup() && !FPageWorker->GetIsPreview()) {
        const QPoint screenPoint = static_cast<QContextMenuEvent*>(event)->globalPos();
        // The menu the curve adjuster chose for this press, else the one the
        // selection calls for.
        const std::shared_ptr<TVellMenuModel> asked = std::exchange(FAskedCanvasMenu, nullptr);
        if (asked ? asked == FAdjusterPageMenu : FPageWorker->ActiveGroup()->SelItems().isEmpty())
            ShowPagePopupMenu(screenPoint);
        else
            ShowComPopupMenu(screenPoint);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Files dropped from the desktop.

bool TFrm_Main::CanDropFiles(const QMimeData& data) const
{
    return !DroppedLocalFiles(data).isEmpty();
}

void TFrm_Main::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && CanDropFiles(*event->mimeData()))
        event->acceptProposedAction();
}

void TFrm_Main::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() && CanDropFiles(*event->mimeData()))
        event->acceptProposedAction();
}

void TFrm_Main::dropEvent(QDropEvent* event)
{
    if (!event->mimeData())
        return;
    const QStringList files = DroppedLocalFiles(*event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    QPointF pagePoint;
    if (FPageWorker && FPageWorker->RootGroup())
        pagePoint = FPageWorker->RootGroup()->ScreenToLocal(QPointF(mapToGlobal(event->position().toPoint())));
    DropFiles(files, pagePoint);
}

// A project opens (the first one dropped; one window holds one project).
// Pictures become image components at pagePoint (page content
// coordinates). Files the page cannot take are refused by name, and
// nothing else is touched.
void TFrm_Main::DropFiles(const QStringList& files, const QPointF& pagePoint)
{
    QStringList refused, pictures;
    QString project;
    for (const QString& file : files) {
        const TDroppedFileKind kind = QFileInfo(file).isFile() ? DroppedFileKind(file) : TDroppedFileKind::Foreign;
        if (kind == TDroppedFileKind::Project && project.isEmpty())
            project = file;
        else if (kind == TDroppedFileKind::Image && CanDropFiles(QStringList{file}))
            pictures << file;
        else if (kind != TDroppedFileKind::Project)
            refused << QFileInfo(file).fileName();
    }
    if (!pictures.isEmpty())
        InsertImageFiles(pictures, pagePoint);
    if (!refused.isEmpty())
        TAlert::Ok(MessageText(TVellMessageID::msgImportFail) + QStringLiteral("\n") +
                   refused.join(QStringLiteral("\n")));
    if (!project.isEmpty())
        DoOpenProjectFromFile(project, true);
}
