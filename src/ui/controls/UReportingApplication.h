#pragma once
// The application object of the program (and of the test programs): an
// exception that escapes an event handler or slot is caught where Qt hands
// the event over, so that the failed operation unwinds and the program goes
// on, and is given to the handler the program installed (the error-report
// dialog). Without a handler the exception goes on as before.
#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

class TReportingApplication : public QApplication {
public:
    using THandler = std::function<void(const QString& message)>;
    using QApplication::QApplication;

    static void SetUnhandledErrorHandler(THandler handler) { Handler() = std::move(handler); }
    static bool HasUnhandledErrorHandler() { return bool(Handler()); }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!Handler())
            return QApplication::notify(receiver, event);
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            Report(QString::fromUtf8(error.what()));
        } catch (...) {
            Report(QStringLiteral("Unknown error."));
        }
        return false;
    }

private:
    static THandler& Handler()
    {
        static THandler handler;
        return handler;
    }
    // The handler may itself fail; nothing of that may leave the event loop.
    static void Report(const QString& message)
    {
        try {
            const THandler handler = Handler();
            if (handler)
                handler(message);
        } catch (...) {
        }
    }
};
