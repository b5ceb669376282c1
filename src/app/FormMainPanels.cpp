// The main window's panels: the left panel with the project tree above the
// libraries, and the right panel with the properties (or help) above the
// outline.
#include "app/FormMain.h"
#include "ui/panels/UVellOutlineView.h"

#include "model/icons/UIconManager.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComModels.h"
#include "app/UMainComLibrary.h"
#include "app/UMainLibraryButtonBar.h"
#include "app/UMainSideLayout.h"
#include "app/UMainWindowRules.h"

#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The column becomes the widget's layout, and a widget holds only one, so call this once per
// widget. Code that runs later can fetch the same column through layout(), as CreateOutlinePanel
// does.
QVBoxLayout* Column(QWidget* widget)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// The name does two jobs: it is the selector of the strip's style sheet, and it lets other code
// find the strip, as CreateOutlinePanel does with Rect_OutlineTitle. The caller still has to add
// the strip to a layout.
QWidget* TitleStrip(QWidget* parent, const QString& name)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(name);
    strip->setFixedHeight(24);
    strip->setAttribute(Qt::WA_StyledBackground);
    // The ID selector keeps the grey on the strip itself; a bare background rule would spread to
    // the labels placed on it.
    strip->setStyleSheet(QStringLiteral("#%1 { background: #D9D9D9; }").arg(name));
    return strip;
}

} // namespace

// Builds from the outside in, then wires the button bar and applies the saved state last, because
// both handlers reach into the splitter, the stack and the bar, which must exist by then.
void TFrm_Main::InitiaLeftPanel(QWidget* parent)
{
    TAppOption& options = *AppOption();
    Rect_LeftPanel = new QWidget(parent);
    Rect_LeftPanel->setObjectName(QStringLiteral("Rect_LeftPanel"));
    // Its splitter keeps the width in its limits; a panel shown again takes at least the least.
    Rect_LeftPanel->resize(qMax(options.LeftPanelExpandWidth, LeftPanelMinWidth), Rect_LeftPanel->height());
    Rect_LeftPanel->setAttribute(Qt::WA_StyledBackground);
    Rect_LeftPanel->setStyleSheet(QStringLiteral("#Rect_LeftPanel { background: #E5E5E5; }"));
    QXSplitter_Project = new QSplitter(Qt::Vertical, Rect_LeftPanel);
    QXSplitter_Project->setObjectName(QStringLiteral("QXSplitter_Project"));
    QXSplitter_Project->setHandleWidth(4);
    // Neither part can be dragged shut, so the minimum heights of 120 and 24 hold while both parts
    // are visible.
    QXSplitter_Project->setChildrenCollapsible(false);
    Column(Rect_LeftPanel)->addWidget(QXSplitter_Project);

    Lay_Tree = new QWidget(QXSplitter_Project);
    Lay_Tree->setObjectName(QStringLiteral("Lay_Tree"));
    Lay_Tree->setMinimumHeight(120);
    QXSplitter_Project->addWidget(Lay_Tree);
    CreateProjectPanel(Lay_Tree);

    Lay_Libs = new QWidget(QXSplitter_Project);
    Lay_Libs->setObjectName(QStringLiteral("Lay_Libs"));
    Lay_Libs->setMinimumHeight(24);
    QVBoxLayout* libs = Column(Lay_Libs);
    FLibsButtonBar = new TFrame_LibButtonBar(Lay_Libs);
    libs->addWidget(FLibsButtonBar);
    Stk_Libs = new QStackedWidget(Lay_Libs);
    Stk_Libs->setObjectName(QStringLiteral("Stk_Libs"));
    auto page = [this](const char* name) {
        auto* panel = new QWidget(Stk_Libs);
        panel->setObjectName(QString::fromLatin1(name));
        // The order of the calls fixes each page's index, and SwitchLibPanel uses the library
        // type's number as that index. A page inserted between these would make the buttons show
        // the wrong panel.
        Stk_Libs->addWidget(panel);
        return panel;
    };
    // In the order of TLibType.
    Pnl_Coms = page("Pnl_Coms");
    Pnl_Icons = page("Pnl_Icons");
    Column(Pnl_Icons);
    Pnl_Master = page("Pnl_Master");
    Pnl_MyLibs = page("Pnl_MyLibs");
    libs->addWidget(Stk_Libs, 1);
    QXSplitter_Project->addWidget(Lay_Libs);
    // The tree keeps its height when the window is resized and the libraries take up the
    // difference.
    QXSplitter_Project->setStretchFactor(0, 0);
    QXSplitter_Project->setStretchFactor(1, 1);
    // The splitter treats these as proportions when they don't add up to its height. With a stored
    // position of 400 and 990 pixels to share, the tree gets 390 and the libraries 600.
    QXSplitter_Project->setSizes({260, options.MainView()->ProjectSpliterPosition});
    // Needs Pnl_Coms, and throws when the catalogue cannot be loaded, in which case the rest of
    // this method does not run.
    InitComLibrary();

    // The handlers are set before the bar receives its state, so whatever it announces from then
    // on is acted on.
    FLibsButtonBar->OnLibTypeChanged = [this](TLibType type) { SwitchLibPanel(type); };
    FLibsButtonBar->OnLibsExpandStateChageProc = [this](TLibsExpandState state) { ApplyLibsExpandState(state); };
    FLibsButtonBar->SetLibsExpandState(options.MainView()->LibsPanelExpandState);
    SwitchLibPanel(TLibType::LtCom);
    Rect_LeftPanel->setVisible(options.IsLeftPanelVisible);
}

// The components of the catalogue: the search box and the basic ones on
// top, the others in one drawer per group.
void TFrm_Main::InitComLibrary()
{
    // The catalogue outlives this call and is loaded only while it is empty; the skin type has to
    // be given before the load.
    TVellComModelManager& catalogue = ComModelManager();
    if (catalogue.AllModels().empty()) {
        catalogue.Init(AppOption()->ComponentSkinType);
        if (!catalogue.Load())
            throw EKarvexError(QStringLiteral("Cannot load component model file(coms.model)."));
    }
    FComLibrary = std::make_unique<TMainComLibrary>(
        *Pnl_Coms, [this](const QString& typeID) { AddComponentFromLibrary(typeID, true); });
}

void TFrm_Main::SwitchLibPanel(TLibType type)
{
    // The bar announces the type it is told, which would come back here.
    if (FIsRuningSwitchLeftPanel)
        return;
    // Telling the bar its type calls this method again through OnLibTypeChanged. The flag ends
    // that inner call at once, and the outer one goes on to change the page.
    FIsRuningSwitchLeftPanel = true;
    FLibsButtonBar->SetLibType(type);
    Stk_Libs->setCurrentIndex(int(type));
    FCurrentLibType = type;
    // Lowered before the icons are loaded, so that a switch arriving during the load is not
    // dropped.
    FIsRuningSwitchLeftPanel = false;
    // An icon group that failed to load is tried again when the icons show
    // (the manager then shows a new panel of what it read).
    if (type == TLibType::LtIcon && FIconPanelCreated && !GetIconManager()->IsLoadComplete())
        GetIconManager()->LoadLibraryTellingUser();
}

// The stored position is the height of the libraries, not of the tree. With a height of 700 and a
// position of 400, the normal state gives 300 and 400, and the largest gives 0 and 700. A position
// above the height leaves the tree a share of 0 instead of a negative one.
void TFrm_Main::ApplyLibsExpandState(TLibsExpandState state)
{
    const int total = QXSplitter_Project->height();
    const int position = AppOption()->MainView()->ProjectSpliterPosition;
    int libs = position;
    if (state == TLibsExpandState::esMin)
        libs = FLibsButtonBar->height();
    else if (state == TLibsExpandState::esMax)
        libs = total;
    QXSplitter_Project->setSizes({qMax(0, total - libs), libs});
    // A size of 0 is not enough to remove the tree: as it cannot collapse, the splitter would
    // still give it its minimum of 120. Hiding it frees that space.
    Lay_Tree->setVisible(state != TLibsExpandState::esMax);
    AppOption()->MainView()->LibsPanelExpandState = state;
}

void TFrm_Main::InitiaRightPanel(QWidget* parent)
{
    TAppOption& options = *AppOption();
    Lay_RightPanel = new QWidget(parent);
    Lay_RightPanel->setObjectName(QStringLiteral("Lay_RightPanel"));
    // The right panel opens as wide as the user left it, within the bounds
    // its splitter allows.
    const int rightWidth = qBound(TMainSideLayout::RightMinWidth, options.RightPanelExpandWidth,
                                  TMainSideLayout::RightMaxWidth);
    Lay_RightPanel->resize(rightWidth, Lay_RightPanel->height());
    Lay_RightPanel->setAttribute(Qt::WA_StyledBackground);
    Lay_RightPanel->setStyleSheet(QStringLiteral("#Lay_RightPanel { background: white; }"));
    Splitter_Outline = new QSplitter(Qt::Vertical, Lay_RightPanel);
    Splitter_Outline->setObjectName(QStringLiteral("Splitter_Outline"));
    Splitter_Outline->setHandleWidth(4);
    Column(Lay_RightPanel)->addWidget(Splitter_Outline);

    // Properties and help share this one widget, so the splitter keeps exactly two parts whichever
    // is shown, and the pair of sizes set in ApplyOutlineExpandState stays valid.
    auto* functions = new QWidget(Splitter_Outline);
    QVBoxLayout* functionColumn = Column(functions);
    Pnl_Right = new QWidget(functions);
    Pnl_Right->setObjectName(QStringLiteral("Pnl_Right"));
    QVBoxLayout* right = Column(Pnl_Right);
    QWidget* title = TitleStrip(Pnl_Right, QStringLiteral("Rect_PropertyTitle"));
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(10, 0, 10, 0);
    Tx_SelComName = new QLabel(title);
    Tx_SelComName->setObjectName(QStringLiteral("Tx_SelComName"));
    Tx_SelComName->setStyleSheet(QStringLiteral("color: #333333; font-weight: bold;"));
    titleRow->addWidget(Tx_SelComName);
    right->addWidget(title);
    CreateLayoutPanel(Pnl_Right);
    // The property panel takes this place.
    auto* properties = new QWidget(Pnl_Right);
    properties->setObjectName(QStringLiteral("FPropWindow"));
    right->addWidget(properties, 1);
    CreatePropWindow(properties);
    functionColumn->addWidget(Pnl_Right);
    Pnl_Help = new QWidget(functions);
    Pnl_Help->setObjectName(QStringLiteral("Pnl_Help"));
    Pnl_Help->hide();
    CreateHelpPanel(Pnl_Help);
    functionColumn->addWidget(Pnl_Help);
    Splitter_Outline->addWidget(functions);

    Lay_Outline = new QWidget(Splitter_Outline);
    Lay_Outline->setObjectName(QStringLiteral("Lay_Outline"));
    QVBoxLayout* outline = Column(Lay_Outline);
    // The strip and the stretch only hold the place. CreateOutlinePanel hides the strip, found by
    // name among the direct children, and removes the trailing stretch, so it has to run after
    // both are added.
    outline->addWidget(TitleStrip(Lay_Outline, QStringLiteral("Rect_OutlineTitle")));
    outline->addStretch(1);
    CreateOutlinePanel(Lay_Outline);
    Splitter_Outline->addWidget(Lay_Outline);
    Splitter_Outline->setStretchFactor(0, 1);
    Splitter_Outline->setStretchFactor(1, 0);
    Lay_RightPanel->setVisible(options.IsRightPanelVisible);
    // Only remembered here, as the splitter has no final height yet; SetWorkingUIVisible applies
    // it when the working area is shown.
    FOutlineExpandState = options.MainView()->OutlinePanelExpandState;
}

// Runs when the user changes the outline's state and again whenever the working area appears. With
// a height of 600, a wanted 250 gives 350 and 250, while a wanted 700 is cut to 600 and leaves the
// upper part nothing.
void TFrm_Main::ApplyOutlineExpandState(TLibsExpandState state)
{
    const int total = Splitter_Outline->height();
    // Minimised, the outline keeps its title row, where a click restores it.
    const int outline = state == TLibsExpandState::esMin && FOutline
                                ? FOutline->HeaderHeight()
                                : qMin(total, MainWindowRules::OutlineHeight(state, total));
    Splitter_Outline->setSizes({total - outline, outline});
    FOutlineExpandState = state;
    AppOption()->MainView()->OutlinePanelExpandState = state;
}

// Changes visibility only: both panels stay alive with their contents, and the outline below is
// not touched.
void TFrm_Main::SwitchFuncPanel(TFuncPanelType type)
{
    Pnl_Right->setVisible(type == TFuncPanelType::fpProject);
    Pnl_Help->setVisible(type == TFuncPanelType::fpHelp);
    FCurrentFuncPanelType = type;
}

void TFrm_Main::SetWorkingUIVisible(bool shown)
{
    Stk_Main->setCurrentIndex(shown ? 1 : 0);
    Lay_Libs->setEnabled(shown);
    const TAppOption& options = *AppOption();
    // The options are read and not changed, so a panel the user had closed stays closed when the
    // working area returns.
    Rect_LeftPanel->setVisible(shown && options.IsLeftPanelVisible);
    Lay_RightPanel->setVisible(shown && options.IsRightPanelVisible);
    // The canvas's place is final before anything is dropped on it.
    Lay_MainPanels->Relayout();
    Lab_GroupChain->setText(QStringLiteral(" "));
    // Comes after the panels are visible and laid out, because the sizes are worked out from the
    // splitter's current height.
    if (shown)
        ApplyOutlineExpandState(FOutlineExpandState);
}
