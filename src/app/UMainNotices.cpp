/*
 * Shows the notice manager's panels as child widgets of the window. Login starts the manager and
 * logout stops it; a change it reports goes to the owner's callback first, then SyncPanels matches
 * the widgets to the manager's panel ids and places them. Closing a panel only asks the manager to
 * close its id. An event filter on the window and on the update bar repeats the placing when their
 * sizes change or the bar comes or goes.
 */
#include "app/UMainNotices.h"

#include "base/notices/UNoticesManager.h"
#include "ui/helpviews/FrameMinorVersionUpdate.h"
#include "ui/helpviews/FrameNotice.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// A direct child of the window with this name must be a TFrame_MinorVersionUpdate, as PlacePanels
// casts it by name alone.
const QString UpdateBarName = QStringLiteral("Frame_MinorVersionUpdate");

} // namespace

TMainNotices::TMainNotices(QWidget& window, std::function<void(const TCustomNotices&)> onChanged)
    : QObject(&window), FWindow(window), FOnChanged(std::move(onChanged)), FManager(std::make_unique<TNoticesManager>())
{
    FManager->SetOnChanged([this] { NoticesChanged(); });
    TNoticesManager::SetActive(FManager.get());
    FWindow.installEventFilter(this);
}

TMainNotices::~TMainNotices()
{
    // If another manager has become active meanwhile, it stays active.
    if (TNoticesManager::Active() == FManager.get())
        TNoticesManager::SetActive(nullptr);
    // The manager is destroyed after this body, and must not call back into an object that is
    // going.
    FManager->SetOnChanged(nullptr);
}

void TMainNotices::LoginStateChanged(bool loggedIn)
{
    if (loggedIn)
        FManager->Start();
    else
        FManager->Stop();
}

TFrame_Notice* TMainNotices::Panel(const QString& id) const
{
    const auto found = FPanels.find(id);
    return found == FPanels.end() ? nullptr : found->second;
}

void TMainNotices::NoticesChanged()
{
    if (FOnChanged)
        FOnChanged(FManager->Notices());
    SyncPanels();
}

// The manager lists the panels; the widgets follow the list.
void TMainNotices::SyncPanels()
{
    for (auto it = FPanels.begin(); it != FPanels.end();) {
        if (FManager->PanelIDs().contains(it->first)) {
            ++it;
            continue;
        }
        // The widget lives until the event loop deletes it, but its entry goes at once, so Panel
        // no longer finds it.
        it->second->deleteLater();
        it = FPanels.erase(it);
    }
    for (const QString& id : FManager->PanelIDs()) {
        if (FPanels.count(id))
            continue;
        auto* panel = new TFrame_Notice(&FWindow);
        panel->SetNotice(FManager->Notices().GetNoticeByID(id));
        // Closing is told on the next turn: the panel goes while its own
        // click is still being handled.
        panel->OnClose = [this](TFrame_Notice& closed) {
            // The id is copied because the panel may be gone when the queued call runs; with this
            // as context, Qt drops the call if this object goes first.
            const QString closedId = closed.NoticeID();
            QMetaObject::invokeMethod(this, [this, closedId] { FManager->ClosePanel(closedId); }, Qt::QueuedConnection);
        };
        FPanels[id] = panel;
        panel->show();
        panel->raise();
    }
    PlacePanels();
}

// The update's corner bar keeps its corner: the panels stack above it.
void TMainNotices::PlacePanels()
{
    // One size serves for all panels, with width and height grown separately: 300 x 100 and 280 x
    // 140 together give 300 x 140, if the constants are no larger.
    QSize panel(TFrame_Notice::PanelWidth, TFrame_Notice::PanelHeight);
    for (const QString& id : FManager->PanelIDs())
        if (const TFrame_Notice* each = Panel(id))
            panel = panel.expandedTo(each->size());
    QSize free = FWindow.size();
    // The free height ends at the top of the bar's resting place: a bar resting at y 500 in a
    // window 700 high leaves 500.
    if (const auto* bar = FWindow.findChild<QWidget*>(UpdateBarName, Qt::FindDirectChildrenOnly); bar && bar->isVisible())
        free.setHeight(std::max(0, static_cast<const TFrame_MinorVersionUpdate*>(bar)->RestingPlace().y()));
    // The places are read by index below, so there must be one for each id, in the order of
    // PanelIDs.
    const std::vector<QPoint> places = FManager->PanelPositions(free, panel);
    for (int i = 0; i < FManager->PanelIDs().size(); ++i)
        if (TFrame_Notice* each = Panel(FManager->PanelIDs().at(i)))
            each->move(places[std::size_t(i)]);
}

bool TMainNotices::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FWindow && event->type() == QEvent::Resize)
        PlacePanels();
    // The update's bar comes and goes, and grows when its notes open.
    // (Its name is set once it is made, so it is known when it is polished.)
    if (watched == &FWindow && event->type() == QEvent::ChildPolished) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->objectName() == UpdateBarName) {
            child->removeEventFilter(this);
            child->installEventFilter(this);
        }
    }
    if (watched != &FWindow && watched->objectName() == UpdateBarName &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Resize))
        PlacePanels();
    // The base class returns false, so events are only watched here and still reach their widget.
    return QObject::eventFilter(watched, event);
}
