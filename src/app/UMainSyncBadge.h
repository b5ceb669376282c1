#pragma once
// The sync button of the window's status bar, with its badge: whether the
// open project is in step with its cloud or team copy (a tick), has changes
// to synchronise (a mark), or has no copy (no badge). The button runs the
// sync command of the open project's kind, and that command holds the sync
// key.
#include "model/components/core/UVellTypes.h"
#include "ui/panels/USyncButton.h"

#include <QObject>
#include <QPointer>
#include <QToolButton>

class QWidget;
class IMainCommandHost;

class TMainSyncBadge : public QObject {
public:
    TMainSyncBadge(QWidget& window, IMainCommandHost& commands);
    ~TMainSyncBadge() override;

    void SetState(TSyncState state);
    QToolButton* Button() const { return Btn_SyncProject; }
    TSyncButton* Badge() const { return FBadge; }

private:
    void Run();
    void FollowCommands();
    void PassTheSyncKey();

    IMainCommandHost& FCommands;
    QPointer<QToolButton> Btn_SyncProject;
    QPointer<TSyncButton> FBadge;
};
