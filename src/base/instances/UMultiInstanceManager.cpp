/*
 * Keeps one instance's view of the shared record and writes its own process, project, port and
 * login entries into it. Reading goes through Load, which refreshes the copy FRecord; writing goes
 * through Update, which runs a small change on the freshly read record while the file lock is
 * held. Both drop dead instances first and do nothing once the manager is disabled. FServer, the
 * socket's file name, marks the entries that belong to this instance and is also the address to
 * which others send open requests.
 */
#include "base/instances/UMultiInstanceManager.h"

#include "base/core/Logger.h"
#include "base/core/TextCoding.h"
#include "base/utils/UUserInfoChange.h"
#include "base/instances/UProcessTools.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

// Not owned, and the manager's destructor leaves it alone: whoever destroys the manager must set
// it to null first.
TMultiInstanceManager* GManager = nullptr;
constexpr int RandCodeLength = 10;

} // namespace

TMultiInstanceManager* MultiInstanceManager()
{
    return GManager;
}

void SetMultiInstanceManager(TMultiInstanceManager* manager)
{
    GManager = manager;
}

// The order is the order of preference, as GetAvailablePort takes the first port that the record
// does not list.
const QList<int>& TMultiInstanceManager::PreviewPortCandidates()
{
    static const QList<int> ports{6568, 6569, 6560, 6561, 6562, 6563, 6564, 6565, 6567, 6568,
                                  6569, 6570, 6572, 6573, 6574, 6575, 6576, 6577, 6578, 6579,
                                  6580, 6581, 6582, 6583, 6584, 6485, 6586, 6587, 6588, 6589,
                                  6590, 6591, 6592, 6593, 6594, 6595, 6596, 6597, 6598, 6599};
    return ports;
}

QString TMultiInstanceManager::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/plotvane");
}

TMultiInstanceManager::TMultiInstanceManager(const QString& folder)
    : FRecordFile(folder), FPid(TProcessTools::CurrentPid()), FStartTime(TProcessTools::StartTime(FPid)),
      FRandCode(RandomString(RandCodeLength))
{
    // Process 4711 with the random number 0x2a gets "4711-0000002a.sock". The random part keeps
    // several managers of one process apart.
    FServer = QStringLiteral("%1-%2.sock").arg(FPid).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // OnOpenRequest is looked up when a request arrives, so it can be set after construction.
    FChannel.OnOpenRequest = [this](const QString& path) {
        if (OnOpenRequest)
            OnOpenRequest(path);
    };
    FChannel.Listen(SocketPath(FServer));
    // Only fills FRecord. This instance is not listed until IncrementProcessCount or a first
    // ClaimProject.
    Load();
}

TMultiInstanceManager::~TMultiInstanceManager()
{
    // The entries go before the socket closes, so that others stop finding this server in the
    // record before it stops answering.
    Leave();
    FChannel.Close();
}

// Once off, Leave no longer reaches the record either: entries already written stay until this
// process has ended and another instance drops them.
void TMultiInstanceManager::SetEnable(bool enable)
{
    FEnable = enable;
    if (!enable)
        FChannel.Close();
}

QString TMultiInstanceManager::SocketPath(const QString& server) const
{
    return FRecordFile.Folder() + QLatin1Char('/') + server;
}

QString TMultiInstanceManager::NormalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist; then only the text is cleaned,
    // so a missing "/home/a/../b/x" becomes "/home/b/x".
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void TMultiInstanceManager::DropDead(TInstanceRecord& record) const
{
    record.DropDeadEntries([this](const TInstanceRecord::TProcessEntry& entry) {
        // This instance is alive, also before it has listed itself.
        return entry.Server == FServer || TProcessTools::IsAlive(entry.Pid, entry.StartTime);
    });
}

bool TMultiInstanceManager::Load()
{
    if (!FEnable)
        return false;
    TInstanceRecord record;
    // When the lock is not taken, FRecord keeps its last content, and callers that ignore the
    // result work with that.
    if (!FRecordFile.Load(record))
        return false;
    // Cleans the copy in memory; the file itself loses the dead entries at the next Update.
    DropDead(record);
    FRecord = record;
    return true;
}

bool TMultiInstanceManager::Update(const std::function<void(TInstanceRecord&)>& change)
{
    if (!FEnable)
        return false;
    // The change runs under the file lock, so it must be short and must not call Load or Update:
    // these open the lock file again, and would wait for the lock this call holds until the
    // time-out.
    return FRecordFile.Update([&](TInstanceRecord& record) {
        DropDead(record);
        change(record);
        FRecord = record;
    });
}

void TMultiInstanceManager::CheckService()
{
    try {
        if (Load())
            RefreshUser();
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("call TMultiInstanceManager.CheckService function error.") +
                                      QString::fromUtf8(e.what()));
    }
}

// A code that differs from ours was written by another instance that logged
// a user in or out: the account is reloaded once and the code taken over, so
// that the reload's own SetUserLogin does not wake the others again.
void TMultiInstanceManager::RefreshUser()
{
    // A logout elsewhere is taken over at once, but a login is not: FHasLogin turns true only
    // through SetUserLogin.
    if (!FRecord.HasLogin)
        FHasLogin = false;
    FIsRefresh = false;
    if (FRecord.Rand.isEmpty() || FRecord.Rand == FRandCode)
        return;
    // Flag and code are set before the reload, which may call SetUserLogin before it returns. With
    // our code "A" and "B" in the record, we take "B", and the next check finds both equal and
    // stops.
    FIsRefresh = true;
    FRandCode = FRecord.Rand;
    if (FUserNotification)
        FUserNotification->ReloadUserInfo();
    TLogger::GetInstance()->Debug(QStringLiteral("TMultiInstanceManager call ReloadUserInfo."));
}

void TMultiInstanceManager::SetUserLogin(bool login)
{
    FHasLogin = login;
    // The flag serves one call: a login state that stems from a reload keeps the code taken over,
    // while one that starts here gets a new code, which makes the other instances reload.
    if (FIsRefresh)
        FIsRefresh = false;
    else
        FRandCode = RandomStringExcept(FRandCode, RandCodeLength);
    Update([this](TInstanceRecord& record) {
        record.HasLogin = FHasLogin;
        record.Rand = FRandCode;
    });
}

void TMultiInstanceManager::IncrementProcessCount()
{
    Update([this](TInstanceRecord& record) {
        if (!record.HasProcess(FServer))
            record.Processes << TInstanceRecord::TProcessEntry{FPid, FStartTime, FServer};
    });
}

// Projects and ports still recorded for this server go with the next DropDead, since HasProcess no
// longer finds it.
void TMultiInstanceManager::DecrementProcessCount()
{
    Update([this](TInstanceRecord& record) {
        record.Processes.removeIf([this](const auto& entry) { return entry.Server == FServer; });
    });
}

void TMultiInstanceManager::Leave()
{
    Update([this](TInstanceRecord& record) {
        record.Processes.removeIf([this](const auto& entry) { return entry.Server == FServer; });
        record.RemoveProjectsOf(FServer);
        record.RemovePortsOf(FServer);
    });
}

int TMultiInstanceManager::GetProcessCount()
{
    Load();
    return int(FRecord.Processes.size());
}

// Claiming a path twice succeeds without a second entry. If another instance holds it, the change
// returns early and claimed stays false, although the save itself succeeds; so the result needs
// both flags.
bool TMultiInstanceManager::ClaimProject(const QString& path)
{
    if (!FEnable)
        return true;
    const QString normal = NormalPath(path);
    bool claimed = false;
    const bool saved = Update([&](TInstanceRecord& record) {
        const QString owner = record.ProjectOwner(normal);
        if (!owner.isEmpty() && owner != FServer)
            return;
        if (owner.isEmpty()) {
            // A file is held only by a listed instance, so that a crash frees it.
            if (!record.HasProcess(FServer))
                record.Processes << TInstanceRecord::TProcessEntry{FPid, FStartTime, FServer};
            record.Projects << TInstanceRecord::TProjectEntry{normal, FServer};
        }
        claimed = true;
    });
    return saved && claimed;
}

// False can also mean that the record could not be read, so it is no claim; ClaimProject decides
// who may open the file.
bool TMultiInstanceManager::IsProjectOpened(const QString& path)
{
    if (!Load())
        return false;
    const QString owner = FRecord.ProjectOwner(NormalPath(path));
    return !owner.isEmpty() && owner != FServer;
}

void TMultiInstanceManager::SetOpenProject(const QString& path)
{
    ClaimProject(path);
}

// Only this instance's own claim is released: a file another instance holds
// stays held.
void TMultiInstanceManager::SetCloseProject(const QString& path)
{
    const QString normal = NormalPath(path);
    // The last known record is asked first, which saves a locked read when it already shows our
    // claim.
    if (FRecord.ProjectOwner(normal) != FServer)
        Load();
    if (FRecord.ProjectOwner(normal) != FServer)
        return;
    Update([&](TInstanceRecord& record) {
        // Path and server are checked again under the lock, because FRecord may have aged since it
        // was read.
        record.Projects.removeIf([&](const auto& entry) { return entry.Path == normal && entry.Server == FServer; });
    });
}

void TMultiInstanceManager::OpenProjectByExternalInstance(const QString& path)
{
    HandOffProject(path);
}

bool TMultiInstanceManager::HandOffProject(const QString& path)
{
    if (!Load())
        return false;
    const QString normal = NormalPath(path);
    const QString owner = FRecord.ProjectOwner(normal);
    if (owner.isEmpty() || owner == FServer)
        return false;
    // Sent after Load has released the lock, so the receiving instance can update the record
    // meanwhile.
    return TInstanceChannel::SendOpenRequest(SocketPath(owner), normal);
}

// Only looks, and reserves nothing until SetUsePort. With 6568 and 6569 recorded it returns 6560;
// with every candidate recorded, FallbackPreviewPort.
int TMultiInstanceManager::GetAvailablePort()
{
    Load();
    for (int port : PreviewPortCandidates()) {
        const bool used = std::any_of(FRecord.Webs.begin(), FRecord.Webs.end(),
                                      [port](const auto& entry) { return entry.Port == port; });
        if (!used)
            return port;
    }
    return FallbackPreviewPort;
}

// A port already recorded keeps its first holder. This instance should be listed by then, as
// DropDead removes ports whose server has no process entry.
void TMultiInstanceManager::SetUsePort(int port)
{
    Update([&](TInstanceRecord& record) {
        for (const auto& entry : record.Webs)
            if (entry.Port == port)
                return;
        record.Webs << TInstanceRecord::TWebEntry{port, FServer};
    });
}

void TMultiInstanceManager::ReleaseProt(int port)
{
    Update([&](TInstanceRecord& record) {
        record.Webs.removeIf([&](const auto& entry) { return entry.Port == port && entry.Server == FServer; });
    });
}
