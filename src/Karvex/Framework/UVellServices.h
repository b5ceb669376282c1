#pragma once
// The registry through which loosely coupled parts find a service object by
// the interface it implements. Services are not owned: a service registers
// itself when it starts and unregisters before it dies.
//
// Every service interface derives from IServiceBase and carries its interface
// id, a QUuid constant IID. Lookups go by that id: Support<I> for callers that
// know the interface, Support(iid) for callers that only hold the id.
#include <QHash>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

class IUserInfoChange;

class IServiceBase {
public:
    virtual ~IServiceBase() = default;
};

// The multi-instance service: what running instances of the program share.
class IMultiInstanceService : public virtual IServiceBase {
public:
    static inline const QUuid IID{QStringLiteral("{6F0A3C58-2E4B-4D8A-9C1B-7A2E5D4F3B61}")};

    virtual void RefreshServiceState() = 0;
    virtual int GetAvailablePort() = 0;
    virtual void SetUsePort(int port) = 0;
    virtual void ReleaseProt(int port) = 0;
    virtual bool IsProjectOpened(const QString& path) = 0;
    virtual void SetOpenProject(const QString& path) = 0;
    virtual void SetCloseProject(const QString& path) = 0;
    virtual void OpenProjectByExternalInstance(const QString& path) = 0;
    virtual void IncrementProcessCount() = 0;
    virtual void DecrementProcessCount() = 0;
    virtual bool IsNeedCleanTemp() = 0;
    virtual int GetProcessCount() = 0;
    virtual bool GetUserLogin() = 0;
    virtual void SetUserLogin(bool login) = 0;
    virtual void RegisterUserNotification(IUserInfoChange* userNotification) = 0;
};

class TVellServices {
public:
    // False for null and for a service already registered. An index inside
    // the list inserts there (0: in front of all others), any other appends.
    static bool RegisterService(IServiceBase* service, int index = -1);
    // False when the service was not registered.
    static bool UnRegisterService(IServiceBase* service);
    static bool IsRegistered(const IServiceBase* service);
    static int Count();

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
