#pragma once
// Error reports: an operation that caught an exception the maker should hear
// of calls TVellLogger::Submit with its name; the stack of the last exception
// and a description of the machine are posted in the background to the error
// report address. Nothing waits for or reads the reply. Main thread only.
#include "base/web/TParamHeaders.h"

#include <QString>

#include <functional>
#include <optional>

class TVellLogger {
public:
    // The e-mail of the logged-in user, or nothing when nobody is logged in.
    // The program installs the user manager's answer; without one nobody is.
    using TLoggedInEmail = std::function<std::optional<QString>()>;

    // The main window hands over the "/feedback/error" address at start; an
    // empty address turns reports off.
    static void SetURL(const QString& url);
    static QString ReportURL();
    static void SetLoggedInEmailProvider(TLoggedInEmail provider);

    // Posts a report with the last exception's stack; never raises.
    static void Submit(const QString& module, const QString& dataSource = QString());

    // The form fields of a report, in posting order.
    static TParamHeaders ReportFields(const QString& errorText, const QString& module, const QString& dataSource);
    // The fields of a report the user sends from the error-report dialog,
    // with the user's description in place of the operation.
    static TParamHeaders UserReportFields(const QString& errorText, const QString& script);
    static QString ClientVersion();
    static void PostReport(const QString& errorText, const QString& module, const QString& dataSource);
};
