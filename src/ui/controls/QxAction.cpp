#include "ui/controls/QxAction.h"

#include "ui/controls/UVirtualKeys.h"

TAcrossAction::TAcrossAction(QObject* parent) : QAction(parent) {}

TAcrossAction::TAcrossAction(const QString& text, QObject* parent) : QAction(text, parent) {}

void TAcrossAction::SetWinShortCut(const QKeySequence& shortcut)
{
    FWinShortCut = shortcut;
    if (FIsUseShortCut)
        setShortcut(shortcut);
}

void TAcrossAction::SetWinShortCutCode(quint16 code)
{
    SetWinShortCut(ShortCutFromCode(code));
}

void TAcrossAction::SetIsUseShortCut(bool value)
{
    FIsUseShortCut = value;
    setShortcut(value ? FWinShortCut : QKeySequence());
}

QString TAcrossAction::ShortCutText() const
{
    return shortcut().toString(QKeySequence::NativeText);
}
