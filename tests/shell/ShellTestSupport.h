#pragma once
// What the main window's tests answer in place of the user: the open and
// save dialogs, and backups that always succeed so that a reload runs.
#include "PCommon/Pages/UProjectManager.h"
#include "shell/UMainFileDialogs.h"

#include <QString>

class TScriptedOpenDialog : public IMainFileDialogs {
public:
    TScriptedOpenDialog() { SetMainFileDialogs(this); }
    ~TScriptedOpenDialog() override { SetMainFileDialogs(nullptr); }
    QString Answer;
    int Shown = 0;
    QString GetOpenFileName(QWidget*, const QString&) override
    {
        ++Shown;
        return Answer;
    }
};

class TScriptedSaveDialog : public IProjectFileDialogs {
public:
    TScriptedSaveDialog() { SetProjectFileDialogs(this); }
    ~TScriptedSaveDialog() override { SetProjectFileDialogs(nullptr); }
    QString Answer;
    int Shown = 0;
    QString GetSaveFileName(const QString&, const QString&) override
    {
        ++Shown;
        return Answer;
    }
};

class TYesBackups : public IProjectBackupManager {
public:
    void SetTimerEnabled(bool) override {}
    void LoadBackups() override {}
    bool BackupNow() override { return true; }
    void ForceBackup(const QString&) override {}
    bool RestoreProject() override { return false; }
};
