// The phone preview from the main window: the run command and its QR-code
// button beside the run button are there for phone and tablet projects only,
// and the button takes no room from the page area; on a saved phone project
// with a full page the button brings up the card, whose code holds the
// address a phone fetches the project from, and the card's close button ends it.
#include "RealWindowFixture.h"

#include "ui/controls/UVellHints.h"
#include "base/utils/UDialogTypes.h"
#include "model/sharing/FakeInstanceService.h"
#include "model/document/UVellAbstractDocument.h"
#include "ui/sharing/FormDownloadApp.h"
#include "ui/sharing/FrameLocalWebServer.h"
#include "ui/sharing/UQxQRCode.h"
#include "platform/rtl/TScheduler.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "app/UMainPhonePreview.h"
#include "app/UMainRunMode.h"

#include "MainWindowProbe.h"
#include "ReviewedImage.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <httplib.h>

using namespace TestSupport;

namespace {

struct THttpReply {
    int Status = 0;
    QByteArray Body;
};

THttpReply Get(const QUrl& url, const QString& path, const httplib::Headers& headers = {})
{
    httplib::Client client(url.host().toStdString(), url.port());
    client.set_connection_timeout(5);
    const httplib::Result result = client.Get(path.toStdString(), headers);
    if (!result)
        return {};
    return {result->status, QByteArray::fromStdString(result->body)};
}

class MainWindowPhonePreviewTest : public TRealWindowTest {
protected:
    MainWindowPhonePreviewTest() : TRealWindowTest(QSize(1200, 800)) {}

    void NewProject(TVellPlatform platform)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
    }

    QToolButton* QRCodeButton() const { return window->findChild<QToolButton*>(QStringLiteral("Btn_QRCode")); }
    TFrameLocalWebServer* Card() const
    {
        return dynamic_cast<TFrameLocalWebServer*>(window->findChild<QWidget*>(QStringLiteral("FrameLocalWebServer")));
    }

    Rtl::TManualClockScope clock;
    TFakeInstanceService instances;
};

} // namespace

TEST_F(MainWindowPhonePreviewTest, RunCommandAndItsButtonAreForPhoneAndTabletProjects)
{
    QAction* run = window->Action(QStringLiteral("Act_Run"));
    QToolButton* button = QRCodeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(run->isEnabled());
    EXPECT_TRUE(button->isHidden());
    const TOldEvents* hint = GetHintManager().Find(button);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Hint, QStringLiteral("Scan QR code to quick preview"));
    auto* runButton = window->findChild<QToolButton*>(QStringLiteral("Btn_Run"));
    ASSERT_NE(runButton, nullptr);
    // The page area and the side panels as a project without the button has them.
    NewProject(TVellPlatform::MtWeb);
    const QRect pageArea = window->WorkScrollArea()->geometry();
    const int left = window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->width();
    const struct {
        TVellPlatform Platform;
        bool Offered;
    } cases[] = {{TVellPlatform::MtMobile, true},
                 {TVellPlatform::MtWeb, false},
                 {TVellPlatform::MtPad, true},
                 {TVellPlatform::MtDesktop, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Platform));
        NewProject(c.Platform);
        EXPECT_EQ(run->isEnabled(), c.Offered);
        EXPECT_EQ(button->isVisible(), c.Offered);
        EXPECT_EQ(button->isEnabled(), c.Offered);
        EXPECT_EQ(window->WorkScrollArea()->geometry(), pageArea);
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Rect_LeftPanel"))->width(), left);
    }
    // Shown, it sits right of the run button and shows its code picture.
    NewProject(TVellPlatform::MtMobile);
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->parentWidget(), runButton->parentWidget());
    EXPECT_GE(button->x(), runButton->geometry().right());
    EXPECT_LT(button->x(), runButton->geometry().right() + 12);
    const QImage shot = window->grab().toImage();
    const QRect place(button->mapTo(window.get(), QPoint(0, 0)), button->size());
    EXPECT_GT(MatchingCount(shot, place, [](QRgb p) { return qGray(p) < 0x60; }), 20) << "the bar behind is light";
}

TEST_F(MainWindowPhonePreviewTest, QRCodeButtonOffersTheSavedProjectToAPhone)
{
    NewProject(TVellPlatform::MtMobile);
    FillMixedPage(30);
    saveDialog.Answer = folder + QStringLiteral("/Travel");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    const QString file = window->ProjectManager()->FileName();
    ASSERT_FALSE(file.isEmpty());

    TMobilePreviewModule& module = TMainWindowProbe::PhonePreview(*window)->Module();
    module.AddressSource = [] { return std::optional<QStringList>(QStringList{QStringLiteral("127.0.0.1")}); };
    module.TempFolder = folder + QStringLiteral("/temp");
    int notes = 0;
    module.RunDownloadDialog = [&](TForm_DownloadApp&) { return ++notes, int(mrOk); };

    QTest::mouseClick(QRCodeButton(), Qt::LeftButton);
    TFrameLocalWebServer* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(notes, 1);
    ASSERT_EQ(instances.Used.size(), 1);
    clock.Advance(250);
    EXPECT_EQ(card->pos(), card->RestPosition());

    // The window shows the card over the page, with a code in it.
    const QImage shot = window->grab().toImage();
    const QRect code(card->QRCode()->mapTo(window.get(), QPoint(0, 0)), card->QRCode()->size());
    const int dark = MatchingCount(shot, code, [](QRgb p) { return qGray(p) < 80; });
    EXPECT_GT(dark, code.width() * code.height() / 5);
    EXPECT_LT(dark, code.width() * code.height() * 4 / 5);
    // tests/data/shell/phone_preview_card.png was cut from this window
    // picture and checked by eye before it was kept: the help button at the
    // top left, the close cross at the top right, the code in the middle,
    // the line about one local network under it and the red line asking for
    // the newest phone app. The code itself is covered with grey in both:
    // its address holds this run's random path, and it was checked above.
    QImage cardShot = shot.copy(QRect(card->mapTo(window.get(), QPoint(0, 0)), card->size()));
    QPainter(&cardShot).fillRect(QRect(card->QRCode()->mapTo(card, QPoint(0, 0)), card->QRCode()->size()), Qt::gray);
    ExpectLooksAsReviewed(cardShot, QStringLiteral("phone_preview_card"));

    // The phone's requests, on the address the code holds.
    const QUrl url(card->QRCode()->Text());
    ASSERT_EQ(url.host(), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(url.path().endsWith(QStringLiteral("/mobilepreview")));
    const THttpReply version = Get(url, url.path() + QStringLiteral("?pageVersion2=5.1&projectVersion2=2.9"));
    EXPECT_EQ(version.Status, 200);
    const QByteArray name = QUrl::toPercentEncoding(window->ProjectManager()->Name());
    EXPECT_EQ(version.Body.toStdString(),
              R"({"success":"ok","version":")" PLV_VERSION_TEXT R"(","projectName":")" + name.toStdString() + R"(","isTeamProject":false})");
    const THttpReply project = Get(url, url.path(), {{"Referer", "Plotvane"}});
    EXPECT_EQ(project.Status, 200);
    EXPECT_EQ(project.Body, ReadAll(file));
    // Without the run's own path nothing is found.
    EXPECT_EQ(Get(url, QStringLiteral("/mobilepreview"), {{"Referer", "Plotvane"}}).Status, 404);

    // Closed from its own button: the card goes, the server stops and the port is free again.
    QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("Img_Close")), Qt::LeftButton);
    clock.Advance(50);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(instances.Used.isEmpty());
    EXPECT_EQ(Get(url, url.path(), {{"Referer", "Plotvane"}}).Status, 0);
}

// With unsaved edits the QR button asks before it saves: declined, the file
// and the unsaved mark stay as they were and the card says why the phone
// gets nothing; agreed, the project is saved as File > Save saves it and
// the phone gets what was saved.
TEST_F(MainWindowPhonePreviewTest, UnsavedEditsAreSavedOnlyWhenTheUserAgrees)
{
    NewProject(TVellPlatform::MtMobile);
    FillMixedPage(10);
    saveDialog.Answer = folder + QStringLiteral("/Travel");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    const QString file = window->ProjectManager()->FileName();
    ASSERT_FALSE(file.isEmpty());
    const QByteArray saved = ReadAll(file);
    window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(200, 400));
    ASSERT_TRUE(window->ProjectManager()->Document()->IsModified());
    const QString caption = window->windowTitle();

    TMobilePreviewModule& module = TMainWindowProbe::PhonePreview(*window)->Module();
    module.AddressSource = [] { return std::optional<QStringList>(QStringList{QStringLiteral("127.0.0.1")}); };
    module.TempFolder = folder + QStringLiteral("/temp");
    module.RunDownloadDialog = [](TForm_DownloadApp&) { return int(mrOk); };

    alerts.MessageAnswers = {mrNo};
    QTest::mouseClick(QRCodeButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_TRUE(alerts.Messages.first().Text.contains(QStringLiteral("save"))) << alerts.Messages.first().Text.toStdString();
    EXPECT_EQ(ReadAll(file), saved);
    EXPECT_TRUE(window->ProjectManager()->Document()->IsModified());
    EXPECT_EQ(window->windowTitle(), caption);
    TFrameLocalWebServer* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->QRCode()->isVisible());
    auto* why = card->findChild<QLabel*>(QStringLiteral("Lab_error"));
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(why->text(), QStringLiteral("Please save your file before previewing."));
    QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("Img_Close")), Qt::LeftButton);
    clock.Advance(50);
    ASSERT_EQ(Card(), nullptr);

    alerts.MessageAnswers = {mrYes};
    QTest::mouseClick(QRCodeButton(), Qt::LeftButton);
    EXPECT_EQ(alerts.Messages.size(), 2);
    EXPECT_FALSE(window->ProjectManager()->Document()->IsModified());
    EXPECT_NE(ReadAll(file), saved);
    card = Card();
    ASSERT_NE(card, nullptr);
    const QUrl url(card->QRCode()->Text());
    const THttpReply project = Get(url, url.path(), {{"Referer", "Plotvane"}});
    EXPECT_EQ(project.Status, 200);
    EXPECT_EQ(project.Body, ReadAll(file));
}

// Run mode takes the whole window, and closing the project takes the
// preview with it.
TEST_F(MainWindowPhonePreviewTest, PreviewEndsWithARunAndWithTheProject)
{
    NewProject(TVellPlatform::MtPad);
    saveDialog.Answer = folder + QStringLiteral("/Tablet");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    TMobilePreviewModule& module = TMainWindowProbe::PhonePreview(*window)->Module();
    module.AddressSource = [] { return std::optional<QStringList>(QStringList{QStringLiteral("127.0.0.1")}); };
    module.TempFolder = folder + QStringLiteral("/temp");
    module.RunDownloadDialog = [](TForm_DownloadApp&) { return int(mrOk); };
    window->Action(QStringLiteral("Act_Run"))->trigger();
    ASSERT_NE(Card(), nullptr);
    window->activateWindow();
    QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_F5);
    clock.Advance(1100);
    QApplication::processEvents();
    ASSERT_TRUE(TMainWindowProbe::RunMode(*window)->IsRunning());
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(instances.Used.isEmpty());
    QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key_Escape);
    clock.Advance(1600);
    QApplication::processEvents();
    EXPECT_FALSE(TMainWindowProbe::RunMode(*window)->IsRunning());

    window->Action(QStringLiteral("Act_Run"))->trigger();
    ASSERT_NE(Card(), nullptr);
    window->CloseProject(false);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(instances.Used.isEmpty());
}

// A synchronisation that changed the project reads it again: a running
// preview offers the phone the project as it is now.
TEST_F(MainWindowPhonePreviewTest, APreviewFollowsTheProjectReadAgainAfterASync)
{
    NewProject(TVellPlatform::MtMobile);
    FillMixedPage(6);
    saveDialog.Answer = folder + QStringLiteral("/Travel");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    const QString file = window->ProjectManager()->FileName();
    ASSERT_FALSE(file.isEmpty());
    // The cloud's newer state, made elsewhere: one more component.
    const QByteArray before = ReadAll(file);
    window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(200, 300));
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    const QByteArray newer = ReadAll(file);
    ASSERT_NE(newer, before);
    {
        QFile restore(file);
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly));
        restore.write(before);
    }
    ASSERT_TRUE(window->ProjectManager()->ReloadProject());

    TMobilePreviewModule& module = TMainWindowProbe::PhonePreview(*window)->Module();
    module.AddressSource = [] { return std::optional<QStringList>(QStringList{QStringLiteral("127.0.0.1")}); };
    module.TempFolder = folder + QStringLiteral("/temp");
    module.RunDownloadDialog = [](TForm_DownloadApp&) { return int(mrOk); };
    QTest::mouseClick(QRCodeButton(), Qt::LeftButton);
    ASSERT_NE(Card(), nullptr);
    const QUrl url(Card()->QRCode()->Text());
    EXPECT_EQ(Get(url, url.path(), {{"Referer", "Plotvane"}}).Body, before);

    // The sync merged the newer state into the file and read it again.
    {
        QFile merged(file);
        ASSERT_TRUE(merged.open(QIODevice::WriteOnly));
        merged.write(newer);
    }
    ASSERT_TRUE(window->ProjectManager()->ReloadProject());
    QApplication::processEvents();
    ASSERT_NE(Card(), nullptr) << "the preview goes on";
    EXPECT_EQ(Get(url, url.path(), {{"Referer", "Plotvane"}}).Body, newer) << "the phone gets the project as it is now";
}
