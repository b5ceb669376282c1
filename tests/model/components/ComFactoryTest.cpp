/*
 * Tests the component factory: the class it makes for each type id, how it refuses unknown ids,
 * how a creator is replaced, and which components may become pop-ups, masters or repeaters.
 * AllKinds is the reference: one test compares the factory's table with it row by row, and the
 * parameterised tests run once per row, with ExpectedClassNow turning the row's class name into a
 * type. The ancestry tests build small trees of FactoryTestGroup, whose public fields set its
 * answers. The kind table, message texts and logger are shared, so the Gif test, the display name
 * test and LogCapture undo their changes to them.
 */
#include "ContainerKindSamples.h"
#include "ExtendedKindSamples.h"
#include "LayoutKindSamples.h"
#include "MarkKindSamples.h"
#include "MobileKindSamples.h"

#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/kinds/pictures/UVellImageCarousel.h"
#include "model/components/kinds/pictures/UVellImageSlider.h"
#include "model/components/kinds/containers/UVellPanel.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "model/components/kinds/buttons/UVellComExtsButton.h"
#include "model/components/kinds/buttons/UVellComExtsCheckBox.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/kinds/tabs/UVellComExtsPageControl.h"
#include "model/components/kinds/shapes/UVellComExtsShapes.h"
#include "model/components/kinds/inputs/UVellComExtsSlider.h"
#include "model/components/kinds/mobile/UVellComExtsAvatar.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "model/components/kinds/shapes/UVellComExtsComments.h"
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "model/components/kinds/containers/UVellComExtsLayout.h"
#include "model/components/kinds/older/UVellComExtsOlder.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/kinds/tabs/UVellComExtsTabs.h"
#include "model/components/kinds/mobile/UVellComExtsActionBars.h"
#include "model/components/kinds/charts/UVellComExtsCharts.h"
#include "model/components/kinds/devices/UVellComExtsDeviceShells.h"
#include "model/components/kinds/mobile/UVellComExtsMobileInputs.h"
#include "model/components/kinds/mobile/UVellComExtsMobileLists.h"
#include "model/components/kinds/mobile/UVellComExtsMobilePictures.h"
#include "model/components/kinds/mobile/UVellComExtsMobileSlider.h"
#include "model/components/kinds/mobile/UVellComExtsSwitches.h"
#include "model/components/kinds/lists/UVellComExtsTree.h"
#include "model/components/kinds/containers/UVellComExtsWindows.h"
#include "model/components/kinds/icons/UVellComExtsIconButton.h"
#include "model/components/kinds/tables/UVellComExtsGrids.h"
#include "model/components/kinds/tables/UVellComExtsDataGrid.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/kinds/mobile/UVellComRapid.h"
#include "model/components/kinds/containers/UVellCreateChildableGroup.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellMaster.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/core/UVellInvisualInteractiveCom.h"
#include "model/components/core/UVellStaticComs.h"
#include "model/components/kinds/inputs/UVellComExtsExtended.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/kinds/lists/UVellComExtsMenus.h"
#include "model/components/kinds/lists/UVellComExtsSiteMap.h"
#include "model/components/kinds/inputs/UVellComExtsTimer.h"
#include "model/components/kinds/texts/UVellComExtsTipSearchAlert.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "model/components/kinds/pictures/UVellComExtsCoverFlow.h"
#include "model/components/kinds/pictures/UVellComExtsGraffiti.h"

#include "base/core/Appender.h"
#include "base/core/Error.h"
#include "base/core/Level.h"
#include "base/core/Logger.h"
#include "common/LogAppenders.h"
#include "base/core/LoggingEvent.h"
#include "base/texts/UMessageID.h"

#include "model/components/kinds/inputs/UVellCompositeComboBox.h"
#include "model/components/kinds/containers/UVellRepeater.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <sstream>
#include <typeinfo>

namespace {

// A plain group: enough of a group for the factory's questions.
class FactoryTestGroup : public TVellComponent, public IVellGroup {
public:
    using TVellComponent::TVellComponent;
    // Destroys the children in the body, while this object is still a whole group and its
    // overrides still answer a child that asks its parent.
    ~FactoryTestGroup() override
    {
        // The plain pointer lists are emptied before the owners, so neither Items nor SelItems can
        // lead to a child that is already gone.
        FItems.clear();
        FSelItems.clear();
        FOwned.clear();
    }

    TVellComponent& GroupCom() override { return *this; }
    const TVellComponent& GroupCom() const override { return *this; }
    // Holds the children in display order, which InsertItem's index decides; FOwned keeps them in
    // order of arrival, so the two lists can differ.
    const QList<TVellComponent*>& Items() const override { return FItems; }
    const QList<TVellComponent*>& SelItems() const override { return FSelItems; }
    // Takes over the component and returns a reference that stays good as long as the group lives.
    // The index must lie between 0 and the number of items, as QList::insert demands.
    TVellComponent& InsertItem(int index, std::unique_ptr<TVellComponent> com) override
    {
        // Taken before the move, because com is null afterwards.
        TVellComponent& added = *com;
        FOwned.push_back(std::move(com));
        FItems.insert(index, &added);
        return added;
    }
    // Order after insertion is not modelled: moving an item or resetting the z-order leaves the
    // lists as they are.
    void MoveItem(int, int) override {}
    void ResetComsZOrder() override {}
    void SelNone(bool) override { FSelItems.clear(); }
    void SelOneItem(TVellComponent* com) override { FSelItems = {com}; }
    // This answer, the pop-up one and the edit mode come from public fields and not from the type
    // id. A test that wants a pop-up container must set Popup itself, even for a group with the id
    // PopupPanel.
    bool IsRootGroup() const override { return Root; }
    bool IsPopupContainer() const override { return Popup; }
    TModeGroupEditMode EditMode() const override { return Mode; }
    void SetEditMode(TModeGroupEditMode mode) override { Mode = mode; }
    bool IsForceCreateChild() const override { return false; }
    void SetIsForceCreateChild(bool) override {}
    // Creation through the group and the lookups below return null; the tests make children with
    // Add and AddGroup and keep the pointers they get.
    TVellComponent* CreateNewCom(const QString&, const QPointF&, const QString&) override { return nullptr; }
    TVellComponent* GetComByAlias(const QString&) const override { return nullptr; }
    TVellComponent* GetComByID(const QString&, bool) const override { return nullptr; }

    // A child made by the factory.
    TVellComponent* Add(const QString& typeID)
    {
        // CreateComponent gives the new component this group as its parent but does not put it
        // into the group's items; InsertItem does that and takes ownership. The child goes to the
        // end of the list.
        return &InsertItem(int(FItems.size()), ComFactory().CreateComponent(typeID, this, nullptr, -1));
    }
    // Goes round the factory on purpose of the type: whatever id is passed, the child is a
    // FactoryTestGroup, so its Popup and Mode fields can be set. The factory would make the real
    // class for an id such as Master.
    FactoryTestGroup* AddGroup(const QString& typeID = QStringLiteral("__group__"))
    {
        auto group = TVellComponent::Construct<FactoryTestGroup>(this, typeID, nullptr, -1);
        // The static cast is sound because the object was constructed as a FactoryTestGroup on the
        // line before.
        return static_cast<FactoryTestGroup*>(&InsertItem(int(FItems.size()), std::move(group)));
    }
    // Adds to the selection without a check for duplicates, unlike SelOneItem, which replaces it.
    // Calling it for a and then for b leaves both selected.
    void Select(TVellComponent* com) { FSelItems.append(com); }

    bool Root = false;
    bool Popup = false;
    TModeGroupEditMode Mode = TModeGroupEditMode::emNormal;

private:
    QList<TVellComponent*> FItems;
    QList<TVellComponent*> FSelItems;
    // The one owner of the children; the two lists above just point at what is held here.
    std::vector<std::unique_ptr<TVellComponent>> FOwned;
};

// Builds the top of a test tree: no parent and no layer. The caller owns it, and through it the
// components added below.
std::unique_ptr<FactoryTestGroup> NewRootGroup()
{
    auto root = TVellComponent::Construct<FactoryTestGroup>(nullptr, QStringLiteral("__group__"), nullptr, -1);
    // Has to be set by hand, since the root carries the same type id as an ordinary group.
    root->Root = true;
    return root;
}

class CapturingAppender : public TAppender {
public:
    QStringList Lines;

protected:
    // Keeps messages in the order they arrive. A level other than error is kept too, marked OTHER,
    // so an unexpected message makes a comparison of the whole list fail instead of passing
    // unseen.
    void DoAppend(const TLoggingEvent& event) override
    {
        Lines << QString::fromLatin1(event.Level() == TLevel::Error() ? "ERROR " : "OTHER ") + event.Msg();
    }
};

// Listens to the log for as long as it lives. Create it before the call under test, since messages
// logged earlier are not caught.
class LogCapture {
public:
    LogCapture()
        : FAppender(std::make_shared<CapturingAppender>())
    {
        // The destructor removes the appender by this name, so the two strings must stay the same;
        // otherwise it would remain attached for later tests.
        FAppender->SetName(QStringLiteral("factory-test"));
        TLogger::GetInstance()->AddAppender(FAppender);
    }
    ~LogCapture() { TestSupport::RemoveRootLogAppender(QStringLiteral("factory-test")); }
    const QStringList& Lines() const { return FAppender->Lines; }

private:
    // Shared with the logger, so the lines can still be read here whoever lets go of the appender
    // first.
    std::shared_ptr<CapturingAppender> FAppender;
};

// ---- Creation ----

struct KindCase {
    // Handed to the factory exactly as written. Some ids hold spaces, brackets or underscores,
    // which is why the test names are built from them by a filter further down.
    const char* typeID;
    // A name and not a type: it is compared with ClassName in the factory's table, and
    // ExpectedClassNow maps it to the type to expect. It often differs from the id, as with Webcam
    // and TVellAvatar.
    const char* kindClass; // the class the kind will be made of
};

// Every type id of the table, in the order of tests. Until a kind's class is
// built the component base stands in for it.
const KindCase AllKinds[] = {
    {"__group__", "TVellGroup"}, {"Master", "TVellMaster"}, {"PopupPanel", "TVellPopupPanel"},
    {"HoverPanel", "TVellHoverPanel"}, {"StackPanel", "TVellStackPanel"}, {"ScrollView", "TVellScrollView"},
    {"Panel", "TVellPanel"}, {"CanEmptyGroup", "TVellCanEmptyGroup"}, {"AlertWindow", "TVellAlertWindow"},
    {"PopupMenu", "TVellPopupMenu"}, {"ImageSlider", "TVellImageSlider"}, {"SlidingDrawer", "TVellSlidingDrawer"},
    {"PopupPanelContent", "TVellPopupPanelContent"}, {"ScrollViewContentPanel", "TVellScrollViewPanelContent"},
    {"CompositeComboBox", "TCompositeComboBox"}, {"Arrow", "TVellArrow"}, {"Line", "TVellLine"},
    {"Button", "TVellButton"}, {"Label", "TVellLabel"}, {"Shape", "TVellShape"}, {"Menu", "TVellMenu"},
    {"Alert", "TVellAlert"}, {"HRule", "TVellHRule"}, {"VRule", "TVellVRule"}, {"Icon", "TVellIcon"},
    {"Image", "TVellImage"}, {"Gif", "TVellGif"}, {"TextInput", "TVellTextInput"}, {"RedX", "TVellRedX"},
    {"BreadCrumbs", "TVellBreadCrumbs"}, {"List", "TVellList"}, {"ToolTip", "TVellTooltip"},
    {"QRCode", "TVellQRCode"}, {"Link", "TVellALink"}, {"Switch", "TVellAndroidSwitch"}, {"Webcam", "TVellAvatar"},
    {"HSplitter", "TVellHSplitter"}, {"VSplitter", "TVellVSplitter"}, {"Slider", "TVellSlider"},
    {"TextArea", "TVellTextArea"}, {"CheckBox", "TVellCheckBox"}, {"RadioButton", "TVellRadioButton"},
    {"CallOut", "TVellCallOut"}, {"Calendar", "TVellCalendar"}, {"Media_Control", "TVellMediaControl"},
    {"ModalScreen", "TVellModalScreen"}, {"PieChart", "TVellPieChart"}, {"ScratchOut", "TVellScratchOut"},
    {"CoverFlow", "TVellCoverFlow"}, {"VolumeSlider", "TVellVolumeSlider"}, {"VideoPlayer", "TVellVideoPlayer"},
    {"ColorPicker", "TVellColorPicker"}, {"GroupBox", "TVellGroupBox"},
    {"HorizontalScrollBar", "TVellHorizontalScrollBar"}, {"VerticalScrollbar", "TVellVerticalScrollbar"},
    {"ProgressBar", "TVellProgressBar"}, {"BigTitle", "TVellTitle"}, {"ButtonBar", "TVellButtonBar"},
    {"HCurly", "TVellHCurly"}, {"VCurly", "TVellVCurly"}, {"IconButton", "TVellIconButton"},
    {"IconButtonCommon", "TVellIconButtonCommon"}, {"StickyNote", "TVellStickyNote"}, {"Map", "TVellMap"},
    {"Search", "TVellSearchBox"}, {"ComboBox", "TVellComboBox"}, {"LinkBar", "TVellLinkBar"},
    {"NumericStepper", "TVellNumericStepper"}, {"VerticalTabBar", "TVellVerticalTabBar"},
    {"DateTimePicker", "TVellDateTimePicker"}, {"IconLabel", "TVellIconLabel"}, {"IconLabel2", "TVellIconLabel2"},
    {"IconButton2", "TVellIconButton2"}, {"AlarmIcon2", "TVellAlarmIcon2"}, {"MenuBar", "TVellMenuBar"},
    {"Tab", "TVellTabBar"}, {"RadioButtonGroup", "TVellRadioButtonGroup"}, {"HSlider", "TVellHSliderEx"},
    {"VSlider", "TVellVSliderEx"}, {"LetterNavigation", "TVellLetterNavigation"}, {"LineChart", "TVellLineChart"},
    {"BrowserWindow", "TVellBrowserWindow"}, {"TextField", "TVellTextField"}, {"Spinner", "TVellSpinner"},
    {"ScopeBar", "TVellScopeBar"}, {"IconBar", "TVellIconbar"}, {"LabelTextInput", "TVellLabelTextInput"},
    {"SiteMap", "TVellSiteMap"}, {"AlarmIcon", "TVellAlarmIcon"}, {"TableView", "TVellTableView"},
    {"Graffiti", "TVellGraffiti"}, {"Tabs", "TVellAndroidTabs"}, {"Tree", "TVellTreeEx"}, {"IPad", "TVellIPad"},
    {"TabletPC", "TVellAndroidPad"}, {"IPhone", "TVellIPhone"}, {"Phone", "TVellAndroidPhone"},
    {"SwitchIOS", "TVellIosSwitch"}, {"Avatar(Mobile)", "TVellAvatarMobile"},
    {"StatusBar(IOS)", "TVellIosStatusBar"}, {"StatusBar(Android)", "TVellAndroidStatusBar"},
    {"NavigationBar", "TVellNavigationBar"}, {"QuickContact", "TVellQuickContact"}, {"Keyboard", "TVellKeyboard"},
    {"TimePicker", "TVellTimePicker"}, {"TimePicker2", "TVellTimePicker2"}, {"PageControl", "TVellPageControl"},
    {"ColumnChart", "TVellColumnChart"}, {"Top ActionBar", "TVellTopActionBar"},
    {"Contexual ActionBar", "TVellContextBar"}, {"TitleWindow", "TVellTitleWindow"},
    {"BarChart", "TVellBarChart"}, {"Accordion", "TVellAccordion"}, {"CheckBoxGroup", "TVellCheckBoxGroup"},
    {"PointyButton", "TVellPointyButton"}, {"Control PopOver", "TVellControlPopOver"},
    {"Subtitle", "TVellSubtitle"}, {"HotSpot", "TVellHotSpot"}, {"DataGrid", "TVellDataGrid"},
    {"EditToolbar", "TVellEditToolbar"}, {"FormattingToolbar", "TVellFormatToolbar"},
    {"Form", "TVellFormComponent"}, {"CircleProgressBar", "TVellCircleProgresser"},
    {"ScrollArea", "TVellScrollArea"}, {"ScrollViewPort", "TVellScrollViewPort"},
    {"ContentPanel", "TVellContentPanel"}, {"ImageCarousel", "TVellImageCarousel"},
    {"ImageBackground", "TVellImageBackground"}, {"Border", "TVellBorder"}, {"TopField", "TVellTopField"},
    {"BottomField", "TVellBottomField"}, {"IPad2", "TVellVectorIPad"}, {"TabletPC2", "TVellVectorTablet"},
    {"IPhone2", "TVellVectorIPhone"}, {"Android", "TVellVectorAndroid"}, {"PageControlEx", "TVellPageControl2"},
    {"ColumnChartEx", "TVellColumnChartEx"}, {"BarChartEx", "TVellBarChartEx"},
    {"PieChartEx", "TVellPieChartEx"}, {"LineChartEx", "TVellLineChartEx"}, {"AvatarEx2", "TVellAvatarEx"},
    {"Repeater", "TVellRepeater"}, {"RepeaterItem", "TVellRepeaterItem"}, {"Circle", "TVellCircle"},
    {"Triangle", "TVellTriangle"}, {"Timer", "TVellTimer"}, {"Table", "TVellTable"},
};

// The classes that exist so far; the pop-ups and the timer are made by their
// common base, every other kind by the component base standing in for it.
const std::type_info& ExpectedClassNow(const KindCase& kind)
{
    // Copied into a std::string because == on the char pointer itself would compare addresses, not
    // letters.
    const std::string name = kind.kindClass;
    // The lists below are searched one after another and the first that holds the name answers.
    // They are static, so they are built once and not for each row, and they can store pointers
    // because type_info objects live until the program ends. The key is the class name, not the
    // type id.
    static const std::map<std::string, const std::type_info*> extendedKinds = {
        {"TVellHotSpot", &typeid(TVellHotSpot)},
        {"TVellALink", &typeid(TVellALink)},
        {"TVellModalScreen", &typeid(TVellModalScreen)},
        {"TVellProgressBar", &typeid(TVellProgressBar)},
        {"TVellCircleProgresser", &typeid(TVellCircleProgresser)},
        {"TVellColorPicker", &typeid(TVellColorPicker)},
        {"TVellNumericStepper", &typeid(TVellNumericStepper)},
        {"TVellDateTimePicker", &typeid(TVellDateTimePicker)},
        {"TVellList", &typeid(TVellList)},
        {"TVellBreadCrumbs", &typeid(TVellBreadCrumbs)},
        {"TVellLinkBar", &typeid(TVellLinkBar)},
        {"TVellButtonBar", &typeid(TVellButtonBar)},
        {"TVellMenu", &typeid(TVellMenu)},
        {"TVellMenuBar", &typeid(TVellMenuBar)},
        {"TVellSiteMap", &typeid(TVellSiteMap)},
        {"TVellTooltip", &typeid(TVellTooltip)},
        {"TVellSearchBox", &typeid(TVellSearchBox)},
        {"TVellAlert", &typeid(TVellAlert)},
        {"TVellTimer", &typeid(TVellTimer)},
    };
    // Must come before the question about invisual kinds further down. Timer counts as one of
    // those, yet it is made by a class of its own, TVellTimer, and has to be found here first.
    if (const auto found = extendedKinds.find(name); found != extendedKinds.end())
        return *found->second;
    // The pop-up kinds stand here for the same reason as the timer above: PopupPanel, HoverPanel,
    // AlertWindow, PopupMenu and SlidingDrawer are invisual kinds with their own classes, so this
    // lookup also has to precede that question.
    static const std::map<std::string, const std::type_info*> containerKinds = {
        {"TVellMaster", &typeid(TVellMaster)},
        {"TVellPopupPanel", &typeid(TVellPopupPanel)},
        {"TVellHoverPanel", &typeid(TVellHoverPanel)},
        {"TVellAlertWindow", &typeid(TVellAlertWindow)},
        {"TVellPopupMenu", &typeid(TVellPopupMenu)},
        {"TVellSlidingDrawer", &typeid(TVellSlidingDrawer)},
        {"TVellPopupPanelContent", &typeid(TVellPopupPanelContent)},
        {"TVellPanel", &typeid(TVellPanel)},
        {"TVellScrollView", &typeid(TVellScrollView)},
        {"TVellScrollViewPanelContent", &typeid(TVellScrollViewPanelContent)},
        {"TVellStackPanel", &typeid(TVellStackPanel)},
        {"TVellImageSlider", &typeid(TVellImageSlider)},
        {"TVellScrollArea", &typeid(TVellScrollArea)},
        {"TVellScrollViewPort", &typeid(TVellScrollViewPort)},
        {"TVellContentPanel", &typeid(TVellContentPanel)},
        {"TVellImageCarousel", &typeid(TVellImageCarousel)},
        {"TVellImageBackground", &typeid(TVellImageBackground)},
        {"TVellRepeater", &typeid(TVellRepeater)},
        {"TVellRepeaterItem", &typeid(TVellRepeaterItem)},
        {"TCompositeComboBox", &typeid(TCompositeComboBox)},
    };
    if (const auto found = containerKinds.find(name); found != containerKinds.end())
        return *found->second;
    // Asks by type id, unlike the steps around it, which go by class name. It catches an invisual
    // kind that neither list above has named.
    if (ComFactory().IsInvisualInteractiveCom(QString::fromUtf8(kind.typeID)))
        return typeid(TVellInvisualInteractiveCom);
    if (name == "TVellBorder")
        return typeid(TVellBorder);
    if (name == "TVellGroup")
        return typeid(TVellGroup);
    if (name == "TVellCanEmptyGroup")
        return typeid(TVellCanEmptyGroup);
    if (name == "TVellTopField")
        return typeid(TVellTopField);
    if (name == "TVellBottomField")
        return typeid(TVellBottomField);
    if (name == "TVellIconbar")
        return typeid(TVellIconbar);
    // Mind ids that look alike: HSlider and VSlider lead to the Ex classes here, while the id
    // Slider leads to TVellSlider in the list of mobile kinds.
    static const std::map<std::string, const std::type_info*> basicKinds = {
        {"TVellLabel", &typeid(TVellLabel)},
        {"TVellTextInput", &typeid(TVellTextInput)},
        {"TVellTextArea", &typeid(TVellTextArea)},
        {"TVellLabelTextInput", &typeid(TVellLabelTextInput)},
        {"TVellShape", &typeid(TVellShape)},
        {"TVellCircle", &typeid(TVellCircle)},
        {"TVellTriangle", &typeid(TVellTriangle)},
        {"TVellButton", &typeid(TVellButton)},
        {"TVellRadioButton", &typeid(TVellRadioButton)},
        {"TVellRadioButtonGroup", &typeid(TVellRadioButtonGroup)},
        {"TVellCheckBox", &typeid(TVellCheckBox)},
        {"TVellCheckBoxGroup", &typeid(TVellCheckBoxGroup)},
        {"TVellHSliderEx", &typeid(TVellHSliderEx)},
        {"TVellVSliderEx", &typeid(TVellVSliderEx)},
        {"TVellPageControl", &typeid(TVellPageControl)},
        {"TVellPageControl2", &typeid(TVellPageControl2)},
    };
    if (const auto found = basicKinds.find(name); found != basicKinds.end())
        return *found->second;
    static const std::map<std::string, const std::type_info*> markKinds = {
        {"TVellArrow", &typeid(TVellArrow)},
        {"TVellLine", &typeid(TVellLine)},
        {"TVellStickyNote", &typeid(TVellStickyNote)},
        {"TVellCallOut", &typeid(TVellCallOut)},
        {"TVellHCurly", &typeid(TVellHCurly)},
        {"TVellVCurly", &typeid(TVellVCurly)},
        {"TVellRedX", &typeid(TVellRedX)},
        {"TVellScratchOut", &typeid(TVellScratchOut)},
        {"TVellHSplitter", &typeid(TVellHSplitter)},
        {"TVellVSplitter", &typeid(TVellVSplitter)},
        {"TVellHorizontalScrollBar", &typeid(TVellHorizontalScrollBar)},
        {"TVellVerticalScrollbar", &typeid(TVellVerticalScrollbar)},
        {"TVellGroupBox", &typeid(TVellGroupBox)},
    };
    if (const auto found = markKinds.find(name); found != markKinds.end())
        return *found->second;
    if (name == "TVellIcon")
        return typeid(TVellIcon);
    if (name == "TVellAvatarEx")
        return typeid(TVellAvatarEx);
    // Several ids in this group share little with their class: Tab gives TVellTabBar, BigTitle
    // gives TVellTitle, Form gives TVellFormComponent and Webcam gives TVellAvatar.
    static const std::map<std::string, const std::type_info*> layoutKinds = {
        {"TVellTabBar", &typeid(TVellTabBar)},
        {"TVellVerticalTabBar", &typeid(TVellVerticalTabBar)},
        {"TVellAccordion", &typeid(TVellAccordion)},
        {"TVellTitleWindow", &typeid(TVellTitleWindow)},
        {"TVellBrowserWindow", &typeid(TVellBrowserWindow)},
        {"TVellHRule", &typeid(TVellHRule)},
        {"TVellVRule", &typeid(TVellVRule)},
        {"TVellQRCode", &typeid(TVellQRCode)},
        {"TVellCalendar", &typeid(TVellCalendar)},
        {"TVellVolumeSlider", &typeid(TVellVolumeSlider)},
        {"TVellVideoPlayer", &typeid(TVellVideoPlayer)},
        {"TVellMediaControl", &typeid(TVellMediaControl)},
        {"TVellMap", &typeid(TVellMap)},
        {"TVellEditToolbar", &typeid(TVellEditToolbar)},
        {"TVellFormatToolbar", &typeid(TVellFormatToolbar)},
        {"TVellTitle", &typeid(TVellTitle)},
        {"TVellSubtitle", &typeid(TVellSubtitle)},
        {"TVellFormComponent", &typeid(TVellFormComponent)},
        {"TVellComboBox", &typeid(TVellComboBox)},
        {"TVellIconButton", &typeid(TVellIconButton)},
        {"TVellIconLabel", &typeid(TVellIconLabel)},
        {"TVellAlarmIcon", &typeid(TVellAlarmIcon)},
        {"TVellAvatar", &typeid(TVellAvatar)},
    };
    if (const auto found = layoutKinds.find(name); found != layoutKinds.end())
        return *found->second;
    // The class names ending in 2 are kinds of their own beside those in the list above: IconLabel
    // expects TVellIconLabel, IconLabel2 expects TVellIconLabel2.
    static const std::map<std::string, const std::type_info*> iconButtons = {
        {"TVellIconButtonCommon", &typeid(TVellIconButtonCommon)},
        {"TVellIconLabel2", &typeid(TVellIconLabel2)},
        {"TVellIconButton2", &typeid(TVellIconButton2)},
        {"TVellAlarmIcon2", &typeid(TVellAlarmIcon2)},
    };
    if (const auto found = iconButtons.find(name); found != iconButtons.end())
        return *found->second;
    static const std::map<std::string, const std::type_info*> tableKinds = {
        {"TVellTable", &typeid(TVellTable)},
        {"TVellDataGrid", &typeid(TVellDataGrid)},
    };
    if (const auto found = tableKinds.find(name); found != tableKinds.end())
        return *found->second;
    static const std::map<std::string, const std::type_info*> pictureKinds = {
        {"TVellImage", &typeid(TVellImage)},
        {"TVellGif", &typeid(TVellGif)},
        {"TVellCoverFlow", &typeid(TVellCoverFlow)},
        {"TVellGraffiti", &typeid(TVellGraffiti)},
    };
    if (const auto found = pictureKinds.find(name); found != pictureKinds.end())
        return *found->second;
    // Holds both families of device shells and charts, which are easy to mix up: IPad expects
    // TVellIPad and IPad2 expects TVellVectorIPad; PieChart expects TVellPieChart and PieChartEx
    // expects TVellPieChartEx.
    static const std::map<std::string, const std::type_info*> mobileKinds = {
        {"TVellControlPopOver", &typeid(TVellControlPopOver)},
        {"TVellScopeBar", &typeid(TVellScopeBar)},
        {"TVellTableView", &typeid(TVellTableView)},
        {"TVellAndroidTabs", &typeid(TVellAndroidTabs)},
        {"TVellAndroidSwitch", &typeid(TVellAndroidSwitch)},
        {"TVellIosSwitch", &typeid(TVellIosSwitch)},
        {"TVellIosStatusBar", &typeid(TVellIosStatusBar)},
        {"TVellAndroidStatusBar", &typeid(TVellAndroidStatusBar)},
        {"TVellNavigationBar", &typeid(TVellNavigationBar)},
        {"TVellKeyboard", &typeid(TVellKeyboard)},
        {"TVellAvatarMobile", &typeid(TVellAvatarMobile)},
        {"TVellQuickContact", &typeid(TVellQuickContact)},
        {"TVellTimePicker", &typeid(TVellTimePicker)},
        {"TVellTimePicker2", &typeid(TVellTimePicker2)},
        {"TVellTopActionBar", &typeid(TVellTopActionBar)},
        {"TVellContextBar", &typeid(TVellContextBar)},
        {"TVellSlider", &typeid(TVellSlider)},
        {"TVellLetterNavigation", &typeid(TVellLetterNavigation)},
        {"TVellTextField", &typeid(TVellTextField)},
        {"TVellSpinner", &typeid(TVellSpinner)},
        {"TVellPointyButton", &typeid(TVellPointyButton)},
        {"TVellVectorIPhone", &typeid(TVellVectorIPhone)},
        {"TVellVectorAndroid", &typeid(TVellVectorAndroid)},
        {"TVellVectorIPad", &typeid(TVellVectorIPad)},
        {"TVellVectorTablet", &typeid(TVellVectorTablet)},
        {"TVellIPhone", &typeid(TVellIPhone)},
        {"TVellAndroidPhone", &typeid(TVellAndroidPhone)},
        {"TVellIPad", &typeid(TVellIPad)},
        {"TVellAndroidPad", &typeid(TVellAndroidPad)},
        {"TVellColumnChartEx", &typeid(TVellColumnChartEx)},
        {"TVellBarChartEx", &typeid(TVellBarChartEx)},
        {"TVellPieChartEx", &typeid(TVellPieChartEx)},
        {"TVellLineChartEx", &typeid(TVellLineChartEx)},
        {"TVellColumnChart", &typeid(TVellColumnChart)},
        {"TVellBarChart", &typeid(TVellBarChart)},
        {"TVellPieChart", &typeid(TVellPieChart)},
        {"TVellLineChart", &typeid(TVellLineChart)},
        {"TVellTreeEx", &typeid(TVellTreeEx)},
    };
    if (const auto found = mobileKinds.find(name); found != mobileKinds.end())
        return *found->second;
    // A name found in no list is expected to be exactly the component base. When a kind gets a
    // class of its own, add it to a list above, or its creation test fails.
    return typeid(TVellComponent);
}

TEST(ComFactory, TableHoldsEveryTypeIdOnceInTheOrderOfTests)
{
    const auto& table = TVellFactory::KindTable();
    // An assertion that stops the test, because the loop indexes both tables with the same i and
    // would run past the end of the shorter one.
    ASSERT_EQ(table.size(), int(std::size(AllKinds)));
    for (int i = 0; i < table.size(); ++i) {
        // Compared by position, so a kind put into the factory's table must go into the same row
        // of AllKinds. One inserted in the middle of just one table shifts the rows after it and
        // fails them too.
        EXPECT_EQ(table[i].TypeID, AllKinds[i].typeID);
        EXPECT_EQ(table[i].ClassName, AllKinds[i].kindClass);
    }
}

class ComFactoryKinds : public ::testing::TestWithParam<KindCase> {
protected:
    // Kinds whose size follows their default text (menus, charts, tables)
    // need the texts whatever ran before: a filtered run has no other test
    // to load them.
    static void SetUpTestSuite()
    {
        // Runs once before the first test of the suite, which serves both the creation and the
        // round-trip tests, as they share this fixture.
        KindTest::UseEnglishExtendedKindTexts();
        KindTest::UseEnglishLayoutKindTexts();
        KindTest::UseEnglishContainerTexts();
        KindTest::UseEnglishMobileKindTexts();
        KindTest::UseEnglishMarkTexts();
    }
};

TEST_P(ComFactoryKinds, CreatesTheKindWithItsTypeId)
{
    // Declared before the component, so it is destroyed after it and the component's parent stays
    // valid throughout.
    const auto root = NewRootGroup();
    const KindCase& kind = GetParam();
    std::unique_ptr<TVellComponent> com = ComFactory().CreateComponent(kind.typeID, root.get(), nullptr, -1);
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(com->TypeID(), QString::fromUtf8(kind.typeID));
    // For a polymorphic object typeid gives the class it was really made of. The match is exact: a
    // class derived from the expected one fails too. The name is printed on failure to show what
    // was made.
    EXPECT_TRUE(typeid(*com) == ExpectedClassNow(kind)) << typeid(*com).name();
    // The parent is known to the component although the group does not list it yet.
    EXPECT_EQ(com->ParentGroup(), root.get());
    // The caller places the new component; the factory does not.
    EXPECT_TRUE(root->Items().isEmpty());
}

// Writes the element without indents or line breaks, so comparing two such texts compares names,
// values and also the order of attributes and children.
std::string ElementText(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Every kind reads back what it wrote, including the parts of its element
// that only a later kind's own class understands.
TEST_P(ComFactoryKinds, RoundTripsItsElement)
{
    const auto root = NewRootGroup();
    const KindCase& kind = GetParam();
    std::unique_ptr<TVellComponent> com = ComFactory().CreateComponent(kind.typeID, root.get(), nullptr, -1);
    ASSERT_NE(com, nullptr);
    pugi::xml_document source;
    // Works on a copy in a document of its own, so the edits below do not reach the first
    // component's element.
    pugi::xml_node element = source.append_copy(com->XmlNode());
    // A changed value shows that the copy really reads the element; had it ignored x, it would
    // write its own position and the texts would differ.
    element.attribute("x").set_value("17");
    // A new height the kind accepts (kinds keep a minimum); kinds sized to
    // their text, connectors, whose size follows their points, and the older
    // kinds whose height follows values of their own (form rows, icon sizes,
    // the folded box's height) keep theirs.
    static const std::set<std::string> ownHeightKinds = {"Form", "ComboBox", "IconButton", "IconLabel", "AlarmIcon"};
    // Looked up by type id, not class name. A kind whose height follows its contents would write
    // back its own height instead of the edited one, and the comparison would fail.
    const bool ownHeight = ownHeightKinds.count(kind.typeID) > 0;
    // Connectors are recognised by the interface they implement and not by a list of ids, so a new
    // connector kind is left out without a change here. For the rest the height grows by 3 whole
    // units: 40 becomes 43.
    if (!com->IsAutoSize() && !ownHeight && !dynamic_cast<IVellCurveAdjustable*>(com.get()))
        element.attribute("h").set_value(int(com->Height()) + 3);
    // A child and an attribute made up for this test: the reader has to carry them along and write
    // them again. The escaped text must come back as a%20b, not decoded.
    element.append_child("kindOwnValue").text().set("a%20b");
    // Appended last, after the attributes the component wrote itself, so the copy must put it last
    // as well for the texts to match.
    element.append_attribute("kindOwnFlag").set_value("True");

    // A fresh component of the same kind, so what it writes can come just from its defaults and
    // the element it reads.
    std::unique_ptr<TVellComponent> copy = ComFactory().CreateComponent(kind.typeID, root.get(), nullptr, -1);
    ASSERT_NE(copy, nullptr);
    // Reading an element keeps the reader's own identity.
    element.attribute("controlID").set_value(copy->ID().toUtf8().constData());
    copy->ComXMLToProperty(element);
    pugi::xml_document written;
    pugi::xml_node out = written.append_child("control");
    copy->ComPropertyToXML(out);
    // The expected side is the edited element, not the first component's output, so both the edits
    // and the untouched values have to survive the trip.
    EXPECT_EQ(ElementText(out), ElementText(element));
}

// Test names may not hold spaces or brackets and must be unique within the suite, so just letters
// and digits are kept: StatusBar(IOS) becomes StatusBarIOS and __group__ becomes group. Two ids
// that differ in punctuation alone would collide.
INSTANTIATE_TEST_SUITE_P(AllKinds, ComFactoryKinds, ::testing::ValuesIn(AllKinds), [](const auto& info) {
    std::string name;
    // The cast in the loop is needed because isalnum is undefined for negative values, which a
    // plain char can hold.
    for (const char c : std::string(info.param.typeID))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    // Covers an id without a single letter or digit, since an empty test name is not allowed.
    return name.empty() ? std::string("group") : name;
});

struct UnknownCase {
    const char* typeID;
};

// Has no state of its own; it exists to carry the parameter.
class ComFactoryUnknown : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(ComFactoryUnknown, IsLoggedAndRaised)
{
    // Made before the call, so the message logged on the way to the exception is caught.
    const LogCapture log;
    const QString id = QString::fromUtf8(GetParam().typeID);
    QString message;
    // Stays false if nothing is thrown, so a silent return fails the test as well.
    bool plainError = false;
    // Handlers are tried from the top, so EKarvexError stands first: if it can also be caught as
    // EPlainError, the second handler would otherwise take it and count it as a plain error.
    try {
        ComFactory().CreateComponent(id, nullptr, nullptr, -1);
    } catch (const EKarvexError&) {
        plainError = false;
    } catch (const EPlainError& e) {
        plainError = true;
        message = e.Message();
    }
    EXPECT_TRUE(plainError);
    // The exception's text ends with a full stop and the logged line below does not; both are
    // compared to the letter.
    EXPECT_EQ(message, id + " not found.");
    // Comparing the whole list also proves that a single message was logged, and at error level.
    EXPECT_EQ(log.Lines(), QStringList{"ERROR " + id + " not found"});
}

// Several of these are near misses of real ids: gif for Gif, two spaces in Top ActionBar, ios for
// IOS. They show that the lookup neither folds case nor tidies spaces. The tests are named by
// index, as the ids themselves would not make good names.
INSTANTIATE_TEST_SUITE_P(Ids, ComFactoryUnknown,
                         ::testing::Values(UnknownCase{"gif"}, UnknownCase{""}, UnknownCase{"ComBase"},
                                           UnknownCase{"Top  ActionBar"}, UnknownCase{"StatusBar(ios)"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ComFactory, RegisteredKindClassReplacesTheStandIn)
{
    int made = 0;
    // Keeps a copy of the creator to put back later. FindKind's result is used without a check, so
    // the test relies on Gif being in the table.
    const TVellComCreator original = TVellFactory::FindKind("Gif")->Create;
    // The creator holds a reference to the local counter, so it must not stay registered after
    // this test ends.
    ASSERT_TRUE(TVellFactory::RegisterKindClass("Gif", [&made](IVellGroup* g, const QString& id, IPageWorkerLayer* l,
                                                                int z) {
        ++made;
        return TVellComponent::Construct<TVellComponent>(g, id, l, z);
    }));
    // The type id comes from the argument passed to the creator, so it is still Gif although the
    // plain component base is made.
    EXPECT_EQ(ComFactory().CreateComponent("Gif", nullptr, nullptr, -1)->TypeID(), "Gif");
    EXPECT_EQ(made, 1);
    // Puts the real creator back, both for later tests and because the counter it refers to is
    // about to go.
    TVellFactory::RegisterKindClass("Gif", original);
    // Registering replaces the creator of a known kind and does not add a new one: an id that
    // differs in case is refused with false.
    EXPECT_FALSE(TVellFactory::RegisterKindClass("gif", original));
}

// ---- Kind queries ----

TEST(ComFactory, KindQueriesCompareIdsExactly)
{
    // None of these ids needs a component: the answers come from the id alone.
    const TVellFactory& factory = ComFactory();
    for (const char* id : {"PopupPanel", "HoverPanel", "AlertWindow", "PopupMenu", "SlidingDrawer", "Timer"})
        EXPECT_TRUE(factory.IsInvisualInteractiveCom(id)) << id;
    // PopupPanelContent begins with a real pop-up id and must still be refused, so the whole id
    // has to match and not its start.
    for (const char* id : {"popuppanel", "PopupPanelContent", "Panel", ""})
        EXPECT_FALSE(factory.IsInvisualInteractiveCom(id)) << id;
    EXPECT_TRUE(factory.IsContentIncludePageLinkCom("ContentPanel"));
    EXPECT_FALSE(factory.IsContentIncludePageLinkCom("contentpanel"));
}

TEST(ComFactory, GroupDisplayNames)
{
    // Writes straight into the shared table of texts, so the expected names do not depend on which
    // language was loaded before.
    const auto set = [](TVellMessageID id, const char* text) { MessageTexts[MessageIndex(id)] = text; };
    // The present texts are copied before the first change, since they are needed for the restore
    // at the end.
    const QString group = MessageText(TVellMessageID::msgGroup), master = MessageText(TVellMessageID::msgMaster),
                  unknown = MessageText(TVellMessageID::msgUnknown);
    set(TVellMessageID::msgGroup, "Group");
    set(TVellMessageID::msgMaster, "Master");
    set(TVellMessageID::msgUnknown, "Unknown");
    EXPECT_EQ(ComFactory().GetGroupDisplayName("__group__"), "Group");
    EXPECT_EQ(ComFactory().GetGroupDisplayName("Master"), "Master");
    // The dots are added by the factory to the unknown text. Panel has children, yet it has no
    // group name of its own here.
    EXPECT_EQ(ComFactory().GetGroupDisplayName("Panel"), "Unknown...");
    // Reached even when a check above fails, because EXPECT lets the test go on; with ASSERT the
    // replaced texts could leak into other tests.
    MessageTexts[MessageIndex(TVellMessageID::msgGroup)] = group;
    MessageTexts[MessageIndex(TVellMessageID::msgMaster)] = master;
    MessageTexts[MessageIndex(TVellMessageID::msgUnknown)] = unknown;
}

// ---- Ancestry and conversions ----

TEST(ComFactoryAncestry, MasterAndPopupParents)
{
    const auto root = NewRootGroup();
    // The tree is root, master, inner, deep. The label's direct parent is a plain group, so the
    // search has to climb past it to find the master.
    FactoryTestGroup* master = root->AddGroup("Master");
    FactoryTestGroup* inner = master->AddGroup();
    TVellComponent* deep = inner->Add("Label");
    TVellComponent* top = root->Add("Label");
    EXPECT_TRUE(ComFactory().HasMasterParent(deep));
    EXPECT_FALSE(ComFactory().HasMasterParent(top));
    // The root has no parent at all, so this is where the climb must end without a result.
    EXPECT_FALSE(ComFactory().HasMasterParent(root.get()));

    FactoryTestGroup* popup = root->AddGroup("PopupPanel");
    // The group answers IsPopupContainer from this field, so it is set by hand; the button sits
    // one plain group deeper to make the search climb.
    popup->Popup = true;
    TVellComponent* inPopup = popup->AddGroup()->Add("Button");
    EXPECT_TRUE(ComFactory().HasPopupParentGroup(inPopup));
    // Popup stays false for this group, so it is the type id CompositeComboBox that makes it count
    // as a pop-up parent.
    EXPECT_TRUE(ComFactory().HasPopupParentGroup(root->AddGroup("CompositeComboBox")->Add("List")));
    EXPECT_FALSE(ComFactory().HasPopupParentGroup(top));
}

// A plain label at the top may become a pop-up. A repeater, a master, something inside a master, a
// component with a repeat id and something already in a pop-up may not.
TEST(ComFactoryAncestry, CanTranslateToPopup)
{
    const auto root = NewRootGroup();
    TVellComponent* label = root->Add("Label");
    EXPECT_TRUE(ComFactory().CanTranstlateToPopup(label));
    EXPECT_FALSE(ComFactory().CanTranstlateToPopup(root->Add("Repeater")));
    EXPECT_FALSE(ComFactory().CanTranstlateToPopup(root->AddGroup("Master")));
    // The label is two levels below the master, so the refusal comes from an ancestor and not from
    // its direct parent.
    EXPECT_FALSE(ComFactory().CanTranstlateToPopup(root->AddGroup("Master")->AddGroup()->Add("Label")));
    TVellComponent* repeated = root->Add("Label");
    // The repeat id alone turns the answer round: the component is otherwise the same as the label
    // accepted above.
    repeated->SetRepeatID("R1");
    EXPECT_FALSE(ComFactory().CanTranstlateToPopup(repeated));
    FactoryTestGroup* popup = root->AddGroup("PopupPanel");
    popup->Popup = true;
    EXPECT_FALSE(ComFactory().CanTranstlateToPopup(popup->Add("Label")));
    // A group starts the walk at itself.
    EXPECT_TRUE(ComFactory().CanTranstlateToPopup(root->AddGroup()));
}

// The same label is accepted directly under the root and refused inside a plain group, so the
// direct parent decides. Timer, Repeater and Master are refused even at the top level.
TEST(ComFactoryAncestry, CanTranslateToMasterOnlyAtTopLevel)
{
    const auto root = NewRootGroup();
    EXPECT_TRUE(ComFactory().CanTranstlateToMaster(root->Add("Label")));
    EXPECT_FALSE(ComFactory().CanTranstlateToMaster(root->AddGroup()->Add("Label")));
    EXPECT_FALSE(ComFactory().CanTranstlateToMaster(root->Add("Timer")));
    EXPECT_FALSE(ComFactory().CanTranstlateToMaster(root->Add("Repeater")));
    EXPECT_FALSE(ComFactory().CanTranstlateToMaster(root->AddGroup("Master")));
    // Null is a valid question here and is answered with false.
    EXPECT_FALSE(ComFactory().CanTranstlateToMaster(nullptr));
}

TEST(ComFactoryAncestry, CanTranslateToRepeater)
{
    const TVellFactory& factory = ComFactory();
    const auto root = NewRootGroup();
    // An empty selection is refused, so a caller with nothing selected needs no check of its own
    // for it.
    EXPECT_FALSE(factory.CanTranstlateToRepeater({}));
    TVellComponent* label = root->Add("Label");
    EXPECT_TRUE(factory.CanTranstlateToRepeater({label}));

    // Each of these stands directly under the root with no repeat id, so it is the kind itself
    // that is refused.
    for (const char* refused : {"Panel", "ScrollView", "ContentPanel", "ImageCarousel", "ImageSlider", "StackPanel",
                                "Table", "Timer", "PopupMenu", "Repeater"})
        EXPECT_FALSE(factory.CanTranstlateToRepeater({root->Add(refused)})) << refused;
    EXPECT_FALSE(factory.CanTranstlateToRepeater({root->AddGroup("Master")}));

    // The label inside would pass on its own. The group is refused because of the panel beside it,
    // which shows that children are looked at as well.
    FactoryTestGroup* withPanel = root->AddGroup();
    withPanel->Add("Label");
    withPanel->Add("Panel");
    EXPECT_FALSE(factory.CanTranstlateToRepeater({withPanel}));
    // A group that denies changes to its children passes without a look at them.
    withPanel->Mode = TModeGroupEditMode::emReadonly;
    EXPECT_TRUE(factory.CanTranstlateToRepeater({withPanel}));
    // The first failing component decides.
    EXPECT_FALSE(factory.CanTranstlateToRepeater({label, root->Add("Panel")}));

    // These last two are refused for where they belong and not for their kind: one already has a
    // repeat id, the other stands inside a master.
    TVellComponent* repeated = root->Add("Label");
    repeated->SetRepeatID("R1");
    EXPECT_FALSE(factory.CanTranstlateToRepeater({repeated}));
    EXPECT_FALSE(factory.CanTranstlateToRepeater({root->AddGroup("Master")->Add("Label")}));
}

// Here the labels themselves are acceptable and the answer changes with the edit mode of the group
// that holds them.
TEST(ComFactoryAncestry, CanTranslateToRepeaterFollowsTheParentsEditMode)
{
    const TVellFactory& factory = ComFactory();
    const auto root = NewRootGroup();
    FactoryTestGroup* group = root->AddGroup();
    TVellComponent* a = group->Add("Label");
    TVellComponent* b = group->Add("Label");
    // A third label that is never selected, so that even with a and b selected one child would
    // remain.
    group->Add("Label");
    // In this mode a single child is already refused, with nothing selected in the group.
    group->Mode = TModeGroupEditMode::emCreateDeleteChildDeny;
    EXPECT_FALSE(factory.CanTranstlateToRepeater({a}));
    group->Mode = TModeGroupEditMode::emDeleteLastChildDeny;
    // The group's own selection is kept in step with the list passed in: first a alone, then a and
    // b.
    group->Select(a);
    EXPECT_TRUE(factory.CanTranstlateToRepeater({a}));
    // With one of three children selected the answer is yes; with two it is no, although the third
    // label would stay in the group.
    group->Select(b);
    EXPECT_FALSE(factory.CanTranstlateToRepeater({a, b}));
}

} // namespace
