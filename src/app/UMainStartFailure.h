#pragma once
// A start that fails while the main window is being built (the component
// catalogue cannot be read, a panel cannot be made): instead of a program
// that silently never shows, the user is told why in a message box and the
// maker gets an error report, and then the program ends.
#include <QString>

#include <exception>

class TMainStartFailure {
public:
    // The module an error report of a failed start names.
    static inline const QString ReportModule = QStringLiteral("TFrm_Main.AppInit");
    // How long the ending program waits for its report to leave.
    static constexpr int ReportWaitMs = 5000;

    // An error meant for the user (EKarvexError) shows its own words, then is
    // reported; anything else is reported first, then the user reads that the
    // start failed. Returns once the report has left or the wait is over.
    static void Tell(const std::exception& error);

private:
    static void ShowBox(const QString& text);
    static void Report(const QString& detail);
    static void WaitForReports();
};
