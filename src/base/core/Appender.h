#pragma once
// Appenders send formatted events somewhere; a logger holds a collection of
// them, shared with whoever else wants to feed them.
#include "base/core/LoggingFormat.h"

#include <QString>
#include <memory>
#include <vector>

class TLoggingEvent;

class IAppender {
public:
    virtual ~IAppender() = default;
    virtual void Append(const TLoggingEvent& event) = 0;
    virtual QString GetName() const = 0;
    virtual void SetName(const QString& name) = 0;
    virtual void SetFormat(ILoggingFormatPtr format) = 0;
    virtual ILoggingFormatPtr GetFormat() const = 0;
    // Returns once every event appended before has reached its destination.
    virtual void Flush() {}
};

using IAppenderPtr = std::shared_ptr<IAppender>;

class TAppender : public IAppender {
public:
    void Append(const TLoggingEvent& event) override { DoAppend(event); }
    QString GetName() const override { return FName; }
    void SetName(const QString& name) override { FName = name; }
    void SetFormat(ILoggingFormatPtr format) override { FFormat = std::move(format); }
    ILoggingFormatPtr GetFormat() const override { return FFormat; }

protected:
    virtual void DoAppend(const TLoggingEvent& event) = 0;

    QString FName;
    ILoggingFormatPtr FFormat;
};

class TAppendersCollection {
public:
    // Ignores an appender that is already in the list.
    void Add(const IAppenderPtr& appender);
    IAppenderPtr GetAppender(int index) const;
    int GetCount() const { return static_cast<int>(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<IAppenderPtr> FItems;
};
