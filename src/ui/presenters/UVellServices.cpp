/*
 * Keeps the two tables behind the service lookup: the registered service objects in order, and for
 * each known interface id a test that tells whether an object implements it. A lookup by id finds
 * the test first, then runs it along the list until one object passes, so list order decides
 * between several implementers.
 */
#include "ui/presenters/UVellServices.h"
#include "base/utils/UMultiInstanceService.h"

#include <algorithm>

namespace {

std::vector<IServiceBase*>& Services()
{
    static std::vector<IServiceBase*> services;
    return services;
}

// A static inside the function is built on first use, so a declaration made during another file's
// static initialisation still finds the table.
QHash<QUuid, std::function<bool(IServiceBase*)>>& Interfaces()
{
    static QHash<QUuid, std::function<bool(IServiceBase*)>> interfaces;
    return interfaces;
}

} // namespace

bool TVellServices::RegisterService(IServiceBase* service, int index)
{
    if (!service || IsRegistered(service))
        return false;
    auto& services = Services();
    // With three services, index 1 inserts before the second; index 3 or -1 appends.
    if (index >= 0 && index < int(services.size()))
        services.insert(services.begin() + index, service);
    else
        services.push_back(service);
    return true;
}

bool TVellServices::UnRegisterService(IServiceBase* service)
{
    auto& services = Services();
    auto it = std::find(services.begin(), services.end(), service);
    if (!service || it == services.end())
        return false;
    services.erase(it);
    return true;
}

bool TVellServices::IsRegistered(const IServiceBase* service)
{
    const auto& services = Services();
    return std::find(services.begin(), services.end(), service) != services.end();
}

bool TVellServices::Support(const QUuid& iid, IServiceBase*& intf)
{
    intf = nullptr;
    auto known = Interfaces().constFind(iid);
    if (known == Interfaces().constEnd())
        return false;
    for (IServiceBase* service : Services()) {
        if ((*known)(service)) {
            intf = service;
            return true;
        }
    }
    return false;
}

void TVellServices::DeclareInterface(const QUuid& iid, std::function<bool(IServiceBase*)> implements)
{
    // The first test stored for an id stays. The typed Support declares its interface on every
    // call, and the repeats change nothing.
    if (!Interfaces().contains(iid))
        Interfaces().insert(iid, std::move(implements));
}

namespace {

// Known from the start, so that callers holding only its id find it.
const bool MultiInstanceDeclared = (TVellServices::DeclareInterface<IMultiInstanceService>(), true);

} // namespace
