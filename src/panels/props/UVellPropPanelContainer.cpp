#include "panels/props/UVellPropPanelContainer.h"

#include "Karvex/Error.h"
#include "Karvex/Logger.h"
#include "components/UVellComponent.h"
#include "editor/UVellPageWorker.h"
#include "panels/props/FramePageProperty.h"
#include "panels/props/UPropLayout.h"
#include "panels/props/UVellPropPanelBase.h"
#include "panels/props/UVellPropStateManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame* PropSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #B9B9B9;"));
    line->setFixedHeight(1);
    return line;
}

} // namespace

TVellPropPanelContainer::TVellPropPanelContainer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PropPanelContainer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    FStack = new QStackedWidget(this);
    column->addWidget(FStack);
    BuildComponentArea();
    FPagePropertyFrame = new TFrame_PageProperty(FStack);
    FStack->addWidget(FPagePropertyFrame);
    FPropPanelList = {FPositionPanel, FSizePanel, FTextFontNamePanel, FTextPanel2, FCommonPropPanel};
    FStateManager = std::make_unique<TVellPropStateManager>();
    const TPropValueChangeEvent report = [this](const QList<TVellComponent*>& coms, const QString& name,
                                                const QVariant& value, TVellComState* state,
                                                const IUndoValuePtr& undo, bool isUpdateSelection) {
        ApplyEdit(coms, name, value, state, undo, isUpdateSelection);
    };
    FStateManager->Builder().OnPropertyValueChange = report;
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList)) {
        panel->Initia();
        panel->Builder().OnPropertyValueChange = report;
        panel->OnStateButtonClick = [this](TVellPropPanelBase* sender, TPropLayout* row) { OpenStatePopup(sender, row); };
    }
    FStack->setCurrentWidget(FPagePropertyFrame);
}

TVellPropPanelContainer::~TVellPropPanelContainer() = default;

void TVellPropPanelContainer::OpenStatePopup(TVellPropPanelBase* panel, TPropLayout* row)
{
    QToolButton* button = row->StateButton();
    FStateManager->Builder().SetCurrentComList(panel->Builder().ComList());
    FStateManager->Builder().SetPageWorker(FPageWorker);
    FStateManager->Popup(row->PropName(), button, button->mapToGlobal(QPoint(0, button->height())));
}

void TVellPropPanelContainer::BuildComponentArea()
{
    FLayout_Prop = new QWidget(FStack);
    FLayout_Prop->setObjectName(QStringLiteral("Layout_Prop"));
    auto* column = new QVBoxLayout(FLayout_Prop);
    column->setContentsMargins(6, 6, 0, 0);
    column->setSpacing(6);
    auto* sizePos = new QWidget(FLayout_Prop);
    auto* sizePosRow = new QHBoxLayout(sizePos);
    sizePosRow->setContentsMargins(0, 0, 6, 0);
    sizePosRow->setSpacing(26);
    FPositionPanel = TVellPropPanelBase::CreatePositionPanel(sizePos);
    FSizePanel = TVellPropPanelBase::CreateSizePanel(sizePos);
    FPositionPanel->setFixedWidth(116);
    FSizePanel->setFixedWidth(116);
    sizePosRow->addWidget(FPositionPanel);
    sizePosRow->addWidget(FSizePanel);
    sizePosRow->addStretch(1);
    column->addWidget(sizePos);
    column->addWidget(PropSeparator(FLayout_Prop));
    FTextFontNamePanel = TVellPropPanelBase::CreateTextPanel(FLayout_Prop);
    FTextPanel2 = TVellPropPanelBase::CreateTextPanel2(FLayout_Prop);
    column->addWidget(FTextFontNamePanel);
    column->addWidget(FTextPanel2);
    FCommonPropPanelScrollBox = new QScrollArea(FLayout_Prop);
    FCommonPropPanelScrollBox->setFrameShape(QFrame::NoFrame);
    FCommonPropPanelScrollBox->setWidgetResizable(true);
    FCommonPropPanelScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FCommonPropPanel = TVellPropPanelBase::CreateCommonPanel(FCommonPropPanelScrollBox);
    FCommonPropPanelScrollBox->setWidget(FCommonPropPanel);
    column->addWidget(FCommonPropPanelScrollBox, 1);
    FStack->addWidget(FLayout_Prop);
}

void TVellPropPanelContainer::SetPageWorker(TVellPageWorker* worker)
{
    FPageWorker = worker;
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->Builder().SetPageWorker(worker);
    if (!worker)
        ClearBuilderComListAfterSelComsDelete();
}

bool TVellPropPanelContainer::IsShowingPageProperties() const
{
    return FStack->currentWidget() == FPagePropertyFrame;
}

void TVellPropPanelContainer::LoadComProperties(TVellPage* page, const QList<TVellComponent*>& coms)
{
    if (coms.isEmpty()) {
        LoadPageProperties(page);
        return;
    }
    FCurrentComList = coms;
    FStateManager->Close();
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList)) {
        panel->Builder().SetIsUpdateProperties(true);
        try {
            panel->LoadProperties(coms);
        } catch (const EPlainError& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        }
        panel->Builder().SetIsUpdateProperties(false);
    }
    // The text rows show only for components with text.
    FTextFontNamePanel->setVisible(!FTextFontNamePanel->Builder().PropObjects().empty());
    FTextPanel2->setVisible(!FTextPanel2->Builder().PropObjects().empty());
    FStack->setCurrentWidget(FLayout_Prop);
}

void TVellPropPanelContainer::LoadPageProperties(TVellPage* page)
{
    FCurrentComList.clear();
    FPagePropertyFrame->SetProjectManager(FProjectManager);
    FPagePropertyFrame->SetPage(page);
    FStack->setCurrentWidget(FPagePropertyFrame);
}

void TVellPropPanelContainer::ApplyEdit(const QList<TVellComponent*>& coms, const QString& propName,
                                        const QVariant& value, TVellComState* state, const IUndoValuePtr& undoValue,
                                        bool isUpdateSelection)
{
    if (state) {
        if (OnStateValueChange)
            OnStateValueChange(coms, propName, *state);
        return;
    }
    if (!FPageWorker)
        return;
    FPageWorker->AssignComPropValue(coms, propName, value, undoValue.get(), isUpdateSelection);
    // The worker may have kept a bound inside the page or refused the value:
    // once the editor's own event is over, show what the components hold.
    const QStringList names{propName, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                            QStringLiteral("Height")};
    QTimer::singleShot(0, this, [this, names] { UpdatePropControlValue(names); });
}

void TVellPropPanelContainer::UpdatePropControlValue(const QStringList& propNames)
{
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->UpdatePropControlValue(propNames);
}

void TVellPropPanelContainer::SetComPropEnable(const QString& propName, bool isEnabled)
{
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->SetPropEnable(propName, isEnabled);
}

void TVellPropPanelContainer::SetComPropVisible(const QString& propName, bool isVisible)
{
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->SetPropVisible(propName, isVisible);
}

void TVellPropPanelContainer::ClearBuilderComListAfterSelComsDelete()
{
    FCurrentComList.clear();
    FStateManager->Close();
    FStateManager->Builder().ClearPropObjects();
    FStateManager->Builder().SetCurrentComList({});
    FStateManager->Close();
    FStateManager->Builder().ClearPropObjects();
    FStateManager->Builder().SetCurrentComList({});
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList)) {
        panel->Builder().ClearPropObjects();
        panel->Builder().SetCurrentComList({});
    }
}

void TVellPropPanelContainer::NotifyLanguageChanged()
{
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->ResetPropTitleString();
    FPagePropertyFrame->SetTexts();
    // The map's rows were made anew: the property objects must not keep the old ones.
    if (!FCurrentComList.isEmpty())
        LoadComProperties(nullptr, QList<TVellComponent*>(FCurrentComList));
}

void TVellPropPanelContainer::SetOnPagePropApplyChange(TApplyPagePropertiesEvent event)
{
    FPagePropertyFrame->OnApply = std::move(event);
}
