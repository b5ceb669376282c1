// The property area on the right: it follows the canvas's selection and page,
// and its edits go to the canvas's page worker.
#include "app/FormMain.h"
#include "app/UMainLinkCommands.h"
#include "app/UMainLinkDrag.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectPropertities.h"
#include "model/components/core/UVellGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/document/UVellAbstractDocument.h"
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/FrameInteractivePanel.h"
#include "ui/props/UVellPropPanelContainer.h"

#include <QVBoxLayout>

// The area's editors are many (every property row of every panel is built
// up front) and nothing shows them before a page is open: they are built
// when the first page loads, not while the program starts.
void TFrm_Main::CreatePropWindow(QWidget* host)
{
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    FPropHost = host;
}

void TFrm_Main::EnsurePropWindow()
{
    if (FPropWindow || !FPropHost)
        return;
    FPropWindow = new TVellPropPanelContainer(FPropHost);
    FPropHost->layout()->addWidget(FPropWindow);
    // A layout shows a child added to a shown parent only on a later turn.
    FPropWindow->show();
    FPropWindow->SetOnPagePropApplyChange(
        [this](const TPageProperties& properties, TPageProps props, bool isApplyToAll, bool& isSuccess) {
            ApplyPageProperties(properties, props, isApplyToAll, isSuccess);
        });
    FPropWindow->PageLinkPanel()->PageSource = [this] {
        TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
        return document ? document->GetAllPages() : QList<TVellPage*>();
    };
    FPropWindow->PageLinkPanel()->OnCreateNewPageFromLink = [this](const QString& comID, int linkIndex) {
        LinkCommands().CreatePageWithLink(comID, linkIndex);
    };
    FPropWindow->PageLinkPanel()->OnSkipToTargetPage = [this](const QString& comID, const QString& pageID) {
        LinkCommands().SkipToLinkTargetPage(comID, pageID);
    };
    FPropWindow->InteractivePanel()->OnInteractiveTargetSelect =
        [this](TVellComponent* source, TInteractiveEntry* entry, const QString& targetID, const QString& paramName,
               const QVariant& value) { CompleteInteractiveTarget(source, entry, targetID, paramName, value); };
}

// A new selection or page is shown in the property area, which takes the
// right panel back from the help pane: the help gives way to the work.
void TFrm_Main::LoadPropWindow()
{
    EnsurePropWindow();
    if (!FPropWindow)
        return;
    SwitchFuncPanel(TFuncPanelType::fpProject);
    FPropWindow->SetPageWorker(FPageWorker.get());
    FPropWindow->SetProjectManager(FProjectManager.get());
    TVellPage* page = FPageWorker ? FPageWorker->CurrentPage() : nullptr;
    TVellGroup* group = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    FPropWindow->LoadComProperties(page, group && page ? group->SelItems() : QList<TVellComponent*>());
    if (FLinkDrag)
        FLinkDrag->HookLinkListDragButtons();
}

void TFrm_Main::ShowPropWindow()
{
    SwitchFuncPanel(TFuncPanelType::fpProject);
}

void TFrm_Main::ApplyPageProperties(const TPageProperties& properties, TPageProps props, bool isApplyToAll,
                                    bool& isSuccess)
{
    isSuccess = false;
    if (!FProjectManager || !FPageWorker)
        return;
    if (isApplyToAll && TAlert::YesNo(MessageText(TVellMessageID::msgPagePropertyApplyAllTips)) != mrYes)
        return;
    // The page's components are written back first: the page is reloaded afterwards.
    SaveWorkerPage();
    TProjectPropertities change(*FProjectManager);
    isSuccess = change.SetPagePropertites(properties, isApplyToAll, props);
    if (isSuccess)
        FPageWorker->Session().Reload();
    LoadPropWindow();
    if (!change.LeftOut().isEmpty())
        TAlert::Ok(MessageFormat(TVellMessageID::msgPageStyleLeftOutUnreadPages,
                                 {QString::number(change.LeftOut().size()), change.LeftOut().join(QStringLiteral(", "))}));
}
