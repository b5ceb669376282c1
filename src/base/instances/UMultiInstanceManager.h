#pragma once
// What the running instances of the program share: which of them run, the
// login state, the project file each one holds and the preview ports. Every
// change is one load, modify and save of the shared record under its lock,
// so no change of another instance is lost, and entries of instances that
// died are dropped on every load. A project file is claimed in one such step,
// so that two instances never both open one file for writing. An instance
// that starts with a file another one holds hands the path over through that
// instance's local socket. Main thread only; no widgets.
#include "base/utils/UMultiInstanceService.h"
#include "base/instances/UInstanceChannel.h"
#include "base/instances/UInstanceRecordFile.h"

#include <QString>

#include <functional>

class TMultiInstanceManager : public IMultiInstanceService {
public:
    static constexpr int FallbackPreviewPort = 8456;
    static const QList<int>& PreviewPortCandidates();
    // The folder "plotvane" in the user's runtime folder.
    static QString DefaultFolder();

    // Each manager is one instance; tests make several in one process, each
    // with its own socket, so that the record tells them apart by socket.
    explicit TMultiInstanceManager(const QString& folder = DefaultFolder());
    ~TMultiInstanceManager() override;

    // Off in a stand-alone player: nothing is read from or written to the
    // record from then on, and no socket listens.
    bool Enable() const { return FEnable; }
    void SetEnable(bool enable);
    const QString& ServerName() const { return FServer; }
    const QString& Folder() const { return FRecordFile.Folder(); }

    // Paths are compared after resolving links and "..", exactly as the file
    // system names them.
    static QString NormalPath(const QString& path);

    // Takes the path for this instance unless another live instance holds it.
    bool ClaimProject(const QString& path);
    // True when another instance held the path and took it over.
    bool HandOffProject(const QString& path);
    // A path sent by another instance, checked to be a regular file.
    std::function<void(const QString& path)> OnOpenRequest;
    // Removes every entry of this instance: the process, its files and ports.
    void Leave();
    void CheckService();
    const TInstanceRecord& LastRecord() const { return FRecord; }

    // IMultiInstanceService
    void RefreshServiceState() override { CheckService(); }
    int GetAvailablePort() override;
    void SetUsePort(int port) override;
    void ReleaseProt(int port) override;
    bool IsProjectOpened(const QString& path) override;
    void SetOpenProject(const QString& path) override;
    void SetCloseProject(const QString& path) override;
    void OpenProjectByExternalInstance(const QString& path) override;
    void IncrementProcessCount() override;
    void DecrementProcessCount() override;
    bool IsNeedCleanTemp() override { return GetProcessCount() == 1; }
    int GetProcessCount() override;
    bool GetUserLogin() override { return FHasLogin; }
    void SetUserLogin(bool login) override;
    void RegisterUserNotification(IUserInfoChange* userNotification) override { FUserNotification = userNotification; }

private:
    bool Load();
    bool Update(const std::function<void(TInstanceRecord&)>& change);
    void DropDead(TInstanceRecord& record) const;
    void RefreshUser();
    QString SocketPath(const QString& server) const;

    TInstanceRecordFile FRecordFile;
    TInstanceChannel FChannel;
    QString FServer;
    qint64 FPid = 0;
    qint64 FStartTime = 0;
    bool FEnable = true;
    TInstanceRecord FRecord;
    // The login state as this instance knows it, and the change code that it
    // last wrote or took over from the record.
    bool FHasLogin = false;
    QString FRandCode;
    bool FIsRefresh = false;
    IUserInfoChange* FUserNotification = nullptr;
};

// The program's one manager; null while none is set (tests of the window
// without the program body).
TMultiInstanceManager* MultiInstanceManager();
void SetMultiInstanceManager(TMultiInstanceManager* manager);
