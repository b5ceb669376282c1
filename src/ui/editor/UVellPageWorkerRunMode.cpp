// The page worker's entries into its run mode (UVellPageRunMode).
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorker.h"

#include <memory>

// The state is built on the first call and kept in FRunModeState, so later calls work on the same
// object.
TVellPageRunMode& TVellPageWorker::RunModeState()
{
    if (!FRunModeState)
        FRunModeState = std::make_unique<TVellPageRunMode>(*this);
    return *FRunModeState;
}

bool TVellPageWorker::GetIsPreview() const
{
    // Only asks: a worker whose state was never built is not in preview, and the question does not
    // build it.
    return FRunModeState && FRunModeState->IsPreview();
}

void TVellPageWorker::ClearInvalidInteractiveTarget(const QList<TVellComponent*>& coms)
{
    // A static call, so clearing targets creates no run mode state either.
    if (FRootGroup)
        TVellPageRunMode::ClearInvalidInteractiveTarget(*FRootGroup, coms);
}

void TVellPageWorker::StartOnLoadInteraction(TVellGroup* group)
{
    RunModeState().StartOnLoadInteraction(group);
}

void TVellPageWorker::ApplyIsDispalyLinkArea()
{
    RunModeState().ApplyLinkAreaDisplay();
    Repaint();
}

void TVellPageWorker::ApplyIsDisplayLinkAreaWhenHover()
{
    RunModeState().ApplyLinkAreaDisplayWhenHover();
    Repaint();
}

void TVellPageWorker::ApplyIsDisplayCommentComs()
{
    RunModeState().ApplyCommentComsDisplay();
}
