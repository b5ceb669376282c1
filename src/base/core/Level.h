#pragma once
// Severity levels of the log. The eight standard levels live for the whole
// process; loggers and events only point at them.
#include <QString>
#include <cstdint>

class TLevel {
public:
    TLevel(int32_t value, const QString& name);
    TLevel(const TLevel&) = delete;
    TLevel& operator=(const TLevel&) = delete;

    bool IsGreaterOrEqual(const TLevel& other) const;
    int32_t IntValue() const { return FLevelValue; }
    QString ToString() const { return FName; }

    static const TLevel* Fatal();
    static const TLevel* Error();
    static const TLevel* Warn();
    static const TLevel* Info();
    static const TLevel* Debug();
    static const TLevel* All();

private:
    int32_t FLevelValue;
    QString FName;
};
