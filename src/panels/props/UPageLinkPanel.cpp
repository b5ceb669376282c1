/*
 * Lists the links of the one selected component and turns clicks on the target controls into
 * callbacks. LoadProperties chooses the component and fills the rows; from then on the current row
 * is the link index that the other methods work on. ChooseTarget, RemoveTarget and
 * CreateGoBackLink change no link themselves: they call the owner's handler and then re-read the
 * component's links, so the target button shows what was really stored. PageSource has to be set
 * before a target can be found or chosen.
 */
#include "panels/props/UPageLinkPanel.h"

#include "Karvex/Error.h"
#include "Karvex/Logger.h"
#include "PCommon/Pages/UVellPage.h"
#include "components/UVellComponent.h"
#include "components/UVellInteractionIntf.h"
#include "components/UVellTextComponent.h"
#include "panels/props/UVellPropPanelBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Pixels reserved per row when the list's height is computed. Rows beyond LinkRowsShown are
// reached by scrolling.
constexpr int LinkRowHeight = 20;
constexpr int LinkRowsShown = 6;

} // namespace

TPageLinkPanel::TPageLinkPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageLinkPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 0, 6, 12);
    column->setSpacing(4);
    FLinkList = new QListWidget(this);
    column->addWidget(FLinkList);
    auto* toolbar = new QHBoxLayout();
    FLabTitle = new QLabel(QStringLiteral("Targets"), this);
    toolbar->addWidget(FLabTitle);
    toolbar->addStretch(1);
    FBtnBack = new QPushButton(QStringLiteral("↩"), this);
    FBtnBack->setToolTip(QStringLiteral("Create backlink"));
    FBtnRemove = new QPushButton(QStringLiteral("✕"), this);
    FBtnRemove->setToolTip(QStringLiteral("Remove"));
    for (QPushButton* button : {FBtnBack, FBtnRemove}) {
        button->setFixedSize(22, 20);
        toolbar->addWidget(button);
    }
    column->addLayout(toolbar);
    FTargetField = new QPushButton(this);
    FTargetField->setObjectName(QStringLiteral("LinkTarget"));
    FTargetField->setFixedHeight(24);
    column->addWidget(FTargetField);
    // Initia runs once here, before LoadProperties can hand this panel a selection; the container
    // that installs its report handler does not call it again.
    FLinkPropPanel = TVellPropPanelBase::CreateLinkPanel(this);
    FLinkPropPanel->Initia();
    column->addWidget(FLinkPropPanel);
    column->addStretch(1);

    connect(FLinkList, &QListWidget::currentRowChanged, this, [this] { UpdateTarget(); });
    connect(FTargetField, &QPushButton::clicked, this, [this] { ShowPageChooser(); });
    connect(FBtnRemove, &QPushButton::clicked, this, [this] { RemoveTarget(); });
    connect(FBtnBack, &QPushButton::clicked, this, [this] { CreateGoBackLink(); });
}

void TPageLinkPanel::LoadProperties(TVellPage* page, const QList<TVellComponent*>& coms)
{
    // Rows of the former selection go first, and FCurrentCom stays null until the new selection is
    // known to be a single link source.
    FLinkList->clear();
    FCurrentPage = page;
    FCurrentCom = nullptr;
    // The size test comes before first(), so an empty selection is never dereferenced. A null page
    // also gives false, which is how a call with null and an empty list resets the panel.
    const bool single = page && coms.size() == 1 && coms.first()->IsSupportSetAsSource() && coms.first()->Links();
    FLinkList->setVisible(single);
    FTargetField->setEnabled(single);
    FBtnBack->setEnabled(single);
    FBtnRemove->setEnabled(single);
    FLinkPropPanel->setVisible(!coms.isEmpty());
    // The link settings take the whole selection, even several components. An EPlainError from
    // them is logged and the target list is still built.
    if (!coms.isEmpty()) {
        try {
            FLinkPropPanel->LoadProperties(coms);
        } catch (const EPlainError& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        }
    }
    if (!single) {
        UpdateTarget();
        return;
    }
    FCurrentCom = coms.first();
    int count = FCurrentCom->Links()->Count();
    auto* textCom = dynamic_cast<TVellTextComponent*>(FCurrentCom);
    // A text component gets one row per text, so the count is cut to the texts that exist: 5 links
    // and 3 texts give 3 rows, and at(i) below stays in range.
    if (count > 1 && textCom)
        count = std::min(count, int(textCom->Items().size()));
    for (int i = 0; i < count; ++i) {
        QString title = FCurrentCom->DisplayName();
        // A sole link carries the plain display name. With more, a text component shows its texts
        // and others are numbered from 1: "Menu" with 2 links gives "Menu 1" and "Menu 2".
        if (count > 1)
            title = textCom ? textCom->Items().at(i) : title + QLatin1Char(' ') + QString::number(i + 1);
        title.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        FLinkList->addItem(title);
    }
    // 3 rows give 20 * 3 + 2 = 62 pixels; 10 rows are capped at 6 and give 122.
    FLinkList->setFixedHeight(LinkRowHeight * std::min(count, LinkRowsShown) + 2);
    FLinkList->setCurrentRow(count > 0 ? 0 : -1);
    // With no rows the current row stays -1 and no row change is signalled, so the target is
    // refreshed explicitly.
    UpdateTarget();
}

int TPageLinkPanel::LinkCount() const
{
    return FLinkList->count();
}

QString TPageLinkPanel::LinkTitle(int row) const
{
    return FLinkList->item(row) ? FLinkList->item(row)->text() : QString();
}

int TPageLinkPanel::CurrentLinkIndex() const
{
    return FCurrentCom ? FLinkList->currentRow() : -1;
}

void TPageLinkPanel::SetCurrentLinkIndex(int index)
{
    FLinkList->setCurrentRow(index);
}

QString TPageLinkPanel::TargetText() const
{
    return FTargetField->text();
}

// Null for an empty ID, a missing PageSource or an ID that none of its pages has; UpdateTarget
// shows each of these as "None".
TVellPage* TPageLinkPanel::FindPage(const QString& id) const
{
    if (!PageSource || id.isEmpty())
        return nullptr;
    for (TVellPage* page : PageSource())
        if (page->ID() == id)
            return page;
    return nullptr;
}

void TPageLinkPanel::UpdateTarget()
{
    if (!FCurrentPage || !FCurrentCom) {
        FTargetField->setText(QStringLiteral("Error information"));
        FTargetField->setToolTip(QString());
        return;
    }
    const int index = CurrentLinkIndex();
    TVellPage* target = index >= 0 ? FindPage(FCurrentCom->Links()->TargetPageID(index)) : nullptr;
    FTargetField->setText(target ? target->Title() : QStringLiteral("None"));
    FTargetField->setToolTip(target ? target->Title() : QString());
}

// exec returns once the menu is closed, and a chosen action calls ChooseTarget with the page
// pointer it captured, so the pages must outlive the open menu.
void TPageLinkPanel::ShowPageChooser()
{
    if (!FCurrentCom || CurrentLinkIndex() < 0 || !PageSource)
        return;
    QMenu chooser(this);
    for (TVellPage* page : PageSource())
        chooser.addAction(page->Title(), this, [this, page] { ChooseTarget(page); });
    chooser.exec(FTargetField->mapToGlobal(QPoint(0, FTargetField->height())));
}

void TPageLinkPanel::ChooseTarget(TVellPage* page)
{
    const int index = CurrentLinkIndex();
    if (!FCurrentCom || index < 0 || !page || page->ID() == FCurrentCom->Links()->TargetPageID(index))
        return;
    // The new title is shown ahead of the report. UpdateTarget then reads the links again, which
    // brings the old title back if the owner refused the change.
    FTargetField->setText(page->Title());
    if (OnTargetLinkSelected)
        OnTargetLinkSelected(FCurrentCom, index, page);
    UpdateTarget();
}

void TPageLinkPanel::RemoveTarget()
{
    const int index = CurrentLinkIndex();
    if (!FCurrentCom || index < 0)
        return;
    FTargetField->setText(QStringLiteral("None"));
    // A null page means removal; the container turns it into an empty page ID.
    if (OnTargetLinkSelected)
        OnTargetLinkSelected(FCurrentCom, index, nullptr);
    UpdateTarget();
}

void TPageLinkPanel::CreateGoBackLink()
{
    const int index = CurrentLinkIndex();
    if (FCurrentCom && index >= 0 && OnCreateGoBackLink)
        OnCreateGoBackLink(FCurrentCom, index);
    UpdateTarget();
}
