// Page links made from the canvas: the selected component's link gets a
// target page, the way back, or a new page made for it in the dialog; a
// link whose page is gone is cleared when followed. Link edits go through
// the component's "LinkContent" property, so each is one undo step.
#include "app/FormMain.h"

#include "base/core/Logger.h"
#include "base/utils/USysUtils.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellComLinkSources.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellLinksData.h"
#include "ui/panels/UVellProjectTree.h"
#include "app/FormNewPageWithLink.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// The component's links with one of them (-1: the first; a new one over the
// whole component when it has none) pointed at targetID.
QString LinksWithTarget(TVellComponent& com, int linkIndex, const QString& targetID, const QString& title)
{
    TVellLinks links;
    const QString current = com.LinkContent();
    if (!current.isEmpty())
        links.ImportFromXMLStr(current);
    if (links.Items.IsEmpty()) {
        links.AddNewLink(QString(), QRectF(0, 0, com.Width(), com.Height()));
        linkIndex = 0;
    }
    TVellLink* link = links.Link(linkIndex < 0 ? 0 : linkIndex);
    if (!link)
        return {};
    link->ChangeTargetPageID(targetID);
    link->Title = title;
    return links.ToXmlStr();
}

} // namespace

TVellComponent* TFrm_Main::SingleSelectedCom() const
{
    TVellGroup* group = FPageWorker && FPageWorker->CurrentPage() ? FPageWorker->ActiveGroup() : nullptr;
    return group && group->SelItems().size() == 1 ? group->SelItems().first() : nullptr;
}

bool TFrm_Main::SetComLinkTarget(TVellComponent& com, int linkIndex, const QString& targetID, const QString& title)
{
    const QString xml = LinksWithTarget(com, linkIndex, targetID, title);
    if (xml.isEmpty() || !com.Links() || FPageWorker->IsEditLocked())
        return false;
    // The links change first; the step records them against the old ones.
    TUndoValueImpl before;
    before.SetPropName(QStringLiteral("LinkContent"));
    before.AddValue(com.LinkContent());
    com.SetLinkContent(xml);
    const bool done = FPageWorker->AssignComPropValue({&com}, QStringLiteral("LinkContent"), xml, &before);
    UpdateCaption();
    return done;
}

bool TFrm_Main::SetSelectedComLinkTarget(int linkIndex, TVellPage* page)
{
    TVellComponent* com = SingleSelectedCom();
    if (!com)
        return false;
    return SetComLinkTarget(*com, linkIndex, page ? page->ID() : QString(), page ? page->Title() : QString());
}

bool TFrm_Main::CreateGoBackLink(int linkIndex)
{
    TVellComponent* com = SingleSelectedCom();
    if (!com)
        return false;
    TAppOption& options = *AppOption();
    if (options.IsPromptShowLinkedSourcePage) {
        bool promptAgain = true;
        const int answer = TAlert::PromptAgain({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                                               MessageText(TVellMessageID::msgLinkLinkedSourcePageWill), promptAgain,
                                               QString(), QString());
        options.IsPromptShowLinkedSourcePage = promptAgain;
        if (answer != mrOk)
            return false;
    }
    return SetComLinkTarget(*com, linkIndex, BackCommandPageID, QString());
}

TVellPage* TFrm_Main::CreatePageWithLink(const QString& sourceComID, int linkIndex)
{
    auto* tree = FProjectManager ? dynamic_cast<TVellProjectTree*>(FProjectManager->Display()) : nullptr;
    TVellComponent* com = FPageWorker && FPageWorker->RootGroup() ? FPageWorker->RootGroup()->GetComByID(sourceComID, true)
                                                                    : nullptr;
    if (!tree || !com || FPageWorker->IsEditLocked())
        return nullptr;
    const bool isIncludePage = dynamic_cast<IIncludePage*>(com) != nullptr;
    TAppOption& options = *AppOption();
    TFrm_CreateNewPageWithLink dialog(this);
    dialog.Chk_Clone->setChecked(options.IsCreatePageWithLinkByClone);
    dialog.Edt_PageTitle->setText(options.CreatePageWithLinkTitle);
    dialog.Chk_CreateNewPageAfterSkip->setChecked(options.IsCreatePageAfterOpenPage);
    // Copying the current page is not offered until the tree can clone it
    // under a new title.
    dialog.SetShowClone(false);
    if (RunDialog(dialog) != mrOk)
        return nullptr;
    options.IsCreatePageWithLinkByClone = dialog.GetIsClone();
    options.CreatePageWithLinkTitle = dialog.GetPageTitle();
    options.IsCreatePageAfterOpenPage = dialog.GetIsAfterOpenPage();
    const QString title = RemoveInvalidFileNameChars(dialog.GetPageTitle()).remove(QLatin1Char('.'));
    if (title.isEmpty())
        return nullptr;
    const QString sourcePageID = FPageWorker->CurrentPage()->ID();
    const auto openType = dialog.GetIsAfterOpenPage() ? TCreateNewPageAfterOpenType::cnpOpenNewPage
                                                      : TCreateNewPageAfterOpenType::cnpNotOpenNewPage;
    // Runs before the new page is opened, while the source is on the canvas.
    auto linkToNewPage = [this, sourceComID, linkIndex, isIncludePage, sourcePageID, title](TVellPage* page) {
        page->SetTitle(title);
        TVellComponent* source = FPageWorker->RootGroup()->GetComByID(sourceComID, true);
        if (!source)
            return;
        SetComLinkTarget(*source, isIncludePage ? 0 : linkIndex, page->ID(), page->Title());
        if (isIncludePage)
            return;
        TVellAbstractDocument* document = FProjectManager->Document();
        if (document) {
            TVellComLinkSource* record = document->LinkSources(page).CreateComLinkSource();
            record->SetSourcePageID(sourcePageID);
            record->SetComID(sourceComID);
        }
    };
    return tree->CreateNewPage(TCreatePositionType::cpAfter, openType, linkToNewPage);
}

void TFrm_Main::SkipToLinkTargetPage(const QString& comID, const QString& targetPageID)
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (document && !targetPageID.isEmpty() && document->FindPageByID(targetPageID)) {
        if (FPageWorker && FPageWorker->ActiveGroup())
            FPageWorker->ActiveGroup()->SelNone(true);
        if (IProjectDisplay* display = FProjectManager->Display())
            display->OpenPage(targetPageID);
        return;
    }
    TVellComponent* com = FPageWorker && FPageWorker->RootGroup() ? FPageWorker->RootGroup()->GetComByID(comID, true)
                                                                    : nullptr;
    if (!com)
        return;
    Alert(MessageText(TVellMessageID::msgPreviewPageNotExist));
    // Emptying a dead link is no step of the history.
    if (TVellAbstractDocument::EmptyDeadLink(FPageWorker->CurrentPage(), *com, targetPageID))
        com->Repaint();
}
