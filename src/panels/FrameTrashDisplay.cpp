/*
 * Shows the nodes of the document's trash module as rows of title and ID, in a strip that starts
 * closed. Opening the strip always refills it, while RefreshTrash alone leaves its visibility
 * unchanged. A memento carries the shown state and the close callback from one point in time to
 * another, and restoring goes through the same open and close methods.
 */
#include "panels/FrameTrashDisplay.h"

#include "PCommon/Language/UMessageID.h"
#include "PCommon/Pages/UProjectManager.h"
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellModules.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TFrame_TrashDisplay::TFrame_TrashDisplay(QWidget* owner, TProjectManager* manager)
    : QWidget(owner), FProjectManager(manager)
{
    setObjectName(QStringLiteral("Frame_TrashDisplay"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Txt_Title = new QLabel(MessageText(TVellMessageID::msgProjectPageTrash), this);
    Txt_Title->setContentsMargins(8, 3, 8, 3);
    Txt_Title->setStyleSheet(QStringLiteral("border-bottom: 1px solid #BBBBBB;"));
    Lst_Trash = new QListWidget(this);
    Lst_Trash->setObjectName(QStringLiteral("Lst_Trash"));
    Lst_Trash->setFrameShape(QFrame::NoFrame);
    column->addWidget(Txt_Title);
    column->addWidget(Lst_Trash, 1);
    // Hidden explicitly, so Qt does not show the strip along with its parent; IsDisplayTrash reads
    // this same flag and reports false until DisplayTrash runs.
    hide();
}

void TFrame_TrashDisplay::RefreshTrash()
{
    Lst_Trash->clear();
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document || !document->TrashModule())
        return;
    for (TVellAbstractNode* node : document->TrashModule()->NodeItems()) {
        auto* row = new QListWidgetItem(node->Title(), Lst_Trash);
        row->setData(Qt::UserRole, node->ID());
    }
}

void TFrame_TrashDisplay::DisplayTrash()
{
    // Filled before it is shown, so the strip does not open with rows from an earlier refresh.
    RefreshTrash();
    show();
}

void TFrame_TrashDisplay::HideTrash()
{
    hide();
}

std::unique_ptr<TTrashDisplayMemento> TFrame_TrashDisplay::SaveStateToMemento()
{
    auto memento = std::make_unique<TTrashMemento>();
    memento->CloseCallback = FCloseCallback;
    memento->IsTrashDisplay = IsDisplayTrash();
    return memento;
}

void TFrame_TrashDisplay::RestoreStateByMemento(const TTrashDisplayMemento* memento)
{
    // A null memento or one of another type gives null here, and the current state is then left as
    // it was.
    const auto* state = dynamic_cast<const TTrashMemento*>(memento);
    if (!state)
        return;
    FCloseCallback = state->CloseCallback;
    state->IsTrashDisplay ? DisplayTrash() : HideTrash();
}
