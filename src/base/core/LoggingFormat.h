#pragma once
// Turns an event into the text of one log line.
#include <QString>
#include <memory>

class TLoggingEvent;

class ILoggingFormat {
public:
    virtual ~ILoggingFormat() = default;
    // A null event gives the empty text.
    virtual QString Format(const TLoggingEvent* event) = 0;
    virtual QString GetHeader() = 0;
    virtual QString GetFooter() = 0;
};

using ILoggingFormatPtr = std::shared_ptr<ILoggingFormat>;

class TLoggingFormat : public ILoggingFormat {
public:
    QString GetHeader() override { return {}; }
    QString GetFooter() override { return {}; }
};

// "[PID ]yyyy-MM-dd HH:mm:ss Level: message"
class TNormalFileFormat : public TLoggingFormat {
public:
    QString Format(const TLoggingEvent* event) override;
};
