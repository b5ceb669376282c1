/*
 * Builds the components of a page document in a chain of scheduled calls. Start books the first
 * slice, RunSlice books the next one while elements remain, and Finish ends the chain and calls
 * the handler. FNext is a cursor into FDocument, so the creator has to hold the document through
 * the whole build.
 */
#include "model/flowchart/UVellComCreator.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "base/core/Logger.h"
#include "model/flowchart/UVellQuickPreviewWorkerLayer.h"

#include <algorithm>
#include <exception>

// A picture shows the page as it is, without the canvas's marks.
void MakePictureStill(TVellComponent& com)
{
    com.SetHitTest(false);
    com.SetLinkFlagVisible(false);
    com.SetInteractiveFlagVisible(false);
    com.SetRemarkTextFlagVisible(false);
    if (com.TypeID() == QLatin1String("HotSpot"))
        com.SetVisible(false);
    if (const TVellGroup* group = AsVellGroup(&com))
        for (TVellComponent* child : group->Items())
            MakePictureStill(*child);
}

// A slice holds at least one element: with 0, a slice would never move FNext and would book itself
// again without end.
TVellPageLayerQuickPreviewCreator::TVellPageLayerQuickPreviewCreator(TVellQuickPreviewWorkerLayer& layer,
                                                                     std::unique_ptr<pugi::xml_document> document,
                                                                     int sliceSize)
    : FLayer(layer), FDocument(std::move(document)), FSliceSize(std::max(1, sliceSize))
{
    // Without a document or a "controls" element FNext stays null, so the first slice copies
    // nothing and goes on to Finish.
    if (FDocument)
        FNext = FDocument->document_element().child("controls").first_child();
}

TVellPageLayerQuickPreviewCreator::~TVellPageLayerQuickPreviewCreator()
{
    NotifyFreeing();
    // The booked call holds a bare pointer to this object, so it must not run once the object is
    // gone.
    Rtl::TScheduler::Instance().Cancel(FPending);
}

void TVellPageLayerQuickPreviewCreator::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    FPending = Rtl::TScheduler::Instance().CallLater(0, [this] { RunSlice(); }, this);
}

void TVellPageLayerQuickPreviewCreator::RunSlice()
{
    try {
        // The slice's elements are copied out, so that the group builds them
        // as it builds a whole "controls" element.
        pugi::xml_document slice;
        pugi::xml_node controls = slice.append_child("controls");
        // Only elements count towards the slice; text and comments between them are passed over.
        // On leaving the loop, FNext is the first node not yet looked at.
        for (int i = 0; FNext && i < FSliceSize; FNext = FNext.next_sibling()) {
            if (FNext.type() != pugi::node_element)
                continue;
            controls.append_copy(FNext);
            ++i;
        }
        QList<TVellComponent*> created;
        FLayer.RootGroup().CreateComItemsByXMLNode(controls, &created, QPointF(0, 0),
                                                   TCreateComFromXMLZOrderMode::zmForceEqual, false);
        for (TVellComponent* com : created)
            MakePictureStill(*com);
        FBuilt += int(created.size());
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Page picture: building the components failed: ") +
                                      QString::fromUtf8(error.what()));
        // Dropping the cursor makes the test below choose Finish, so an error ends the build
        // through the same path as success. The components of the failed slice are not added to
        // FBuilt.
        FNext = pugi::xml_node();
    }
    if (FNext)
        FPending = Rtl::TScheduler::Instance().CallLater(0, [this] { RunSlice(); }, this);
    else
        Finish();
}

void TVellPageLayerQuickPreviewCreator::Finish()
{
    if (FFinished)
        return;
    // The state is settled before the handler runs, so IsFinished is already true inside it and no
    // member is touched afterwards. The handler is called through a local copy, which outlives the
    // creator if the call frees it.
    FFinished = true;
    FPending = 0;
    // The handler may free this creator.
    if (auto handler = OnLayerAfterLoaded)
        handler();
}
