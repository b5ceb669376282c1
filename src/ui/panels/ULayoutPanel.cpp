/*
 * Builds a grid of arranging buttons from one constant table and enables them to suit the
 * selection. A button's index picks its definition, glyph and command, so the table, the glyph
 * array and TButton must keep the same order. Update stores the selection and sets the enabled
 * states. A click goes through Run, which calls the table's member function on the main command
 * object and, for the four order buttons, runs Update again on the stored selection.
 */
#include "ui/panels/ULayoutPanel.h"

#include "base/texts/UMessageID.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellInvisualInteractiveCom.h"
#include "ui/editor/UMain.h"

#include <QToolButton>

#include <algorithm>

namespace {

struct TLayoutButtonDef {
    const char* Name;
    int Row;
    int X;
    TVellMessageID Hint;
    // The window action whose shortcut the hint names; empty for none.
    const char* Action;
    // Called on the object that GetMain returns, so a button needs only its table row and no
    // handler of its own.
    void (TMain::*Command)();
    // The order buttons change what the panel enables.
    bool Refresh;
};

// Rows follow TButton, whatever the names say: Spd_BackForward is at index 10, which is
// SendBackward. A row left out would still compile and leave a zeroed entry with a null command at
// the end. X steps by 26 in the left group and by 28 in the right one, with a gap of 46 between
// them for buttons 22 wide.
const TLayoutButtonDef LayoutButtonDefs[TLayoutPanel::ButtonCount] = {
        {"Spd_Left", 0, 0, TVellMessageID::msgAlignLeft, "Act_ComLeftAlign", &TMain::Edit_Com_AlignLeft, false},
        {"Spd_Center", 0, 26, TVellMessageID::msgAlignCenter, "Act_ComHoriCenterAlign", &TMain::Edit_Com_AlignHoriCenter, false},
        {"Spd_Right", 0, 52, TVellMessageID::msgAlignRight, "Act_ComRightAlign", &TMain::Edit_Com_AlignRight, false},
        {"Spd_EqualSpaceHori", 0, 78, TVellMessageID::msgDistributeHori, "Act_ComSpaceHori", &TMain::Edit_Com_EqualSpaceHori, false},
        {"Spd_Top", 0, 146, TVellMessageID::msgAlignTop, "Act_ComTopAlign", &TMain::Edit_Com_AlignTop, false},
        {"Spd_Middle", 0, 174, TVellMessageID::msgAlignMiddle, "Act_ComVertCenterAlign", &TMain::Edit_Com_AlignVertMiddle, false},
        {"Spd_Bottom", 0, 202, TVellMessageID::msgAlignBottom, "Act_ComBottomAlign", &TMain::Edit_Com_AlignBottom, false},
        {"Spd_EqualSpaceVert", 0, 230, TVellMessageID::msgDistributeVert, "Act_ComSpaceVert", &TMain::Edit_Com_EqualSpaceVert, false},
        {"Spd_BringtoFront", 1, 0, TVellMessageID::msgBringToFront, "Act_BringToFront", &TMain::Edit_Com_BringtoFront, true},
        {"Spd_BringForward", 1, 26, TVellMessageID::msgBringUp, "Act_MoveUpLayer", &TMain::Edit_Com_BringForward, true},
        {"Spd_BackForward", 1, 52, TVellMessageID::msgSendBack, "Act_MoveDownLayer", &TMain::Edit_Com_SendBackward, true},
        {"Spd_SendToBack", 1, 78, TVellMessageID::msgSendToBack, "Act_SendToBack", &TMain::Edit_Com_SendToBack, true},
        {"Spd_HoriShrink", 1, 146, TVellMessageID::msgHoriMinWidth, "", &TMain::Edit_Com_HoriShrink, false},
        {"Spd_HoriGrow", 1, 174, TVellMessageID::msgHoriMaxWidth, "", &TMain::Edit_Com_HoriGrow, false},
        {"Spd_VertShrink", 1, 202, TVellMessageID::msgVertMinHeight, "", &TMain::Edit_Com_VertShrink, false},
        {"Spd_VertGrow", 1, 230, TVellMessageID::msgVertMaxHeight, "", &TMain::Edit_Com_VertGrow, false},
};

// Drawn as text so that the panel needs no pictures of its own.
const char* const LayoutButtonGlyphs[TLayoutPanel::ButtonCount] = {
        "\u21E4", "\u2194", "\u21E5", "\u21F9", "\u2912", "\u2195", "\u2913", "\u21F3",
        "\u21C8", "\u2191", "\u2193", "\u21CA", "\u21A6", "\u21A4", "\u21A7", "\u21A5"};

constexpr int LayoutButtonSize = 22;
constexpr int LayoutFirstRowY = 26;

} // namespace

TLayoutPanel::TLayoutPanel(QWidget* parent, TShortcutOf shortcutOf) : QWidget(parent), FShortcutOf(std::move(shortcutOf))
{
    setObjectName(QStringLiteral("LayoutPanel"));
    setFixedHeight(67);
    // VertGrow stands furthest right, so the minimum is 230 + 22 = 252 and the last column is not
    // cut off.
    setMinimumWidth(LayoutButtonDefs[VertGrow].X + LayoutButtonSize);
    for (int i = 0; i < ButtonCount; ++i) {
        const TLayoutButtonDef& def = LayoutButtonDefs[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(def.Name));
        button->setAutoRaise(true);
        button->setGeometry(def.X, LayoutFirstRowY + def.Row * LayoutButtonSize, LayoutButtonSize, LayoutButtonSize);
        button->setText(QString::fromUtf8(LayoutButtonGlyphs[i]));
        // Stays off until the first Update brings a selection.
        button->setEnabled(false);
        // Copied for each button, because the click handler runs long after the loop variable is
        // gone.
        const auto which = TButton(i);
        connect(button, &QToolButton::clicked, this, [this, which] { Run(which); });
        FButtons[i] = button;
    }
    // Has to follow the loop, since it writes to every entry of FButtons.
    RefreshHints();
}

void TLayoutPanel::RefreshHints()
{
    for (int i = 0; i < ButtonCount; ++i) {
        const TLayoutButtonDef& def = LayoutButtonDefs[i];
        QString hint = MessageText(def.Hint);
        // The name is empty for the four size buttons, so they get no shortcut; the same holds for
        // all buttons when no lookup was passed in.
        const QKeySequence keys = FShortcutOf && *def.Action ? FShortcutOf(QString::fromLatin1(def.Action))
                                                             : QKeySequence();
        // A shortcut Ctrl+L adds " (Ctrl+L)" to the hint, spelled the way the platform shows keys.
        if (!keys.isEmpty())
            hint += QStringLiteral(" (%1)").arg(keys.toString(QKeySequence::NativeText));
        FButtons[i]->setToolTip(hint);
    }
}

// Run hands the stored pointers back to this method, so the caller must pass a new list before any
// of these components is freed.
void TLayoutPanel::Update(const QList<TVellComponent*>& selComs)
{
    FSelComs = selComs;
    // Everything starts off, which is the result for an empty selection and for a single
    // TVellInvisualInteractiveCom.
    bool enabled[ButtonCount] = {};
    if (selComs.size() >= 2) {
        std::fill(std::begin(enabled), std::end(enabled), true);
    } else if (selComs.size() == 1 && !dynamic_cast<TVellInvisualInteractiveCom*>(selComs.first())) {
        // One component: only its place in the stack can change.
        const TVellComponent& com = *selComs.first();
        const IVellGroup* group = com.ParentGroup();
        // A component without a group counts as alone in its stack, so it is topmost and cannot be
        // brought forward.
        const int count = group ? int(group->Items().size()) : 1;
        const bool lowest = com.ZOrder() == 0;
        // ZOrder counts from 0. In a group of 3, a component at 2 is topmost (2 + 1 >= 3) and can
        // only go back, one at 0 can only come forward, and one at 1 can do both.
        const bool topmost = com.ZOrder() + 1 >= count;
        enabled[SendToBack] = enabled[SendBackward] = !lowest;
        enabled[BringToFront] = enabled[BringForward] = !topmost;
    }
    for (int i = 0; i < ButtonCount; ++i)
        FButtons[i]->setEnabled(enabled[i]);
}

void TLayoutPanel::Run(TButton which)
{
    const TLayoutButtonDef& def = LayoutButtonDefs[which];
    (GetMain().*def.Command)();
    // An order command moves the component while the selection stays the same: one that goes from
    // 1 to 2 in a group of 3 must lose its two front buttons. Update then assigns the list to
    // itself, which QList allows.
    if (def.Refresh)
        Update(FSelComs);
}
