/*
 * Fills a list widget with one row for each master of the open document that is not deleted,
 * carrying its title as text and its ID under Qt::UserRole. Rows are copies taken at refresh time
 * and the constructor adds none, so the list stays empty until RefreshMasters runs and goes stale
 * until it runs again.
 */
#include "panels/FrameMasterDisplay.h"

#include "PCommon/Language/UMessageID.h"
#include "PCommon/Pages/UProjectManager.h"
#include "PCommon/Pages/UVellDocument.h"
#include "PCommon/Pages/UVellMasterPage.h"
#include "PCommon/Pages/UVellModules.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TFrame_MasterDisplay::TFrame_MasterDisplay(QWidget* owner, TProjectManager* manager)
    : QWidget(owner), FProjectManager(manager)
{
    setObjectName(QStringLiteral("Frame_MasterDisplay"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Lab_MasterTitle = new QLabel(MessageText(TVellMessageID::msgMaster), this);
    Lab_MasterTitle->setObjectName(QStringLiteral("Lab_MasterTitle"));
    Lab_MasterTitle->setContentsMargins(8, 4, 8, 4);
    Lab_MasterTitle->setStyleSheet(QStringLiteral("color: #707070; border-top: 1px solid #DDDDDD;"));
    Lst_Master = new QListWidget(this);
    Lst_Master->setObjectName(QStringLiteral("Lst_Master"));
    Lst_Master->setFrameShape(QFrame::NoFrame);
    Lst_Master->setStyleSheet(QStringLiteral("QListWidget { background: #FAFAFA; }"));
    column->addWidget(Lab_MasterTitle);
    column->addWidget(Lst_Master, 1);
}

// The list is rebuilt whole: masters come and go in bursts.
void TFrame_MasterDisplay::RefreshMasters()
{
    Lst_Master->clear();
    // The list is already cleared here, so without a manager, document or master module it stays
    // empty instead of keeping rows of an earlier document.
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document || !document->MasterModule())
        return;
    for (TVellMasterPage* master : document->MasterModule()->ToArray()) {
        if (master->IsDeleted())
            continue;
        // Passing the list as parent appends the row and hands it over; the next clear() deletes
        // it.
        auto* row = new QListWidgetItem(master->Title(), Lst_Master);
        row->setData(Qt::UserRole, master->ID());
    }
}

void TFrame_MasterDisplay::SetSearchFocus()
{
    Lst_Master->setFocus();
}
