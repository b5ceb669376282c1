// Pop-up containers on the canvas: what a new one of each kind holds and
// where, placing one as an undoable step, opening it for editing and closing
// it again, and its settings through the property and XML paths.
#include "ui/controls/TScriptedAlertService.h"
#include "ui/editor/UPageComponentEdits.h"
#include "ui/editor/UPageKeyEdits.h"
#include "model/document/TMemoryDocument.h"

#include "base/texts/UMessageID.h"
#include "model/document/UVellPage.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// A page of one platform and size on a page worker.
struct TPopupCanvas {
    // Builds an empty page in three steps whose order counts: the XML is read, platform and sizes
    // are set on the page document, and only then does the worker load the page. The check is an
    // EXPECT because GoogleTest's fatal assertions cannot be used in a constructor, so a failed
    // load is recorded and construction goes on.
    TPopupCanvas(TVellPlatform platform, const QSize& size) : W(Params(platform, size))
    {
        Page = Doc.AddPage(Doc.MainModule(), "P");
        QBuffer buffer;
        // Each arg call replaces every occurrence of its marker, so two calls fill all four size
        // attributes.
        buffer.setData(QStringLiteral("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"%1\" measureH=\"%2\" "
                                      "defaultW=\"%1\" defaultH=\"%2\"><controls controlCount=\"0\"/></vellup>")
                               .arg(size.width())
                               .arg(size.height())
                               .toUtf8());
        buffer.open(QIODevice::ReadOnly);
        Page->PageDocument()->LoadFromStream(buffer);
        Page->PageDocument()->SetVellPlatform(platform);
        Page->PageDocument()->SetDefaultPageSize(size);
        Page->PageDocument()->SetPageSize(size);
        EXPECT_TRUE(W.Session().LoadPage(Page, false, false));
    }
    static TVellProjectParams Params(TVellPlatform platform, const QSize& size)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = size;
        return params;
    }
    // Null means either that placing was refused or that the new component is not a T, so callers
    // check the result before using it.
    template <class T>
    T* Place(const char* typeID)
    {
        return dynamic_cast<T*>(W.ComEdits().PlacePopupContainer(QString::fromLatin1(typeID)));
    }

    // The members are built in this order and destroyed in reverse: the alert service is there
    // before the worker is made and outlives it, and so does the document whose page the worker
    // loads.
    QxComsTest::TScriptedAlertService Alerts;
    TMemoryDocument Doc;
    TVellPage* Page = nullptr;
    TVellPageWorker W;
};

// A missing component gives an empty rectangle, so a comparison with real bounds fails with a
// readable message instead of crashing.
QRectF Bounds(const TVellComponent* com)
{
    return com ? QRectF(com->X(), com->Y(), com->Width(), com->Height()) : QRectF();
}

} // namespace

TEST(PopupContainerTest, NewContainersHoldTheirKindsContentInPlace)
{
    struct Case {
        const char* Kind;
        TVellPlatform Platform;
        QSize Page;
        QRectF Content;
        // Null stands for a kind whose content starts empty.
        const char* InnerKind;
    };
    // Centred contents land on whole pixels (a 401-pixel page centres a
    // 300-pixel panel at 50.5: the panel goes to 51); the alert window on a
    // landscape page takes two thirds of its height, 65 % of that high.
    const Case cases[] = {
            {"PopupPanel", TVellPlatform::MtWeb, QSize(800, 600), QRectF(250, 200, 300, 200), nullptr},
            {"HoverPanel", TVellPlatform::MtWeb, QSize(401, 301), QRectF(51, 51, 300, 200), nullptr},
            {"AlertWindow", TVellPlatform::MtWeb, QSize(1280, 720), QRectF(400, 204, 480, 312), "Alert"},
            {"AlertWindow", TVellPlatform::MtMobile, QSize(360, 640), QRectF(60, 242, 240, 156), "Alert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " on " + std::to_string(c.Page.width()));
        // A fresh canvas for each row, so that a container of an earlier row cannot influence the
        // next.
        TPopupCanvas canvas(c.Platform, c.Page);
        auto* popup = canvas.Place<TVellPopupPanelBase>(c.Kind);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ParentGroup(), canvas.W.RootGroup());
        EXPECT_EQ(Bounds(popup->Content()), c.Content);
        EXPECT_EQ(popup->Content()->TypeID(), QStringLiteral("PopupPanelContent"));
        const auto* content = AsVellGroup(popup->Content());
        if (c.InnerKind) {
            // Fatal, because first() on an empty list is not allowed.
            ASSERT_EQ(content->Items().size(), 1);
            EXPECT_EQ(content->Items().first()->TypeID(), QString::fromLatin1(c.InnerKind));
            // The inner component fills the content completely, so whoever changes the content's
            // size rule has to keep the two in step.
            EXPECT_EQ(content->Items().first()->Size(), popup->Content()->Size());
        } else {
            EXPECT_TRUE(content->Items().isEmpty());
        }
        // The page-sized background dims nothing until the container runs.
        ASSERT_NE(popup->Background(), nullptr);
        EXPECT_EQ(Bounds(popup->Background()), QRectF(QPointF(0, 0), QSizeF(c.Page)));
        EXPECT_FALSE(popup->Background()->Visible());
        EXPECT_FALSE(popup->IsOpened());
        // The container itself is only a 46 by 46 icon on the canvas, whatever the size of its
        // content.
        EXPECT_EQ(popup->Size(), QSizeF(46, 46));
    }
}

TEST(PopupContainerTest, PopupMenuIsAMenuOnTheWebAndAListOnPhones)
{
    TPopupCanvas web(TVellPlatform::MtWeb, QSize(800, 600));
    auto* menu = web.Place<TVellPopupMenu>("PopupMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->Menu(), nullptr);
    EXPECT_EQ(menu->Menu()->TypeID(), QStringLiteral("Menu"));
    // The right edge is checked as a sum, so the menu has to sit flush in the top right corner
    // while its width may change without touching this test.
    EXPECT_EQ(menu->Content()->X() + menu->Content()->Width(), 800);
    EXPECT_EQ(menu->Content()->Y(), 0);
    EXPECT_EQ(menu->CloseByClickMode(), TPopupPanelCloseByClickMode::cmClickAllArea);

    TPopupCanvas phone(TVellPlatform::MtMobile, QSize(360, 640));
    auto* list = phone.Place<TVellPopupMenu>("PopupMenu");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Menu()->TypeID(), QStringLiteral("List"));
    // Colours are written as alpha, red, green, blue: this is a fully opaque light grey.
    EXPECT_EQ(list->Menu()->Color(), 0xFFF0F0F0u);
}

TEST(PopupContainerTest, SlidingDrawerOnlyOnPhoneAndTabletPages)
{
    TPopupCanvas phone(TVellPlatform::MtMobile, QSize(360, 640));
    auto* drawer = phone.Place<TVellSlidingDrawer>("SlidingDrawer");
    ASSERT_NE(drawer, nullptr);
    // The drawer starts at the left edge with the full page height and 80 % of its width: 360 *
    // 0.8 = 288.
    EXPECT_EQ(Bounds(drawer->Content()), QRectF(0, 0, 288, 640));
    EXPECT_TRUE(drawer->IsShowBackground());

    TPopupCanvas web(TVellPlatform::MtWeb, QSize(800, 600));
    // The refusal has three visible parts: a null result, exactly one message and a root group
    // that is still empty. The message is compared word for word, so a change to its text has to
    // be made here too.
    EXPECT_EQ(web.W.ComEdits().PlacePopupContainer(QStringLiteral("SlidingDrawer")), nullptr);
    ASSERT_EQ(web.Alerts.Messages.size(), 1);
    EXPECT_EQ(web.Alerts.Messages.first().Text, QStringLiteral("Can not a create slidingDrawer in this project."));
    EXPECT_TRUE(web.W.RootGroup()->Items().isEmpty());
}

TEST(PopupContainerTest, PlacingIsOneUndoStepAndOnlyAtPageLevel)
{
    TPopupCanvas canvas(TVellPlatform::MtWeb, QSize(800, 600));
    TVellComponent* popup = canvas.W.ComEdits().PlacePopupContainer(QStringLiteral("PopupPanel"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsSelected());
    // The ID is carried through undo and redo instead of the pointer, because undoing takes the
    // component off the page and the pointer must not be relied on after that.
    const QString id = popup->ID();
    canvas.W.UndoManager()->Undo();
    EXPECT_EQ(canvas.W.RootGroup()->GetComByID(id, true), nullptr);
    canvas.W.UndoManager()->Redo();
    auto* again = dynamic_cast<TVellPopupPanelBase*>(canvas.W.RootGroup()->GetComByID(id, true));
    ASSERT_NE(again, nullptr);
    // Redo has to bring back the container with its inner content, not just the bare icon.
    ASSERT_NE(again->Content(), nullptr);

    // Kinds that do not pop up are not placed this way.
    EXPECT_EQ(canvas.W.ComEdits().PlacePopupContainer(QStringLiteral("Button")), nullptr);
}

TEST(PopupContainerTest, OpensOverThePageForEditingAndClosesBackToItsIcon)
{
    TPopupCanvas canvas(TVellPlatform::MtWeb, QSize(800, 600));
    auto* popup = canvas.Place<TVellPopupPanel>("PopupPanel");
    ASSERT_NE(popup, nullptr);
    // Kept from before opening, since the container grows over the page while it is edited and
    // must return to exactly this place and size.
    const QRectF icon = Bounds(popup);
    const auto* content = dynamic_cast<TVellPopupPanelContent*>(popup->Content());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->HintText(), MessageText(TVellMessageID::msgComInteractiveInfoDbClickToEdit));

    // A double-click on the icon, as the canvas hands it on.
    canvas.W.KeyEdits().OpenSelectedAt(*popup, QPointF(10, 10));
    // Opening works on the selected component, and a newly placed container is already selected.
    // Opening changes three things together: the container opens, it enters editing, and its
    // content becomes the active group.
    EXPECT_TRUE(popup->IsOpened());
    EXPECT_TRUE(popup->IsEditing());
    // Editing goes on into what pops up.
    EXPECT_EQ(canvas.W.ActiveGroup(), popup->Content());
    EXPECT_TRUE(popup->Content()->Visible());
    // Only a lower limit is set: the container must cover the 800 by 600 page but may be larger.
    EXPECT_GE(popup->Width(), 800);
    EXPECT_GE(popup->Height(), 600);
    // The content keeps its place on the page while the container covers it.
    EXPECT_EQ(popup->LocalToAbsolute(popup->Content()->Position()),
              canvas.W.RootGroup()->LocalToAbsolute(QPointF(250, 200)));

    // Ending the editing of all groups undoes the whole opening: the container shrinks back to its
    // icon, the content is hidden and the root group is active again.
    canvas.W.EndEditAllGroup();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(Bounds(popup), icon);
    EXPECT_FALSE(popup->Content()->Visible());
    EXPECT_EQ(canvas.W.ActiveGroup(), canvas.W.RootGroup());
}

TEST(PopupContainerTest, EmptyContentHintFollowsEditingAndTransparency)
{
    TPopupCanvas canvas(TVellPlatform::MtWeb, QSize(800, 600));
    auto* popup = canvas.Place<TVellPopupPanel>("PopupPanel");
    ASSERT_NE(popup, nullptr);
    auto* content = dynamic_cast<TVellPopupPanelContent*>(popup->Content());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->HintText(), MessageText(TVellMessageID::msgComInteractiveInfoDbClickToEdit));
    // An alpha of 1 out of 255 is already enough to drop the hint, so the rule asks for a fully
    // transparent content and not for one that merely looks empty.
    content->SetColor(0x01FFFFFF);
    EXPECT_EQ(content->HintText(), QString());
    // With the alpha back at 0 the hint returns, and editing changes its text from the invitation
    // to open into the one for dragging components in.
    content->SetColor(0x00FFFFFF);
    content->SetIsEditing(true);
    EXPECT_EQ(content->HintText(), MessageText(TVellMessageID::msgComInteractiveDragComForEdit));
    // Puts the editing state back before the canvas is destroyed.
    content->SetIsEditing(false);
}

TEST(PopupContainerTest, BackgroundKeepsItsAlphaWhileHidden)
{
    TPopupCanvas canvas(TVellPlatform::MtWeb, QSize(800, 600));
    auto* alert = canvas.Place<TVellAlertWindow>("AlertWindow");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Color(), 0x70000000u);
    EXPECT_EQ(alert->Background()->Color(), 0x70000000u);
    // Setting the container's colour passes it on to the background, alpha included.
    alert->SetColor(0x80102030);
    EXPECT_EQ(alert->Background()->Color(), 0x80102030u);
    alert->SetIsShowBackground(false);
    // The shift leaves only the alpha byte, so the test asks for a transparent background and says
    // nothing about its red, green and blue.
    EXPECT_EQ(alert->Background()->Color() >> 24, 0u);
    alert->SetIsShowBackground(true);
    // The alpha 0x80 comes back although the background itself was at 0 in between. The value
    // therefore has to be kept outside the background's own colour while that is hidden.
    EXPECT_EQ(alert->Background()->Color(), 0x80102030u);
}

TEST(PopupContainerTest, FixedScreenPositionIsRefusedOnBlankPagesWithOneMessageInTwo)
{
    TPopupCanvas blank(TVellPlatform::MtBlank, QSize(800, 600));
    auto* popup = blank.Place<TVellPopupPanel>("PopupPanel");
    ASSERT_NE(popup, nullptr);
    popup->SetPositionPolicy(TPopupPanelPositionPolicy::ppScreenFix);
    // The same refused value is set twice on purpose: both calls leave the policy at ppFree, but
    // only the first may show a message.
    popup->SetPositionPolicy(TPopupPanelPositionPolicy::ppScreenFix);
    EXPECT_EQ(popup->PositionPolicy(), TPopupPanelPositionPolicy::ppFree);
    EXPECT_EQ(blank.Alerts.Messages.size(), 1);
    // The refusal concerns the fixed screen position alone; another policy is still accepted on a
    // blank page.
    popup->SetPositionPolicy(TPopupPanelPositionPolicy::ppSourceCom);
    EXPECT_EQ(popup->PositionPolicy(), TPopupPanelPositionPolicy::ppSourceCom);

    TPopupCanvas web(TVellPlatform::MtWeb, QSize(800, 600));
    auto* free = web.Place<TVellPopupPanel>("PopupPanel");
    free->SetPositionPolicy(TPopupPanelPositionPolicy::ppScreenFix);
    EXPECT_EQ(free->PositionPolicy(), TPopupPanelPositionPolicy::ppScreenFix);
    EXPECT_TRUE(web.Alerts.Messages.isEmpty());
}

TEST(PopupContainerTest, SettingsRoundTripThroughThePageAndBadNamesReadAsTheFirst)
{
    TPopupCanvas canvas(TVellPlatform::MtWeb, QSize(800, 600));
    auto* popup = canvas.Place<TVellPopupPanel>("PopupPanel");
    ASSERT_NE(popup, nullptr);
    // Several settings are changed at once, so that one trip through the file covers enumerations,
    // a flag and a range.
    popup->SetAniType(UVellPopupPanels::TPopupPanelAniType::dnZoomIn);
    popup->SetCloseByClickMode(TPopupPanelCloseByClickMode::cmNone);
    popup->SetPositionPolicy(TPopupPanelPositionPolicy::ppSourceCom);
    popup->SetPositionComMode(TPopupPositoinComMode::pcLeft);
    popup->SetIsShowBackground(true);
    // The first number is the value; it is the only part of the range compared after reading.
    TRange delay(700, 0, 1000000, 100);
    popup->SetDelayBeforePopup(&delay);
    const QString id = popup->ID();
    // The order matters: the worker's components are first saved into the page, then the page
    // document is written to the stream. The search for "dnZoomIn" below confirms that the setting
    // got that far and that it is stored by name.
    canvas.W.Session().SavePageComsData(true);

    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    canvas.Page->PageDocument()->SaveToStream(saved);
    ASSERT_TRUE(saved.data().contains("dnZoomIn"));
    ASSERT_TRUE(canvas.W.Session().LoadPage(canvas.Page, false, false));
    // Loading the page again builds its components anew, so the container is looked up by its ID
    // and the earlier pointer is not used any more.
    auto* read = dynamic_cast<TVellPopupPanel*>(canvas.W.RootGroup()->GetComByID(id, true));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->AniType(), UVellPopupPanels::TPopupPanelAniType::dnZoomIn);
    EXPECT_EQ(read->CloseByClickMode(), TPopupPanelCloseByClickMode::cmNone);
    EXPECT_EQ(read->PositionPolicy(), TPopupPanelPositionPolicy::ppSourceCom);
    EXPECT_EQ(read->PositionComMode(), TPopupPositoinComMode::pcLeft);
    EXPECT_TRUE(read->IsShowBackground());
    EXPECT_EQ(read->DelayBeforePopup()->Value(), 700);
    ASSERT_NE(read->Content(), nullptr);
    ASSERT_NE(read->Background(), nullptr);
    // The content comes back hidden, as a container that is not open has to show only its icon.
    EXPECT_FALSE(read->Content()->Visible());
}

TEST(PopupContainerTest, AnUnknownAnimationNameReadsAsNone)
{
    TPopupCanvas canvas(TVellPlatform::MtWeb, QSize(800, 600));
    auto* popup = canvas.Place<TVellPopupPanel>("PopupPanel");
    ASSERT_NE(popup, nullptr);
    popup->SetAniType(UVellPopupPanels::TPopupPanelAniType::dnFade);
    const QString id = popup->ID();
    canvas.W.Session().SavePageComsData(true);
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    canvas.Page->PageDocument()->SaveToStream(saved);
    QByteArray bytes = saved.data();
    // Without this check a changed spelling in the file would make the replacement below do
    // nothing, and the test would no longer read an unknown name.
    ASSERT_TRUE(bytes.contains("dnFade"));
    bytes.replace("dnFade", "dnSpin");
    // The buffer works directly on bytes, which therefore has to outlive it.
    QBuffer edited(&bytes);
    edited.open(QIODevice::ReadOnly);
    canvas.Page->PageDocument()->LoadFromStream(edited);
    ASSERT_TRUE(canvas.W.Session().LoadPage(canvas.Page, false, false));
    auto* read = dynamic_cast<TVellPopupPanel*>(canvas.W.RootGroup()->GetComByID(id, true));
    ASSERT_NE(read, nullptr);
    // An unknown name costs only the setting: the page still loads, the container is there, and
    // its animation falls back to dnNone.
    EXPECT_EQ(read->AniType(), UVellPopupPanels::TPopupPanelAniType::dnNone);
}
