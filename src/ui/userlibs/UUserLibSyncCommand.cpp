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
            TAlert::Ok(MessageText(TVellMessageID::msgUserLibSyncSucceedHint));
            return;
        }
        QString text = MessageText(result.ListFailed ? TVellMessageID::msgUserLibGetAllCloudLibsFailedHint
                                                     : TVellMessageID::msgUserLibSyncFailedHint);
        if (!result.Failed.isEmpty())
            text += QStringLiteral("\n") + result.Failed.join(QStringLiteral(", "));
        TAlert::Ok(text);
    });
}
