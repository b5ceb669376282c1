#pragma once
// Named loggers kept in a process-wide registry. Each logger created through
// GetInstance writes to its own daily file in the log folder:
// "yyyy-MM-dd.log" for the root logger, "yyyy-MM-dd_NAME.log" for the others.
#include "base/core/Appender.h"
#include "base/core/Level.h"

#include <QString>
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
    const TLevel* GetLevel() const { return FLevel; }

    void AddAppender(const IAppenderPtr& appender) { FAppenders.Add(appender); }
    void RemoveAllAppenders() { FAppenders.Clear(); }
    TAppendersCollection& GetAllAppenders() { return FAppenders; }

    void Log(const TLoggingEvent& event);
    void Log(const TLevel* level, const QString& message);
    void Fatal(const QString& message) { Log(TLevel::Fatal(), message); }
    void Error(const QString& message) { Log(TLevel::Error(), message); }
    void Warn(const QString& message) { Log(TLevel::Warn(), message); }
    void Info(const QString& message) { Log(TLevel::Info(), message); }
    void Debug(const QString& message) { Log(TLevel::Debug(), message); }

private:
    QString FName;
    const TLevel* const FLevel;
    TAppendersCollection FAppenders;
};

// Settings read when a logger is created; the process number is read for every line.
void SetLogFolder(const QString& folder);
void SetDefaultLogLevel(const TLevel* level);
void SetLogProcessId(int32_t number);

// Frees every registered logger (flushing its files), as at the end of the
// program; the next GetInstance creates loggers afresh.
void FreeAllLoggers();
