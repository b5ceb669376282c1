#pragma once
// The main window's action: its keyboard shortcut can be switched off while
// its command must not fire from the keyboard, and on again without losing it,
// and it can be shown as text in menus and hints.
#include <QAction>
#include <QKeySequence>

class TAcrossAction : public QAction {
public:
    explicit TAcrossAction(QObject* parent = nullptr);
    TAcrossAction(const QString& text, QObject* parent = nullptr);

    // The shortcut the action has when shortcuts are on.
    QKeySequence WinShortCut() const { return FWinShortCut; }
    void SetWinShortCut(const QKeySequence& shortcut);
    // The same, as the 16-bit code of a stored shortcut table (Ctrl 0x4000,
    // Shift 0x2000, Alt 0x8000 and a virtual-key code).
    void SetWinShortCutCode(quint16 code);
    // Kept for the other desktop platform; never applied here.
    QKeySequence MacShortCut() const { return FMacShortCut; }
    void SetMacShortCut(const QKeySequence& shortcut) { FMacShortCut = shortcut; }

    bool IsUseShortCut() const { return FIsUseShortCut; }
    void SetIsUseShortCut(bool value);

    // The active shortcut as menus show it; empty when it is off or unset.
    QString ShortCutText() const;
    // The object that holds the action.
    QObject* ActionList() const { return parent(); }

private:
    QKeySequence FWinShortCut;
    QKeySequence FMacShortCut;
    bool FIsUseShortCut = true;
};
