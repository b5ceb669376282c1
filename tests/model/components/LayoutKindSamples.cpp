/*
 * Makes ready-set components of the tab, window, picture and older kinds, one builder per family,
 * and joins the four lists into one. Each builder creates its components on the page it is given
 * and returns them in the order they were made. Where a family relies on default texts, the
 * builder fills in the English ones before it creates anything. Components changed in many
 * properties stand beside others left nearly or wholly at their defaults. The lists hold plain
 * pointers and own nothing, so they are for use while the page lives.
 */
#include "LayoutKindSamples.h"

#include "base/texts/UMessageID.h"
#include "model/components/kinds/older/UVellComExtsOlder.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/kinds/tabs/UVellComExtsTabs.h"
#include "model/components/kinds/containers/UVellComExtsWindows.h"

namespace KindTest {

// Has to run before the kinds are made, since a new component starts out with its default text.
void UseEnglishLayoutKindTexts()
{
    // Line breaks inside a text separate its entries. The two adjacent literals of the form join
    // into one string, so the address stays on a single line and the form has six lines.
    const struct {
        TVellMessageID id;
        const char* text;
    } texts[] = {
        {TVellMessageID::msgComDefaultTextTabBar, "One, Two, Three, Four"},
        {TVellMessageID::msgComDefaultTextVerticaltab, "Tab1,Tab2,Tab3,Tab4"},
        {TVellMessageID::msgComDefaultTextAccordion,
         "Item 1\r\nItem2 \r\n- Sub-Item2.1\r\n- Sub-Item2.2\r\nItem3\r\nItem4"},
        {TVellMessageID::msgComDefaultTextTitleWindow, "Window"},
        {TVellMessageID::msgComDefaultTextBrowser, "Plotvane"},
        {TVellMessageID::msgComDefaultTextTitle, "Title"},
        {TVellMessageID::msgComDefaultTextSubTitle, "Subtitle"},
        {TVellMessageID::msgComDefaultTextForm,
         "Name, John Smith,50\r\nSex,male,female,(o)\r\nEducation, Junior college,v80\r\nAddress, Colombia, "
         "United States\r\nHobbies, basketball, swimming and others, []\r\nIntroduction,="},
        {TVellMessageID::msgComDefaultTextIconLabel, "Text"},
        {TVellMessageID::msgLink, "Link"},
    };
    // Only empty entries are filled, so a loaded language wins and a second call from another
    // builder changes nothing.
    for (const auto& t : texts)
        if (MessageText(t.id).isEmpty())
            MessageTexts[MessageIndex(t.id)] = QString::fromUtf8(t.text);
}

QList<TVellComponent*> BuildTabKinds(TKindPage& page)
{
    UseEnglishLayoutKindTexts();
    // The type id and the class have to belong together: New casts dynamically and gives null for
    // a pair that does not match. No text is set here, so the selection applies to the default
    // entries.
    auto* tabs = page.New<TVellTabBar>("Tab");
    tabs->SetSize(QSizeF(300, 110));
    tabs->SetTabStyle(THoriTabBarTabStyle::csLean);
    TRange radius(6, 0, 9, 1), edge(8, 0, 1000, 4), height(24, 10, 100, 1);
    tabs->SetTabHeight(&height);
    tabs->SetRadius(&radius);
    tabs->SetTabEdge(&edge);
    tabs->SetTabColor(0xFFE3F2FD);
    tabs->SetSelectedIndex(1);
    tabs->SetShowVerticalScrollBar(true);

    // The counterpart of the first bar: its own three entries, with centred tabs at the bottom and
    // no border.
    auto* bottom = page.New<TVellTabBar>("Tab");
    bottom->SetText("Home,Profile,Settings");
    bottom->SetHTabDirection(TVertDirection::VdBottom);
    bottom->SetTabPosition(THoriAlign::HaCenter);
    bottom->SetBorderVisible(false);
    bottom->SetColor(0xFFFFF8E1);
    bottom->SetSize(QSizeF(260, 90));

    auto* vertical = page.New<TVellVerticalTabBar>("VerticalTabBar");
    // The doubled backslash puts a backslash and the letter r into the text, not a carriage
    // return. The commas alone separate the entries, so this is still three of them.
    vertical->SetText("Mail,Two\\rlines,Archive");
    vertical->SetSelectedIndex(2);
    TRange vradius(4, 0, 12, 1);
    vertical->SetRadius(&vradius);
    vertical->SetSize(QSizeF(200, 150));

    // Keeps the default text and changes only the directions, the tab colour and the size.
    auto* turned = page.New<TVellVerticalTabBar>("VerticalTabBar");
    turned->SetVTabDirection(THoriDirection::HdRight);
    turned->SetTabDirection(TComSizeMode::SmVert);
    turned->SetTabColor(0xFFE8F5E9);
    turned->SetSize(QSizeF(180, 200));

    auto* accordion = page.New<TVellAccordion>("Accordion");
    // The default text has six lines, two of them sub-items that begin with a dash.
    accordion->SetSelectedIndex(3);
    accordion->SetSeparatorColor(0xFF1565C0);
    accordion->SetSelectedColor(0xFFBBDEFB);
    accordion->SetTextHAlign(THoriAlign::HaCenter);
    return {tabs, bottom, vertical, turned, accordion};
}

QList<TVellComponent*> BuildWindowKinds(TKindPage& page)
{
    UseEnglishLayoutKindTexts();
    auto* window = page.New<TVellTitleWindow>("TitleWindow");
    window->SetSize(QSizeF(260, 160));
    window->SetShowClose(true);
    window->SetShowMax(true);
    window->SetShowMin(true);
    window->SetShowDrag(true);
    window->SetText("Settings");
    window->SetColor(0xFFF5F5F5);

    auto* plain = page.New<TVellTitleWindow>("TitleWindow");
    plain->SetSize(QSizeF(200, 90));
    TRange top(40, 20, 60, 1), bottom(0, 0, 40, 1);
    plain->SetTopHeight(&top);
    plain->SetBottomHeight(&bottom);
    // The border goes off before the scroll bar goes on. On a text area, hiding the border also
    // turns the scroll bar off, so keep this order to leave the scroll bar as the last word.
    plain->SetBorderVisible(false);
    plain->SetShowVerticalScrollBar(true);

    auto* browser = page.New<TVellBrowserWindow>("BrowserWindow");
    browser->SetSize(QSizeF(320, 240));
    // Two lines in one text: a title, then a web address.
    browser->SetMultiLineText("Shop\r\nhttps://shop.example.org/cart");
    browser->SetColor(0xFFFAFAFA);

    auto* rule = page.New<TVellHRule>("HRule");
    TRange thick(3, 1, 12, 1);
    rule->SetThickness(&thick);
    rule->SetDashMode(TVellStrokeDash::SdDash);
    rule->SetColor(0xFFD32F2F);
    // Only the length is set, here the width and on the vertical rule the height; the other side
    // is left to the kind.
    rule->SetWidth(200);

    auto* vrule = page.New<TVellVRule>("VRule");
    vrule->SetDashMode(TVellStrokeDash::SdDot);
    vrule->SetHeight(80);
    return {window, plain, browser, rule, vrule};
}

QList<TVellComponent*> BuildPictureKinds(TKindPage& page)
{
    // No content is set, so this one shows the kind's own default next to the code with an
    // address. The components in this family are used through the base class, so New needs no
    // type.
    auto* sample = page.New("QRCode");
    auto* code = page.New("QRCode");
    code->SetExternalURL("https://plotvane.example/p/42");
    auto* tooLong = page.New("QRCode");
    // A QR code holds at most 2953 bytes, and lower-case letters need its byte mode, so 3000 of
    // them fit in no code. This covers the case where the content cannot be encoded.
    tooLong->SetExternalURL(QString(3000, QLatin1Char('x')));
    auto* calendar = page.New("Calendar");
    auto* volume = page.New("VolumeSlider");
    volume->SetWidth(120);
    auto* video = page.New("VideoPlayer");
    video->SetSize(QSizeF(340, 220));
    auto* media = page.New("Media_Control");
    auto* map = page.New("Map");
    auto* edit = page.New("EditToolbar");
    edit->SetWidth(200);
    auto* format = page.New("FormattingToolbar");
    return {sample, code, tooLong, calendar, volume, video, media, map, edit, format};
}

QList<TVellComponent*> BuildOlderKinds(TKindPage& page)
{
    UseEnglishLayoutKindTexts();
    auto* title = page.New<TVellTitle>("BigTitle");
    title->SetText("Quarterly report");
    auto* subtitle = page.New<TVellSubtitle>("Subtitle");
    // Auto size goes off before the width is set, so that 200 is not given up to fit the text. The
    // spare width is what makes the right alignment visible.
    subtitle->SetIsAutoSize(false);
    subtitle->SetWidth(200);
    subtitle->SetTextHAlign(THoriAlign::HaRight);
    auto* form = page.New<TVellFormComponent>("Form");
    form->SetColor(0xFFFFFDE7);
    auto* combo = page.New<TVellComboBox>("ComboBox");
    combo->SetMultiLineText("Lisbon\r\nPorto\r\nFaro");
    // Set after the text, so the selection is made among these three lines and not among the
    // default ones.
    combo->SetSelectedIndex(1);
    // Unfolded here, while the next combo box is left as created, apart from its text and its
    // disabled status.
    combo->SetIsUnfolded(true);
    combo->SetSelectedColor(0xFFBBDEFB);
    auto* folded = page.New<TVellComboBox>("ComboBox");
    folded->SetMultiLineText("Disabled\r\nOther");
    folded->SetStatus(TVellComStatus2::MsDisabled);
    // Size, border form, both colours and rotation are changed together, so one component covers
    // them in combination.
    auto* button = page.New<TVellIconButton>("IconButton");
    TRange size(60, 8, 128, 2);
    button->SetIconSize(&size);
    button->SetIconBorderMode(TVellIconButtonStyle::ISRoundRectangle);
    button->SetIconColor(0xFF1565C0);
    button->SetColor(0xFFE3F2FD);
    button->SetRotationAngle(TRotationAngle::TdNinety);
    auto* label = page.New<TVellIconLabel>("IconLabel");
    label->SetTextDirection(TVellIconLabelDirection::MiTextRight);
    label->SetText("Inbox");
    label->SetColor(0xFF2E7D32);
    label->SetFlipHorizontal(true);
    auto* alarm = page.New<TVellAlarmIcon>("AlarmIcon");
    TRange alarmSize(56, 48, 96, 4);
    alarm->SetSizeRange(&alarmSize);
    // Made through the base class and left at its defaults.
    auto* avatar = page.New("Webcam");
    return {title, subtitle, form, combo, folded, button, label, alarm, avatar};
}

QList<TVellComponent*> BuildLayoutKinds(TKindPage& page)
{
    // The operands fix the order of the joined list, but C++ leaves open which builder runs first.
    // No builder may therefore count on another having filled the texts or placed its components
    // before it.
    return BuildTabKinds(page) + BuildWindowKinds(page) + BuildPictureKinds(page) + BuildOlderKinds(page);
}

} // namespace KindTest
