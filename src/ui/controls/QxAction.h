#pragma once
// The main window's action: its keyboard shortcut can be switched off while
// its command must not fire from the keyboard, and on again without losing it.
#include <QAction>
#include <QKeySequence>
#include <QObject>

class TAcrossAction : public QAction {
public:
    explicit TAcrossAction(QObject* parent = nullptr);

    // The shortcut the action has when shortcuts are on.
    QKeySequence WinShortCut() const { return FWinShortCut; }
    void SetWinShortCut(const QKeySequence& shortcut);
    // Kept for the other desktop platform; never applied here.
    QKeySequence MacShortCut() const { return FMacShortCut; }
    void SetMacShortCut(const QKeySequence& shortcut) { FMacShortCut = shortcut; }

    bool IsUseShortCut() const { return FIsUseShortCut; }
    void SetIsUseShortCut(bool value);

    // The object that holds the action.
    QObject* ActionList() const { return parent(); }

private:
    QKeySequence FWinShortCut;
    QKeySequence FMacShortCut;
    bool FIsUseShortCut = true;
};
