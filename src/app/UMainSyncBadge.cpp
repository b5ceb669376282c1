#include "app/UMainSyncBadge.h"

#include "app/UMainCommandHost.h"
#include "base/texts/UMessageID.h"
#include "ui/panels/USyncButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeySequence>
#include <QList>
#include <QToolButton>
#include <QWidget>

namespace {

const QString PersonalSync = QStringLiteral("Act_CloudProjectSync");
const QString TeamSync = QStringLiteral("Act_EnterpriseSync");

bool Usable(QAction* action)
{
    return action && action->isEnabled();
}

} // namespace

TMainSyncBadge::TMainSyncBadge(QWidget& window, IMainCommandHost& commands) : QObject(&window), FCommands(commands)
{
    QWidget* status = window.findChild<QWidget*>(QStringLiteral("Rect_StatusBar"));
    auto* row = status ? qobject_cast<QBoxLayout*>(status->layout()) : nullptr;
    if (!row)
        return;
    Btn_SyncProject = new QToolButton(status);
    Btn_SyncProject->setObjectName(QStringLiteral("Btn_SyncProject"));
    Btn_SyncProject->setText(QStringLiteral("\u21C5"));
    Btn_SyncProject->setAutoRaise(true);
    Btn_SyncProject->setFixedSize(28, 22);
    Btn_SyncProject->setFocusPolicy(Qt::NoFocus);
    Btn_SyncProject->setToolTip(MessageText(TVellMessageID::msgCloudProjectSync));
    QWidget* run = status->findChild<QWidget*>(QStringLiteral("Btn_Run"));
    row->insertWidget(run ? row->indexOf(run) : row->count(), Btn_SyncProject);
    // The badge sits on the button's top right corner and lets clicks through.
    FBadge = new TSyncButton(Btn_SyncProject);
    FBadge->setFixedSize(12, 12);
    FBadge->move(Btn_SyncProject->width() - FBadge->width(), 0);
    connect(Btn_SyncProject, &QToolButton::clicked, this, [this] { Run(); });
    for (const QString& name : {PersonalSync, TeamSync})
        if (QAction* action = FCommands.Action(name))
            connect(action, &QAction::changed, this, [this] { FollowCommands(); });
    FollowCommands();
}

// The button goes with the badge: another sync glue makes its own.
TMainSyncBadge::~TMainSyncBadge()
{
    delete Btn_SyncProject.data();
}

void TMainSyncBadge::SetState(TSyncState state)
{
    if (FBadge)
        FBadge->SetSyncState(state);
}

void TMainSyncBadge::Run()
{
    QAction* team = FCommands.Action(TeamSync);
    QAction* personal = FCommands.Action(PersonalSync);
    if (Usable(team))
        team->trigger();
    else if (Usable(personal))
        personal->trigger();
}

void TMainSyncBadge::FollowCommands()
{
    PassTheSyncKey();
    if (Btn_SyncProject)
        Btn_SyncProject->setEnabled(Usable(FCommands.Action(TeamSync)) || Usable(FCommands.Action(PersonalSync)));
}

// One key syncs the open project with its own kind of copy. The team sync
// and the personal one are never usable together (a team project has no
// personal cloud copy), so the key goes to the one that applies and no two
// commands ever hold it. While the window has its keys taken away (neither
// holds it), nothing moves.
void TMainSyncBadge::PassTheSyncKey()
{
    QAction* team = FCommands.Action(TeamSync);
    QAction* personal = FCommands.Action(PersonalSync);
    if (!team || !personal)
        return;
    QAction* holder = Usable(team) ? team : personal;
    QAction* other = holder == team ? personal : team;
    const QList<QKeySequence> keys = other->shortcuts();
    if (keys.isEmpty() || !holder->shortcuts().isEmpty())
        return;
    other->setShortcuts({});
    holder->setShortcuts(keys);
}
