/*
 * Puts English default texts into the message table and builds a fixed list of twenty components
 * with chosen properties. The texts go in before the first component is made, since the menu and
 * the site map are left with their default text and show what the table holds. Tests address the
 * returned list by position and compare the written values, so the order and the numbers here are
 * part of what they rely on. Kinds whose size follows their content are measured after their text
 * and gap are set.
 */
#include "ExtendedKindSamples.h"

#include "base/texts/UMessageID.h"
#include "model/components/kinds/inputs/UVellComExtsExtended.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/kinds/lists/UVellComExtsMenus.h"
#include "model/components/kinds/lists/UVellComExtsSiteMap.h"
#include "model/components/kinds/inputs/UVellComExtsTimer.h"
#include "model/components/kinds/texts/UVellComExtsTipSearchAlert.h"

namespace KindTest {

void UseEnglishExtendedKindTexts()
{
    // The texts use the syntax the parsers read, and tests count on their content: the menu text
    // has eight items and two separators ("---" and "="), from which a test derives the menu's
    // height. In the site map text, \\r stands for a line break inside one box.
    const struct {
        TVellMessageID id;
        const char* text;
    } texts[] = {
        {TVellMessageID::msgComDefaultTextBreadCrumbs, "Home,Software,Download,Plotvane"},
        {TVellMessageID::msgComDefaultTextList, "Item1\r\nItem2\r\nItem3\r\nItem4"},
        {TVellMessageID::msgComDefaultTextToolTip, "Tooltip"},
        {TVellMessageID::msgComDefaultTextLinkBar, "Home,Download, Contact us"},
        {TVellMessageID::msgComDefaultTextMenu,
         "New,Ctrl+N\r\nOpen,Ctrl+O\r\nSave As >\r\n---\r\no Item1\r\nItem2\r\n=\r\nx Toggle Item\r\n-Disabled "
         "Item-\r\nClose"},
        {TVellMessageID::msgComDefaultTextMenuBar, "File, Edit, View, Help"},
        {TVellMessageID::msgComDefaultTextSiteMap,
         "Home\r\n- Product\r\n-- Product1\r\n--Product2\r\n- About us\\rCompany\r\n- Support\r\n- Blog"},
        {TVellMessageID::msgComDefaultTextButtonBar, "Button1,Button2,Button3"},
        {TVellMessageID::msgComDefaultTextAlert, "Alert\r\nAre you sure you want to exit? \r\nNo,Yes"},
        {TVellMessageID::msgComDefaultTextSiteMapErrorPrompt,
         "Opps! The node configuration of sitemap is incorrect, please re-configure it like this way: "
         "\r\n\r\nHome\r\n-Company\r\n-Product..."},
        {TVellMessageID::msgLink, "Link"},
        {TVellMessageID::msgNo, "No"},
        {TVellMessageID::msgYes, "Yes"},
        {TVellMessageID::msgNone, "None"},
        {TVellMessageID::msgEventLoad, "OnLoad"},
    };
    // Only empty slots are filled, so repeated calls change nothing and a text that is already
    // present wins.
    for (const auto& t : texts)
        if (MessageText(t.id).isEmpty())
            MessageTexts[MessageIndex(t.id)] = QString::fromUtf8(t.text);
}

// The round-trip test picks components by index, for example 3 for the first progress bar and 16
// for the tooltip, and expects exactly twenty. Inserting one in the middle shifts those indices.
QList<TVellComponent*> BuildExtendedKinds(TKindPage& page)
{
    UseEnglishExtendedKindTexts();
    QList<TVellComponent*> coms;

    TVellComponent* hotSpot = page.New("HotSpot");
    hotSpot->SetSize(QSizeF(60, 40));
    coms << hotSpot;

    auto* link = page.New<TVellALink>("Link");
    link->SetText("Read the terms");
    link->SetTextColor(0xFF8E24AA);
    coms << link;

    auto* modal = page.New<TVellModalScreen>("ModalScreen");
    // The top byte is the alpha value: 0x80 leaves the colour about half transparent, where the
    // other samples are opaque.
    modal->SetColor(0x8000337F);
    modal->SetSize(QSizeF(160, 90));
    coms << modal;

    auto* bar = page.New<TVellProgressBar>("ProgressBar");
    // The value comes first, then the lowest and the highest allowed one.
    TRange progress(65, 0, 100, 10);
    bar->SetProgress(&progress);
    bar->SetIndicatorColor(0xFF43A047);
    bar->SetTrackColor(0xFFF1F8E9);
    bar->SetWidth(160);
    coms << bar;

    // The same kind a second time, because one bar can show only one style; this one covers the
    // stripe and the hidden border.
    auto* stripe = page.New<TVellProgressBar>("ProgressBar");
    stripe->SetBarStyle(TVellProgressStyle::MfStripe);
    stripe->SetBorderVisible(false);
    stripe->SetSize(QSizeF(160, 16));
    coms << stripe;

    auto* ring = page.New<TVellCircleProgresser>("CircleProgressBar");
    // A value with a fraction shows that the element keeps "33.5" although the ring's label shows
    // whole percent.
    TRange value(33.5f, 0, 100, 10), thickness(8, 1, 16, 1);
    ring->SetProgress(&value);
    ring->SetThickness(&thickness);
    ring->SetIndicatorColor(0xFFE53935);
    ring->SetTrackColor(0xFFFFEBEE);
    ring->SetSize(QSizeF(70, 70));
    coms << ring;

    auto* picker = page.New<TVellColorPicker>("ColorPicker");
    picker->SetColor(0xFFFFB300);
    coms << picker;

    auto* stepper = page.New<TVellNumericStepper>("NumericStepper");
    stepper->SetText("42");
    stepper->SetColor(0xFFFFFDE7);
    coms << stepper;

    auto* date = page.New<TVellDateTimePicker>("DateTimePicker");
    date->SetText("24 / 12 / 2026");
    date->SetWidth(150);
    coms << date;

    auto* list = page.New<TVellList>("List");
    list->SetText("Inbox\r\nDrafts\r\nSent\r\nSpam\r\nTrash");
    list->SetSize(QSizeF(150, 120));
    list->SetIsInterlace(true);
    list->SetShowSeparator(true);
    list->SetSeparatorColor(0xFFBDBDBD);
    list->SetInterlaceColor(0xFFE3F2FD);
    list->SetSelectedColor(0xFF1E88E5);
    list->SetSelectedTextColor(0xFFFFFFFF);
    // Indices count from 0, so this selects "Drafts".
    list->SetSelectedIndex(1);
    // Five rows of 22 make 110, which is less than the list's height of 120.
    TRange rows(22, 16, 200, 1);
    list->SetItemHeight(&rows);
    coms << list;

    auto* crumbs = page.New<TVellBreadCrumbs>("BreadCrumbs");
    crumbs->SetText("Home,Docs,Guide");
    TRange gap(20, 12, 40, 4);
    crumbs->SetGap(&gap);
    // The width is worked out from the captions and the gaps between them, so measuring comes
    // after both are set.
    crumbs->MeasureText();
    coms << crumbs;

    auto* links = page.New<TVellLinkBar>("LinkBar");
    links->SetText("About,Blog,Jobs");
    links->SetSelectedIndex(1);
    links->SetColor(0xFFD81B60);
    TRange linkGap(16, 12, 40, 4);
    links->SetGap(&linkGap);
    links->MeasureText();
    coms << links;

    auto* buttons = page.New<TVellButtonBar>("ButtonBar");
    buttons->SetText("Day,Week,Month");
    buttons->SetWidth(210);
    buttons->SetSelectedIndex(2);
    buttons->SetSelectedColor(0xFF3949AB);
    buttons->SetSelectedTextColor(0xFFFFFFFF);
    TRange border(2, 1, 16, 1);
    buttons->SetThickness(&border);
    coms << buttons;

    // Keeps the default text, which has a row of each sort: shortcut, submenu, separator, radio
    // mark, check mark and disabled. Separators count as rows for the selected index, but here
    // index 1 comes before the first of them and means "Open".
    auto* menu = page.New<TVellMenu>("Menu");
    menu->SetSelectedIndex(1);
    menu->SetSelectedColor(0xFFBBDEFB);
    menu->SetSeparatorColor(0xFF90A4AE);
    coms << menu;

    auto* menuBar = page.New<TVellMenuBar>("MenuBar");
    menuBar->SetText("File,Edit,View");
    menuBar->SetSelectedIndex(0);
    menuBar->SetSelectedColor(0xFFE0E0E0);
    // With automatic size on, the measuring below fits the bar to its three titles.
    menuBar->SetIsAutoSize(true);
    menuBar->MeasureText();
    coms << menuBar;

    // The default text is a valid tree of seven boxes on three levels, so this sample shows boxes
    // rather than the error text.
    auto* siteMap = page.New<TVellSiteMap>("SiteMap");
    coms << siteMap;

    auto* tooltip = page.New<TVellTooltip>("ToolTip");
    tooltip->SetText("Saved just now");
    // Differs from the default AdLeftBottom; a default direction would not be written to the
    // element.
    tooltip->SetTooltipDirection(TTooltipDirection::AdTop);
    tooltip->SetColor(0xFFFFF9C4);
    tooltip->SetSize(QSizeF(130, 48));
    coms << tooltip;

    auto* search = page.New<TVellSearchBox>("Search");
    search->SetText("kettle");
    search->SetTextDirection(TVellTextDirection::tdLeft);
    search->SetSearchStatus(TVellComStatus1::CsDisabled);
    search->SetWidth(150);
    coms << search;

    auto* alert = page.New<TVellAlert>("Alert");
    // Three lines: title, message and button line. "Cancel" becomes the left button and "Delete"
    // the right one.
    alert->SetText("Delete file\r\nThe file goes to the trash.\r\nCancel,Delete");
    alert->SetBtnSelection(TVellYesAndNo::MBYes);
    coms << alert;

    auto* timer = page.New<TVellTimer>("Timer");
    // The upper bound of 100000 belongs to this range only; an interval read from an element is
    // held to 86400000.
    TRange interval(2500, 0, 100000, 100);
    timer->SetInterval(&interval);
    coms << timer;
    return coms;
}

} // namespace KindTest
