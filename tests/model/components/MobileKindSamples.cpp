/*
 * Builds a list of samples for phone controls, device shells, charts and a tree on the caller's
 * page. Missing default texts are filled in first, then each component is created by type name,
 * changed where a sample needs it and appended, so the list follows the order of creation. Some
 * type names appear twice with different settings, and others are left at their defaults.
 */
#include "MobileKindSamples.h"

#include "base/texts/UMessageID.h"
#include "model/components/kinds/mobile/UVellComExtsActionBars.h"
#include "model/components/kinds/charts/UVellComExtsCharts.h"
#include "model/components/kinds/devices/UVellComExtsDeviceShells.h"
#include "model/components/kinds/mobile/UVellComExtsMobileInputs.h"
#include "model/components/kinds/mobile/UVellComExtsMobilePictures.h"
#include "model/components/kinds/mobile/UVellComExtsMobileSlider.h"
#include "model/components/kinds/mobile/UVellComExtsMobileLists.h"
#include "model/components/kinds/mobile/UVellComExtsSwitches.h"
#include "model/components/kinds/lists/UVellComExtsTree.h"

namespace KindTest {

// Supplies the default texts for tests that run without a language. Only empty entries are filled,
// so texts that are already set win and a second call changes nothing.
void UseEnglishMobileKindTexts()
{
    // As the language file holds them: line breaks written as "\\r\\n".
    const struct {
        TVellMessageID id;
        const char* text;
    } texts[] = {
        {TVellMessageID::msgComDefaultTextControlPopOver, "Select,select all,paste"},
        {TVellMessageID::msgComDefaultTextScopeBar, "Label1, Label2, Label3"},
        {TVellMessageID::msgComDefaultTextTableView,
         "Folder1 ->\\r\\nFolder2 -p\\r\\nFolder3 -n\\r\\nFolder4 \\r\\nFolder5 -+\\r\\nFolder6 -f\\r\\nFolder7\\r\\nFolder8 "
         "-r\\r\\nFolder9 -v"},
        {TVellMessageID::msgComDefaultTextAndroidTabs, "Item1,Item2,Item3,Item4"},
        {TVellMessageID::msgComDefaultTextVRect, "40,orange\\r\\n70,cyan\\r\\n100,pink\\r\\n60,#FFCE55"},
        {TVellMessageID::msgComDefaultTextPie, "25,orange\\r\\n5,cyan\\r\\n30,pink\\r\\n40,#FFCE55"},
        {TVellMessageID::msgComDefaultTextLine, "20,70,-,60,100,yellow\\r\\n40,45,80,50,60,cyan\\r\\n-,10,30,35,50,pink"},
        {TVellMessageID::msgComDefaultTextTree,
         "[-]Unfold folder1\\r\\n.[-]Folder1\\r\\n..File1\\r\\n..File2\\r\\n.File1\\r\\n.File2\\r\\n.[+]Folded "
         "folder2\\r\\n..File1"},
        {TVellMessageID::msgEventSwitchOn, "On"},
        {TVellMessageID::msgComTitleTopActionBar, "Action Bar"},
        {TVellMessageID::msgComDefaultTextTopActionBarBack, "Back"},
        {TVellMessageID::msgComDefaultTextTopActionBarMenu, "Menu"},
        {TVellMessageID::msgComDefaultTextContextBar, "1 selected"},
        {TVellMessageID::msgComDefaultTextTextFiled, "Text Field"},
        {TVellMessageID::msgComDefaultTextPointyButton, "Button"},
        {TVellMessageID::msgEventSwitchOff, "Off"},
        {TVellMessageID::msgEventLoad, "OnLoad"},
    };
    // The check is made for each entry, so a partly filled table is completed rather than
    // replaced.
    for (const auto& t : texts)
        if (MessageText(t.id).isEmpty())
            MessageTexts[MessageIndex(t.id)] = QString::fromUtf8(t.text);
}

QList<TVellComponent*> BuildMobileKinds(TKindPage& page)
{
    // Comes before the first component, so that a default text is already there if a kind reads it
    // while being created.
    UseEnglishMobileKindTexts();
    QList<TVellComponent*> coms;
    auto* popOver = page.New<TVellControlPopOver>("Control PopOver");
    // The two commas in a row leave an empty entry between Copy and Paste, so the sample covers a
    // gap in the list as well as plain entries.
    popOver->SetText("Cut,Copy,,Paste");
    popOver->SetSelectedIndex(1);
    coms << popOver;

    auto* scope = page.New<TVellScopeBar>("ScopeBar");
    // The first number of a range is the value being set, here a thickness of 2 and a radius of
    // 40. Both differ from each other so that a mix-up would show.
    TRange thickness(2, 1, 16, 1), radius(40, 0, 100, 1);
    scope->SetThickness(&thickness);
    scope->SetRadius(&radius);
    scope->SetSelectedTextColor(0xFFFFFFFF);
    scope->SetSelectedColor(0xFF1565C0);
    scope->SetSelectedIndex(2);
    coms << scope;

    auto* table = page.New<TVellTableView>("TableView");
    TRange itemHeight(30, 16, 180, 1), iconSize(18, 1, 30, 1);
    table->SetItemHeight(&itemHeight);
    table->SetIconSize(&iconSize);
    table->SetIconColor(0xFF2E7D32);
    table->SetSeparatorColor(0xFFB0BEC5);
    table->SetSelectedIndex(1);
    // At an item height of 30, the nine lines of the table text above would need 9 x 30 = 270,
    // more than the 200 given here.
    table->SetHeight(200);
    coms << table;

    auto* tabs = page.New<TVellAndroidTabs>("Tabs");
    TRange indicator(60, 0, 100, 1), dividers(30, 0, 100, 10), tabThickness(3, 1, 16, 1);
    tabs->SetIndicatorPercentWidth(&indicator);
    tabs->SetDividerPercentHeight(&dividers);
    tabs->SetThickness(&tabThickness);
    tabs->SetDividerColor(0xFFE53935);
    tabs->SetSelectedTextColor(0xFF41C7DB);
    // Three entries, where the default text above has four.
    tabs->SetText("Home,Calls,Mail");
    coms << tabs;

    auto* android = page.New<TVellAndroidSwitch>("Switch");
    android->SetIsOpen(false);
    android->SetOnColor(0xFF43A047);
    coms << android;
    auto* ios = page.New<TVellIosSwitch>("SwitchIOS");
    ios->SetOffColor(0xFFB0BEC5);
    ios->SetBorderVisible(true);
    coms << ios;

    // This bar and the next two share one class; the type name passed to New selects the kind. A
    // wrong name is therefore not caught by the compiler.
    auto* iosBar = page.New<TVellSystemBar>("StatusBar(IOS)");
    iosBar->SetColor(0xFFFFFFFF);
    coms << iosBar;
    auto* androidBar = page.New<TVellSystemBar>("StatusBar(Android)");
    // Switched off along with setting a foreground colour, so the sample stores a colour of its
    // own instead of leaving the choice to the bar.
    androidBar->SetIsAutoTextColor(false);
    androidBar->SetForegroundColor(0xFFFFEB3B);
    coms << androidBar;
    auto* navigation = page.New<TVellSystemBar>("NavigationBar");
    navigation->SetColor(0xFF263238);
    coms << navigation;

    // The two keyboards vary one property each, the layout type here and the direction in the
    // next, so a difference can be traced to a single setting.
    auto* keyboard = page.New<TVellKeyboard>("Keyboard");
    keyboard->SetKeyboardType(TVellKeyboardType::ktGridNine);
    coms << keyboard;
    auto* landscape = page.New<TVellKeyboard>("Keyboard");
    // The direction uses the same enum as the size modes; SmHori here means lying on its side.
    landscape->SetKeyBoardDirection(TComSizeMode::SmHori);
    coms << landscape;
    // These need no typed setters, so the plain New is enough and they stay at their defaults.
    for (const char* picture : {"Avatar(Mobile)", "QuickContact", "TimePicker", "TimePicker2"})
        coms << page.New(picture);

    auto* actionBar = page.New<TVellTopActionBar>("Top ActionBar");
    actionBar->SetShowMenu(false);
    actionBar->SetIconColor(0xFF1565C0);
    actionBar->SetText("Inbox");
    coms << actionBar;
    coms << page.New("Contexual ActionBar");

    auto* slider = page.New<TVellSlider>("Slider");
    TRange progress(70, 0, 100, 10);
    slider->SetProgress(&progress);
    coms << slider;
    coms << page.New("LetterNavigation");

    auto* field = page.New<TVellTextField>("TextField");
    // The ampersand has to be escaped in XML, so this text also covers escaping when the component
    // is stored.
    field->SetPlaceHolder("Your name & more");
    field->SetInputModel(TEditInputModel::emPassword);
    field->SetShowIcon(false);
    coms << field;
    coms << page.New("Spinner");
    auto* pointy = page.New<TVellPointyButton>("PointyButton");
    pointy->SetPointyDirection(THoriAlign::HaLeft);
    pointy->SetShowMenu(true);
    coms << pointy;

    // The class in angle brackets only gives access to the setters used below; the string decides
    // which device is made. The shells here come from three such classes: this one, the vector
    // phones and the picture shells.
    auto* iphone = page.New<TVellMobileShellBase>("IPhone2");
    iphone->SetScreenDirection(TComSizeMode::SmHori);
    iphone->SetColor(0xFF263238);
    coms << iphone;
    auto* androidShell = page.New<TVellVectorPhoneBase>("Android");
    androidShell->SetTransparent(true);
    androidShell->SetIsFullScreen(true);
    coms << androidShell;
    coms << page.New("IPad2") << page.New("TabletPC2");
    auto* pictureIPhone = page.New<TVellPictureShell>("IPhone");
    pictureIPhone->SetPhoneStatus(TPhoneScreenType::PtTopAndBottom);
    coms << pictureIPhone;
    auto* picturePhone = page.New<TVellPictureShell>("Phone");
    picturePhone->SetScreenDirection(TComSizeMode::SmHori);
    picturePhone->SetPhoneStatus(TPhoneScreenType::PtAllBlack);
    coms << picturePhone;
    coms << page.New("IPad") << page.New("TabletPC");

    auto* columns = page.New<TVellChartBase>("ColumnChartEx");
    // One value per line with an optional colour after the comma. The lines mix a plain value, one
    // above 100, a negative one, a fraction with a short hex colour and one without colour. The
    // line breaks are real here, unlike the escaped ones in the default texts.
    columns->SetText("40,red\r\n150\r\n-7\r\n12.5,#0A0\r\n70");
    columns->SetBorderVisible(false);
    coms << columns;
    auto* bars = page.New<TVellChartBase>("BarChartEx");
    bars->SetAxisVisible(false);
    coms << bars;
    auto* pie = page.New<TVellChartBase>("PieChartEx");
    // The values add up to 4, not 100, so as shares of their sum they are a quarter, a quarter and
    // a half. Only the last names a colour.
    pie->SetText("1\r\n1\r\n2,blue");
    coms << pie;
    auto* lines = page.New<TVellChartBase>("LineChartEx");
    // The rows are uneven on purpose: the first has "-" in place of a number and ends in a colour,
    // the second is separated by full-width commas, and the third has only three values. Keep the
    // full-width commas when editing, as ordinary ones would drop that case.
    lines->SetText("10,-,30,60,red\r\n80，40，20，10\r\n5,50,95");
    coms << lines;
    // The older chart names are separate kinds from those ending in Ex and are kept at their
    // defaults.
    for (const char* older : {"ColumnChart", "BarChart", "PieChart", "LineChart"})
        coms << page.New(older);

    // No text is set, so the nesting has to come from the kind's default. In the tree text above,
    // leading dots mark the depth, and [-] and [+] mark unfolded and folded folders.
    auto* tree = page.New<TVellTreeEx>("Tree");
    tree->SetCheckBoxVisible(true);
    tree->SetTreeLineVisible(true);
    tree->SetNodeIconStyle(TTreeIconStyle::isArrow);
    tree->SetIconColor(0xFF1565C0);
    tree->SetSelectedIndex(2);
    coms << tree;
    return coms;
}

} // namespace KindTest
