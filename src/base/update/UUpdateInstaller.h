#pragma once
// Starts a downloaded update once the program is closing. On this system an
// update package is an installer program (a ".run" file) signed by the
// release key; it is started only when its recorded signature still holds
// at that moment, made runnable for its owner alone, and given the closing
// program's process ID ("--after PID") so that it waits for it to end
// before it replaces the installation.
#include <QString>
#include <QStringList>

#include <functional>

class TUpdateInstaller {
public:
    using TStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

    // False when the package no longer verifies (it is then deleted) or
    // could not be started.
    static bool Start(const QString& packagePath);
    // Tests see what would be started instead of starting it; empty goes
    // back to starting processes.
    static void UseStarterForTesting(TStarter starter);
};
