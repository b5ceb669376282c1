/*
 * Keeps the assigned key sequence apart from the active one, so switching shortcuts off clears
 * only the latter.
 */
#include "ui/controls/QxAction.h"

TAcrossAction::TAcrossAction(QObject* parent) : QAction(parent) {}

void TAcrossAction::SetWinShortCut(const QKeySequence& shortcut)
{
    FWinShortCut = shortcut;
    if (FIsUseShortCut)
        setShortcut(shortcut);
}

void TAcrossAction::SetIsUseShortCut(bool value)
{
    FIsUseShortCut = value;
    setShortcut(value ? FWinShortCut : QKeySequence());
}
