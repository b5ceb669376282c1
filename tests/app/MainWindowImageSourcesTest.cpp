// The import-image dialog's web and photo-search sources through the real
// window, against a local stand-in for the web: a double click on a picture
// of a filled page opens the dialog, the source is picked in its list, an
// address or search words are typed, and the picture chosen lands on the
// page as one step. Failures are told in the dialog and change nothing; the
// source and the check boxes are remembered.
#include "RealWindowFixture.h"
#include "../service/TServiceProcess.h"

#include "platform/net/TLocalHttpServer.h"

#include "base/web/TClientRequest.h"
#include "ui/controls/UProgressIndicator.h"

#include "base/options/UPlotvaneOptions.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/FormImportImage.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/UImageGrid.h"
#include "ui/editor/UImageImportPicker.h"
#include "ui/editor/UPhotoSearch.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "model/history/TUndoPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

// The picture is encoded in memory by a buffer that writes straight into the returned array. PNG
// loses nothing, so the tests can compare pixels with exact colours. The default of 60 x 30 is
// also the size the web address test expects the image to take on the page.
QByteArray PngOf(QColor colour, QSize size = QSize(60, 30))
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Photo ids name their colour: "1" red, "2" green, anything else blue.
QColor ColourOfPhoto(const std::string& id)
{
    // Reply numbers its photos from 1, so the first cell of a result shows red, the second green
    // and the others blue.
    return id == "1" ? QColor(Qt::red) : id == "2" ? QColor(Qt::green) : QColor(Qt::blue);
}

// The handlers run on the server's own threads while the test drives the dialog on its thread.
// What they note about requests is therefore written under seenMutex, and holdSearch is atomic.
// Tests steer the server through searchReply and holdSearch, and read back what the dialog sent
// through Seen.
class MainWindowImageSourcesTest : public TRealWindowTest {
protected:
    // The present options and search addresses are noted before anything replaces them, so the
    // destructor can put them back. All routes are registered before the server starts, so no
    // request can come in ahead of its handler.
    MainWindowImageSourcesTest() : TRealWindowTest(QSize(1200, 900))
    {
        TAppOption& options = *AppOption();
        savedOptions = {options.Worker()->ImportImageMethod, options.Worker()->IsImportImageComIsOriginSize,
                        options.Worker()->IsImportImageComIsCompress};
        savedSearch = TPhotoSearch::SearchURL();
        savedPattern = TPhotoSearch::PictureURLPattern();
        httplib::Server& web = server.Server();
        // Orange is none of the photo colours, so this picture cannot be mistaken for a search
        // result.
        web.Get("/web/picture.png", [](const httplib::Request&, httplib::Response& reply) {
            const QByteArray png = PngOf(QColor(255, 140, 0));
            reply.set_content(png.toStdString(), "image/png");
        });
        // This answer arrives properly and only its content is wrong, which is a different failure
        // from an address that has no route.
        web.Get("/web/page.html", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("<html>no picture</html>", "text/html");
        });
        // The waiting is done before the lock is taken, so a held search does not block Seen. The
        // limit of 500 rounds of 10 ms also frees the server thread when a test stops early with
        // holdSearch still set.
        web.Get("/rest", [this](const httplib::Request& request, httplib::Response& reply) {
            // A held search answers once the test lets it go (or after 5 s).
            for (int waited = 0; holdSearch && waited < 500; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The old query is dropped first, so a parameter that the new request leaves out
            // cannot linger from the one before. The lock spans the whole copy, and a reader gets
            // one complete query.
            std::lock_guard<std::mutex> lock(seenMutex);
            seen = {};
            for (const auto& [name, value] : request.params)
                seen[name] = value;
            ++searches;
            reply.set_content(searchReply, "text/javascript");
        });
        // The groups follow the address pattern set below, and matches[0] is the whole path, so
        // the photo's id is matches[3]. The second photo of Reply is asked for as
        // /pics/3/s2/2_x2.jpg, which gives "2" and a green picture.
        web.Get(R"(/pics/(\d+)/(\w+)/(\w+)_(\w+)\.jpg)", [this](const httplib::Request& request, httplib::Response& reply) {
            {
                // The cells may fetch their pictures at the same time. The inner block releases
                // the lock before the picture is encoded, so requests wait for each other just
                // while these two strings are written.
                std::lock_guard<std::mutex> lock(seenMutex);
                pictureAccept = request.get_header_value("Accept");
                pictureAgent = request.get_header_value("User-Agent");
            }
            // The bytes are PNG although they are announced as JPEG. Real JPEG compression could
            // shift the colours, and the tests compare them exactly.
            const QByteArray png = PngOf(ColourOfPhoto(request.matches[3]));
            reply.set_content(png.toStdString(), "image/jpeg");
        });
        server.Start();
        // Both addresses are needed: the first answers a search with a list of photos, the second
        // is filled in with a photo's four values to fetch its picture.
        TPhotoSearch::SetSearchURL(server.Url("/rest"));
        TPhotoSearch::SetPictureURLPattern(server.Url("/pics/%1/%2/%3_%4.jpg"));
    }
    // The options and the search addresses belong to the whole program, not to the window, so
    // without this a test's choices and a stopped server's addresses would carry over into the
    // next test.
    ~MainWindowImageSourcesTest() override
    {
        TAppOption& options = *AppOption();
        options.Worker()->ImportImageMethod = savedOptions.method;
        options.Worker()->IsImportImageComIsOriginSize = savedOptions.originSize;
        options.Worker()->IsImportImageComIsCompress = savedOptions.compress;
        TPhotoSearch::SetSearchURL(savedSearch);
        TPhotoSearch::SetPictureURLPattern(savedPattern);
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }

    // Gives the tests an image that lies among other components, selected alone, on a page with an
    // empty undo history. A fresh project comes first, so nothing from before takes part.
    TVellImage* ImageOnFilledPage()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellImage* image = nullptr;
        // The loop keeps the first image it meets and merely runs past the remaining components.
        for (TVellComponent* com : FillMixedPage(30))
            if (!image)
                image = dynamic_cast<TVellImage*>(com);
        // An ASSERT cannot be used in a function that returns a value, so the callers check the
        // returned pointer again with one.
        EXPECT_TRUE(image);
        TVellGroup* group = Worker().ActiveGroup();
        group->SelNone(false);
        group->AddToSelection(image);
        Worker().UpdateSelection();
        // Filling the page leaves its own history. Once that is cleared, a later CanUndo speaks
        // for the dialog's work alone.
        Worker().UndoManager()->CurrentPage()->Clear();
        return image;
    }
    // The dialog opens from a double click; drive runs it while it shows.
    void LoadThroughDialog(TVellImage& image, std::function<void(TFrm_ImportImage&)> drive)
    {
        // The picker's handler takes the place of a modal run: it shows the dialog, lets drive
        // work on it, hides it and hands back its result. Since show returns at once, drive has to
        // let events run itself, which it does with qWaitFor. An ASSERT that fails in drive leaves
        // just that function, and the dialog is still hidden and its result returned.
        TImageImportPicker picker([&](QDialog& dialog) {
            auto* import = dynamic_cast<TFrm_ImportImage*>(&dialog);
            EXPECT_TRUE(import);
            ++dialogsShown;
            dialog.show();
            if (import)
                drive(*import);
            dialog.hide();
            return dialog.result();
        });
        // FormPointOfCom answers in window coordinates and the click goes to the canvas, hence the
        // mapping. The dialog has come and gone when the double click returns, so a test can look
        // at the page on its next line.
        QWidget& host = *window->WorkScrollArea()->Host();
        QTest::mouseDClick(&host, Qt::LeftButton, {}, host.mapFrom(window.get(), FormPointOfCom(image)));
    }
    // The rows of the list stand in the order of the source values, which is what the comparison
    // relies on: row 1 is the web address, row 2 the photo search. A failed ASSERT here ends this
    // helper, not the calling test.
    void ChooseSource(TFrm_ImportImage& dialog, int row)
    {
        QListWidget* list = dialog.SourceList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        ASSERT_EQ(int(dialog.Source()), row);
    }
    // A copy is returned, so the caller can read it without the lock while the server goes on
    // writing.
    std::map<std::string, std::string> Seen()
    {
        std::lock_guard<std::mutex> lock(seenMutex);
        return seen;
    }
    // Builds a search answer as a script call with the given number of photos. The four values
    // differ from photo to photo: the first has farm 2, server s1, id 1 and secret x1, the second
    // farm 3, server s2, id 2 and secret x2, and the third is back at farm 1.
    static std::string Reply(int photos)
    {
        std::string list;
        for (int i = 1; i <= photos; ++i)
            list += (i > 1 ? "," : "") + std::string(R"({"farm":)") + std::to_string(i % 3 + 1) +
                    R"(,"server":"s)" + std::to_string(i) + R"(","id":")" + std::to_string(i) +
                    R"(","secret":"x)" + std::to_string(i) + R"("})";
        // The list is wrapped in a call of jsonFlickrApi and not sent as bare JSON, the form that
        // the test of unreadable replies sees refused.
        return "jsonFlickrApi({\"photos\":{\"photo\":[" + list + "]},\"stat\":\"ok\"})";
    }

    TestSupport::TLocalHttpServer server;
    std::mutex seenMutex;
    std::map<std::string, std::string> seen;
    int searches = 0;
    // Set by the test and polled by the search handler on another thread.
    std::atomic<bool> holdSearch = false;
    std::string pictureAccept, pictureAgent;
    // Four photos are fewer than the six a page holds, so a test that leaves this alone gets a
    // short page.
    std::string searchReply = Reply(4);
    int dialogsShown = 0;
    struct {
        int method;
        bool originSize;
        bool compress;
    } savedOptions{};
    QString savedSearch, savedPattern;
};

// Three fifths of the screen's width and 0.64 of its height, rounded to the
// nearest pixel, never lower than 600.
TEST(ImportImageDialogSize, FollowsTheScreen)
{
    // The floor applies to the height alone. For 1366 x 768 the height is 768 x 0.64 = 491.52 and
    // is raised to 600, while the width of 820 stays as calculated.
    const struct {
        QSize Screen;
        QSize Dialog;
    } cases[] = {
            {{1920, 1080}, {1152, 691}}, // 691.2 rounds down
            {{1280, 720}, {768, 600}},   // 460.8 is raised to the least height
            {{2560, 1440}, {1536, 922}}, // 921.6 rounds up
            {{1366, 768}, {820, 600}},   // 819.6 rounds up
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFrm_ImportImage::SizeForScreen(c.Screen), c.Dialog) << c.Screen.width() << " x " << c.Screen.height();
}

// Two failures come before the success in the same dialog, which shows that a failed download
// leaves it ready for another try.
TEST_F(MainWindowImageSourcesTest, AWebAddressLoadsItsPictureAndAFailureIsTold)
{
    TVellImage* image = ImageOnFilledPage();
    ASSERT_TRUE(image);
    LoadThroughDialog(*image, [&](TFrm_ImportImage& dialog) {
        ChooseSource(dialog, 1);
        // This is checked before anything is downloaded or confirmed, so the choice alone has to
        // write the option.
        EXPECT_EQ(AppOption()->Worker()->ImportImageMethod, 1) << "the source is remembered when chosen";
        EXPECT_EQ(dialog.WebEdit()->placeholderText(), QStringLiteral("Enter image URL"));
        EXPECT_EQ(dialog.focusWidget(), dialog.WebEdit());

        // A page that is no picture, then an address nobody answers.
        QTest::keyClicks(dialog.WebEdit(), server.Url("/web/page.html"));
        // The Return key starts this download and the button starts the next ones, so both ways
        // are covered. The wait would end at once if loading had not begun, so the loading state
        // must already be set when the key press returns.
        QTest::keyClick(dialog.WebEdit(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsWebLoading()); }, 5000));
        EXPECT_EQ(dialog.WebInfoLabel()->text(), QStringLiteral("Failed to download image."));
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        // No route has this path, so the server answers with a not found status. The text is set
        // as a whole because typing would add to the earlier address.
        dialog.WebEdit()->setText(server.Url("/web/missing.png"));
        QTest::mouseClick(dialog.WebDownloadButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsWebLoading()); }, 5000));
        EXPECT_EQ(dialog.WebInfoLabel()->text(), QStringLiteral("Failed to download image."));

        dialog.WebEdit()->setText(server.Url("/web/picture.png"));
        QTest::mouseClick(dialog.WebDownloadButton(), Qt::LeftButton);
        // The wait is for the OK button instead of the end of loading, since only a usable picture
        // enables it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(dialog.OkButton()->isEnabled()); }, 5000));
        EXPECT_TRUE(dialog.WebPreview()->isVisible());
        EXPECT_FALSE(dialog.WebInfoLabel()->isVisible());
        // The shot is of the whole dialog, so the middle of the preview has to be mapped into the
        // dialog's coordinates before its pixel is read.
        const QImage shot = dialog.grab().toImage();
        const QPoint middle = dialog.WebPreview()->mapTo(&dialog, dialog.WebPreview()->rect().center());
        EXPECT_EQ(shot.pixelColor(middle), QColor(255, 140, 0)) << "the preview shows the picture";
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    ASSERT_EQ(dialogsShown, 1);
    EXPECT_TRUE(image->IsLoadImage());
    // The page refers to a file in the image cache and not to the web address, so it does not need
    // the server any longer.
    EXPECT_TRUE(image->URL().startsWith(TVellDocument::ImageCacheFolder()));
    EXPECT_TRUE(image->URL().endsWith(QStringLiteral(".png"))) << "named by what it holds";
    EXPECT_EQ(QSizeF(image->Width(), image->Height()), QSizeF(60, 30));
    // The history was empty before the double click, so if a single undo leaves nothing to undo,
    // the load was one step.
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "one step";
}

TEST_F(MainWindowImageSourcesTest, PhotoSearchPagesThroughResultsAndADoubleClickChoosesOne)
{
    TVellImage* image = ImageOnFilledPage();
    ASSERT_TRUE(image);
    // These are set before the double click because the dialog takes its source and its check box
    // from them when it opens.
    AppOption()->Worker()->ImportImageMethod = 2;
    AppOption()->Worker()->IsImportImageComIsOriginSize = false;
    LoadThroughDialog(*image, [&](TFrm_ImportImage& dialog) {
        ASSERT_EQ(dialog.Source(), TFrm_ImportImage::TSource::PhotoSearch) << "the remembered source";
        EXPECT_FALSE(dialog.OriginSizeBox()->isChecked()) << "the remembered size choice";
        EXPECT_FALSE(dialog.PhotoPreviousButton()->isEnabled());
        EXPECT_FALSE(dialog.PhotoNextButton()->isEnabled());

        // The dialog takes its size from the screen it shows on.
        EXPECT_EQ(dialog.size(), TFrm_ImportImage::SizeForScreen(dialog.screen()->size())
                                         .expandedTo(dialog.minimumSizeHint()));

        // While the search runs, the busy indicator turns beside the pages.
        holdSearch = true;
        QTest::keyClicks(dialog.PhotoEdit(), QStringLiteral("red boat & sea"));
        QTest::keyClick(dialog.PhotoEdit(), Qt::Key_Return);
        TActivityIndicator* busy = dialog.PhotoBusyIndicator();
        ASSERT_TRUE(dialog.IsPhotoLoading());
        EXPECT_TRUE(busy->isVisible());
        // Being visible is not enough: a changed angle shows that the indicator really turns while
        // the answer is outstanding.
        const qreal angle = busy->Angle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(busy->Angle() != angle); }, 2000));
        holdSearch = false;
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsPhotoLoading()); }, 5000));
        EXPECT_FALSE(busy->isVisible());
        // A parameter that was not sent reads as an empty string from the map, so its comparison
        // below fails.
        std::map<std::string, std::string> query = Seen();
        EXPECT_EQ(query["method"], "flickr.photos.search");
        EXPECT_EQ(query["format"], "json");
        EXPECT_EQ(query["sort"], "relevance");
        // Pages are counted from 0, and the six results asked for match the six cells of the grid.
        EXPECT_EQ(query["page"], "0");
        EXPECT_EQ(query["per_page"], "6");
        // The words must be escaped in the address. A bare & would end the value after "red boat "
        // and make the rest a parameter of its own.
        EXPECT_EQ(query["text"], "red boat & sea");
        EXPECT_EQ(query["clientversion"], "3.2.8");
        EXPECT_EQ(query["api_key"].size(), 32u);
        EXPECT_FALSE(dialog.PhotoPreviousButton()->isEnabled());
        EXPECT_FALSE(dialog.PhotoNextButton()->isEnabled()) << "four of six: nothing further to page to";

        // Four results: four cells fetch their pictures, two stay empty.
        const QList<TVellImageGridItem*> cells = dialog.PhotoGrid()->Items();
        // The grid makes cells for a full page, however few results came back.
        ASSERT_EQ(cells.size(), 6);
        // The end of the search just brings the list. The pictures are fetched afterwards, so each
        // cell is waited for by itself.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(QTest::qWaitFor([&] { return cells[i]->Status() == TVellImageGridItem::TLoadingStatus::LsSuccess; }, 5000)) << "cells[i]->Status() == TVellImageGridItem::TLoadingStatus::LsSuccess";
        EXPECT_EQ(cells[4]->Status(), TVellImageGridItem::TLoadingStatus::LsNone);
        {
            std::lock_guard<std::mutex> lock(seenMutex);
            EXPECT_EQ(pictureAccept, "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,*/*;q=0.8");
            EXPECT_EQ(pictureAgent, TClientRequest::FixedUserAgent);
        }
        EXPECT_TRUE(cells[0]->Selected()) << "the first cell starts selected";
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        const QImage grid = dialog.PhotoGrid()->grab().toImage();
        EXPECT_EQ(grid.pixelColor(cells[1]->geometry().center()), QColor(Qt::green));

        // An empty cell is chosen without a picture: nothing to confirm.
        QTest::mouseClick(cells[5], Qt::LeftButton);
        EXPECT_TRUE(cells[5]->Selected() && !cells[0]->Selected());
        EXPECT_FALSE(dialog.OkButton()->isEnabled());

        // A full page offers the next one; a short one ends the paging.
        searchReply = Reply(6);
        QTest::mouseClick(dialog.PhotoSearchButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsPhotoLoading()); }, 5000));
        EXPECT_EQ(Seen()["page"], "0");
        ASSERT_TRUE(dialog.PhotoNextButton()->isEnabled());
        QTest::mouseClick(dialog.PhotoNextButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsPhotoLoading()); }, 5000));
        EXPECT_EQ(Seen()["page"], "1");
        EXPECT_EQ(Seen()["text"], "red boat & sea");
        EXPECT_TRUE(dialog.PhotoPreviousButton()->isEnabled());
        EXPECT_TRUE(dialog.PhotoNextButton()->isEnabled());
        searchReply = Reply(2);
        QTest::mouseClick(dialog.PhotoNextButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsPhotoLoading()); }, 5000));
        EXPECT_EQ(Seen()["page"], "2");
        EXPECT_FALSE(dialog.PhotoNextButton()->isEnabled());

        // Other words start again from their first page.
        searchReply = Reply(6);
        // The dialog stands on page 2 at this point, so a page of 0 in the next request shows that
        // new words reset the count.
        dialog.PhotoEdit()->setText(QStringLiteral("green field"));
        QTest::mouseClick(dialog.PhotoSearchButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsPhotoLoading()); }, 5000));
        EXPECT_EQ(Seen()["page"], "0");
        EXPECT_EQ(Seen()["text"], "green field");
        EXPECT_FALSE(dialog.PhotoPreviousButton()->isEnabled());
        QTest::mouseClick(dialog.PhotoNextButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsPhotoLoading()); }, 5000));
        EXPECT_EQ(Seen()["page"], "1");
        // The cells are asked for anew, because the list taken above belongs to the first search.
        const QList<TVellImageGridItem*> second = dialog.PhotoGrid()->Items();
        ASSERT_TRUE(QTest::qWaitFor([&] { return second[1]->Status() == TVellImageGridItem::TLoadingStatus::LsSuccess; }, 5000)) << "second[1]->Status() == TVellImageGridItem::TLoadingStatus::LsSuccess";
        QTest::mouseDClick(second[1], Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "a double click chooses and confirms";
    });
    ASSERT_EQ(dialogsShown, 1);
    ASSERT_TRUE(image->IsLoadImage());
    // Green is the second photo. Red here would mean that the cell selected from the start was
    // loaded instead of the clicked one.
    EXPECT_EQ(image->SourceBitmap()->pixelColor(0, 0), QColor(Qt::green));
    EXPECT_TRUE(image->URL().startsWith(TVellDocument::ImageCacheFolder()));
    EXPECT_FALSE(AppOption()->Worker()->IsImportImageComIsOriginSize);
}

TEST_F(MainWindowImageSourcesTest, AnUnreadableSearchReplyIsToldAndTheGridStaysEmpty)
{
    TVellImage* image = ImageOnFilledPage();
    ASSERT_TRUE(image);
    // Noted before the first round, so the comparison at the end covers all the rounds together.
    const QString element = image->URL();
    // The replies fail in different ways, among them JSON outside its jsonFlickrApi call, a call
    // cut off halfway and a call whose object holds no photos. Each gets a newly opened dialog.
    for (const std::string reply : {"", "{\"photos\":{\"photo\":[]}}", "jsonFlickrApi({\"photos\":", "jsonFlickrApi({})"}) {
        searchReply = reply;
        LoadThroughDialog(*image, [&](TFrm_ImportImage& dialog) {
            ChooseSource(dialog, 2);
            dialog.PhotoEdit()->setText(QStringLiteral("boats"));
            QTest::mouseClick(dialog.PhotoSearchButton(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsPhotoLoading()); }, 5000));
            EXPECT_TRUE(dialog.PhotoInfoLabel()->isVisible()) << reply;
            EXPECT_EQ(dialog.PhotoInfoLabel()->text(), QStringLiteral("Failed to download image."));
            EXPECT_TRUE(dialog.PhotoGrid()->Items().isEmpty()) << reply;
            EXPECT_FALSE(dialog.OkButton()->isEnabled());
            // Escape closes the dialog without accepting it, which is the way out when there is
            // nothing to confirm.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
    }
    EXPECT_EQ(image->URL(), element);
    // The history was cleared when the image was prepared, so a step left by any of the rounds
    // would show here.
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
}

// On phone pages unchecking the compress box asks first: No keeps it, Yes
// lets it go; each answer is remembered.
TEST_F(MainWindowImageSourcesTest, UncheckingCompressOnPhonePagesAsksFirst)
{
    // The dialog is made directly, without the double click, because the phone setting and the
    // check box have to be given to it before it shows.
    TFrm_ImportImage dialog(window.get());
    dialog.SetIsMobileProject(true);
    dialog.SetIsCompress(true);
    // The option starts out as true, so that both keeping it after No and clearing it after Yes
    // can be seen. The fixture restores the user's value.
    AppOption()->Worker()->IsImportImageComIsCompress = true;
    dialog.show();
    ASSERT_TRUE(dialog.CompressBox()->isVisible());
    EXPECT_EQ(dialog.OriginSizeBox()->text(), QStringLiteral("Maintain aspect ratio"));
    ASSERT_TRUE(dialog.CompressBox()->isChecked());

    // The answer is laid ready before the click, since the question is put and answered while the
    // click is handled.
    alerts.MessageAnswers = {mrNo};
    QTest::mouseClick(dialog.CompressBox(), Qt::LeftButton);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_TRUE(alerts.Messages.first().Text.startsWith(QStringLiteral("Using too many large images")));
    // The click has already unchecked the box when the question comes, so after No it must be
    // checked again and the option must still agree with it.
    EXPECT_TRUE(dialog.CompressBox()->isChecked());
    EXPECT_TRUE(AppOption()->Worker()->IsImportImageComIsCompress);

    alerts.MessageAnswers = {mrYes};
    QTest::mouseClick(dialog.CompressBox(), Qt::LeftButton);
    EXPECT_FALSE(dialog.CompressBox()->isChecked());
    EXPECT_FALSE(AppOption()->Worker()->IsImportImageComIsCompress);
    QTest::mouseClick(dialog.CompressBox(), Qt::LeftButton);
    EXPECT_EQ(alerts.Messages.size(), 2) << "checking asks nothing";
    EXPECT_TRUE(AppOption()->Worker()->IsImportImageComIsCompress);
    dialog.hide();
}

} // namespace

// The local service's stand-in answers the search from the pictures it is
// given, and a chosen one lands in the image on the page.
TEST_F(MainWindowImageSourcesTest, TheLocalServiceAnswersThePhotoSearch)
{
    const QString photos = TestSupport::NewTempFolder();
    const std::pair<const char*, QColor> pictures[] = {{"red car.png", QColor(Qt::red)}, {"blue car.png", QColor(Qt::blue)},
                                                       {"green tree.png", QColor(Qt::green)}};
    // The file names are what the search goes by: two contain "car", one does not. Each file is
    // closed at the end of its round, so its bytes are on disk before the service starts.
    for (const auto& [name, colour] : pictures) {
        QFile file(photos + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PngOf(colour));
    }
    TServiceProcess service(TestSupport::NewTempFolder(), {QStringLiteral("--photos"), photos});
    ASSERT_TRUE(service.IsRunning());
    // These replace the addresses of the fixture's own server, which gets no request in this test.
    // The destructor still restores the ones noted at the start.
    TPhotoSearch::SetSearchURL(service.ServiceBase() + QStringLiteral("/photos/rest"));
    TPhotoSearch::SetPictureURLPattern(service.ServiceBase() + QStringLiteral("/photos/picture/%1/%2/%3_%4.jpg"));
    TVellImage* image = ImageOnFilledPage();
    ASSERT_TRUE(image);
    AppOption()->Worker()->ImportImageMethod = 2;
    LoadThroughDialog(*image, [&](TFrm_ImportImage& dialog) {
        ASSERT_EQ(dialog.Source(), TFrm_ImportImage::TSource::PhotoSearch);
        // The capital letter is deliberate input: "Car" has to find "red car.png" and "blue
        // car.png".
        QTest::keyClicks(dialog.PhotoEdit(), QStringLiteral("Car"));
        QTest::keyClick(dialog.PhotoEdit(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!dialog.IsPhotoLoading()); }, 10000));
        const QList<TVellImageGridItem*> cells = dialog.PhotoGrid()->Items();
        ASSERT_EQ(cells.size(), 6);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(QTest::qWaitFor([&] { return cells[i]->Status() == TVellImageGridItem::TLoadingStatus::LsSuccess; }, 10000)) << "cells[i]->Status() == TVellImageGridItem::TLoadingStatus::LsSuccess";
        EXPECT_EQ(cells[2]->Status(), TVellImageGridItem::TLoadingStatus::LsNone) << "two pictures have the word";
        // The names are sorted, with blue car before red car, so the second cell is the red one.
        // It differs from the cell selected at the start, which makes the double click matter.
        QTest::mouseDClick(cells[1], Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    ASSERT_TRUE(image->IsLoadImage());
    EXPECT_EQ(image->SourceBitmap()->pixelColor(0, 0), QColor(Qt::red)) << "the second of the sorted names: red car";
}
