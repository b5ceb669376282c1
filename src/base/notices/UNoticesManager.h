#pragma once
// The logged-in user's notices: fetched from the service 5 s after Start and
// then every 30 minutes on the scheduler (so tests step its clock), kept in
// order of arrival and in the cache file, counted for the avatar badge and
// the Notices tab, and offered as pop-up panels: the most important unread
// one when new notices arrive. Stop (logout) drops everything and the
// counters fall to zero. No widgets: the window shows the panels this
// manager lists.
#include "base/web/UNoticeData.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TJsonReply;

class TNoticesManager : public Rtl::TFreeNotifier {
public:
    static constexpr int FirstFetchMs = 5000;
    static constexpr int FetchIntervalMs = 30 * 60 * 1000;
    static constexpr int PanelGap = 20;

    // cacheFile: the notices cache (the program's by default).
    explicit TNoticesManager(QString cacheFile = {});
    ~TNoticesManager() override;

    void Start();
    void Stop();
    bool IsStarted() const { return FStarted; }

    const TCustomNotices& Notices() const { return FNotices; }
    int NotReadedCount() const;
    // The first unread Level1 notice, else the first unread Level2 one.
    TNoticePtr NewImportantAndNotReadedNotice() const;

    // Told after every change of the notices or the panels.
    using TChanged = std::function<void()>;
    void SetOnChanged(TChanged handler) { FOnChanged = std::move(handler); }
    // Further listeners, told after the owner (the Notices tab while it is
    // open); the id unregisters.
    int RegisterNotification(TChanged handler);
    void UnregisterNotification(int id);
    // Whether a fetch waits for the service's reply (the Notices tab says so).
    bool IsFetching() const { return FFetching; }
    // The user stopped the fetch: its reply is dropped, the notices and
    // their cache stay as they were; the next fetch comes at its time.
    void CancelFetch();
    // Told when a fetch starts or ends (not a change of the notices); the
    // id unregisters.
    int RegisterFetchNotification(TChanged handler);
    void UnregisterFetchNotification(int id);

    // The program's manager while a main window runs one; null otherwise.
    static TNoticesManager* Active();
    static void SetActive(TNoticesManager* manager);

    // The open panels' notice IDs, oldest first.
    const QStringList& PanelIDs() const { return FPanelIDs; }
    // Where each open panel goes in a window of that client size: stacked up
    // from the bottom-right corner, the newest lowest, PanelGap apart.
    std::vector<QPoint> PanelPositions(QSize client, QSize panel) const;
    // The user closed a panel: its notice is reported read.
    void ClosePanel(const QString& id);
    // The Notices tab showed a notice: reported read.
    void MarkRead(const QString& id);

    // A fetch's reply, as the service's call hands it over; public for the
    // request's handler.
    void TakeReply(const TJsonReply& reply);
    // The fetch failed: the cache stands in.
    void LoadCache();

    // A link the program may open: http, https and mailto only.
    static bool IsOpenableLink(const QString& url);

private:
    void Tick();
    void Fetch();
    void EndFetch();
    void FetchChanged();
    bool Append(const TNoticePtr& notice);
    void ShowPanel(const TNoticePtr& notice);
    void ReportRead(const TNoticePtr& notice);
    void Changed();

    QString FCacheFile;
    TCustomNotices FNotices;
    // The IDs of FNotices, so that a long list is checked for duplicates
    // without a walk through it for every notice.
    QSet<QString> FIDs;
    QStringList FPanelIDs;
    TChanged FOnChanged;
    std::vector<std::pair<int, TChanged>> FNotifications;
    std::vector<std::pair<int, TChanged>> FFetchNotifications;
    int FNextNotification = 1;
    bool FStarted = false;
    Rtl::TScheduler::TCallId FTimer = 0;
    // The fetches' owner: replacing it cancels the running one.
    std::unique_ptr<Rtl::TFreeNotifier> FFetchOwner = std::make_unique<Rtl::TFreeNotifier>();
    bool FFetching = false;
};
