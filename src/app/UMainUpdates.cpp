#include "app/UMainUpdates.h"

#include "app/FormAbout.h"
#include "app/UMainDialogHost.h"
#include "app/UMainCommandHost.h"
#include "base/options/UAppFolders.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/update/UUpdateChecker.h"
#include "ui/helpviews/FormUpdate.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

TMainUpdates::TMainUpdates(QWidget& window, IMainDialogHost& dialogs, IMainCommandHost& commands)
    : QObject(&window), FWindow(window), FDialogs(dialogs), FCommands(commands), FChecker(std::make_unique<TUpdateChecker>()), FFolder(GetUpdateFolder())
{
    connect(FCommands.Action(QStringLiteral("Act_CheckForUpdate")), &QAction::triggered, this, [this] { CheckUpdate(false); });
}

TMainUpdates::~TMainUpdates() = default;

void TMainUpdates::StartLaunchCheck()
{
    QTimer::singleShot(LaunchDelayMs, this, [this] { CheckUpdate(true); });
}

void TMainUpdates::CheckUpdate(bool isLaunchCheck)
{
    if (FChecking || (isLaunchCheck && !AppOption()->Update()->IsCheckUpdate))
        return;
    FChecking = true;
    // The checker is this object's: destroying it stops the request, so the
    // reply never reaches a window that is gone.
    FChecker->Check(TFrm_About::VersionText(), [this, isLaunchCheck](const TUpdateChecker::TCheckResult& result) {
        FChecking = false;
        Checked(isLaunchCheck, int(result.Outcome), result.ServiceMessage);
    });
}

// A quiet check tells nothing but a newer version.
void TMainUpdates::Checked(bool isLaunchCheck, int outcome, const QString& serviceMessage)
{
    switch (TUpdateChecker::TOutcome(outcome)) {
    case TUpdateChecker::TOutcome::Failed:
        if (!isLaunchCheck)
            TAlert::Ok(serviceMessage.isEmpty() ? MessageText(TVellMessageID::msgUserNetworkConnectionError)
                                                : serviceMessage);
        return;
    case TUpdateChecker::TOutcome::BadReply:
        if (!isLaunchCheck)
            TAlert::Ok(MessageText(TVellMessageID::msgUpdateReplyInvalid));
        return;
    case TUpdateChecker::TOutcome::UpToDate:
        if (!isLaunchCheck)
            TAlert::Ok(MessageText(TVellMessageID::msgUpdateUpToDate));
        return;
    case TUpdateChecker::TOutcome::Newer:
        if (isLaunchCheck && FChecker->Entity().Version == AppOption()->Update()->NoneAlertVersion)
            return;
        ShowDialog();
        return;
    }
}

void TMainUpdates::ShowDialog()
{
    TFrm_Update dialog(*FChecker, FFolder, &FWindow);
    FDialogs.RunDialog(dialog);
}
