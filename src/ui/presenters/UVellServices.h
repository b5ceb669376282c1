#pragma once
// The registry through which loosely coupled parts find a service object by
// the interface it implements. Services are not owned: a service registers
// itself when it starts and unregisters before it dies.
//
// Every service interface derives from IServiceBase and carries its interface
// id, a QUuid constant IID. Lookups go by that id: Support<I> for callers that
// know the interface, Support(iid) for callers that only hold the id.
#include "base/utils/UServiceBase.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

class TVellServices {
public:
    // False for null and for a service already registered. An index inside
    // the list inserts there (0: in front of all others), any other appends.
    static bool RegisterService(IServiceBase* service, int index = -1);
    // False when the service was not registered.
    static bool UnRegisterService(IServiceBase* service);
    static bool IsRegistered(const IServiceBase* service);

    // The first registered service, in list order, that implements the
    // interface with this id; false when none does or the id is unknown.
    static bool Support(const QUuid& iid, IServiceBase*& intf);
    template <class I>
    static bool Support(I*& intf)
    {
        DeclareInterface<I>();
        IServiceBase* service = nullptr;
        intf = Support(I::IID, service) ? dynamic_cast<I*>(service) : nullptr;
        return intf != nullptr;
    }
    template <class I>
    static I* Support()
    {
        I* intf = nullptr;
        Support(intf);
        return intf;
    }

    // Makes an interface known to the lookup by id. Support<I> does it on
    // first use; a part that is looked up only by id declares its interface
    // when it starts.
    template <class I>
    static void DeclareInterface()
    {
        DeclareInterface(I::IID, [](IServiceBase* service) { return dynamic_cast<I*>(service) != nullptr; });
    }
    static void DeclareInterface(const QUuid& iid, std::function<bool(IServiceBase*)> implements);
};
