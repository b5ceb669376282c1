/*
 * Works out the outline's height from the main view options and builds the words of recent
 * entries, project titles and hints. The functions keep no state of their own, but OutlineHeight
 * can switch on a flag in the shared options, so one call with an unset ratio affects the calls
 * after it. RecentEntryText takes a team file's words from ProjectFileTitle.
 */
#include "app/UMainWindowRules.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/team/UEnterpriseFileManager.h"
#include "ui/controls/QxAction.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>

#include <cmath>

namespace MainWindowRules {

int OutlineHeight(TLibsExpandState state, int panelHeight)
{
    TMainLayoutData& view = *AppOption()->MainView();
    switch (state) {
    case TLibsExpandState::esMax:
        return panelHeight;
    case TLibsExpandState::esMin:
        return 0;
    case TLibsExpandState::esNormal:
        break;
    }
    double ratio = view.OutlinePanelHeightRadio;
    if (ratio <= 0) {
        ratio = 0.3;
        view.OutlinePanelUseDefaultHeight = true;
    }
    // With the default height in use, a panel of 500 at 0.3 gives 150, raised to 200; a panel of
    // 1000 gives 300 and stays.
    int height = int(std::nearbyint(panelHeight * ratio));
    if (view.OutlinePanelUseDefaultHeight)
        height = qMax(height, 200);
    return height;
}

QString RecentEntryText(int number, const QString& path)
{
    const QString separator = number < 10 ? QStringLiteral("  ") : QStringLiteral(" ");
    const QString shown = path.endsWith(QLatin1String("vdt"))
                                  ? QStringLiteral("{ ") + ProjectFileTitle(path) + QStringLiteral(" }")
                                  : path;
    return QString::number(number) + separator + shown;
}

QString ProjectFileTitle(const QString& path)
{
    if (path.endsWith(QLatin1String(".vdt"), Qt::CaseInsensitive)) {
        const QString title = TEnterpriseFileManager::GetFileTitleName(path).trimmed();
        if (!title.isEmpty())
            return title;
    }
    // Also reached by a team file whose title is blank. Only the last suffix goes: plan.v2.vdt
    // becomes plan.v2.
    return QFileInfo(path).completeBaseName();
}

QString HintWithShortCut(const QString& text, const QAction* action)
{
    // Stays empty for a null action, so the text then comes back unchanged.
    QKeySequence keys;
    // The keys the command owns, also while its set is switched off.
    if (const auto* across = dynamic_cast<const TAcrossAction*>(action))
        keys = across->WinShortCut();
    else if (action)
        keys = action->shortcut();
    if (keys.isEmpty())
        return text;
    return text + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QStringLiteral(")");
}

} // namespace MainWindowRules
