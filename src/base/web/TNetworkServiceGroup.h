#pragma once
// The process-wide group of started requests. Main thread only.
#include <QList>

#include <memory>

class TBaseRequest;

class IBeforeRequestCallback {
public:
    virtual ~IBeforeRequestCallback() = default;
    // Called by Start before the request runs; may add parameters or headers.
    virtual void BeforeRequest(TBaseRequest& request) = 0;
};

class TNetworkServiceGroup {
public:
    TNetworkServiceGroup() = default;
    TNetworkServiceGroup(const TNetworkServiceGroup&) = delete;
    TNetworkServiceGroup& operator=(const TNetworkServiceGroup&) = delete;

    // Replaces the previous callback; nullptr removes it.
    void RegisterCallback(std::shared_ptr<IBeforeRequestCallback> callback);
    IBeforeRequestCallback* Callback() const { return FCallback.get(); }

    // Requests join on Start and leave when they finish or die.
    void Add(TBaseRequest* request);
    void Remove(TBaseRequest* request);
    int Count() const { return int(FGroupList.size()); }

    // Cancels every running request (they report nothing); the program calls
    // it before the application object ends.
    void AbortAllRequest();

private:
    QList<TBaseRequest*> FGroupList;
    std::shared_ptr<IBeforeRequestCallback> FCallback;
};

TNetworkServiceGroup& NetworkServiceGroup();
