#pragma once
// The running instances' table as the phone preview uses it, registered
// with the service registry while it lives.
#include "ui/presenters/UVellServices.h"
#include "base/utils/UMultiInstanceService.h"

#include <QHostAddress>
#include <QList>
#include <QTcpServer>

// The running instances' port table: hands out a port free on this machine
// and records what is reserved.
class TFakeInstanceService : public IMultiInstanceService {
public:
    TFakeInstanceService() { TVellServices::RegisterService(this); }
    ~TFakeInstanceService() override { TVellServices::UnRegisterService(this); }
    QList<int> Used;
    int GetAvailablePort() override
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    void SetUsePort(int port) override { Used << port; }
    void ReleaseProt(int port) override { Used.removeAll(port); }
    void RefreshServiceState() override {}
    bool IsProjectOpened(const QString&) override { return false; }
    void SetOpenProject(const QString&) override {}
    void SetCloseProject(const QString&) override {}
    void OpenProjectByExternalInstance(const QString&) override {}
    void IncrementProcessCount() override {}
    void DecrementProcessCount() override {}
    bool IsNeedCleanTemp() override { return false; }
    int GetProcessCount() override { return 1; }
    bool GetUserLogin() override { return false; }
    void SetUserLogin(bool) override {}
    void RegisterUserNotification(IUserInfoChange*) override {}
};
