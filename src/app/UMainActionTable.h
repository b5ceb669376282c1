#pragma once
// The main window's commands as one table: every action's name, the group it
// belongs to, the text it shows, its keyboard shortcut and the rule that
// decides when it can run. Menus, tool bars and keys all bind to the actions
// built from this table, so a command has one name and one state everywhere.
#include "base/texts/UMessageID.h"

#include <QKeySequence>
#include <QString>

#include <optional>
#include <vector>

enum class TActionCategory { Project, Com, Group, PageWorker, Preview, Ruler, Export, Main, Help, Clound, Enterprise };

// The sets of shortcuts switched off together while text is typed somewhere:
// the selection's commands, and the page's own few.
enum class TShortCutSet { None, Selected, Page };

// When an action can run; the window evaluates it in one update pass.
enum class TActionRule {
    Always,
    Project,        // a project is open
    TeamlessProject, // a personal project is open
    Page,           // a page is on the canvas
    Edit,           // the page can be edited (not locked by another member)
    Selection,      // something is selected on the page
    EditSelection,  // editable page with a selection
    EditSeveral,    // editable page with more than one component selected
    ZOrderUp,       // editable selection that is not already on top
    ZOrderDown,     // editable selection that is not already at the bottom
    SelectAll,      // editable page with components
    Undo,
    Redo,
    Group,          // group or ungroup, by what is selected
    EditGroup,      // enter or leave group editing
    PasteStyle,     // a style was copied
    RecentList,     // the recent-projects list has entries
    TextSize,       // editable selection with an unlocked text component
    FormatPainter,  // editable page with one component selected, not a table
    Repeatable,     // editable selection that can become a repeater's cell
    PhoneProject,   // a phone or tablet project is on the canvas
    EditSingle,     // editable page with exactly one component selected
    CropImage,      // editable page with one image showing a picture selected
    TeamProject,    // a team project is open
    UploadedTeamProject, // a team project that the team service has is open
    TeamMember,     // a team project is open whose membership the service has not refused
    SelectionPicture, // a selection that paints something: not one invisible interactive component alone
    MasterCandidates, // editable selection whose every component may become a master
};

// Caption suffixes: "..." after a caption that opens a dialog.
enum class TCaptionSuffix { None, Dots, SpaceDots };

struct TMainActionInfo {
    QString Name;
    TActionCategory Category;
    std::optional<TVellMessageID> Caption;
    TCaptionSuffix Suffix;
    QKeySequence ShortCut;
    TActionRule Rule;
    // A plain action without a switchable shortcut.
    bool IsPlain;
    TShortCutSet ShortCutSet;

    QString CaptionText() const;
};

// All actions in the order of their groups.
const std::vector<TMainActionInfo>& MainActionTable();
// The component type a single-letter insert key stands for; empty for none.
// Letters are compared without case.
QString GetComTypeBySingleLetter(const QString& letter);
