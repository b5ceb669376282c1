#include "ui/userlibs/UUserLibSyncCommand.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLibManager.h"

#include <QPointer>
#include <QToolButton>

void TUserLibSyncCommand::SyncAll(TVellUserLibManager& manager, QToolButton* button)
{
    if (manager.CurrentEmail().isEmpty() || manager.SyncAll().IsRunning())
        return;
    QPointer<QToolButton> guard(button);
    if (button)
        button->setEnabled(false);
    manager.SyncAll().Run([&manager, guard](const TUserLibSyncAllResult& result) {
        if (guard)
            guard->setEnabled(true);
        manager.BuildLibrary(true, QString());
        if (result.IsSuccess()) {
            const bool none = result.Synced.isEmpty() && result.Removed.isEmpty();
            TAlert::Ok(MessageText(none ? TVellMessageID::msgUserLibNoLibToSync : TVellMessageID::msgUserLibSyncSucceedHint));
            return;
        }
        // One line per failed library, saying why, in the order they failed.
        QString text = MessageText(result.ListFailed ? TVellMessageID::msgUserLibGetAllCloudLibsFailedHint
                                                     : TVellMessageID::msgUserLibSyncFailedHint);
        for (const QString& reason : result.Reasons)
            text += QStringLiteral("\n") + reason;
        TAlert::Ok(text);
    });
}
