// The template dialogs on their own: which templates each offers, the upload
// dialog's options, the bubble's place, and a download that Escape cancels.
#include "model/templates/UTemplateManager.h"
#include "ui/templates/FormNewTemplatePage.h"
#include "ui/templates/FormProjectExamples.h"
#include "ui/templates/FormTemplateUpload.h"
#include "ui/templates/FrameTemplateZoomer.h"
#include "ui/templates/UTemplateListItem.h"
#include "base/web/HttpHooks.h"
#include "base/web/ServiceSettings.h"
#include "base/web/UURLHelper.h"
#include "common/TemplateCatalogueFixture.h"
#include "common/TestSupport.h"
#include "ui/controls/QxComsTestSupport.h"
#include "platform/rtl/TRecordingUrlOpener.h"
#include "service/TServiceProcess.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a page entry whose default versions and category pass the dialog's filter, so each case
// below changes only the value it is about.
TAbstractTemplate Page(TVellPlatform platform, int width, const QString& title, const QString& pageVersion = QStringLiteral("5.0"),
                       const QString& projectVersion = QStringLiteral("2.9"), int funcID = 3)
{
    TAbstractTemplate t(TVellTemplateType::ttPageTemplate);
    t.ID = QStringLiteral("p");
    t.Title = title;
    t.TemplatePlatform = platform;
    t.TemplateWidth = width;
    t.PageVersion = pageVersion;
    t.ProjectVersion = projectVersion;
    t.FuncID = funcID;
    return t;
}

} // namespace

TEST(NewTemplatePageDialog, OffersOnlyWhatFitsTheProject)
{
    const auto phone = TVellPlatform::MtMobile;
    const auto web = TVellPlatform::MtWeb;
    struct TCase { const char* What; TAbstractTemplate Entry; TVellPlatform Platform; int FuncID; QString Search; bool Shown; };
    // Each case is tried against a project page 375 wide. The entries are in category 3 and still
    // show with -2, so -2 sets no limit on the category, while 4 shuts them out. Version 10.0 is
    // the telling one: compared as text it sorts before 2.9, because "1" comes before "2", and
    // would slip through; as a number it is higher and is refused.
    const TCase cases[] = {
        {"phone template of the page width", Page(phone, 375, "Login"), phone, -2, {}, true},
        {"phone template of another width", Page(phone, 414, "Login"), phone, -2, {}, false},
        {"web template of any width", Page(web, 1920, "Login"), web, -2, {}, true},
        {"another platform", Page(web, 375, "Login"), phone, -2, {}, false},
        {"page version 5.1", Page(phone, 375, "Login", "5.1"), phone, -2, {}, false},
        {"project version 10.0 compares as a number", Page(phone, 375, "Login", "5.0", "10.0"), phone, -2, {}, false},
        {"another category", Page(phone, 375, "Login"), phone, 4, {}, false},
        {"the category", Page(phone, 375, "Login"), phone, 3, {}, true},
        {"search ignores the category and case", Page(phone, 375, "Big LOGIN form"), phone, 4, QStringLiteral("login"), true},
        {"search without a match", Page(phone, 375, "Login"), phone, -2, QStringLiteral("cart"), false},
    };
    // The filter is a static function, so no dialog or catalogue is needed; the text after each
    // check names the case that failed.
    for (const TCase& c : cases)
        EXPECT_EQ(TFrm_NewTemplatePage::IsTemplateShown(c.Entry, c.Platform, 375, c.FuncID, c.Search), c.Shown) << c.What;
}

TEST(ProjectExamplesDialog, MatchesSizesOnPhonesAndTabletsOnly)
{
    // One entry serves all five checks and is changed on the way, so the order of the lines
    // matters: from the switch of platform on, it is a web example.
    TAbstractTemplate sample(TVellTemplateType::ttSampleTemplate);
    sample.TemplatePlatform = TVellPlatform::MtMobile;
    sample.TemplateWidth = 375;
    sample.TemplateHeight = 667;
    sample.CategoryID = 7;
    EXPECT_TRUE(TFrm_ProjectExamples::ExampleMatches(sample, TVellPlatform::MtMobile, 375, 667, -2));
    // With -2 as the category, the size alone can cause the refusal; the next check keeps the size
    // and lets category 8 against 7 cause it.
    EXPECT_FALSE(TFrm_ProjectExamples::ExampleMatches(sample, TVellPlatform::MtMobile, 360, 640, -2));
    EXPECT_FALSE(TFrm_ProjectExamples::ExampleMatches(sample, TVellPlatform::MtMobile, 375, 667, 8));
    sample.TemplatePlatform = TVellPlatform::MtWeb;
    EXPECT_TRUE(TFrm_ProjectExamples::ExampleMatches(sample, TVellPlatform::MtWeb, 0, 0, 7)) << "web examples of any size";
    // Platform, size and category would all pass here, as the check before shows for web, so the
    // refusal comes from the project version alone.
    sample.ProjectVersion = QStringLiteral("3.0");
    EXPECT_FALSE(TFrm_ProjectExamples::ExampleMatches(sample, TVellPlatform::MtWeb, 0, 0, -2));
}

TEST(TemplateUploadDialog, TrimsAndTakesTheFirstCategoryOfATitle)
{
    TTemplateManager catalogue(TestSupport::NewTempFolder());
    // Two categories share one title, so the title shown cannot tell them apart. The options must
    // then carry the ID of the first, 5 and not 6.
    catalogue.Files().SetCategories(TTemplateCategory::tcSample, {{TTemplateCategory::tcSample, 5, QStringLiteral("Tours")},
                                                                  {TTemplateCategory::tcSample, 6, QStringLiteral("Tours")}});
    TFrm_TemplateUpload dialog(catalogue);
    dialog.SetTemplateType(TVellTemplateType::ttSampleTemplate);
    dialog.show();
    EXPECT_FALSE(dialog.Btn_Upload->isEnabled());
    // Blanks alone count as no title, so the button stays off.
    QTest::keyClicks(dialog.Edt_Title, QStringLiteral("  "));
    EXPECT_FALSE(dialog.Btn_Upload->isEnabled());
    // Typing adds to what the box holds, so it now reads two blanks, "City tour" and one more
    // blank. That makes the trimmed title below a check on both ends.
    QTest::keyClicks(dialog.Edt_Title, QStringLiteral("City tour "));
    EXPECT_TRUE(dialog.Btn_Upload->isEnabled());
    QTest::keyClicks(dialog.Mem_Description, QStringLiteral("  Walks  "));
    const TTemplateUploadOptions options = dialog.Options();
    EXPECT_EQ(options.Title, QStringLiteral("City tour"));
    EXPECT_EQ(options.Description, QStringLiteral("Walks"));
    // The category travels as its ID written as text, not as its title.
    EXPECT_EQ(options.Category, QStringLiteral("5"));
    EXPECT_EQ(options.TemplateType, int(TVellTemplateType::ttSampleTemplate));
}

TEST(TemplateZoomer, StaysInsideItsDialogAtTheEdges)
{
    // The texts are loaded before the zoomer exists, since the author line checked below is made
    // from them.
    QxComsTest::LoadEnglishTexts();
    TTemplateManager catalogue(TestSupport::NewTempFolder());
    QWidget host;
    host.resize(600, 400);
    // The zoomer is a child of the host, so its geometry is in the host's coordinates and can be
    // compared with the host's rectangle directly. Being declared after the host it is also
    // destroyed first and leaves its parent; the other way round the host would delete an object
    // on the stack.
    TFrame_TemplateZoomer zoomer(catalogue, &host);
    TAbstractTemplate t(TVellTemplateType::ttPageTemplate);
    t.ID = QStringLiteral("a");
    t.Author = QStringLiteral("Ann");
    zoomer.SetSource(&t);
    EXPECT_EQ(zoomer.Txt_Author->text(), QStringLiteral("Author: Ann")) << "an English colon, which every font can show";
    // The first item sticks out at the top left. The second ends at 720 by 540, beyond the 600 by
    // 400 host. The third lies well inside.
    for (const QRect& item : {QRect(-50, -50, 220, 240), QRect(500, 300, 220, 240), QRect(200, 100, 220, 240)}) {
        zoomer.ShowControl(item);
        EXPECT_TRUE(host.rect().contains(zoomer.geometry())) << item.x() << "," << item.y();
    }
    zoomer.ShowControl(QRect(200, 100, 220, 240));
    EXPECT_EQ(zoomer.x(), 200 + (220 - zoomer.width()) / 2) << "centred above the item";
    // The item starts at y 100, so an overlap of 30 puts the lower edge of the bubble at 130.
    EXPECT_EQ(zoomer.y() + zoomer.height(), 130) << "its lower 30 pixels over the item";
    // Over the list's first row it moves down rather than leave the list.
    const QRect list(20, 60, 560, 320);
    // The usual place would put the lower edge at 62 + 30 = 92, and the top of any bubble higher
    // than 32 pixels above the list, which starts at 60. The top is therefore held at 60, and the
    // bubble covers more of the item.
    zoomer.ShowControl(QRect(20, 62, 220, 240), list);
    EXPECT_TRUE(list.contains(zoomer.geometry()));
    EXPECT_EQ(zoomer.y(), 60);
}

TEST(ProjectExamplesDialog, EscapeDuringADownloadCancelsItAndLeavesNoFile)
{
    const QString data = TestSupport::NewTempFolder();
    // The catalogue is imported into the data folder before the service starts on that same
    // folder. A result of 0 means the import succeeded.
    ASSERT_EQ(TemplateFixture::ImportCatalogue(QStringLiteral(PLV_SERVICE_BIN), data, TestSupport::NewTempFolder(),
                                                {{.Kind = QStringLiteral("sample"), .Name = QStringLiteral("Tour"), .CategoryID = 7}},
                                                QJsonObject{}),
              0);
    TServiceProcess service(data);
    ASSERT_TRUE(service.IsRunning());
    // The service address is shared by the whole process, so it is kept here and put back at the
    // end for the tests that follow. The addresses derived from it are rebuilt after each change.
    const QString savedBase = ServiceBaseURL();
    SetServiceBaseURL(service.Address());
    TURLHelper::BuildURLs();
    {
        // The two scopes fix the order of the ending: the dialog goes first, the catalogue
        // outlives it for the checks on the list, and both are gone before the service address
        // changes back.
        TTemplateManager catalogue(TestSupport::NewTempFolder());
        {
            TFrm_ProjectExamples dialog(catalogue);
            dialog.show();
            // The catalogue starts in a fresh folder, so the one row can only have come from the
            // service.
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Lst_Examples->count() == 1; }, 120000));
            QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
            EXPECT_TRUE(dialog.IsDownloading());
            // The single Escape has to do both: close the dialog and end the download.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_FALSE(dialog.IsDownloading());
        }
        // Events run on for half a second after the dialog is destroyed, so that a late answer
        // would have its chance to store a file before the check.
        QTest::qWait(500);
        // The entry itself stays in the list after the cancel; only its file must be missing. The
        // size is asserted first because the next line reads entry 0.
        ASSERT_EQ(catalogue.TemplateList().size(), 1);
        EXPECT_FALSE(catalogue.TemplateList()[0].IsDownload(catalogue.TemplatesFolder()));
    }
    SetServiceBaseURL(savedBase);
    TURLHelper::BuildURLs();
}

// The list's context menu: "Open" or "Download" for the row clicked, and
// "Preview" only for a web address, which goes to the desktop's browser.
TEST(ProjectExamplesDialog, TheContextMenuOpensAndPreviewsOnlyWebAddresses)
{
    QxComsTest::LoadEnglishTexts();
    // The menu text is compared with the literal "Download" further down, so the test stops here
    // if the English texts are not in use.
    ASSERT_EQ(MessageText(TVellMessageID::msgTemplateDownload), QStringLiteral("Download"));
    const QString savedBase = ServiceBaseURL();
    SetServiceBaseURL(QStringLiteral("http://127.0.0.1:1")); // nobody answers: the local index shows
    TURLHelper::BuildURLs();
    TTemplateManager catalogue(TestSupport::NewTempFolder());
    struct TCase { const char* Title; const char* ViewURL; bool Shown; };
    // The order counts: the entries are stored in this order, and row n of the list is later
    // checked against case n.
    const TCase cases[] = {
        {"Web tour", "https://example.org/tour", true},
        {"File tour", "file:///etc/passwd", false},
        {"Script tour", "javascript:alert(1)", false},
        {"Bare tour", "", false},
    };
    QList<TAbstractTemplate> samples;
    for (const TCase& c : cases) {
        TAbstractTemplate sample(TVellTemplateType::ttSampleTemplate);
        // The first word of the title becomes the ID, such as "Web" for "Web tour", which gives
        // the four entries different IDs.
        sample.ID = QString::fromLatin1(c.Title).section(u' ', 0, 0);
        sample.Title = QString::fromLatin1(c.Title);
        sample.TemplatePlatform = TVellPlatform::MtMobile;
        sample.TemplateWidth = 375;
        sample.TemplateHeight = 667;
        sample.ProjectVersion = QStringLiteral("2.9");
        sample.PageVersion = QStringLiteral("5.0");
        sample.ViewURL = QString::fromLatin1(c.ViewURL);
        samples << sample;
    }
    // The index is written before the dialog is made, because it is what the list falls back on
    // when the service does not answer.
    ASSERT_TRUE(catalogue.Files().SetTemplateList(TVellTemplateType::ttSampleTemplate, samples));
    // Collects the addresses handed to the desktop, so the test can compare them at the end. It is
    // declared before the dialog and so outlives it.
    TestSupport::TRecordingUrlOpener opener;
    TFrm_ProjectExamples dialog(catalogue);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The dialog asks the service once; the failed answer rebuilds the list
    // from the index.
    constexpr int Mark = Qt::UserRole + 77;
    // The mark lives on the item object. A rebuild replaces the items, so the mark's absence from
    // row 0 shows that the list was filled anew.
    dialog.Lst_Examples->item(0)->setData(Mark, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Lst_Examples->item(0)->data(Mark).isValid(); }, 120000));
    ASSERT_EQ(dialog.Lst_Examples->count(), 4);
    // The list lays its items out on its next turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Lst_Examples->visualItemRect(dialog.Lst_Examples->item(3)).isEmpty(); }, 30000));
    for (int row = 0; row < 4; ++row) {
        const TCase& c = cases[row];
        SCOPED_TRACE(c.Title);
        QWidget* viewport = dialog.Lst_Examples->viewport();
        // An item's rectangle is in viewport coordinates, but the click below goes to the dialog's
        // window, so the point is mapped first.
        const QPoint at = viewport->mapTo(&dialog, dialog.Lst_Examples->visualItemRect(dialog.Lst_Examples->item(row)).center());
        // The click is sent to the window and not to the list widget: Qt makes the context menu
        // event while it handles a window's mouse input, and a click sent straight to a widget
        // would skip that.
        QTest::mouseClick(dialog.windowHandle(), Qt::RightButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Pop_Example->isVisible(); }, 30000));
        EXPECT_EQ(dialog.Lst_Examples->currentRow(), row) << "the row clicked is the one the menu acts on";
        EXPECT_EQ(dialog.Pop_Example->Mu_Open->text(), QStringLiteral("Download"));
        EXPECT_TRUE(dialog.Pop_Example->Mu_Open->isEnabled());
        EXPECT_EQ(dialog.Pop_Example->Mu_View->isVisible(), c.Shown);
        // Either branch leaves the menu closed, so the wait for it in the next round cannot be met
        // by the menu of the row before.
        if (c.Shown)
            QTest::mouseClick(dialog.Pop_Example, Qt::LeftButton, {},
                              dialog.Pop_Example->actionGeometry(dialog.Pop_Example->Mu_View).center());
        else
            dialog.Pop_Example->close();
        EXPECT_FALSE(dialog.Pop_Example->isVisible());
    }
    // The whole list is compared, which also proves that the file, script and empty addresses
    // never reached the opener and that the web address did so once.
    EXPECT_EQ(opener.Opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/tour"))});
    EXPECT_TRUE(dialog.isVisible()) << "a preview leaves the dialog open";
    SetServiceBaseURL(savedBase);
    TURLHelper::BuildURLs();
}

// A list shows the stand-in until a thumbnail arrives: a thumbnail of any
// shape takes the stand-in's square, its picture centred, so the title does
// not jump and nothing of the stand-in stays painted under it.
TEST(TemplateListThumbnails, EveryShapeTakesTheStandInSquare)
{
    const QString folder = TestSupport::NewTempFolder();
    struct TCase { const char* What; QSize Picture; };
    for (const TCase& c : {TCase{"wide", {240, 180}}, TCase{"tall", {90, 300}}, TCase{"small", {40, 30}}}) {
        QImage picture(c.Picture, QImage::Format_ARGB32);
        // The fill is fully opaque, so a clear pixel in the thumbnail can only be margin. PNG
        // keeps colours exactly, which lets the centre be compared for equality.
        picture.fill(QColor(0x2E, 0x86, 0xDE));
        const QString file = folder + QStringLiteral("/%1.png").arg(QLatin1String(c.What));
        ASSERT_TRUE(picture.save(file));
        const QImage thumb = TTemplateListItem::ThumbnailFromFile(file).toImage();
        EXPECT_EQ(thumb.size(), TTemplateListItem::StandIn(false).size()) << c.What;
        EXPECT_EQ(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), QColor(0x2E, 0x86, 0xDE)) << c.What << ": centred";
        // A square picture may fill the whole square and leave no margin, so the corner is checked
        // only for the other shapes.
        if (c.Picture.width() != c.Picture.height())
            EXPECT_EQ(thumb.pixelColor(0, 0).alpha(), 0) << c.What << ": the margin is clear";
    }
}
