// The window's own buttons and their hover hints. A hint names its command
// and, when the command has keys, the keys in parentheses, so the buttons
// teach the shortcuts.
#include "app/FormMain.h"

#include "ui/controls/QxAction.h"
#include "ui/controls/UVellHints.h"
#include "base/texts/UMessageID.h"
#include "app/UMainLinkDrag.h"
#include "app/UMainPhonePreview.h"
#include "app/UMainViewToggles.h"
#include "ui/editor/UVellLinkDragManager.h"
#include "app/UMainWindowRules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

#include <utility>

namespace {

// The hint bubble's colours: dark brown words on warm yellow.
constexpr Fmx::TAlphaColor HintFontColor = 0xFF403102;
constexpr Fmx::TAlphaColor HintStrokeColor = 0xFF725603;
constexpr Fmx::TAlphaColor HintFillColor = 0xFFFACF4E;

struct THintRow {
    const char* Button;
    TVellMessageID Text;
    // The action whose keys follow the text; null for none.
    const char* Action;
};

// Buttons the window does not carry are passed over.
const THintRow FixedHints[] = {
        {"Btn_Setting", TVellMessageID::msgOption, nullptr},
        {"Btn_QRCode", TVellMessageID::msgMobilePreview, nullptr},
        {"Btn_ProjectClose", TVellMessageID::msgMainCloseProject, "Act_ProjectClose"},
        {"Btn_ShowComLinksFlag", TVellMessageID::msgMainToggleShowLinkFlag, nullptr},
        {"Btn_ShowEditGroupBackground", TVellMessageID::msgMainToggleShowOutsideCom, nullptr},
        {"Btn_ExportFlowChart", TVellMessageID::msgFlowChartTitle, nullptr},
};

const THintRow ShortCutHints[] = {
        // The run button starts the preview, so it names the preview's key.
        {"Btn_Run", TVellMessageID::msgPreview, "Act_Preview"},
        {"Btn_Save", TVellMessageID::msgSave, "Act_ProjectSave"},
        {"Btn_Undo", TVellMessageID::msgUndo, "Act_Undo"},
        {"Btn_Redo", TVellMessageID::msgRedo, "Act_Redo"},
        // One action groups and ungroups.
        {"Btn_Group", TVellMessageID::msgCombineGroup, "Act_Group"},
        {"Btn_UnGroup", TVellMessageID::msgUnGroup, "Act_Group"},
        {"Btn_Export", TVellMessageID::msgExport, nullptr},
        {"Btn_AutoFit", TVellMessageID::msgAutoFitTips, nullptr},
};

// A flat glyph button that runs its action and follows its enabled state.
QToolButton* StatusActionButton(QWidget* parent, const char* name, const QString& glyph, QAction* action)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(glyph);
    button->setAutoRaise(true);
    button->setFixedSize(24, 22);
    button->setFocusPolicy(Qt::NoFocus);
    if (action) {
        QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
        QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        button->setEnabled(action->isEnabled());
    }
    return button;
}

} // namespace

void TFrm_Main::CreateStatusButtons(QWidget* statusBar)
{
    auto* row = static_cast<QHBoxLayout*>(statusBar->layout());
    Btn_LayExpand = StatusActionButton(statusBar, "Btn_LayExpand", QStringLiteral("\u25E7"), nullptr);
    Btn_LayExpand->setCheckable(true);
    // Released, not toggled: the button shows the panels' state, not its own.
    connect(Btn_LayExpand, &QToolButton::clicked, this, [this] { OnLayBtnMouseUp(); });
    row->insertWidget(0, Btn_LayExpand);
    Btn_Undo = StatusActionButton(statusBar, "Btn_Undo", QStringLiteral("\u21B6"), Act_Undo);
    Btn_Redo = StatusActionButton(statusBar, "Btn_Redo", QStringLiteral("\u21B7"), Act_Redo);
    Btn_Run = StatusActionButton(statusBar, "Btn_Run", QStringLiteral("\u25B6"), Action(QStringLiteral("Act_Preview")));
    Btn_FullScreen = StatusActionButton(statusBar, "Btn_FullScreen", QStringLiteral("\u2922"),
                                  Action(QStringLiteral("Act_FullScreen")));
    // The flow chart's only way in: the command has no menu entry.
    QAction* flowChart = Action(QStringLiteral("Act_ShowFlowChart"));
    QToolButton* flowChartButton = StatusActionButton(statusBar, "Btn_ExportFlowChart", QStringLiteral("\u25A6"), flowChart);
    connect(flowChart, &QAction::changed, flowChartButton,
            [flowChartButton, flowChart] { flowChartButton->setVisible(flowChart->isVisible()); });
    flowChartButton->setVisible(false);
    for (QToolButton* button : {Btn_Undo, Btn_Redo, Btn_Run, Btn_FullScreen, flowChartButton})
        row->addWidget(button);
    TMainViewToggles::THost toggles;
    toggles.Worker = [this] { return PageWorker(); };
    toggles.HideLinkTargets = [this] {
        if (FLinkDrag && FLinkDrag->Manager())
            FLinkDrag->Manager()->HideLinkTargetIndicator();
    };
    FViewToggles = std::make_unique<TMainViewToggles>(*statusBar, *row, std::move(toggles));
    if (FPhonePreview)
        FPhonePreview->AttachButton(Btn_Run);
}

void TFrm_Main::InitHints()
{
    THintManager& hints = GetHintManager();
    hints.Init(0, 0, false, HintFillColor, HintStrokeColor, HintFontColor);
    auto set = [this, &hints](const THintRow& row) {
        if (auto* button = findChild<QWidget*>(QString::fromLatin1(row.Button)))
            hints.SetHint(button, MainWindowRules::HintWithShortCut(MessageText(row.Text),
                                                   row.Action ? Action(QString::fromLatin1(row.Action)) : nullptr));
    };
    for (const THintRow& row : FixedHints)
        set(row);
    set({"Btn_FullScreen", isFullScreen() ? TVellMessageID::msgExitFullscreen : TVellMessageID::msgFullscreen,
         "Act_FullScreen"});
    RefreshShortCutHints();
}

void TFrm_Main::RefreshShortCutHints()
{
    THintManager& hints = GetHintManager();
    auto set = [this, &hints](const char* name, const QString& text, const char* actionName) {
        if (auto* button = findChild<QWidget*>(QString::fromLatin1(name)))
            hints.SetHint(button, MainWindowRules::HintWithShortCut(text, actionName ? Action(QString::fromLatin1(actionName)) : nullptr));
    };
    for (const THintRow& row : ShortCutHints)
        set(row.Button, MessageText(row.Text), row.Action);
    if (QAction* repeater = Action(QStringLiteral("Act_TranstoRepeater")))
        set("Btn_TransToRepeater", repeater->text(), nullptr);
}
