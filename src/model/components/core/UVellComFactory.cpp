#include "model/components/core/UVellComFactory.h"

#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellInvisualInteractiveCom.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// The plain data of a row; the creator is not here because it is chosen while the table is built.
struct TKindRow {
    QString TypeID;
    QString ClassName;
};

// The ids as stored in project files, blanks, brackets and capitals
// included, in the order they are tested, with the class each is made of
// once its unit registers it (UVellComKindRegistry.h). A kind's unit may
// also register an id not listed here: it is appended.
const TKindRow KindRows[] = {
        {QStringLiteral("__group__"), QStringLiteral("TVellGroup")},
        {QStringLiteral("Master"), QStringLiteral("TVellMaster")},
        {QStringLiteral("PopupPanel"), QStringLiteral("TVellPopupPanel")},
        {QStringLiteral("HoverPanel"), QStringLiteral("TVellHoverPanel")},
        {QStringLiteral("StackPanel"), QStringLiteral("TVellStackPanel")},
        {QStringLiteral("ScrollView"), QStringLiteral("TVellScrollView")},
        {QStringLiteral("Panel"), QStringLiteral("TVellPanel")},
        {QStringLiteral("CanEmptyGroup"), QStringLiteral("TVellCanEmptyGroup")},
        {QStringLiteral("AlertWindow"), QStringLiteral("TVellAlertWindow")},
        {QStringLiteral("PopupMenu"), QStringLiteral("TVellPopupMenu")},
        {QStringLiteral("ImageSlider"), QStringLiteral("TVellImageSlider")},
        {QStringLiteral("SlidingDrawer"), QStringLiteral("TVellSlidingDrawer")},
        {QStringLiteral("PopupPanelContent"), QStringLiteral("TVellPopupPanelContent")},
        {QStringLiteral("ScrollViewContentPanel"), QStringLiteral("TVellScrollViewPanelContent")},
        {QStringLiteral("CompositeComboBox"), QStringLiteral("TCompositeComboBox")},
        {QStringLiteral("Arrow"), QStringLiteral("TVellArrow")},
        {QStringLiteral("Line"), QStringLiteral("TVellLine")},
        {QStringLiteral("Button"), QStringLiteral("TVellButton")},
        {QStringLiteral("Label"), QStringLiteral("TVellLabel")},
        {QStringLiteral("Shape"), QStringLiteral("TVellShape")},
        {QStringLiteral("Menu"), QStringLiteral("TVellMenu")},
        {QStringLiteral("Alert"), QStringLiteral("TVellAlert")},
        {QStringLiteral("HRule"), QStringLiteral("TVellHRule")},
        {QStringLiteral("VRule"), QStringLiteral("TVellVRule")},
        {QStringLiteral("Icon"), QStringLiteral("TVellIcon")},
        {QStringLiteral("Image"), QStringLiteral("TVellImage")},
        {QStringLiteral("Gif"), QStringLiteral("TVellGif")},
        {QStringLiteral("TextInput"), QStringLiteral("TVellTextInput")},
        {QStringLiteral("RedX"), QStringLiteral("TVellRedX")},
        {QStringLiteral("BreadCrumbs"), QStringLiteral("TVellBreadCrumbs")},
        {QStringLiteral("List"), QStringLiteral("TVellList")},
        {QStringLiteral("ToolTip"), QStringLiteral("TVellTooltip")},
        {QStringLiteral("QRCode"), QStringLiteral("TVellQRCode")},
        {QStringLiteral("Link"), QStringLiteral("TVellALink")},
        {QStringLiteral("Switch"), QStringLiteral("TVellAndroidSwitch")},
        {QStringLiteral("Webcam"), QStringLiteral("TVellAvatar")},
        {QStringLiteral("HSplitter"), QStringLiteral("TVellHSplitter")},
        {QStringLiteral("VSplitter"), QStringLiteral("TVellVSplitter")},
        {QStringLiteral("Slider"), QStringLiteral("TVellSlider")},
        {QStringLiteral("TextArea"), QStringLiteral("TVellTextArea")},
        {QStringLiteral("CheckBox"), QStringLiteral("TVellCheckBox")},
        {QStringLiteral("RadioButton"), QStringLiteral("TVellRadioButton")},
        {QStringLiteral("CallOut"), QStringLiteral("TVellCallOut")},
        {QStringLiteral("Calendar"), QStringLiteral("TVellCalendar")},
        {QStringLiteral("Media_Control"), QStringLiteral("TVellMediaControl")},
        {QStringLiteral("ModalScreen"), QStringLiteral("TVellModalScreen")},
        {QStringLiteral("PieChart"), QStringLiteral("TVellPieChart")},
        {QStringLiteral("ScratchOut"), QStringLiteral("TVellScratchOut")},
        {QStringLiteral("CoverFlow"), QStringLiteral("TVellCoverFlow")},
        {QStringLiteral("VolumeSlider"), QStringLiteral("TVellVolumeSlider")},
        {QStringLiteral("VideoPlayer"), QStringLiteral("TVellVideoPlayer")},
        {QStringLiteral("ColorPicker"), QStringLiteral("TVellColorPicker")},
        {QStringLiteral("GroupBox"), QStringLiteral("TVellGroupBox")},
        {QStringLiteral("HorizontalScrollBar"), QStringLiteral("TVellHorizontalScrollBar")},
        {QStringLiteral("VerticalScrollbar"), QStringLiteral("TVellVerticalScrollbar")},
        {QStringLiteral("ProgressBar"), QStringLiteral("TVellProgressBar")},
        {QStringLiteral("BigTitle"), QStringLiteral("TVellTitle")},
        {QStringLiteral("ButtonBar"), QStringLiteral("TVellButtonBar")},
        {QStringLiteral("HCurly"), QStringLiteral("TVellHCurly")},
        {QStringLiteral("VCurly"), QStringLiteral("TVellVCurly")},
        {QStringLiteral("IconButton"), QStringLiteral("TVellIconButton")},
        {QStringLiteral("IconButtonCommon"), QStringLiteral("TVellIconButtonCommon")},
        {QStringLiteral("StickyNote"), QStringLiteral("TVellStickyNote")},
        {QStringLiteral("Map"), QStringLiteral("TVellMap")},
        {QStringLiteral("Search"), QStringLiteral("TVellSearchBox")},
        {QStringLiteral("ComboBox"), QStringLiteral("TVellComboBox")},
        {QStringLiteral("LinkBar"), QStringLiteral("TVellLinkBar")},
        {QStringLiteral("NumericStepper"), QStringLiteral("TVellNumericStepper")},
        {QStringLiteral("VerticalTabBar"), QStringLiteral("TVellVerticalTabBar")},
        {QStringLiteral("DateTimePicker"), QStringLiteral("TVellDateTimePicker")},
        {QStringLiteral("IconLabel"), QStringLiteral("TVellIconLabel")},
        {QStringLiteral("IconLabel2"), QStringLiteral("TVellIconLabel2")},
        {QStringLiteral("IconButton2"), QStringLiteral("TVellIconButton2")},
        {QStringLiteral("AlarmIcon2"), QStringLiteral("TVellAlarmIcon2")},
        {QStringLiteral("MenuBar"), QStringLiteral("TVellMenuBar")},
        {QStringLiteral("Tab"), QStringLiteral("TVellTabBar")},
        {QStringLiteral("RadioButtonGroup"), QStringLiteral("TVellRadioButtonGroup")},
        {QStringLiteral("HSlider"), QStringLiteral("TVellHSliderEx")},
        {QStringLiteral("VSlider"), QStringLiteral("TVellVSliderEx")},
        {QStringLiteral("LetterNavigation"), QStringLiteral("TVellLetterNavigation")},
        {QStringLiteral("LineChart"), QStringLiteral("TVellLineChart")},
        {QStringLiteral("BrowserWindow"), QStringLiteral("TVellBrowserWindow")},
        {QStringLiteral("TextField"), QStringLiteral("TVellTextField")},
        {QStringLiteral("Spinner"), QStringLiteral("TVellSpinner")},
        {QStringLiteral("ScopeBar"), QStringLiteral("TVellScopeBar")},
        {QStringLiteral("IconBar"), QStringLiteral("TVellIconbar")},
        {QStringLiteral("LabelTextInput"), QStringLiteral("TVellLabelTextInput")},
        {QStringLiteral("SiteMap"), QStringLiteral("TVellSiteMap")},
        {QStringLiteral("AlarmIcon"), QStringLiteral("TVellAlarmIcon")},
        {QStringLiteral("TableView"), QStringLiteral("TVellTableView")},
        {QStringLiteral("Graffiti"), QStringLiteral("TVellGraffiti")},
        {QStringLiteral("Tabs"), QStringLiteral("TVellAndroidTabs")},
        {QStringLiteral("Tree"), QStringLiteral("TVellTreeEx")},
        {QStringLiteral("IPad"), QStringLiteral("TVellIPad")},
        {QStringLiteral("TabletPC"), QStringLiteral("TVellAndroidPad")},
        {QStringLiteral("IPhone"), QStringLiteral("TVellIPhone")},
        {QStringLiteral("Phone"), QStringLiteral("TVellAndroidPhone")},
        {QStringLiteral("SwitchIOS"), QStringLiteral("TVellIosSwitch")},
        {QStringLiteral("Avatar(Mobile)"), QStringLiteral("TVellAvatarMobile")},
        {QStringLiteral("StatusBar(IOS)"), QStringLiteral("TVellIosStatusBar")},
        {QStringLiteral("StatusBar(Android)"), QStringLiteral("TVellAndroidStatusBar")},
        {QStringLiteral("NavigationBar"), QStringLiteral("TVellNavigationBar")},
        {QStringLiteral("QuickContact"), QStringLiteral("TVellQuickContact")},
        {QStringLiteral("Keyboard"), QStringLiteral("TVellKeyboard")},
        {QStringLiteral("TimePicker"), QStringLiteral("TVellTimePicker")},
        {QStringLiteral("TimePicker2"), QStringLiteral("TVellTimePicker2")},
        {QStringLiteral("PageControl"), QStringLiteral("TVellPageControl")},
        {QStringLiteral("ColumnChart"), QStringLiteral("TVellColumnChart")},
        {QStringLiteral("Top ActionBar"), QStringLiteral("TVellTopActionBar")},
        {QStringLiteral("Contexual ActionBar"), QStringLiteral("TVellContextBar")},
        {QStringLiteral("TitleWindow"), QStringLiteral("TVellTitleWindow")},
        {QStringLiteral("BarChart"), QStringLiteral("TVellBarChart")},
        {QStringLiteral("Accordion"), QStringLiteral("TVellAccordion")},
        {QStringLiteral("CheckBoxGroup"), QStringLiteral("TVellCheckBoxGroup")},
        {QStringLiteral("PointyButton"), QStringLiteral("TVellPointyButton")},
        {QStringLiteral("Control PopOver"), QStringLiteral("TVellControlPopOver")},
        {QStringLiteral("Subtitle"), QStringLiteral("TVellSubtitle")},
        {QStringLiteral("HotSpot"), QStringLiteral("TVellHotSpot")},
        {QStringLiteral("DataGrid"), QStringLiteral("TVellDataGrid")},
        {QStringLiteral("EditToolbar"), QStringLiteral("TVellEditToolbar")},
        {QStringLiteral("FormattingToolbar"), QStringLiteral("TVellFormatToolbar")},
        {QStringLiteral("Form"), QStringLiteral("TVellFormComponent")},
        {QStringLiteral("CircleProgressBar"), QStringLiteral("TVellCircleProgresser")},
        {QStringLiteral("ScrollArea"), QStringLiteral("TVellScrollArea")},
        {QStringLiteral("ScrollViewPort"), QStringLiteral("TVellScrollViewPort")},
        {QStringLiteral("ContentPanel"), QStringLiteral("TVellContentPanel")},
        {QStringLiteral("ImageCarousel"), QStringLiteral("TVellImageCarousel")},
        {QStringLiteral("ImageBackground"), QStringLiteral("TVellImageBackground")},
        {QStringLiteral("Border"), QStringLiteral("TVellBorder")},
        {QStringLiteral("TopField"), QStringLiteral("TVellTopField")},
        {QStringLiteral("BottomField"), QStringLiteral("TVellBottomField")},
        {QStringLiteral("IPad2"), QStringLiteral("TVellVectorIPad")},
        {QStringLiteral("TabletPC2"), QStringLiteral("TVellVectorTablet")},
        {QStringLiteral("IPhone2"), QStringLiteral("TVellVectorIPhone")},
        {QStringLiteral("Android"), QStringLiteral("TVellVectorAndroid")},
        {QStringLiteral("PageControlEx"), QStringLiteral("TVellPageControl2")},
        {QStringLiteral("ColumnChartEx"), QStringLiteral("TVellColumnChartEx")},
        {QStringLiteral("BarChartEx"), QStringLiteral("TVellBarChartEx")},
        {QStringLiteral("PieChartEx"), QStringLiteral("TVellPieChartEx")},
        {QStringLiteral("LineChartEx"), QStringLiteral("TVellLineChartEx")},
        {QStringLiteral("AvatarEx2"), QStringLiteral("TVellAvatarEx")},
        {QStringLiteral("Repeater"), QStringLiteral("TVellRepeater")},
        {QStringLiteral("RepeaterItem"), QStringLiteral("TVellRepeaterItem")},
        {QStringLiteral("Circle"), QStringLiteral("TVellCircle")},
        {QStringLiteral("Triangle"), QStringLiteral("TVellTriangle")},
        {QStringLiteral("Timer"), QStringLiteral("TVellTimer")},
        {QStringLiteral("Table"), QStringLiteral("TVellTable")},
};

template <class T>
std::unique_ptr<TVellComponent> Make(IVellGroup* group, const QString& typeID, IPageWorkerLayer* layer, int zOrder)
{
    return TVellComponent::Construct<T>(group, typeID, layer, zOrder);
}

// What makes a kind until its unit registers its class: the component base,
// which keeps whatever of its element it does not understand. The pop-up
// kinds and the timer stand on their common base: closed icons that open
// over the page and live only at page level.
TVellComCreator StandIn(const QString& typeID)
{
    // Runs while the table is being built. The factory may be asked here because this test reads a
    // list of its own; a call that looked up a kind would re-enter the initialisation of the
    // static table.
    if (ComFactory().IsInvisualInteractiveCom(typeID))
        return &Make<TVellInvisualInteractiveCom>;
    return &Make<TVellComponent>;
}

// The kinds and the defaults they declare are registered together, once.
struct TKindTables {
    QList<TVellComKindEntry> Kinds;
    QList<TVellComDeclaredDefaults> Defaults;
};

TKindTables BuildKindTables()
{
    TKindTables tables;
    // Rows are copied in the order of KindRows with a creator in place from the start, so a kind
    // that no unit registers can still be created.
    for (const TKindRow& row : KindRows)
        tables.Kinds.append({row.TypeID, row.ClassName, StandIn(row.TypeID)});
    // The registry is handed the filled list, so a unit finds the row of its kind already there.
    // With an empty list the kinds would arrive as unlisted ids, in registration order rather than
    // the order of KindRows.
    TVellComKindRegistry registry(tables.Kinds);
    TVellComKindRegistry::RegisterAllUnits(registry);
    // Read after the units have run, since they are what declares the defaults; taken earlier, the
    // list would lack them.
    tables.Defaults = registry.DeclaredDefaults();
    return tables;
}

TKindTables& KindTables()
{
    // A function-local static is initialised once, on the first call, even with several threads
    // calling. Kinds and defaults share it, so whichever is asked for first builds both. Later
    // changes to the rows get no such protection.
    static TKindTables tables = BuildKindTables();
    return tables;
}

// Writable so that RegisterKindClass can replace a creator in place; lookups take the same list as
// const.
QList<TVellComKindEntry>& MutableKindTable()
{
    return KindTables().Kinds;
}

// Every component a page loads looks its kind up: the rows by their ids, as
// texts and as stored bytes. The first row of an id wins, as it did when
// the table was searched in order. The table does not grow once built.
class TKindIndex {
public:
    explicit TKindIndex(const QList<TVellComKindEntry>& table)
    {
        for (qsizetype i = 0; i < table.size(); ++i) {
            // QHash::insert overwrites an existing key, so this test is what lets the earlier row
            // win: with one id in rows 3 and 9, row 3 stays.
            if (!FByID.contains(table.at(i).TypeID))
                FByID.insert(table.at(i).TypeID, i);
            // try_emplace leaves an existing key alone, so it keeps the first row without a
            // separate test.
            FByUtf8.try_emplace(table.at(i).TypeID.toStdString(), i);
        }
    }
    // Returns -1 for an unknown id, which cannot be mistaken for row 0. The comparison is exact,
    // so "button" does not find "Button".
    qsizetype Find(const QString& typeID) const { return FByID.value(typeID, -1); }
    qsizetype Find(std::string_view typeID) const
    {
        const auto found = FByUtf8.find(typeID);
        return found == FByUtf8.end() ? -1 : found->second;
    }

private:
    // The is_transparent mark, here and in std::equal_to, lets find take a string_view directly;
    // without both, a std::string would have to be built for a lookup. Stored strings are hashed
    // as views too, so equal text gives equal hashes.
    struct TUtf8Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // Both maps hold row numbers, not pointers, so they stay right if the storage of the list
    // moves.
    QHash<QString, qsizetype> FByID;
    std::unordered_map<std::string, qsizetype, TUtf8Hash, std::equal_to<>> FByUtf8;
};

// Serves both key forms, with TKey choosing the overload of Find. The static index belongs to the
// instantiation, so the QString and the string_view lookups each build theirs on first use.
template <class TKey>
const TVellComKindEntry* FindIndexed(const TKey& typeID)
{
    const QList<TVellComKindEntry>& table = std::as_const(MutableKindTable());
    static const TKindIndex index(table);
    const qsizetype row = index.Find(typeID);
    // The address points into the table itself, so a creator replaced by RegisterKindClass is seen
    // by the next lookup without rebuilding the index.
    return row < 0 ? nullptr : &table.at(row);
}

bool IsMaster(const TVellComponent& com)
{
    return com.TypeID() == QLatin1String("Master");
}

bool IsRepeater(const TVellComponent& com)
{
    return com.TypeID() == QLatin1String("Repeater");
}

bool IsCompositeComboBox(const TVellComponent& com)
{
    return com.TypeID() == QLatin1String("CompositeComboBox");
}

bool IsTable(const TVellComponent& com)
{
    return dynamic_cast<const ITable*>(&com) != nullptr || com.TypeID() == QLatin1String("Table");
}

const IVellGroup* AsGroup(const TVellComponent& com)
{
    return dynamic_cast<const IVellGroup*>(&com);
}

// One step up: the group's own component knows the group that holds it. Null at the top ends the
// loops that climb with this.
const IVellGroup* ParentOf(const IVellGroup& group)
{
    return group.GroupCom().ParentGroup();
}

// The modes that rule out a change of children whatever their number. emDeleteLastChildDeny is not
// among them because it depends on a count, which CanComBeRepeated checks separately.
bool IsDenyingChildChanges(TModeGroupEditMode mode)
{
    return mode == TModeGroupEditMode::emCreateDeleteChildDeny || mode == TModeGroupEditMode::emReadonly;
}

} // namespace

// Hands out the live table, not a copy, so a creator replaced later shows through the reference.
const QList<TVellComKindEntry>& TVellFactory::KindTable()
{
    return MutableKindTable();
}

const QList<TVellComDeclaredDefaults>& TVellFactory::DeclaredDefaults()
{
    return KindTables().Defaults;
}

const TVellComKindEntry* TVellFactory::FindKind(const QString& TypeID)
{
    return FindIndexed(TypeID);
}

// The view has to stay valid just for the call: it is compared with the stored keys and not kept.
const TVellComKindEntry* TVellFactory::FindKindUtf8(std::string_view TypeID)
{
    return FindIndexed(TypeID);
}

bool TVellFactory::RegisterKindClass(const QString& TypeID, TVellComCreator creator)
{
    // Searched row by row rather than through the index, since the row has to be written and
    // FindIndexed gives out const rows. It stops at the first match, the same row the lookups
    // choose for a duplicated id.
    for (TVellComKindEntry& entry : MutableKindTable()) {
        if (entry.TypeID == TypeID) {
            // Just the creator changes; ClassName, Meta and the declared defaults stay those of
            // the class registered before.
            entry.Create = std::move(creator);
            return true;
        }
    }
    return false;
}

std::unique_ptr<TVellComponent> TVellFactory::CreateComponent(const QString& TypeID, IVellGroup* AGroup,
                                                              IPageWorkerLayer* APageLayer, int AZOrder) const
{
    // The id must match as stored, so "StatusBar(IOS)" needs its brackets and "Top ActionBar" its
    // blank.
    const TVellComKindEntry* kind = FindKind(TypeID);
    if (!kind) {
        TLogger::GetInstance()->Error(TypeID + QStringLiteral(" not found"));
        throw EPlainError(TypeID + QStringLiteral(" not found."));
    }
    // The creator takes the group before the type id, the other way round from this method. An
    // empty creator would raise std::bad_function_call here, so RegisterKindClass must be given a
    // callable one.
    return kind->Create(AGroup, TypeID, APageLayer, AZOrder);
}

// Goes by the id alone, so the answer is the same whichever class currently makes the kind. Whole
// ids are compared: "PopupPanelContent" is not matched by "PopupPanel".
bool TVellFactory::IsInvisualInteractiveCom(const QString& TypeID) const
{
    static const QStringList ids = {QStringLiteral("PopupPanel"),  QStringLiteral("HoverPanel"),
                                    QStringLiteral("AlertWindow"), QStringLiteral("PopupMenu"),
                                    QStringLiteral("SlidingDrawer"), QStringLiteral("Timer")};
    // Asked of every component a page loads: comparing lengths first
    // settles almost every kind at once.
    return std::any_of(ids.begin(), ids.end(), [&TypeID](const QString& id) { return id == TypeID; });
}

bool TVellFactory::IsContentIncludePageLinkCom(const QString& TypeID) const
{
    return TypeID == QLatin1String("ContentPanel");
}

// Has names for two ids; other ids, group kinds such as "Panel" included, get the unknown text
// followed by three dots.
QString TVellFactory::GetGroupDisplayName(const QString& TypeID) const
{
    if (TypeID == QLatin1String("__group__"))
        return MessageText(TVellMessageID::msgGroup);
    if (TypeID == QLatin1String("Master"))
        return MessageText(TVellMessageID::msgMaster);
    return MessageText(TVellMessageID::msgUnknown) + QStringLiteral("...");
}

bool TVellFactory::HasMasterParent(const TVellComponent* ACom) const
{
    // The climb starts at the parent, so a master is not counted as its own master parent. For a
    // label in a group inside a master it tests the group, then the master, and returns true. A
    // null component leaves nothing to climb and gives false.
    for (const IVellGroup* group = ACom ? ACom->ParentGroup() : nullptr; group; group = ParentOf(*group))
        if (IsMaster(group->GroupCom()))
            return true;
    return false;
}

bool TVellFactory::HasPopupParentGroup(const TVellComponent* ACom) const
{
    const IVellGroup* parent = ACom ? ACom->ParentGroup() : nullptr;
    // The composite combo box counts by its id when it is the direct parent. Higher up, the loop
    // below goes by IsPopupContainer alone.
    if (parent && IsCompositeComboBox(parent->GroupCom()))
        return true;
    for (const IVellGroup* group = parent; group; group = ParentOf(*group))
        if (group->IsPopupContainer())
            return true;
    return false;
}

bool TVellFactory::CanTranstlateToPopup(const TVellComponent* ACom) const
{
    // The null test must stay first, since the others read through the pointer.
    if (!ACom || !ACom->IsCanTransToOtherCom() || IsMaster(*ACom) || IsRepeater(*ACom))
        return false;
    // The second test keeps a pop-up from being made inside another one, however many groups lie
    // between them.
    if (!ACom->RepeatID().isEmpty() || HasPopupParentGroup(ACom))
        return false;
    const IVellGroup* group = AsGroup(*ACom);
    // Starts from the component itself if it is a group, otherwise from its parent, and stops
    // before the root group, which is not tested. That stop is the difference from
    // HasMasterParent: a master that is itself the root group would not refuse its content here.
    for (group = group ? group : ACom->ParentGroup(); group && !group->IsRootGroup(); group = ParentOf(*group))
        if (IsMaster(group->GroupCom()))
            return false;
    // A composite is asked after the general refusals, so it can narrow the answer but not widen
    // it.
    if (const auto* composite = dynamic_cast<const ICompositeCom*>(ACom))
        return composite->IsCanTransToPopup();
    return true;
}

bool TVellFactory::CanTranstlateToMaster(const TVellComponent* ACom) const
{
    // These kinds are refused by their type id wherever they stand, before the parent is looked
    // at.
    if (!ACom || IsInvisualInteractiveCom(ACom->TypeID()) || IsRepeater(*ACom))
        return false;
    const IVellGroup* parent = ACom->ParentGroup();
    // The direct parent has to be the root group: a button right under it passes, the same button
    // inside a panel does not. A component without a parent is refused, and that test has to come
    // before IsRootGroup is called.
    if (!ACom->IsCanTransToOtherCom() || IsMaster(*ACom) || !parent || !parent->IsRootGroup())
        return false;
    if (const auto* composite = dynamic_cast<const ICompositeCom*>(ACom))
        return composite->IsCanTransToMaster();
    return true;
}

bool TVellFactory::CanTranstlateToRepeater(const QList<TVellComponent*>& ASelComs) const
{
    // Without this test an empty selection would run through the loop and be accepted.
    if (ASelComs.isEmpty())
        return false;
    // One refusal decides for the whole selection, and a null entry counts as a refusal.
    for (const TVellComponent* com : ASelComs)
        if (!com || !CanComBeRepeated(*com))
            return false;
    return true;
}

// Judges the component by its own kind first, then by its parent's edit mode and its ancestors,
// and last by its children, for which it calls itself. A group holding a label and a panel is thus
// refused because of the panel, unless the group's edit mode keeps its children from being
// examined.
bool TVellFactory::CanComBeRepeated(const TVellComponent& com) const
{
    // Compared as whole ids: "Panel" does not cover "HoverPanel", which is refused through
    // IsInvisualInteractiveCom instead.
    static const QStringList containers = {QStringLiteral("ScrollView"), QStringLiteral("ContentPanel"),
                                           QStringLiteral("ImageCarousel"), QStringLiteral("Panel"),
                                           QStringLiteral("ImageSlider"), QStringLiteral("StackPanel")};
    if (IsInvisualInteractiveCom(com.TypeID()) || IsMaster(com) || IsRepeater(com) || IsTable(com))
        return false;
    if (containers.contains(com.TypeID()) || !com.RepeatID().isEmpty())
        return false;
    // A component without a parent skips the edit mode checks and can still pass.
    if (const IVellGroup* parent = com.ParentGroup()) {
        const TModeGroupEditMode mode = parent->EditMode();
        if (IsDenyingChildChanges(mode))
            return false;
        // Counts the parent's own selection, not the list given to CanTranstlateToRepeater. With 4
        // items, 3 selected gives 3 >= 3 and refuses, while 2 selected passes, so at least two
        // items have to stay unselected.
        if (mode == TModeGroupEditMode::emDeleteLastChildDeny && parent->SelItems().size() >= parent->Items().size() - 1)
            return false;
    }
    // Looks at the whole chain of ancestors, so a component several groups below a master is
    // refused too.
    if (HasMasterParent(&com))
        return false;
    // A group whose mode denies child changes is accepted without looking inside: its children
    // would be refused by the test of their parent's mode above, so descending would refuse any
    // such group that is not empty. In other modes an empty group passes as well.
    if (const IVellGroup* group = AsGroup(com); group && !IsDenyingChildChanges(group->EditMode())) {
        for (const TVellComponent* child : group->Items())
            if (!child || !CanComBeRepeated(*child))
                return false;
    }
    return true;
}

const TVellFactory& ComFactory()
{
    // The factory holds no data of its own. Making this object does not build the kind table,
    // which is why StandIn can reach it during that build.
    static const TVellFactory factory;
    return factory;
}
