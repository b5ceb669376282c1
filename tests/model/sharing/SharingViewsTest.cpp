// The phone-preview card with its presenter, the address dialog, the QR code
// control and the publishing dialogs, offscreen.
#include "base/utils/UCloudTypes.h"
#include "base/web/UURLHelper.h"
#include "model/sharing/ULocalWbSvr.h"
#include "ui/presenters/UVellServices.h"
#include "base/utils/UMultiInstanceService.h"
#include "model/sharing/UPreviewProject.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/sharing/FormDownloadApp.h"
#include "ui/sharing/FormReleaseAlert.h"
#include "platform/rtl/TScheduler.h"
#include "ui/sharing/FormSendReview.h"
#include "ui/sharing/FormShareOptions.h"
#include "ui/sharing/FormWebPreviewSetting.h"
#include "ui/sharing/FrameLocalWebServer.h"
#include "ui/sharing/UMobilePreviewModule.h"
#include "ui/sharing/UPresenterLocalWebServer.h"
#include "ui/sharing/UQxQRCode.h"
#include "base/utils/UDialogTypes.h"
#include "common/TestSupport.h"
#include "FakeInstanceService.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <httplib.h>

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// These tests run the preview card, its presenter and the sharing dialogs with real widgets, and
// replace what lies around them with fakes and callbacks. The card tests go from a fake project
// through the presenter to a real local server, then fetch the project back over HTTP to see what
// a phone would get. Dialogs that would block are run by callbacks that click their buttons and
// return the result. Members and callbacks must be in place before a start, because starting reads
// the project and the addresses.
class TFakeProject : public IPreviewProject {
public:
    // Empty until a test sets it, which stands for a project that was never saved to disk.
    QString File;
    QString ID = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    // False plays a user who declines to save.
    bool SaveAllowed = true;
    // Counts the requests to save, so that a test can tell that the user was asked just once.
    int Saves = 0;
    QString ProjectFile() const override { return File; }
    QString ProjectID() const override { return ID; }
    QString ProjectName() const override { return QStringLiteral("Travel app"); }
    bool IsTeamProject() const override { return false; }
    bool SaveIfNeeded() override
    {
        ++Saves;
        return SaveAllowed;
    }
};

// Looks a widget up by its object name. A missing one is recorded as a failure but still returned
// as null, because a fatal assertion cannot be used in a function that returns a value.
template <class T>
T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

bool IsDark(QRgb pixel)
{
    // Grey values run from 0 to 255, so the limit of 80 also accepts dark pixels that are not pure
    // black.
    return qGray(pixel) < 80;
}

// Fetches the project as the phone viewer does, with the Referer that the server expects. No
// response, a status other than 200 and an empty body all give an empty array, which the tests
// read as "nothing is served".
QByteArray FetchProject(const QString& runURL)
{
    const QUrl url(runURL);
    httplib::Client client(url.host().toStdString(), url.port());
    const httplib::Result result = client.Get(url.path().toStdString(), {{"Referer", "Plotvane"}});
    return result && result->status == 200 ? QByteArray::fromStdString(result->body) : QByteArray();
}

class PhonePreviewCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FFolder = NewTempFolder();
        FProject = std::make_shared<TFakeProject>();
        FProject->File = FFolder + QStringLiteral("/travel.vd");
        WriteAll(FProject->File, "first save");
        FWindow.resize(1000, 700);
        FWindow.show();
        FPresenter = std::make_unique<TLocalWebServerPresenter>();
        FPresenter->SetTempFolder(FFolder + QStringLiteral("/temp"));
        // The list is read through the fixture when it is needed, so a test can change FAddresses
        // before it calls Start.
        FPresenter->Server().SetAddressSource([this] { return FAddresses; });
        FPresenter->CreateBinding(&FWindow);
        FPresenter->Show();
        // The card is created by the presenter; the fixture keeps a plain pointer and does not own
        // it.
        FCard = dynamic_cast<TFrameLocalWebServer*>(FPresenter->View());
        ASSERT_NE(FCard, nullptr);
    }

    // Kept apart from SetUp so that a test can first change the project, the addresses or the
    // state of the port. The project has to be set before the activation that copies and serves
    // it.
    void Start()
    {
        FPresenter->SetProject(FProject);
        FPresenter->SetActive(true);
    }

    // Declared before the presenter and so destroyed after it. Time for the card's movement passes
    // only when a test advances this clock.
    Rtl::TManualClockScope FClock;
    TFakeInstanceService FInstances;
    QString FFolder;
    QStringList FAddresses = {QStringLiteral("127.0.0.1")};
    std::shared_ptr<TFakeProject> FProject;
    QWidget FWindow;
    // Declared after the window, the project and the fake service, so it is destroyed before them.
    std::unique_ptr<TLocalWebServerPresenter> FPresenter;
    TFrameLocalWebServer* FCard = nullptr;
};

} // namespace

// 25 rows on 140 pixels: 5-pixel modules, the 125-pixel code drawn scaled to
// fill the control, two modules of white around the finder patterns.
TEST(QRCodeControlTest, UsesWholePixelModulesAndFillsTheControl)
{
    TQxQRCode code;
    code.resize(140, 140);
    // Without a text there is nothing to encode.
    EXPECT_TRUE(code.Bitmap().isNull());
    code.SetText(QStringLiteral("hello"));
    EXPECT_EQ(code.Rows(), 25);
    // 140 / 25 is 5.6, rounded down to 5. Whole-pixel modules give a bitmap of 25 * 5 = 125
    // pixels, and drawing it over 140 makes a module 5.6 pixels wide on screen.
    EXPECT_EQ(code.ModuleSize(), 5);
    EXPECT_EQ(code.Bitmap().size(), QSize(125, 125));
    const QImage shot = code.grab().toImage();
    // The quiet zone ends at 2 * 5 * 140 / 125 = 11.2 pixels.
    EXPECT_FALSE(IsDark(shot.pixel(6, 6)));
    // The first finder module covers 11.2 to 16.8 pixels, so 14 is its middle.
    EXPECT_TRUE(IsDark(shot.pixel(14, 14)));
    // The right finder pattern reaches to 23 modules: 128.8 pixels.
    EXPECT_TRUE(IsDark(shot.pixel(126, 14)));
    // 133 lies beyond 128.8 and therefore in the white margin on the right.
    EXPECT_FALSE(IsDark(shot.pixel(133, 20)));

    // Too small for whole-pixel modules: no code, the placeholder instead.
    code.resize(20, 20);
    code.SetText(QStringLiteral("hello"));
    // 20 pixels for 25 rows leave less than one pixel per module, which rounds down to 0.
    EXPECT_EQ(code.ModuleSize(), 0);
    EXPECT_TRUE(code.Bitmap().isNull());
}

TEST_F(PhonePreviewCardTest, CardFollowsTheServersStatus)
{
    auto* info = Child<QLabel>(FCard, "Lab_Info");
    auto* ok = Child<QPushButton>(FCard, "Btn_OK");
    auto* qrArea = Child<QWidget>(FCard, "Lay_QRCode");
    auto* errorArea = Child<QWidget>(FCard, "Lay_Error");
    // The card is already shown but the server has not been started, so it can only ask for
    // patience.
    EXPECT_EQ(info->text(), QStringLiteral("Preparing data. Please wait..."));
    EXPECT_TRUE(ok->isHidden());

    Start();
    ASSERT_TRUE(FPresenter->Server().Active());
    EXPECT_EQ(FCard->QRCode()->Text(), FPresenter->RunURL());
    EXPECT_EQ(info->text(), QStringLiteral("Make sure computer and mobile phone are connected to the same LAN."));
    EXPECT_FALSE(qrArea->isHidden());
    EXPECT_TRUE(errorArea->isHidden());
    // There is a single address, so there is nothing to choose and the options icon stays hidden.
    EXPECT_TRUE(Child<QToolButton>(FCard, "Img_Set")->isHidden());
    EXPECT_FALSE(Child<QToolButton>(FCard, "Img_Close")->isHidden());
    const QImage shot = FCard->grab().toImage();
    SaveImageForReview(shot, QStringLiteral("phone-preview-card"));
    // The code's geometry is relative to its parent widget; adding the parent's position turns it
    // into coordinates of the screenshot.
    const QRect qr = FCard->QRCode()->geometry().translated(FCard->QRCode()->parentWidget()->pos());
    // More than a fifth of the area must be dark, which an empty control or a placeholder text
    // would not reach.
    EXPECT_GT(MatchingCount(shot, qr, IsDark), qr.width() * qr.height() / 5);

    // This only offers the refresh: the button replaces the text, and nothing is copied until it
    // is clicked.
    FPresenter->RefreshWebServer();
    EXPECT_FALSE(ok->isHidden());
    EXPECT_EQ(ok->text(), QStringLiteral("Refresh"));
    EXPECT_TRUE(info->isHidden());

    // A copy that cannot be made shows the error and serves nothing.
    FProject->ID = QStringLiteral("../elsewhere");
    // The slash in the ID makes the snapshot fail, as the ID is used as a folder name.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(errorArea->isHidden());
    EXPECT_TRUE(qrArea->isHidden());
    EXPECT_EQ(Child<QLabel>(FCard, "Lab_error")->text(), QStringLiteral("Failed to create file."));
    // The copy served before is withdrawn as well. A declined save is treated differently and
    // leaves the old copy in place.
    EXPECT_TRUE(FetchProject(FPresenter->RunURL()).isEmpty());
}

// Saves do not reach the phone until the user asks for a refresh.
// The card rises from below the window's bottom edge into its place in 0.2 s.
TEST_F(PhonePreviewCardTest, CardRisesIntoPlace)
{
    // In the 1000 by 700 window this works out to (450, 330).
    const QPoint rest(1000 - 250 - 300, 700 - 290 - 80);
    EXPECT_EQ(FCard->RestPosition(), rest);
    // The start is at y = 990, with the whole card below the window's edge at 700.
    EXPECT_EQ(FCard->pos(), QPoint(rest.x(), 700 + 290));
    // Half of the 0.2 s has passed, so the card has to be somewhere between the edge and its
    // place. Only y moves.
    FClock.Advance(100);
    EXPECT_GT(FCard->y(), rest.y());
    EXPECT_LT(FCard->y(), 700);
    EXPECT_EQ(FCard->x(), rest.x());
    // 250 ms in total is past the end, and the card must stop at its place and not run beyond it.
    FClock.Advance(150);
    EXPECT_EQ(FCard->pos(), rest);
    FClock.Advance(100);
    EXPECT_EQ(FCard->pos(), rest) << "and stays there";
}

TEST_F(PhonePreviewCardTest, ServedProjectChangesOnlyOnRefresh)
{
    Start();
    EXPECT_EQ(FetchProject(FPresenter->RunURL()), "first save");
    WriteAll(FProject->File, "second save");
    // The file has changed and the card offers the refresh, yet the phone still gets the first
    // copy until the click below.
    FPresenter->RefreshWebServer();
    EXPECT_EQ(FetchProject(FPresenter->RunURL()), "first save");
    QTest::mouseClick(Child<QPushButton>(FCard, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(FetchProject(FPresenter->RunURL()), "second save");

    // A refused save leaves the served copy as it was, and the card says
    // so and keeps the refresh.
    WriteAll(FProject->File, "third save");
    FProject->SaveAllowed = false;
    // The save is declined, so "third save" stays on disk and is never copied.
    FPresenter->GoRefresh();
    EXPECT_EQ(FetchProject(FPresenter->RunURL()), "second save");
    auto* info = Child<QLabel>(FCard, "Lab_Info");
    EXPECT_FALSE(info->isHidden());
    EXPECT_EQ(info->text(), QStringLiteral("Please save your file before previewing."));
    EXPECT_FALSE(Child<QPushButton>(FCard, "Btn_OK")->isHidden());
    EXPECT_FALSE(FCard->QRCode()->isHidden()) << "the older copy is still there to fetch";
}

// One question about unsaved changes when the preview starts; declined,
// the card says why there is nothing to fetch.
TEST_F(PhonePreviewCardTest, AnUnsavedProjectDeclinedAtTheStartServesNothingAndSaysWhy)
{
    FProject->SaveAllowed = false;
    Start();
    // The start asks exactly once and does not repeat the question after the refusal.
    EXPECT_EQ(FProject->Saves, 1);
    // Nothing was served before, so unlike a declined refresh there is no older copy to fall back
    // on.
    EXPECT_TRUE(FetchProject(FPresenter->RunURL()).isEmpty());
    EXPECT_FALSE(Child<QWidget>(FCard, "Lay_Error")->isHidden());
    EXPECT_TRUE(Child<QWidget>(FCard, "Lay_QRCode")->isHidden());
    EXPECT_EQ(Child<QLabel>(FCard, "Lab_error")->text(), QStringLiteral("Please save your file before previewing."));
}

TEST_F(PhonePreviewCardTest, ABusyPortShowsWhyTheServiceDidNotStart)
{
    QTcpServer squatter;
    // The presenter's server already has its port before it starts, which lets the test occupy
    // that port first.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, quint16(FPresenter->Server().Port())));
    // The port is registered as used as soon as the presenter exists, even though the server is
    // not running.
    EXPECT_EQ(FInstances.Used, QList<int>{FPresenter->Server().Port()});
    Start();
    EXPECT_FALSE(FPresenter->Server().Active());
    EXPECT_FALSE(Child<QWidget>(FCard, "Lay_Error")->isHidden());
    EXPECT_EQ(Child<QLabel>(FCard, "Lab_error")->text(), QStringLiteral("Can't start the service..."));
    // Destroying the presenter has to give the port back. The card pointer must not be used after
    // this.
    FPresenter.reset();
    EXPECT_TRUE(FInstances.Used.isEmpty());
}

// With two addresses the options icon shows; choosing the other one restarts
// the server there and redraws the code.
TEST_F(PhonePreviewCardTest, AnotherAddressRestartsTheServerThere)
{
    FAddresses = {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")};
    QStringList offered;
    // The callback stands in for the address dialog and records what was offered. It has to be set
    // before the icon is clicked.
    FPresenter->SetAddressChooser([&](const QStringList& list, const QString&) {
        offered = list;
        return std::optional<QString>(QStringLiteral("127.0.0.2"));
    });
    Start();
    auto* options = Child<QToolButton>(FCard, "Img_Set");
    EXPECT_FALSE(options->isHidden());
    QTest::mouseClick(options, Qt::LeftButton);
    EXPECT_EQ(offered, FAddresses);
    EXPECT_EQ(FPresenter->Server().IP(), QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(FCard->QRCode()->Text().startsWith(QStringLiteral("http://127.0.0.2:")));
    // The restart keeps the project's copy, so no new refresh is needed.
    EXPECT_EQ(FetchProject(FPresenter->RunURL()), "first save");
}

TEST(WebPreviewSettingTest, OffersTheAddressesAndReturnsTheChosenOne)
{
    TFrm_WebPreviewSetting dialog;
    dialog.SetIPList({QStringLiteral("10.0.0.3")});
    EXPECT_EQ(dialog.InfoLabel()->text(), QStringLiteral("IP address"));
    dialog.SetIP(QStringLiteral("10.0.0.3"));
    // With a single address the dialog does not repeat the choice in the label.
    EXPECT_TRUE(dialog.IPLabel()->text().isEmpty());

    dialog.SetIPList({QStringLiteral("10.0.0.3"), QStringLiteral("192.168.1.20")});
    EXPECT_TRUE(dialog.InfoLabel()->text().startsWith(QStringLiteral("There are multiple IP addresses")));
    // With several addresses the user has to pick one before OK is available, although IP()
    // already reports 10.0.0.3.
    EXPECT_FALSE(dialog.ButtonOK()->isEnabled());
    EXPECT_EQ(dialog.IP(), QStringLiteral("10.0.0.3"));
    dialog.SetIP(QStringLiteral("192.168.1.20"));
    EXPECT_TRUE(dialog.ButtonOK()->isEnabled());
    EXPECT_EQ(dialog.IPLabel()->text(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(dialog.IP(), QStringLiteral("192.168.1.20"));
    dialog.SetIP(QStringLiteral("172.16.0.2"));
    // An address that is not in the list cannot be confirmed.
    EXPECT_FALSE(dialog.ButtonOK()->isEnabled());
}

TEST(MobilePreviewModuleTest, StartsOnceAndStops)
{
    QWidget window;
    window.resize(900, 600);
    TMobilePreviewModule module;
    // Answers the note about the phone app at once, so that no dialog blocks the test.
    module.RunDownloadDialog = [](TForm_DownloadApp&) { return int(mrOk); };
    QStringList alerts;
    module.OnAlert = [&](const QString& text) { alerts << text; };
    module.TempFolder = NewTempFolder();
    auto unsaved = std::make_shared<TFakeProject>();
    module.StartMobilePreview(&window, unsaved);
    // The project has no file, so the module alerts and stops before it starts a server.
    EXPECT_FALSE(module.IsRunning());
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Please save your file before previewing.")});

    auto project = std::make_shared<TFakeProject>();
    project->File = module.TempFolder + QStringLiteral("/p.vd");
    WriteAll(project->File, "bytes");
    module.StartMobilePreview(&window, project);
    ASSERT_TRUE(module.IsRunning());
    TLocalWebServerPresenter* first = module.Presenter();
    module.StartMobilePreview(&window, project);
    // A second start while the preview runs must keep the presenter and with it the URL that a
    // phone may already be using.
    EXPECT_EQ(module.Presenter(), first);
    module.StopMobilePreview();
    EXPECT_FALSE(module.IsRunning());
    // The card has to be gone from the window by the time the stop returns, with no event loop run
    // in between.
    EXPECT_TRUE(window.findChildren<TFrameLocalWebServer*>().isEmpty());
}

// The note about the phone app comes before the preview: closing it goes on,
// publishing instead stops, and "don't prompt again" holds from the click on.
TEST(MobilePreviewModuleTest, DownloadNoteComesFirstUntilTheUserDeclinesIt)
{
    TFakeInstanceService instances;
    // The option is global; it is restored at the end so that other tests find it unchanged.
    const bool savedOption = AppOption()->IsShowDownloadAppForm;
    AppOption()->IsShowDownloadAppForm = true;
    QWidget window;
    TMobilePreviewModule module;
    module.TempFolder = NewTempFolder();
    module.AddressSource = [] { return std::optional<QStringList>(QStringList{QStringLiteral("127.0.0.1")}); };
    QStringList opened;
    // Records the address instead of opening a browser.
    module.OpenURL = [&](const QString& url) { opened << url; };
    auto project = std::make_shared<TFakeProject>();
    project->File = module.TempFolder + QStringLiteral("/p.vd");
    WriteAll(project->File, "bytes");

    // Publishing is not available: the note does not offer it.
    int shown = 0;
    // Clicks the download link and then closes the note. Neither counts as a refusal, so the
    // preview must start afterwards.
    module.RunDownloadDialog = [&](TForm_DownloadApp& dialog) {
        ++shown;
        dialog.show();
        EXPECT_TRUE(dialog.PublishButton()->isHidden());
        QTest::mouseClick(dialog.DownloadLink(), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Btn_Close")), Qt::LeftButton);
        return dialog.result();
    };
    module.StartMobilePreview(&window, project);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(opened.size(), 1);
    ASSERT_TRUE(module.IsRunning());
    EXPECT_EQ(FetchProject(module.Presenter()->RunURL()), "bytes");
    module.StopMobilePreview();

    // "Publish now" publishes and no server starts.
    int published = 0;
    // Having this callback is what makes the note offer "Publish now".
    module.PublishProc = [&] { ++published; };
    module.RunDownloadDialog = [&](TForm_DownloadApp& dialog) {
        dialog.show();
        EXPECT_FALSE(dialog.PublishButton()->isHidden());
        QTest::mouseClick(dialog.PublishButton(), Qt::LeftButton);
        return dialog.result();
    };
    module.StartMobilePreview(&window, project);
    EXPECT_EQ(published, 1);
    EXPECT_FALSE(module.IsRunning());

    // Ticked and then cancelled: the note still stays away next time.
    module.RunDownloadDialog = [&](TForm_DownloadApp& dialog) {
        ++shown;
        dialog.show();
        QTest::mouseClick(dialog.NoShowCheck(), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    };
    module.StartMobilePreview(&window, project);
    // The publishing note above does not count itself, so this is the second time counted.
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(AppOption()->IsShowDownloadAppForm);
    EXPECT_TRUE(module.IsRunning());
    module.StopMobilePreview();
    module.StartMobilePreview(&window, project);
    // Still 2: the second start goes straight to the preview without showing the note.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(module.IsRunning());
    module.StopMobilePreview();
    AppOption()->IsShowDownloadAppForm = savedOption;
}

TEST(CloudTypesTest, ValidatorsAcceptOnlyWhatTheServiceTakes)
{
    // The validator is part of the case, so checks for other kinds of text can join the same
    // table.
    struct TCase {
        bool (*Check)(const QString&);
        QString Text;
        bool Expected;
    };
    // A quoted name with a space and an address in brackets are valid, while a domain without a
    // dot is not. The case with a line break shows that the whole text has to match, not just its
    // first line.
    const TCase cases[] = {
        {IsValidEmail, QStringLiteral("anna@example.com"), true},
        {IsValidEmail, QStringLiteral("anna.b@mail.example.co"), true},
        {IsValidEmail, QStringLiteral("\"a b\"@example.com"), true},
        {IsValidEmail, QStringLiteral("anna@[10.0.0.1]"), true},
        {IsValidEmail, QStringLiteral("anna@example"), false},
        {IsValidEmail, QStringLiteral("anna example@x.com"), false},
        {IsValidEmail, QStringLiteral("anna@@example.com"), false},
        {IsValidEmail, QStringLiteral("anna@example.com\nbob@example.com"), false},
        {IsValidEmail, QString(), false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Check(c.Text), c.Expected) << c.Text.toStdString();
}

TEST(ReleaseAlertTest, LayoutFollowsThePlatformAndTheViewCode)
{
    struct TCase {
        TVellPlatform Platform;
        const char* Key;
        bool QRShown;
        bool SettingsShown;
    };
    // The code shows for the phone and the pad only. The settings button depends on the key alone:
    // "demo " and " DEMO" both count as the demo key, so spaces around it and its case do not
    // matter, but "demo1" is an ordinary key.
    const TCase cases[] = {
        {TVellPlatform::MtMobile, "X7K2", true, true},     {TVellPlatform::MtPad, "demo ", true, false},
        {TVellPlatform::MtWeb, " DEMO", false, false},     {TVellPlatform::MtDesktop, "demo1", false, true},
    };
    // Each round overwrites one of the two heights, so the pad and the desktop dialogs are the
    // ones compared at the end.
    int handheldHeight = 0;
    int otherHeight = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        TFrm_ReleaseAlert dialog;
        dialog.SetPublication(MakePublishProjectParam(QStringLiteral("p1"), QLatin1String(c.Key), {}, c.Platform,
                                                      QStringLiteral("pw"), QStringLiteral("https://x.test/s/p1")));
        EXPECT_EQ(!dialog.findChild<QWidget*>(QStringLiteral("Lay_QRCode"))->isHidden(), c.QRShown);
        EXPECT_EQ(!dialog.OptionSettingButton()->isHidden(), c.SettingsShown);
        EXPECT_EQ(dialog.QRCode()->Text(), QStringLiteral("https://x.test/s/p1"));
        (c.QRShown ? handheldHeight : otherHeight) = dialog.height();
    }
    EXPECT_EQ(handheldHeight - otherHeight, 150);
}

TEST(ReleaseAlertTest, ScreenshotShowsTheCodeAndTheAddress)
{
    TFrm_ReleaseAlert dialog;
    QStringList opened;
    dialog.Messages = {[](const QString&) {}, [](const QString&) {}, [&](const QString& url) { opened << url; }};
    dialog.SetPublication(MakePublishProjectParam(QStringLiteral("p1"), QStringLiteral("X7K2"), {},
                                                  TVellPlatform::MtMobile, {}, QStringLiteral("https://x.test/s/p1")));
    dialog.show();
    // Lets the pending layout and paint events run, so that the screenshot and the position of the
    // code are final.
    QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    SaveImageForReview(shot, QStringLiteral("release-dialog"));
    const QWidget* qr = dialog.QRCode();
    const QRect area(qr->mapTo(&dialog, QPoint(0, 0)), qr->size());
    EXPECT_GT(MatchingCount(shot, area, IsDark), area.width() * area.height() / 5);
    QTest::mouseClick(dialog.CopyKeyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("X7K2"));
    // "Click here for help" opens the publishing help page.
    TURLHelper::BuildURLs();
    QTest::mouseClick(dialog.HelpButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    // Two empty strings would pass the comparison below, so the address is first shown not to be
    // empty.
    EXPECT_FALSE(opened[0].isEmpty());
    EXPECT_EQ(opened[0], TURLHelper::ReleaseHelpURL);
}

TEST(ReleaseAlertTest, SettingsAreSubmittedAndThePasswordChangedOnlyWhenTyped)
{
    struct TCase {
        std::optional<QString> Typed; // none: the field is left as it was
        QString Answer;               // "ok", a failure text, or "" for a failure without text
        std::optional<QString> Sent;  // none: the password is left alone
        bool Submitted;
        QString Toast;
        bool Closed;
    };
    // Spaces around the password are trimmed, but one inside it stops the submission before the
    // service is called. A cleared field sends an empty password, which removes the old one; an
    // untouched field sends none. A failure without a text gets the general message, and after any
    // failure the dialog stays open.
    const TCase cases[] = {
        {QStringLiteral("  s3cret  "), QStringLiteral("ok"), QStringLiteral("s3cret"), true, {}, true},
        {QString(), QStringLiteral("ok"), QString(), true, {}, true},
        {std::nullopt, QStringLiteral("ok"), std::nullopt, true, {}, true},
        {QStringLiteral("se cret"), QStringLiteral("ok"), std::nullopt, false, QStringLiteral("The password cannot contain spaces."), false},
        {QStringLiteral("s3cret"), QStringLiteral("Quota exceeded."), QStringLiteral("s3cret"), true, QStringLiteral("Quota exceeded."), false},
        {QStringLiteral("s3cret"), QString(), QStringLiteral("s3cret"), true, QStringLiteral("Failed to submit data."), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed.value_or(QStringLiteral("<untouched>")).toStdString());
        TFrm_ReleaseAlert release;
        QStringList toasts;
        std::optional<QString> sent;
        bool submitted = false;
        bool overlayShown = false;
        release.Messages = {[](const QString&) {}, [&](const QString& t) { toasts << t; }, [](const QString&) {}};
        // The service tells only that a password is set, never which.
        TPublishProjectParam param = MakePublishProjectParam(QStringLiteral("p1"), QStringLiteral("X7K2"), {}, TVellPlatform::MtMobile, {}, {});
        param.HasPassword = true;
        release.SetPublication(param);
        // Differs from both dialog results, so a dialog that never ran cannot pass for an accepted
        // one.
        int result = -1;
        release.RunDialog = [&](QDialog& dialog) {
            auto& options = dynamic_cast<TForm_ShareOptions&>(dialog);
            options.show();
            EXPECT_TRUE(options.SharePassword().isEmpty());
            EXPECT_FALSE(options.PasswordEdit()->placeholderText().isEmpty()) << "the empty field says a password is set";
            options.SubmitProc = [&](const THtmlOptions&, const QString& id, const std::optional<QString>& password,
                                     std::function<void()> ok, TPublishFailure fail) {
                EXPECT_EQ(id, QStringLiteral("p1"));
                // Read during the submission, since the overlay is meant to be visible only while
                // the service is working.
                overlayShown = !options.Indicator()->isHidden();
                submitted = true;
                sent = password;
                c.Answer == QLatin1String("ok") ? ok() : fail(c.Answer);
            };
            // One character typed and deleted again marks the field as edited even when nothing
            // else follows. That is how the case with an empty text differs from the untouched
            // one.
            if (c.Typed) {
                QTest::keyClicks(options.PasswordEdit(), QStringLiteral("x"));
                QTest::keyClick(options.PasswordEdit(), Qt::Key_Backspace);
                QTest::keyClicks(options.PasswordEdit(), *c.Typed);
            }
            QTest::mouseClick(options.ButtonOK(), Qt::LeftButton);
            result = options.result();
            return result;
        };
        QTest::mouseClick(release.OptionSettingButton(), Qt::LeftButton);
        EXPECT_EQ(submitted, c.Submitted);
        // An empty password and no password at all are different values here, so "remove it" and
        // "leave it alone" cannot be confused.
        EXPECT_EQ(sent, c.Sent);
        EXPECT_EQ(overlayShown, c.Submitted);
        EXPECT_EQ(toasts, c.Toast.isEmpty() ? QStringList() : QStringList{c.Toast});
        EXPECT_EQ(result == QDialog::Accepted, c.Closed);
        const bool changed = c.Closed && c.Sent.has_value();
        // Without an accepted change the publication still has its password. After one, it has a
        // password only if the text sent was not empty.
        EXPECT_EQ(release.HasSharePassword(), changed ? !c.Sent->isEmpty() : true);
        // The dialog knows the password only after the user has set it here; until then it stays
        // empty even though one exists.
        EXPECT_EQ(release.SharePassword(), changed ? *c.Sent : QString());
    }
}

TEST(SendReviewTest, SendsTheValidAddressesAndTheNotice)
{
    TFormSendReview review;
    QStringList alerts;
    review.Messages = {[&](const QString& t) { alerts << t; }, [](const QString&) {}, [](const QString&) {}};
    review.Project = {QStringLiteral("p1"), QStringLiteral("Shop"), QStringLiteral("pw"),
                      QStringLiteral("https://x.test/s/p1"), false};
    // Answers at once with one valid address, one invalid and one with spaces around it, so that
    // the filtering shows in what is sent.
    review.ContributorsProc = [](const QString& id, std::function<void(const QStringList&)> ok, TPublishFailure) {
        EXPECT_EQ(id, QStringLiteral("p1"));
        ok({QStringLiteral("anna@example.com"), QStringLiteral("not an address"), QStringLiteral(" bob@example.org ")});
    };
    QString emails;
    QString content;
    review.NotifyProc = [&](const QString&, const QString& to, const QString& text, std::function<void()> ok,
                            TPublishFailure) {
        emails = to;
        content = text;
        ok();
    };
    // Loads the contributors through the callback above and fills in the message, so the callback
    // and the project must be set first.
    review.Prepare();
    EXPECT_EQ(review.MessageBox()->toPlainText(),
              QStringLiteral("The prototype \"Shop\" has been updated. Please review.\n\n"
                             "View address: https://x.test/s/p1\nView password: pw"));
    QTest::mouseClick(review.SendButton(), Qt::LeftButton);
    // The invalid entry is dropped, the other is trimmed, and the rest are joined with a comma.
    EXPECT_EQ(emails, QStringLiteral("anna@example.com,bob@example.org"));
    EXPECT_TRUE(content.startsWith(QStringLiteral("The prototype")));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("The review notice was recorded.")}) << "a personal project's notice is only recorded";
    EXPECT_EQ(review.result(), QDialog::Accepted);

    // No valid address left: the notice still goes, to nobody; the box empty disables Send.
    review.EmailBox()->setPlainText(QStringLiteral("nobody"));
    // Called directly, since the dialog was already accepted and closed by the first sending.
    review.Send();
    EXPECT_EQ(emails, QString());
    review.EmailBox()->setPlainText(QStringLiteral("  "));
    // Spaces alone count as an empty box, whereas the invalid text before still allowed sending.
    EXPECT_FALSE(review.SendButton()->isEnabled());
}
