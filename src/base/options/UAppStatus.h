#pragma once
// The one busy status of the application. A long operation (opening or
// closing a project, exporting, preview...) takes it before it starts so that a
// second one started meanwhile is refused, and gives it back when done. An
// action left for "when the application is free again" runs on that return.
#include "platform/rtl/TFreeNotifier.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace UAppStatus {
Q_NAMESPACE

enum class TVellAppStatus { asNormal, asOpeningProject, asClosingProject, asExporting, asPreview, asSuspend, asQuitApp };
Q_ENUM_NS(TVellAppStatus)

} // namespace UAppStatus

using UAppStatus::TVellAppStatus;

class TVellAppStatusManager {
public:
    using TNotifyEvent = std::function<void(TVellAppStatusManager*)>;
    using TStatusProc = std::function<void(const QString&)>;

    TVellAppStatus AppStatus() const { return FAppStatus; }
    bool IsAppStatusLocked() const { return FIsAppStatusLocked; }

    // Takes the status when the application is free; asNormal, or any status
    // while another one is held, is refused silently.
    void SetAppStatus(TVellAppStatus appStatus);
    // Only the holder can give the status back: any other value changes
    // nothing. On return to normal, OnChange runs first, then the pending
    // status action, once.
    void RestoreAppStatus(TVellAppStatus appStatus);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

    const QString& FilePath() const { return FFilePath; }
    void SetFilePath(const QString& filePath) { FFilePath = filePath; }

    bool HasStatusProc() const { return static_cast<bool>(FStatusProc); }
    // The action run with FilePath when the status next returns to normal.
    // With an owner, the action is dropped if the owner dies before then, so
    // it never reaches a form that has been closed.
    void SetStatusProc(TStatusProc proc, const Rtl::TFreeNotifier* owner = nullptr);

private:
    void DoChange();
    void RunStatusProc();

    TVellAppStatus FAppStatus = TVellAppStatus::asNormal;
    bool FIsAppStatusLocked = false;
    TNotifyEvent FOnChange;
    QString FFilePath;
    TStatusProc FStatusProc;
    bool FHasProcOwner = false;
    std::weak_ptr<const void> FProcOwner;
};

// The single instance, made on first use and freed when the program ends.
TVellAppStatusManager* AppStatusManager();
