#pragma once
// The program from start to end: the services every part relies on, the
// hand-over of a file that another running instance holds, the main window
// and its event loop, and the shutdown in order. A start that fails logs
// why, leaves the record of running instances and ends with a non-zero status.
#include <QStringList>

class TProgramBody {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitStartFailed = 1;

    explicit TProgramBody(QStringList arguments) : FArguments(std::move(arguments)) {}
    // Runs the event loop until the main window has closed; returns the exit status.
    int Run();

    // Deletes files at least a week old, and the folders left empty, under
    // the folder; errors are ignored.
    static void DeleteOldFiles(const QString& folder, int days = 7);

private:
    QString CommandLineFile() const;

    QStringList FArguments;
};
