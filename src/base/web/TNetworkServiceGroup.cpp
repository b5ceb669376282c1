#include "base/web/TNetworkServiceGroup.h"

#include "base/web/TBaseRequest.h"

void TNetworkServiceGroup::RegisterCallback(std::shared_ptr<IBeforeRequestCallback> callback)
{
    FCallback = std::move(callback);
}

void TNetworkServiceGroup::Add(TBaseRequest* request)
{
    if (request && !FGroupList.contains(request))
        FGroupList.append(request);
}

void TNetworkServiceGroup::Remove(TBaseRequest* request)
{
    FGroupList.removeAll(request);
}

void TNetworkServiceGroup::AbortAllRequest()
{
    // Cancelling may free requests and so change the list: work on a copy and
    // skip those already gone.
    const QList<TBaseRequest*> requests = FGroupList;
    for (TBaseRequest* request : requests) {
        if (FGroupList.contains(request))
            request->Cancel();
    }
}

TNetworkServiceGroup& NetworkServiceGroup()
{
    static TNetworkServiceGroup group;
    return group;
}
