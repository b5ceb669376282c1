#pragma once
// Opening files, folders and links with the desktop.
#include <QString>

// URLs open only for http, https and mailto; anything else that is no
// URL is taken as a local file or folder. ShellOpenWindow returns a value
// greater than 32 on success (maximized has no meaning on the desktops we run
// on).
constexpr int ShellOpenSucceeded = 42;
constexpr int ShellOpenFailed = 2;
void ShellOpen(const QString& target);
int ShellOpenWindow(const QString& target, bool maximized);
// An existing file: opens the folder that holds it; anything else is opened
// with ShellOpen. Whether the desktop took it.
bool ShowInExplorer(const QString& path);
