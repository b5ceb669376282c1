// The service registry: lookups by interface id in registration order.
#include "ui/presenters/UVellServices.h"
#include "base/utils/UMultiInstanceService.h"

#include <gtest/gtest.h>

namespace {

// Checks TVellServices, a registry reached through static calls that finds a service by type or
// interface id, registration order deciding between several implementers. Two TPing objects differ
// in their answer alone, so Ping tells which one was found. The registry is shared between tests
// and is given pointers to fixture members, so the fixture takes them out again after each test.
class IPingService : public virtual IServiceBase {
public:
    static inline const QUuid IID{QStringLiteral("{0B7C1E52-93A4-4F0E-8C2D-5E6F7A8B9C0D}")};
    virtual QString Ping() = 0;
};

class TPing : public IPingService {
public:
    explicit TPing(QString answer) : FAnswer(std::move(answer)) {}
    QString Ping() override { return FAnswer; }

private:
    QString FAnswer;
};

// Lacks the ping interface; registered ahead of a TPing, it shows that a lookup passes over
// services that do not match.
class TOther : public virtual IServiceBase {};

// Stubs with fixed answers; the port 6568 is the value by which a test recognises that it reached
// this object.
class TMultiInstance : public IMultiInstanceService {
public:
    void RefreshServiceState() override {}
    int GetAvailablePort() override { return 6568; }
    void SetUsePort(int) override {}
    void ReleaseProt(int) override {}
    bool IsProjectOpened(const QString&) override { return false; }
    void SetOpenProject(const QString&) override {}
    void SetCloseProject(const QString&) override {}
    void OpenProjectByExternalInstance(const QString&) override {}
    void IncrementProcessCount() override {}
    void DecrementProcessCount() override {}
    bool IsNeedCleanTemp() override { return true; }
    int GetProcessCount() override { return 1; }
    bool GetUserLogin() override { return false; }
    void SetUserLogin(bool) override {}
    void RegisterUserNotification(IUserInfoChange*) override {}
};

class VellServicesTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the registry is not left with pointers to dead
    // objects. Unregistering an absent service just returns false, so the loop can name all four
    // whatever a test registered.
    void TearDown() override
    {
        for (IServiceBase* service : {static_cast<IServiceBase*>(&First), static_cast<IServiceBase*>(&Second),
                                      static_cast<IServiceBase*>(&Other), static_cast<IServiceBase*>(&Multi)})
            TVellServices::UnRegisterService(service);
        EXPECT_EQ(TVellServices::Support<IPingService>(), nullptr) << "a test left a service registered";
    }
    TPing First{QStringLiteral("first")};
    TPing Second{QStringLiteral("second")};
    TOther Other;
    TMultiInstance Multi;
};

TEST_F(VellServicesTest, RegisterOnceAndFindTheFirstImplementer)
{
    EXPECT_FALSE(TVellServices::RegisterService(nullptr));
    EXPECT_TRUE(TVellServices::RegisterService(&Other));
    EXPECT_TRUE(TVellServices::RegisterService(&First));
    EXPECT_FALSE(TVellServices::RegisterService(&First));
    // Index 99 lies past a list of two, so Second lands behind First and the lookups below still
    // find First.
    EXPECT_TRUE(TVellServices::RegisterService(&Second, 99));
    EXPECT_TRUE(TVellServices::IsRegistered(&Second)) << "an index past the end appends";

    IPingService* ping = nullptr;
    ASSERT_TRUE(TVellServices::Support(ping));
    EXPECT_EQ(ping->Ping(), QStringLiteral("first"));

    IServiceBase* byId = nullptr;
    ASSERT_TRUE(TVellServices::Support(IPingService::IID, byId));
    // Compares base pointers, because a virtual base can sit at another address than the object
    // itself.
    EXPECT_EQ(byId, static_cast<IServiceBase*>(&First));
}

TEST_F(VellServicesTest, IndexZeroPutsAServiceInFrontAndUnregisterFallsBack)
{
    TVellServices::RegisterService(&First);
    // Index 0 makes the order Second, First; removing Second then brings First back as the answer.
    EXPECT_TRUE(TVellServices::RegisterService(&Second, 0));
    EXPECT_EQ(TVellServices::Support<IPingService>()->Ping(), QStringLiteral("second"));

    EXPECT_TRUE(TVellServices::UnRegisterService(&Second));
    EXPECT_FALSE(TVellServices::UnRegisterService(&Second));
    EXPECT_EQ(TVellServices::Support<IPingService>()->Ping(), QStringLiteral("first"));
}

TEST_F(VellServicesTest, MissingServicesAndUnknownIdsAreNotFound)
{
    TVellServices::RegisterService(&Other);
    // Starts non-null on purpose: the null afterwards proves that a failed lookup clears the
    // output instead of leaving the old pointer.
    IPingService* ping = &First;
    EXPECT_FALSE(TVellServices::Support(ping));
    EXPECT_EQ(ping, nullptr);

    IServiceBase* found = &Other;
    // A freshly created id matches no interface, so even a registered service must not be
    // returned.
    EXPECT_FALSE(TVellServices::Support(QUuid::createUuid(), found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(VellServicesTest, MultiInstanceServiceIsFoundByItsIdAlone)
{
    TVellServices::RegisterService(&First);
    // First stands ahead in the list but has a different id, so the lookup must go on to Multi.
    TVellServices::RegisterService(&Multi);
    IServiceBase* found = nullptr;
    ASSERT_TRUE(TVellServices::Support(IMultiInstanceService::IID, found));
    EXPECT_EQ(dynamic_cast<IMultiInstanceService*>(found)->GetAvailablePort(), 6568);
}

} // namespace
