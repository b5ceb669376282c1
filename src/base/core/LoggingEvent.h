#pragma once
// One message on its way to the appenders.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <exception>

class TLevel;

class TLoggingEvent {
public:
    TLoggingEvent(const TLevel* level, const QString& message);
    TLoggingEvent(const TLevel* level, const std::exception* e, const QString& message);

    const TLevel* Level() const { return FLevel; }
    QString Msg() const { return FMsg; }
    QDateTime StartTime() const { return FStartTime; }
    const std::exception* E() const { return FE; }
    // Written in front of the line; 0 means none.
    int32_t PID() const { return FPID; }
    void SetPID(int32_t pid) { FPID = pid; }

private:
    const TLevel* FLevel;
    QString FMsg;
    QDateTime FStartTime;
    const std::exception* FE;
    int32_t FPID = 0;
};
