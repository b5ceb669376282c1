#pragma once
// Named loggers kept in a process-wide registry. Each logger created through
// GetInstance writes to its own daily file in the log folder:
// "yyyy-MM-dd.log" for the root logger, "yyyy-MM-dd_NAME.log" for the others.
#include "base/core/Appender.h"
#include "base/core/Level.h"

#include <QString>
#include <atomic>
#include <cstdint>

class TLoggingEvent;

class TLogger {
public:
    TLogger(const QString& name, const TLevel* level);
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    // The root logger, "ROOT".
    static TLogger* GetInstance();
    // The registered logger of that name (any letter case), created on first
    // use with the default level and folder of that moment. The registry owns it.
    static TLogger* GetInstance(const QString& name);

    QString GetName() const { return FName; }
    const TLevel* GetLevel() const { return FLevel.load(); }
    void SetLevel(const TLevel* level);

    void AddAppender(const IAppenderPtr& appender) { FAppenders.Add(appender); }
    void RemoveAppender(const QString& name) { FAppenders.Delete(name); }
    void RemoveAllAppenders() { FAppenders.Clear(); }
    IAppenderPtr GetAppender(const QString& name) const { return FAppenders.FindByName(name); }
    TAppendersCollection& GetAllAppenders() { return FAppenders; }

    // Returns once every line logged before is in its file.
    void Flush();
    void Log(const TLoggingEvent& event);
    void Log(const TLevel* level, const QString& message);
    void Fatal(const QString& message) { Log(TLevel::Fatal(), message); }
    void Error(const QString& message) { Log(TLevel::Error(), message); }
    void Warn(const QString& message) { Log(TLevel::Warn(), message); }
    void Info(const QString& message) { Log(TLevel::Info(), message); }
    void Debug(const QString& message) { Log(TLevel::Debug(), message); }
    void Trace(const QString& message) { Log(TLevel::Trace(), message); }

private:
    QString FName;
    std::atomic<const TLevel*> FLevel;
    TAppendersCollection FAppenders;
};

// Settings read when a logger is created; the process number is read for every line.
void SetLogFolder(const QString& folder);
QString LogFolder();
void SetDefaultLogLevel(const TLevel* level);
void SetLogProcessId(int32_t number);

// A file appender on LogFolder() + "/" + fileName, named fileName, with the
// normal line format.
IAppenderPtr CreateDailyFileAppender(const QString& fileName);

// Frees every registered logger (flushing its files), as at the end of the
// program; the next GetInstance creates loggers afresh.
void FreeAllLoggers();
// Lines are written to their files off the logging thread; this returns once
// every line logged before by any registered logger is written.
void FlushAllLoggers();
