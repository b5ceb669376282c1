#pragma once
// Test setup: the one selected component's link leads to a page, recorded
// as the link's edit, so that a test can start from a linked component.
#include "app/FormMain.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellTypes.h"
#include "model/interactions/UVellLinksData.h"
#include "ui/editor/UVellPageWorker.h"

#include <QRectF>
#include <QString>

// linkIndex -1 is the first link, made over the whole component when it has
// none; a null page leaves the link without a target.
inline bool LinkSelectedTo(TFrm_Main& window, int linkIndex, TVellPage* page)
{
    TVellPageWorker* worker = window.PageWorker();
    TVellGroup* group = worker && worker->CurrentPage() ? worker->ActiveGroup() : nullptr;
    if (!group || group->SelItems().size() != 1 || !group->SelItems().first()->Links())
        return false;
    TVellComponent& com = *group->SelItems().first();
    TVellLinks links;
    if (!com.LinkContent().isEmpty())
        links.ImportFromXMLStr(com.LinkContent());
    if (links.Items.IsEmpty()) {
        links.AddNewLink(QString(), QRectF(0, 0, com.Width(), com.Height()));
        linkIndex = 0;
    }
    TVellLink* link = links.Link(linkIndex < 0 ? 0 : linkIndex);
    if (!link)
        return false;
    link->ChangeTargetPageID(page ? page->ID() : QString());
    link->Title = page ? page->Title() : QString();
    TUndoValueImpl before;
    before.SetPropName(QStringLiteral("LinkContent"));
    before.AddValue(com.LinkContent());
    const QString xml = links.ToXmlStr();
    com.SetLinkContent(xml);
    return worker->AssignComPropValue({&com}, QStringLiteral("LinkContent"), xml, &before);
}
