/*
 * Starts a synchronisation of all libraries and returns control to its callbacks: one renames the
 * veil's title as each library comes up, the other ends the run. On ending, the veil goes first,
 * then the button is enabled, the panel rebuilt and the outcome told.
 */
#include "ui/userlibs/UUserLibSyncCommand.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/accounts/UUserManager.h"
#include "ui/controls/UToast.h"
#include "ui/userlibs/UUserLibImportOverlay.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>

namespace {

// The outcome is told on the window the panel is in, which the veil
// covered until now.
void TellSyncDone(QWidget* window, const TUserLibSyncAllResult& result)
{
    if (!result.IsSuccess()) {
        // One line per failed library, saying why, in the order they failed.
        QString text = MessageText(result.ListFailed ? TVellMessageID::msgUserLibGetAllCloudLibsFailedHint
                                                     : TVellMessageID::msgUserLibSyncFailedHint);
        for (const QString& reason : result.Reasons)
            text += QStringLiteral("\n") + reason;
        TAlert::Ok(text);
    } else if (window) {
        // A run that only removed libraries still counts as having done something: it gets the
        // success note here and the list of removed names below.
        const bool none = result.Synced.isEmpty() && result.Removed.isEmpty();
        auto* toast = new TToast(window, MessageText(none ? TVellMessageID::msgUserLibNoLibToSync : TVellMessageID::msgUserLibSyncSucceedHint),
                                 true, 0);
        toast->show();
        toast->raise();
    }
    // Independent of success, so this alert can follow the failure message as well.
    if (!result.Removed.isEmpty())
        TAlert::Ok(MessageText(TVellMessageID::msgUserLibGoneFromCloud) + QStringLiteral("\n") + result.Removed.join(QLatin1Char('\n')));
}

} // namespace

void TUserLibSyncCommand::SyncAll(TVellUserLibManager& manager, QToolButton* button)
{
    // Without an account there is no cloud: the user signs in first, and
    // the panel then holds that account's libraries.
    if (manager.CurrentEmail().isEmpty() && !GetUserManager().CheckLogin(true))
        return;
    // The account is checked again because a login that reports success must also have given the
    // manager an address. A run already under way is left alone.
    if (manager.CurrentEmail().isEmpty() || manager.SyncAll().IsRunning())
        return;
    // The button, window and veil may be destroyed before the run ends, so the callbacks hold
    // guarded pointers that turn null instead of dangling.
    QPointer<QToolButton> guard(button);
    QPointer<QWidget> window(button ? button->window() : nullptr);
    QPointer<TUserLibImportOverlay> veil(window ? new TUserLibImportOverlay(window) : nullptr);
    if (veil) {
        veil->setObjectName(QStringLiteral("UserLibSyncOverlay"));
        veil->SetTexts(QString(), MessageText(TVellMessageID::msgUserLibSynchronizing));
        // Lets the veil be painted before the run starts, while user input stays queued so that no
        // click can start a second command here.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (button)
        button->setEnabled(false);
    manager.SyncAll().Run(
        [&manager, guard, window, veil](const TUserLibSyncAllResult& result) {
            // Deleting is harmless if the window has already taken the veil with it, as the
            // pointer is null then.
            delete veil.data();
            if (guard)
                guard->setEnabled(true);
            manager.BuildLibrary(true, QString());
            TellSyncDone(window, result);
        },
        [veil](const QString& name) {
            if (veil)
                veil->SetTexts(name, MessageText(TVellMessageID::msgUserLibSynchronizing));
        });
}
