/*
 * Fetches notices on a timer, keeps one of each ID, and tracks which of them show as pop-up
 * panels. Start arms the timer; each Tick arms the next one and starts a fetch, whose reply is
 * merged and cached, while a failure merges the cache file instead. FStarted guards the callbacks,
 * so an answer that arrives after Stop changes nothing. FIDs mirrors the IDs in FNotices and must
 * be filled and cleared together with it. Views learn of changes through two listener lists, one
 * for content and one for the fetch state.
 */
#include "base/notices/UNoticesManager.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/web/TJsonReply.h"
#include "base/web/UNoticeCache.h"
#include "base/web/UNoticeUtils.h"

#include <QUrl>

#include <algorithm>

TNoticesManager::TNoticesManager(QString cacheFile)
    : FCacheFile(cacheFile.isEmpty() ? NoticeCacheFile() : std::move(cacheFile))
{
}

TNoticesManager::~TNoticesManager()
{
    Rtl::TScheduler::Instance().Cancel(FTimer);
    NotifyFreeing();
}

// Without a scheme, or with another one such as "file", a link is refused. Append relies on this
// to blank the link while keeping the notice.
bool TNoticesManager::IsOpenableLink(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                                scheme == QLatin1String("mailto"));
}

void TNoticesManager::Start()
{
    // A second Start would set off a second chain of timers, of which FTimer could cancel only
    // one.
    if (FStarted)
        return;
    FStarted = true;
    FTimer = Rtl::TScheduler::Instance().CallLater(FirstFetchMs, [this] { Tick(); }, this);
}

void TNoticesManager::Tick()
{
    // Armed before the fetch, so the chain goes on whatever the fetch does, and a listener that
    // calls Stop during it cancels this new timer too.
    FTimer = Rtl::TScheduler::Instance().CallLater(FetchIntervalMs, [this] { Tick(); }, this);
    Fetch();
}

void TNoticesManager::Fetch()
{
    // One fetch at a time: a service that answers slowly is not asked again
    // and again while the first still waits.
    if (FFetching)
        return;
    FFetching = true;
    FetchChanged();
    // The request is tied to FFetchOwner and not to the manager, so that CancelFetch and Stop can
    // give it up by replacing that object. Both callbacks end the fetch first, so listeners hear
    // of it even when the answer brings nothing new.
    RequestAllNotices(
        [this](const TJsonReply& reply) {
            EndFetch();
            TakeReply(reply);
        },
        [this](const QString&) {
            EndFetch();
            LoadCache();
        },
        FFetchOwner.get());
}

void TNoticesManager::EndFetch()
{
    FFetching = false;
    FetchChanged();
}

void TNoticesManager::FetchChanged()
{
    // Handlers may register or unregister while being told, so the loop runs over a copy and looks
    // up each ID in the live list; one added meanwhile waits for the next round.
    const auto listeners = FFetchNotifications;
    for (const auto& [id, handler] : listeners)
        if (std::any_of(FFetchNotifications.begin(), FFetchNotifications.end(), [id = id](const auto& n) { return n.first == id; }))
            handler();
}

// The IDs come from the counter that RegisterNotification uses too, so no number occurs in both
// lists, and each must be given back to its own unregister method.
int TNoticesManager::RegisterFetchNotification(TChanged handler)
{
    FFetchNotifications.emplace_back(FNextNotification, std::move(handler));
    return FNextNotification++;
}

void TNoticesManager::UnregisterFetchNotification(int id)
{
    std::erase_if(FFetchNotifications, [id](const auto& n) { return n.first == id; });
}

// Gives up the waiting request only; the timer stays armed and the next Tick fetches again.
void TNoticesManager::CancelFetch()
{
    if (!FFetching)
        return;
    FFetchOwner = std::make_unique<Rtl::TFreeNotifier>();
    EndFetch();
}

void TNoticesManager::Stop()
{
    Rtl::TScheduler::Instance().Cancel(FTimer);
    FTimer = 0;
    if (FFetching) {
        FFetchOwner = std::make_unique<Rtl::TFreeNotifier>();
        EndFetch();
    }
    // Cleared before Changed, so that late answers find the manager stopped. Emptying FIDs as well
    // lets the same notices in again after the next Start; the cache file is left as it is.
    FStarted = false;
    FPanelIDs.clear();
    FNotices.ClearNotices();
    FIDs.clear();
    Changed();
}

// A notice needs an ID and a title; a second one of an ID is the same
// notice; only links the program may open are kept.
bool TNoticesManager::Append(const TNoticePtr& notice)
{
    if (!notice || notice->ID().trimmed().isEmpty() || notice->Title().trimmed().isEmpty() ||
        FIDs.contains(notice->ID()))
        return false;
    if (!IsOpenableLink(notice->URL()))
        notice->SetURL(QString());
    FIDs.insert(notice->ID());
    FNotices.Add(notice);
    return true;
}

void TNoticesManager::TakeReply(const TJsonReply& reply)
{
    if (!FStarted)
        return;
    bool added = false;
    // Append stands first because || stops at the first true: the other way round, everything
    // after the first new notice would be skipped.
    for (const TNoticePtr& notice : NoticesFromReply(reply))
        added = Append(notice) || added;
    // A reply that brings nothing new neither rewrites the cache nor opens a panel.
    if (!added)
        return;
    SaveNoticeCache(FNotices, FCacheFile);
    ShowPanel(NewImportantAndNotReadedNotice());
    Changed();
}

void TNoticesManager::LoadCache()
{
    if (!FStarted)
        return;
    // Read into a list of its own, so that Append can sort out notices already held. Cached
    // notices open no panel.
    TCustomNotices cached;
    LoadNoticeCache(FCacheFile, cached);
    bool added = false;
    for (const TNoticePtr& notice : cached)
        added = Append(notice) || added;
    if (added)
        Changed();
}

int TNoticesManager::NotReadedCount() const
{
    int count = 0;
    for (const TNoticePtr& notice : FNotices)
        count += !notice->IsReaded();
    return count;
}

TNoticePtr TNoticesManager::NewImportantAndNotReadedNotice() const
{
    // The whole list is searched for Level1 before Level2 is considered: an unread Level1 notice
    // at the end wins over an unread Level2 one at the start. Null when neither exists.
    for (TNoticeLevel level : {TNoticeLevel::Level1, TNoticeLevel::Level2})
        for (const TNoticePtr& notice : FNotices)
            if (!notice->IsReaded() && notice->Level() == level)
                return notice;
    return nullptr;
}

void TNoticesManager::ShowPanel(const TNoticePtr& notice)
{
    if (!notice || FPanelIDs.contains(notice->ID()))
        return;
    // The option silences Level2 only; a Level1 notice gets its panel regardless.
    if (notice->Level() == TNoticeLevel::Level2 && !AppOption()->IsPromptNotices)
        return;
    FPanelIDs.append(notice->ID());
}

// Stacks the panels upwards from the bottom right corner, the newest lowest, since ShowPanel
// appends. In a client of 800 by 600 with panels of 200 by 100 and a gap g, the last lies at (600
// - g, 500 - g) and the one before it 100 + g higher. Position i belongs to FPanelIDs[i].
std::vector<QPoint> TNoticesManager::PanelPositions(QSize client, QSize panel) const
{
    std::vector<QPoint> positions(std::size_t(FPanelIDs.size()));
    int y = client.height();
    for (int i = int(FPanelIDs.size()) - 1; i >= 0; --i) {
        y -= panel.height() + PanelGap;
        positions[std::size_t(i)] = QPoint(client.width() - panel.width() - PanelGap, y);
    }
    return positions;
}

// The panel goes at once, without waiting for the report; if that fails, the notice stays unread
// but the panel stays closed.
void TNoticesManager::ClosePanel(const QString& id)
{
    if (!FPanelIDs.removeOne(id))
        return;
    ReportRead(FNotices.GetNoticeByID(id));
    Changed();
}

void TNoticesManager::MarkRead(const QString& id)
{
    ReportRead(FNotices.GetNoticeByID(id));
}

// The notice turns read only when the service took the report; a failed
// report is made again the next time.
void TNoticesManager::ReportRead(const TNoticePtr& notice)
{
    if (!notice || notice->IsReaded())
        return;
    // Tied to the manager and not to FFetchOwner, so cancelling a fetch does not give up a report.
    TagReaded(this, notice, [this](const TNoticePtr&) {
        // A report that comes back after logout finds no notices held: the
        // cache keeps what it holds for the next login.
        if (!FStarted)
            return;
        SaveNoticeCache(FNotices, FCacheFile);
        // A notice read elsewhere (the Notices tab) takes its pop-up with it.
        FPanelIDs.removeIf([this](const QString& id) {
            const TNoticePtr shown = FNotices.GetNoticeByID(id);
            return shown && shown->IsReaded();
        });
        Changed();
    }, [](const QString&) {});
}

void TNoticesManager::Changed()
{
    if (FOnChanged)
        FOnChanged();
    // A listener may unregister (its view closes) while being told.
    const auto listeners = FNotifications;
    // If the first of three handlers unregisters the second, the copy still holds it, but the
    // lookup fails and the third is told next.
    for (const auto& [id, handler] : listeners)
        if (std::any_of(FNotifications.begin(), FNotifications.end(), [id = id](const auto& n) { return n.first == id; }))
            handler();
}

int TNoticesManager::RegisterNotification(TChanged handler)
{
    FNotifications.emplace_back(FNextNotification, std::move(handler));
    return FNextNotification++;
}

void TNoticesManager::UnregisterNotification(int id)
{
    std::erase_if(FNotifications, [id](const auto& n) { return n.first == id; });
}

namespace {
// Not owned, and the destructor does not reset it: call SetActive with null before destroying the
// active manager.
TNoticesManager* ActiveManager = nullptr;
}

TNoticesManager* TNoticesManager::Active()
{
    return ActiveManager;
}

void TNoticesManager::SetActive(TNoticesManager* manager)
{
    ActiveManager = manager;
}
