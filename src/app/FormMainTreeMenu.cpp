// The page tree's pop-up menu: the tree's commands with the keys the tree
// itself answers to, each entry enabled when the tree says its command can
// run now. The page-lock entries belong to team projects only.
#include "app/FormMain.h"

#include "base/texts/UMessageID.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectFragment.h"
#include "ui/panels/FrameProjectPanel.h"
#include "ui/panels/UVellProjectTree.h"

#include <QAction>
#include <QMenu>

#include <optional>

namespace {

// How an entry's state follows the situation.
enum class TTreeMenuRule {
    Enabled,       // enabled when its command can run
    Visible,       // shown when its command can run
    Team,          // shown in team projects, enabled when its command can run
    ProjectOpen,   // enabled while a project is open
    PageBack,      // enabled when the page history can go back
    PageForward,   // enabled when it can go forward
    Hidden,        // never offered
    Separator,
};

struct TTreeMenuRow {
    const char* Name;
    std::optional<TProjectAction> Command;
    TVellMessageID Caption;
    // The tree's own key for the command, shown beside the words.
    const char* Keys;
    TTreeMenuRule Rule;
    // Words followed by " ...".
    bool SpaceDots = false;
};

using TreePA = TProjectAction;
using TreeMsg = TVellMessageID;
using TreeRule = TTreeMenuRule;

const TTreeMenuRow TreeMenuRows[] = {
        {"Mu_ProjectNewPage", TreePA::paNewPage, TreeMsg::msgProjectNewPage, "Ctrl+Enter", TreeRule::Enabled},
        {"Mu_InsertPage", TreePA::paInsertPage, TreeMsg::msgProjectInsertNewPage, "", TreeRule::Enabled},
        {"Mu_ProjectNewChildPage", TreePA::paNewChildPage, TreeMsg::msgProjectNewChildPage, "", TreeRule::Enabled},
        {"Mu_ProjectNewModule", TreePA::paNewModule, TreeMsg::msgProjectNewModule, "Ctrl+Shift+Enter", TreeRule::Enabled},
        {"Mu_ProjectNewChildModule", TreePA::paNewChildModule, TreeMsg::msgProjectNewChildModule, "", TreeRule::Enabled},
        {"Mu_ProjectClassifyModule", TreePA::paNewClassfiyModule, TreeMsg::msgProjectClassifyNewModule, "", TreeRule::Enabled},
        {"Mu_Sp_New", std::nullopt, TreeMsg::msgOK, "", TreeRule::Separator},
        {"Mu_ProjectRename", TreePA::paRename, TreeMsg::msgRename, "F2", TreeRule::Enabled},
        {"Mu_ProjectClone", TreePA::paClone, TreeMsg::msgClone, "Ctrl+D", TreeRule::Enabled},
        {"Mu_ProjectCloneSingle", TreePA::paCloneSingle, TreeMsg::msgProjectCloneSinglePage, "", TreeRule::Visible},
        {"Mu_ProjectDelete", TreePA::paDelete, TreeMsg::msgDelete, "Del", TreeRule::Enabled},
        {"Mu_Sp_Clipboard", std::nullopt, TreeMsg::msgOK, "", TreeRule::Separator},
        {"Mu_ProjectCopy", TreePA::paCopy, TreeMsg::msgCopy, "Ctrl+C", TreeRule::Enabled},
        {"Mu_ProjectCopySingle", TreePA::paCopySingle, TreeMsg::msgProjectCopySinglePage, "", TreeRule::Visible},
        {"Mu_ProjectCut", TreePA::paCut, TreeMsg::msgCut, "Ctrl+X", TreeRule::Enabled},
        {"Mu_ProjectPaste", TreePA::paPaste, TreeMsg::msgPaste, "Ctrl+V", TreeRule::Enabled},
        // Moving is cutting and pasting in one: it follows Cut.
        {"Mu_ProjectMoveTo", TreePA::paMoveTo, TreeMsg::msgProjectMoveTo, "", TreeRule::Enabled, true},
        {"Mu_ProjectCopyTo", TreePA::paCopyTo, TreeMsg::msgProjectCopyTo, "", TreeRule::Enabled, true},
        {"Mu_Sp_Fragment", std::nullopt, TreeMsg::msgOK, "", TreeRule::Separator},
        {"Mu_ImportFragment", TreePA::paImportFragment, TreeMsg::msgFragmentImportProject, "", TreeRule::Enabled},
        {"Mu_ExportFragment", std::nullopt, TreeMsg::msgFragmentExportProject, "", TreeRule::ProjectOpen},
        {"Mu_ProjectImportPicturePages", std::nullopt, TreeMsg::msgOK, "", TreeRule::Hidden},
        {"Mu_Sp_LockPage", std::nullopt, TreeMsg::msgOK, "", TreeRule::Separator},
        {"Mu_ProjectLockPage", TreePA::paLockPage, TreeMsg::msgEnterpriseActionLockPage, "", TreeRule::Team},
        {"Mu_ProjectUnLockPage", TreePA::paUnLockPage, TreeMsg::msgEnterpriseActionUnLockPage, "", TreeRule::Team},
        {"Mu_ProjectUnLockAllPages", TreePA::paUnlockAllPages, TreeMsg::msgEnterpriseActionUnLockAllPages, "", TreeRule::Team},
        {"Mu_Sp_History", std::nullopt, TreeMsg::msgOK, "", TreeRule::Separator},
        {"Mu_ProjectPageBack", std::nullopt, TreeMsg::msgEnterpriseActionPageBack, "Alt+Left", TreeRule::PageBack},
        {"Mu_ProjectPageForward", std::nullopt, TreeMsg::msgEnterpriseActionPageForward, "Alt+Right", TreeRule::PageForward},
};

QAction* TreeMenuItem(const QList<QAction*>& items, const char* name)
{
    for (QAction* item : items)
        if (item->objectName() == QLatin1String(name))
            return item;
    Q_ASSERT(false);
    return nullptr;
}

} // namespace

void TFrm_Main::CreateProjectTreeMenu()
{
    Pop_Projects = new QMenu(this);
    Pop_Projects->setObjectName(QStringLiteral("Pop_Projects"));
    for (const TTreeMenuRow& row : TreeMenuRows) {
        auto* item = new QAction(this);
        item->setObjectName(QString::fromLatin1(row.Name));
        item->setSeparator(row.Rule == TreeRule::Separator);
        item->setVisible(row.Rule != TreeRule::Hidden);
        // The tree enables what carries its command when its menu opens.
        if (row.Command && row.Rule != TreeRule::Visible && *row.Command != TreePA::paMoveTo)
            item->setProperty("projectAction", int(*row.Command));
        Pop_Projects->addAction(item);
        FTreeMenuItems.append(item);
        if (row.Command) {
            const TProjectAction command = *row.Command;
            connect(item, &QAction::triggered, this, [this, command] { ExecuteProjectAction(command); });
        }
    }
    auto item = [this](const char* name) { return TreeMenuItem(FTreeMenuItems, name); };
    connect(item("Mu_ExportFragment"), &QAction::triggered, this, [this] {
        if (FProjectManager && FProjectManager->Document())
            FProjectManager->Fragment().ExportFragment();
    });
    connect(item("Mu_ProjectPageBack"), &QAction::triggered, this, [this] {
        if (FProjectPanel)
            FProjectPanel->PagePrevious();
    });
    connect(item("Mu_ProjectPageForward"), &QAction::triggered, this, [this] {
        if (FProjectPanel)
            FProjectPanel->PageNext();
    });
    connect(Pop_Projects, &QMenu::aboutToShow, this, [this] { Pop_ProjectsPopup(); });
}

void TFrm_Main::ApplyTreeMenuTexts()
{
    for (int i = 0; i < FTreeMenuItems.size(); ++i) {
        const TTreeMenuRow& row = TreeMenuRows[i];
        if (row.Rule == TreeRule::Separator || row.Rule == TreeRule::Hidden)
            continue;
        QString text = MessageText(row.Caption);
        if (row.SpaceDots)
            text += QStringLiteral(" ...");
        // Words after a tab stand in the menu's key column without taking the key.
        if (*row.Keys)
            text += QLatin1Char('\t') + QString::fromLatin1(row.Keys);
        FTreeMenuItems[i]->setText(text);
    }
}

void TFrm_Main::Pop_ProjectsPopup()
{
    IProjectDisplay* display = FProjectManager && FProjectManager->Document() ? FProjectManager->Display() : nullptr;
    const bool team = display && FProjectManager->IsTeamProject();
    auto* tree = dynamic_cast<TVellProjectTree*>(display);
    auto can = [display](const std::optional<TProjectAction>& command) {
        return display && command && display->CanExecuteAction(*command);
    };
    for (int i = 0; i < FTreeMenuItems.size(); ++i) {
        const TTreeMenuRow& row = TreeMenuRows[i];
        QAction* item = FTreeMenuItems[i];
        switch (row.Rule) {
        case TreeRule::Enabled:
            item->setEnabled(can(row.Command));
            break;
        case TreeRule::Visible:
            item->setVisible(can(row.Command));
            break;
        case TreeRule::Team:
            item->setVisible(team);
            item->setEnabled(can(row.Command));
            break;
        case TreeRule::ProjectOpen:
            item->setEnabled(display != nullptr);
            break;
        case TreeRule::PageBack:
            item->setEnabled(tree && tree->PageNavigation().CanPrevious());
            break;
        case TreeRule::PageForward:
            item->setEnabled(tree && tree->PageNavigation().CanNext());
            break;
        case TreeRule::Hidden:
            item->setVisible(false);
            break;
        case TreeRule::Separator:
            break;
        }
    }
    TreeMenuItem(FTreeMenuItems, "Mu_Sp_LockPage")->setVisible(team);
    TreeMenuItem(FTreeMenuItems, "Mu_ProjectMoveTo")->setEnabled(can(TProjectAction::paCut));
}

// The tree shows the menu's entries as its own pop-up menu; their states are
// set once the right-click has made the page under the pointer the one the
// entries act on.
void TFrm_Main::AttachTreeMenu()
{
    auto* tree = dynamic_cast<TVellProjectTree*>(FProjectManager ? FProjectManager->Display() : nullptr);
    if (!tree || tree->property("treeMenuAttached").toBool())
        return;
    tree->setProperty("treeMenuAttached", true);
    tree->addActions(FTreeMenuItems);
    tree->SetMenuPreparer([this] { Pop_ProjectsPopup(); });
}
