#pragma once
// What the main window's tests answer in place of the user: the open and
// save dialogs, and backups that always succeed so that a reload runs.
#include "base/utils/UFileDialogService.h"
#include "base/utils/UDialogTypes.h"
#include "model/document/UProjectManager.h"
#include "app/FormMain.h"
#include "ui/controls/TQXSplitter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPoint>
#include <QTest>
#include <QWindow>

#include <QString>

#include <pugixml.hpp>

#include <sstream>

// Both file dialogs, each answering as scripted and counting how often it
// was shown. Installs itself for its lifetime.
class TScriptedFileDialogs : public IFileDialogService {
public:
    struct TDialog {
        QString Answer;
        int Shown = 0;
        QString Filter; // the last one offered
        QString Proposed; // the name the last save dialog was opened with
        QStringList Answers; // for a choice of several files; Answer alone when empty
    };
    TScriptedFileDialogs() { SetFileDialogService(this); }
    ~TScriptedFileDialogs() override { SetFileDialogService(nullptr); }
    TDialog Open;
    TDialog Save;
    QString GetOpenFileName(const QString& filter) override { return Ask(Open, filter); }
    QStringList GetOpenFileNames(const QString& filter) override
    {
        if (Open.Answers.isEmpty())
            return IFileDialogService::GetOpenFileNames(filter);
        Ask(Open, filter);
        return Open.Answers;
    }
    QString GetSaveFileName(const QString& proposedName, const QString& filter) override
    {
        Save.Proposed = proposedName;
        return Ask(Save, filter);
    }

private:
    static QString Ask(TDialog& dialog, const QString& filter)
    {
        ++dialog.Shown;
        dialog.Filter = filter;
        return dialog.Answer;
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

// The main window's dialogs answered with OK as they stand: a new project
// takes the new-project dialog's first choices.
// An element as one line of XML, to compare a page or part of it as saved.
inline QString RawText(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

inline void AnswerDialogsWithOk(TFrm_Main& window)
{
    window.SetDialogRunner([](QDialog& dialog) {
        dialog.done(mrOk);
        return dialog.result();
    });
}

// As a member after the window: answers its dialogs from the start.
struct TDialogAnswers {
    explicit TDialogAnswers(TFrm_Main& window) { AnswerDialogsWithOk(window); }
};

// The splitter beside the left or the right panel.
inline TQXSplitter& SideSplitter(const TFrm_Main& window, bool left)
{
    return *dynamic_cast<TQXSplitter*>(
        window.findChild<QWidget*>(left ? QStringLiteral("Splitter_Left") : QStringLiteral("Splitter_Right")));
}

// Drags a side panel's splitter by dx with the mouse, from a point of the bar
// away from its grip.
inline void DragSideSplitter(TFrm_Main& window, bool left, int dx)
{
    const TQXSplitter& splitter = SideSplitter(window, left);
    const QPoint from = splitter.mapTo(&window, QPoint(splitter.width() / 2, splitter.height() / 4));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(window.windowHandle(), from + QPoint(dx, 0));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, from + QPoint(dx, 0));
    QCoreApplication::processEvents();
}
