/*
 * Keeps a process-wide registry of named loggers and hands each message to the appenders of its
 * logger. GetInstance finds or creates a logger under the registry lock, giving it the default
 * level and one file appender; Log then drops events below the logger's level and passes on the
 * rest. The folder and the default level must be set before a logger is first asked for, since a
 * change reaches only loggers created after it.
 */
#include "base/core/Logger.h"

#include "base/core/FileAppender.h"
#include "base/core/LoggingEvent.h"

#include <QDate>
#include <QStandardPaths>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

const QString RootLoggerName = QStringLiteral("ROOT");

// Web requests log from their worker threads, so the registry and the
// settings take a lock even though they are configured on the main thread.
struct TLoggerRegistry {
    std::mutex Lock;
    std::vector<std::pair<QString, std::unique_ptr<TLogger>>> Loggers;
    QString Folder;
    const TLevel* DefaultLevel = TLevel::All();
    // Atomic because Log reads it for each message without taking Lock.
    std::atomic<int32_t> ProcessId{0};
};

TLoggerRegistry& Registry()
{
    static TLoggerRegistry registry;
    return registry;
}

QString InitialLogFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Logs");
}

QString DailyFileName(const QString& loggerName)
{
    // The date is taken once, when the logger is created.
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (loggerName == RootLoggerName)
        return date + QStringLiteral(".log");
    return date + QLatin1Char('_') + loggerName + QStringLiteral(".log");
}

// The caller must hold registry.Lock, as GetInstance does; locking again here would deadlock,
// since std::mutex is not recursive.
QString LogFolderLocked(TLoggerRegistry& registry)
{
    // An empty folder, including one passed to SetLogFolder, means the default location.
    if (registry.Folder.isEmpty())
        registry.Folder = InitialLogFolder();
    return registry.Folder;
}

IAppenderPtr NewDailyFileAppender(const QString& folder, const QString& fileName)
{
    auto appender = std::make_shared<TFileAppender>(folder + QLatin1Char('/') + fileName);
    appender->SetName(fileName);
    appender->SetFormat(std::make_shared<TNormalFileFormat>());
    return appender;
}

} // namespace

TLogger::TLogger(const QString& name, const TLevel* level)
    : FName(name), FLevel(level)
{
    Q_ASSERT_X(!name.isEmpty(), "TLogger", "a logger needs a name");
    Q_ASSERT_X(level, "TLogger", "a logger needs a level");
}

TLogger* TLogger::GetInstance()
{
    return GetInstance(RootLoggerName);
}

TLogger* TLogger::GetInstance(const QString& name)
{
    TLoggerRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    for (const auto& [registeredName, logger] : registry.Loggers) {
        if (registeredName.compare(name, Qt::CaseInsensitive) == 0)
            return logger.get();
    }
    auto logger = std::make_unique<TLogger>(name, registry.DefaultLevel);
    logger->AddAppender(NewDailyFileAppender(LogFolderLocked(registry), DailyFileName(name)));
    registry.Loggers.emplace_back(name, std::move(logger));
    // The vector may move its entries as it grows, but the logger keeps its heap address, so
    // pointers handed out earlier stay valid until FreeAllLoggers.
    return registry.Loggers.back().second.get();
}

void TLogger::Log(const TLoggingEvent& event)
{
    if (!event.Level()->IsGreaterOrEqual(*GetLevel()))
        return;
    for (int i = 0; i < FAppenders.GetCount(); ++i)
        FAppenders.GetAppender(i)->Append(event);
}

void TLogger::Log(const TLevel* level, const QString& message)
{
    Q_ASSERT(level);
    if (!level)
        return;
    TLoggingEvent event(level, message);
    event.SetPID(Registry().ProcessId.load());
    Log(event);
}

void SetLogFolder(const QString& folder)
{
    TLoggerRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    registry.Folder = folder;
}

void SetDefaultLogLevel(const TLevel* level)
{
    Q_ASSERT(level);
    if (!level)
        return;
    TLoggerRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    registry.DefaultLevel = level;
}

void SetLogProcessId(int32_t number)
{
    Registry().ProcessId = number;
}

void FreeAllLoggers()
{
    // The loggers are swapped out under the lock and destroyed when this vector goes out of scope,
    // after the lock is released, so their teardown does not block GetInstance. Pointers obtained
    // earlier dangle from then on.
    std::vector<std::pair<QString, std::unique_ptr<TLogger>>> loggers;
    {
        TLoggerRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.Lock);
        loggers.swap(registry.Loggers);
    }
}
