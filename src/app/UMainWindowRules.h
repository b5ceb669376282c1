#pragma once
// The main window's pure rules: how its side panels share their room and
// the words of its menu entries and hints. No widget is needed to ask them.
#include "base/utils/UGlobalTypes.h"

#include <QString>

class QAction;

namespace MainWindowRules {

// The height the outline takes of the right panel in the state.
int OutlineHeight(TLibsExpandState state, int panelHeight);
// The recent entry's words: its number, two blanks below 10 and one from
// 10 on, then the path, or a team file's title in braces.
QString RecentEntryText(int number, const QString& path);
// What the user calls a project file: a team file's project title (its name
// also carries the project's IDs), else the file's name without extension.
QString ProjectFileTitle(const QString& path);
// text, then " (keys)" when the action has keys.
QString HintWithShortCut(const QString& text, const QAction* action);

} // namespace MainWindowRules
