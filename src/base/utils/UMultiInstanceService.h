#pragma once
// The multi-instance service: what running instances of the program share.
// Implemented by the instance library and found through the service
// registry; declared here, below both, so that neither reaches up to the other.
#include "base/utils/UServiceBase.h"

#include <QString>
#include <QUuid>

class IUserInfoChange;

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
