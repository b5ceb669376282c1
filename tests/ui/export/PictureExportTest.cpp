// Pages written as pictures: the folder tree and the names (running and
// outline numbers, free names, hostile titles), hidden pages, the scale cap,
// JPEG output, cancelling and failures, and that nothing lands outside the
// chosen folder.
#include "ExportTestSupport.h"

#include "ui/export/UExportFileNames.h"
#include "ui/export/UExportUtils.h"

#include "base/core/Error.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ExportTest;

namespace {

// Exports test projects through TExportPicture and reads the output folder back from disk. Most
// tests choose plain or real pictures, build a TExportPictureSetting and hand it with a node list
// to RunExport, which runs the exporter to its end and turns its callbacks into counts. Those
// counts and the files found are then compared with what the page tree demands. The input, release
// and cancel tests hook in through the exporter's own callbacks, and the last test calls the
// naming functions directly without an exporter.
struct TRunResult {
    int Succeeded = 0;
    int Failed = 0;
    int Cancelled = 0;
    QString FailText;
};

// The exporter gets the list by pointer, so the list has to live until the run is over. A
// temporary such as Project() does, because it lasts until the end of the statement that calls
// RunExport.
TRunResult RunExport(TExportProject& p, const TVellNodeList& list, const TExportPictureSetting& setting,
                     const std::function<void(TExportPicture&)>& prepare = {})
{
    TRunResult result;
    TExportPicture exporter(&p.Worker, &list);
    exporter.SetCacheManager(p.Cache.get());
    exporter.Setting = setting;
    exporter.SuccessProc = [&] { ++result.Succeeded; };
    exporter.FailProc = [&](const QString& text) {
        ++result.Failed;
        result.FailText = text;
    };
    // Runs after the default callbacks and the setting are in place, so a test can add to them or
    // replace them.
    if (prepare)
        prepare(exporter);
    exporter.Start();
    // The run must be over when Start() returns. The tests read the counters and the files right
    // after this and never wait.
    EXPECT_FALSE(exporter.IsRunning());
    // Read from the exporter's state and not from a callback, so a cancelled run shows up here
    // even when neither SuccessProc nor FailProc was called.
    if (exporter.IsCancel())
        ++result.Cancelled;
    return result;
}

// Twelve pages: one with child pages, nested folders, a hidden page, a page
// in a hidden folder and titles that try to leave the folder.
class PictureExportTest : public ::testing::Test {
protected:
    // The order of the nodes matters, since both kinds of number in the expected names follow it.
    // On the top level it is Home, Admin, Secret, Drafts, the three hostile titles and Last.
    // Several tests take Home as the first node and Last as the last one, so a new top-level page
    // belongs between them.
    PictureExportTest()
    {
        TVellPage* home = P.Page(nullptr, QStringLiteral("Home"));
        P.Page(home, QStringLiteral("Child A"));
        P.Page(home, QStringLiteral("Child B"));
        TVellModule* admin = P.Doc.AddModule(P.Doc.MainModule(), QStringLiteral("Admin"));
        P.Page(admin, QStringLiteral("Users"));
        P.Page(admin, QStringLiteral("Roles"));
        TVellModule* deep = P.Doc.AddModule(admin, QStringLiteral("Deep"));
        P.Page(deep, QStringLiteral("Logs"));
        // Secret is hidden itself, while Draft below is a shown page in a hidden folder. Two
        // separate settings bring them back, so both kinds are needed.
        P.Page(nullptr, QStringLiteral("Secret"))->SetIsShowNode(false);
        TVellModule* hidden = P.Doc.AddModule(P.Doc.MainModule(), QStringLiteral("Drafts"));
        hidden->SetIsShowNode(false);
        P.Page(hidden, QStringLiteral("Draft"));
        // Taken literally from inside out/Shop, this title would resolve to a file right beside
        // the out folder. The whole-project test therefore lists P.Folder and accepts nothing
        // there but cache and out.
        P.Page(nullptr, QStringLiteral("../../evil"));
        P.Page(nullptr, QStringLiteral("a/b\\c:d"));
        // The literal is split because a hex escape takes in every hex digit that follows.
        // Unsplit, the c of ctl would become part of the character code.
        P.Page(nullptr, QStringLiteral("tab\tand\x01" "ctl"));
        P.Page(nullptr, QStringLiteral("Last"));
        // The count takes in hidden pages and pages of hidden folders, so it does not depend on
        // any export setting.
        EXPECT_EQ(TExportPicture::PagesBelow(*P.Doc.MainModule()), 12);
        Target = P.Folder + QStringLiteral("/out");
    }

    // The base setting that tests copy and then change. It relies on Target, which the constructor
    // fills in last.
    TExportPictureSetting Whole() const
    {
        TExportPictureSetting s;
        s.Scope = UPlotvaneOptionsTypes::TProjectTreeScope::esWhole;
        s.FilePath = Target;
        s.IncludeChildPage = true;
        return s;
    }
    TVellNodeList Project() const { return {P.Doc.MainModule()}; }

    // The framework builds a new fixture for each test, so pages made to fail or files written in
    // one test do not reach the next.
    TExportProject P;
    QString Target;
};

} // namespace

TEST_F(PictureExportTest, WholeProjectMirrorsTheTreeUnderEachNamingChoice)
{
    P.UsePlainPictures();
    // The cases fill the four flags by position, so a flag added in the middle would shift the
    // meaning of every row.
    struct TCase {
        const char* Name;
        bool Serial, Outline, Hidden, ParentHidden;
        QStringList Files;
    };
    // Running numbers count shown pages only, outline numbers count every node. On the top level
    // Home takes 01, and with Secret hidden and folders not counted the first hostile title gets
    // 02. In the outline Home is 1, Admin 2, Secret 3 and Drafts 4, so the same title gets 5 and
    // the hidden nodes leave a gap. Outline names also lie flat in the chosen folder. There the
    // number stands in front before the name is cleaned, so the leading dots of the title survive,
    // while elsewhere they are dropped.
    const QList<TCase> cases = {
            {"titles", false, false, false, false,
             {"Shop/Admin/Deep/Logs.png", "Shop/Admin/Roles.png", "Shop/Admin/Users.png", "Shop/Home/Child A.png",
              "Shop/Home/Child B.png", "Shop/Home/Home.png", "Shop/Last.png", "Shop/a_b_c_d.png", "Shop/_.._evil.png",
              "Shop/tab_and_ctl.png"}},
            // The page with children is 00 in its own folder; each level
            // counts its own pages.
            {"running numbers", true, false, false, false,
             {"Shop/Home/00-Home.png", "Shop/Home/01-Child A.png", "Shop/Home/02-Child B.png",
              "Shop/Admin/01-Users.png", "Shop/Admin/02-Roles.png", "Shop/Admin/Deep/01-Logs.png",
              "Shop/02-_.._evil.png", "Shop/03-a_b_c_d.png", "Shop/04-tab_and_ctl.png", "Shop/05-Last.png"}},
            {"outline numbers", true, true, false, false,
             {"1 Home.png", "1.1 Child A.png", "1.2 Child B.png", "2.1 Users.png", "2.2 Roles.png",
              "2.3.1 Logs.png", "5 .._.._evil.png", "6 a_b_c_d.png", "7 tab_and_ctl.png", "8 Last.png"}},
            {"hidden pages too", false, false, true, false,
             {"Shop/Admin/Deep/Logs.png", "Shop/Admin/Roles.png", "Shop/Admin/Users.png", "Shop/Drafts/Draft.png",
              "Shop/Home/Child A.png", "Shop/Home/Child B.png", "Shop/Home/Home.png", "Shop/Last.png",
              "Shop/Secret.png", "Shop/a_b_c_d.png", "Shop/_.._evil.png", "Shop/tab_and_ctl.png"}},
            // Pages shown themselves inside a hidden folder.
            {"inside hidden folders", false, false, false, true,
             {"Shop/Admin/Deep/Logs.png", "Shop/Admin/Roles.png", "Shop/Admin/Users.png", "Shop/Drafts/Draft.png",
              "Shop/Home/Child A.png", "Shop/Home/Child B.png", "Shop/Home/Home.png", "Shop/Last.png",
              "Shop/a_b_c_d.png", "Shop/_.._evil.png", "Shop/tab_and_ctl.png"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Files of the previous case would otherwise be counted in this one, and names already
        // taken would get a counter because overwriting is off.
        QDir(Target).removeRecursively();
        TExportPictureSetting s = Whole();
        s.AutoAddSerialNumber = c.Serial;
        s.AutoSortPage = c.Outline;
        s.IShowHidePage = c.Hidden;
        s.IsShowPageParentHidden = c.ParentHidden;
        const TRunResult r = RunExport(P, Project(), s);
        EXPECT_EQ(r.Succeeded, 1);
        EXPECT_EQ(r.Failed, 0) << r.FailText.toStdString();
        QStringList expected = c.Files;
        // The lists above are written for reading. Sorting puts them in character code order,
        // where Last comes before _.._evil and that before a_b_c_d, to match the order in which
        // the files are listed.
        expected.sort();
        EXPECT_EQ(TExportProject::Files(Target), expected);
        // Nothing was written beside the chosen folder.
        EXPECT_EQ(QDir(P.Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{"cache", "out"}));
    }
}

TEST_F(PictureExportTest, RealPicturesOfSelectedPagesAndTheCanvasPageComesBack)
{
    P.UseRealPictures();
    // The export draws pages on the worker's canvas. Loading a page that is not part of the export
    // makes it possible to tell at the end that the user's page was put back.
    TVellPage* last = P.Doc.FindPageByID(P.Doc.MainModule()->NodeItems().last()->ID());
    ASSERT_TRUE(P.Worker.Session().LoadPage(last, false, false));
    // One selected node is enough for three files, because Whole() includes child pages. With a
    // selection the paths start at Home and not at the project's Shop folder.
    const TVellNodeList selected = {P.Doc.MainModule()->NodeItems().first()};
    TExportPictureSetting s = Whole();
    s.Scope = UPlotvaneOptionsTypes::TProjectTreeScope::esSelNodes;
    s.Scale = 2;
    const TRunResult r = RunExport(P, selected, s);
    EXPECT_EQ(r.Succeeded, 1);
    EXPECT_EQ(TExportProject::Files(Target), (QStringList{"Home/Child A.png", "Home/Child B.png", "Home/Home.png"}));
    QImage picture(Target + QStringLiteral("/Home/Child B.png"));
    // Stops the test on a missing or wrongly sized picture before pixels are read from it. At
    // scale 2 the 400 by 300 picture stands for a page of 200 by 150, and the pixel (60,50) read
    // below is the page's point (30,25).
    ASSERT_EQ(picture.size(), QSize(400, 300));
    // The red rectangle of the page at (10,10) is in the picture, scaled.
    EXPECT_EQ(QColor(picture.pixel(60, 50)).red(), 255);
    EXPECT_EQ(QColor(picture.pixel(60, 50)).green(), 0);
    EXPECT_EQ(P.Worker.CurrentPage(), last);
}

TEST(PictureExportNames, RunningNumbersAreAsWideAsTheCount)
{
    // Nine pages still get two digits, so the width is at least two. With 120 pages it grows to
    // three.
    for (const int count : {9, 120}) {
        SCOPED_TRACE(count);
        TExportProject p(TVellPlatform::MtWeb, QSize(8, 6));
        for (int i = 1; i <= count; ++i)
            p.Page(nullptr, QStringLiteral("P%1").arg(i));
        p.UsePlainPictures();
        TExportPictureSetting s;
        // The list holds the pages themselves and not the project node, so the files land directly
        // in the chosen folder.
        s.FilePath = p.Folder + QStringLiteral("/out");
        s.AutoAddSerialNumber = true;
        const TRunResult r = RunExport(p, p.Doc.MainModule()->NodeItems(), s);
        EXPECT_EQ(r.Succeeded, 1);
        const QStringList files = TExportProject::Files(s.FilePath);
        // Has to stop the test on a wrong count, since first() and last() need a list that is not
        // empty.
        ASSERT_EQ(files.size(), count);
        EXPECT_EQ(files.first(), count == 9 ? "01-P1.png" : "001-P1.png");
        // The last file is the last page only because of the leading zeros. Without them 99 would
        // sort after 120.
        EXPECT_EQ(files.last(), count == 9 ? "09-P9.png" : "120-P120.png");
    }
}

TEST_F(PictureExportTest, ATakenNameGetsACounterUnlessOverwriting)
{
    P.UsePlainPictures();
    const TVellNodeList last = {P.Doc.MainModule()->NodeItems().last()};
    TExportPictureSetting s = Whole();
    // All three runs go to the same folder. The first takes Last.png, the next two find it taken
    // and become Last(1).png and Last(2).png.
    for (int i = 0; i < 3; ++i)
        RunExport(P, last, s);
    EXPECT_EQ(TExportProject::Files(Target), (QStringList{"Last(1).png", "Last(2).png", "Last.png"}));
    // Overwriting replaces the file in one step: no temporary is left.
    QFile old(Target + QStringLiteral("/Last.png"));
    // Opening for writing empties the picture, and the three bytes written next are no image. If
    // the file loads as a picture after the export, it was really replaced.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    s.OverrideSave = true;
    // With overwriting on, the same run must not produce a Last(3).png.
    EXPECT_EQ(RunExport(P, last, s).Succeeded, 1);
    EXPECT_EQ(TExportProject::Files(Target), (QStringList{"Last(1).png", "Last(2).png", "Last.png"}));
    EXPECT_FALSE(QImage(Target + QStringLiteral("/Last.png")).isNull());
}

TEST(PictureExportScale, EveryKindOfPageIsCappedAtSixThousandPixels)
{
    struct TCase {
        TVellPlatform Platform;
        QSize Page;
        float Scale;
        QSize Picture;
    };
    // The longer side decides. A height of 2400 at scale 3 would be 7200, so the scale drops to
    // 2.5 and a width of 750 becomes 1875. A width of 3000 drops to scale 2, which makes the
    // height 400. The last page stays below the limit and keeps its scale of 3.
    const QList<TCase> cases = {
            {TVellPlatform::MtMobile, QSize(750, 2400), 3, QSize(1875, 6000)},
            {TVellPlatform::MtWeb, QSize(400, 2400), 3, QSize(1000, 6000)},
            {TVellPlatform::MtDesktop, QSize(3000, 200), 3, QSize(6000, 400)},
            {TVellPlatform::MtWeb, QSize(200, 150), 3, QSize(600, 450)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Page.width());
        TExportProject p(c.Platform, c.Page);
        p.Page(nullptr, QStringLiteral("Tall"));
        p.UsePlainPictures();
        TExportPictureSetting s;
        s.FilePath = p.Folder + QStringLiteral("/out");
        s.Scale = c.Scale;
        RunExport(p, p.Doc.MainModule()->NodeItems(), s);
        // A run that wrote nothing fails here too, because the reader then gives an invalid size.
        EXPECT_EQ(QImageReader(s.FilePath + QStringLiteral("/Tall.png")).size(), c.Picture);
    }
}

TEST_F(PictureExportTest, JpegsAreOpaqueAndFollowTheQuality)
{
    P.UseRealPictures();
    const TVellNodeList last = {P.Doc.MainModule()->NodeItems().last()};
    // Filled in loop order, so index 0 belongs to quality 10 and index 1 to quality 95.
    qint64 sizes[2] = {};
    int n = 0;
    for (const int quality : {10, 95}) {
        TExportPictureSetting s = Whole();
        // Each quality gets its own folder, out10 and out95. In a shared one the second file would
        // be named Last(1).jpg.
        s.FilePath = Target + QString::number(quality);
        // JPEG has no alpha channel, so the transparency asked for here has to be flattened onto a
        // colour before saving.
        s.Transprant = true;
        s.FileExtension = QStringLiteral(".jpg");
        s.Quality = quality;
        EXPECT_EQ(RunExport(P, last, s).Succeeded, 1);
        const QString file = s.FilePath + QStringLiteral("/Last.jpg");
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), "jpeg");
        // The corner is compared with 240 and not with 255, because lossy compression can shift
        // the white a little.
        const QImage image = reader.read();
        // A transparent corner is white, not black.
        EXPECT_GT(qGray(image.pixel(image.width() - 2, image.height() - 2)), 240);
        sizes[n++] = QFileInfo(file).size();
    }
    EXPECT_LT(sizes[0], sizes[1]);
}

TEST_F(PictureExportTest, ACancelledRunReportsNeitherSuccessNorFailure)
{
    P.UsePlainPictures();
    int cancelProcs = 0;
    // Capturing e by reference is sound because it names the exporter inside RunExport, which
    // outlives the whole run.
    const TRunResult r = RunExport(P, Project(), Whole(), [&](TExportPicture& e) {
        e.ProgressProc = [&e, &cancelProcs](int, int current, int) {
            // Cancelling from inside the progress callback happens in the middle of the run. The
            // two files expected below show that the second page is still written and the third is
            // not.
            if (current == 2)
                e.Cancel([&cancelProcs] { ++cancelProcs; });
        };
    });
    EXPECT_EQ(r.Succeeded, 0);
    EXPECT_EQ(r.Failed, 0);
    EXPECT_EQ(cancelProcs, 1);
    // The pages written before the cancel stay.
    EXPECT_EQ(TExportProject::Files(Target).size(), 2);
}

namespace {

// Stands for the canvas and the window's other widgets: counts the input
// that reaches it.
class TInputProbe : public QWidget {
public:
    int Inputs = 0;

protected:
    // Application-wide event filters run before a widget's event(), so input they swallow is not
    // counted. Only the press of a click counts, which makes one click one input.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            ++Inputs;
        return QWidget::event(event);
    }
};

// The events are queued and not delivered at once, so they arrive when the exporter next runs the
// event loop. The queue takes ownership, hence the plain new. The release carries no held button,
// as with a real mouse.
void PostClick(QWidget* target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(target, new QMouseEvent(type, at, target->mapToGlobal(at), Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                             : Qt::NoButton,
                                                            Qt::NoModifier));
}

// Takes the first button of each visible top-level widget and returns the first that is visible,
// or null. It finds the overlay's button only as long as no other open window shows one, and the
// probe has none.
QPushButton* OverlayStopButton()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (auto* stop = top->findChild<QPushButton*>(); stop && stop->isVisible())
                return stop;
    return nullptr;
}

} // namespace

// Pages are drawn on the editing canvas and the event loop runs between them:
// the user's keys and clicks reach nothing but the overlay's stop button.
TEST_F(PictureExportTest, WhileItRunsOnlyTheStopButtonTakesTheUsersInput)
{
    P.UsePlainPictures();
    TInputProbe probe;
    probe.show();
    const TRunResult r = RunExport(P, Project(), Whole(), [&](TExportPicture& e) {
        e.ShowPrompt = true;
        e.ProgressProc = [&](int, int current, int) {
            // Posts the input a single time, in the first progress call for page 1.
            if (current != 1)
                return;
            // The key and the click for the probe are queued ahead of the click on the stop
            // button. By the time the run is stopped they have had their turn, so a count of zero
            // means they were blocked and not merely late.
            QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
            PostClick(&probe);
            QPushButton* stop = OverlayStopButton();
            // Leaves only this callback when it fails. The export then runs on to its normal end,
            // and the check for a cancelled run fails as well.
            ASSERT_NE(stop, nullptr);
            PostClick(stop);
        };
    });
    EXPECT_EQ(probe.Inputs, 0);
    // The click on the stop button got through and ended the run.
    EXPECT_EQ(r.Cancelled, 1);
    EXPECT_EQ(r.Succeeded, 0);
    // Once the run is over the window takes input again.
    QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    // The key was only queued, so the loop has to run before the probe can count it.
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.Inputs, 1);
}

TEST_F(PictureExportTest, FailuresEndTheRunWithTheirTextOnce)
{
    P.UsePlainPictures();
    const TVellNodeList last = {P.Doc.MainModule()->NodeItems().last()};
    TExportPictureSetting s = Whole();
    // Overwriting fixes the name to Last.png, so the run has to meet the folder of that name.
    s.OverrideSave = true;
    // A folder where the picture should go cannot be replaced.
    QDir().mkpath(Target + QStringLiteral("/Last.png"));
    TRunResult r = RunExport(P, last, s);
    EXPECT_EQ(r.Succeeded, 0);
    EXPECT_EQ(r.Failed, 1);
    EXPECT_TRUE(r.FailText.contains(QStringLiteral("occupied by other programs"))) << r.FailText.toStdString();

    // A page that gives no picture is named.
    QDir(Target).removeRecursively();
    // Roles lies in the middle of the tree, so the run fails with pages still to come and must
    // report once, with that page's title.
    P.Plain->Refused << QStringLiteral("Roles");
    r = RunExport(P, Project(), Whole());
    EXPECT_EQ(r.Failed, 1);
    EXPECT_EQ(r.FailText, QStringLiteral("Failed to create images. Roles"));

    // An empty list is valid, and the release test below runs one. Only a null worker or a null
    // list makes the constructor throw.
    const TVellNodeList none;
    EXPECT_THROW(TExportPicture(nullptr, &none), EKarvexError);
    EXPECT_THROW(TExportPicture(&P.Worker, nullptr), EKarvexError);
}

// An exporter left to itself is freed however its run ends: written,
// failed, cancelled, or with nothing to export.
TEST_F(PictureExportTest, AnExporterLeftToItselfIsFreedAtTheEndOfEveryRun)
{
    P.UsePlainPictures();
    // Counts its own destruction. The counter is a reference to a variable of the test, since a
    // member would be gone together with the object.
    class TCounted : public TExportPicture {
    public:
        TCounted(TVellPageWorker* worker, const TVellNodeList* list, int& freed)
            : TExportPicture(worker, list), Freed(freed)
        {
        }
        ~TCounted() override { ++Freed; }
        int& Freed;
    };
    const TVellNodeList none;
    const TVellNodeList last = {P.Doc.MainModule()->NodeItems().last()};
    // Puts a folder in the place of the picture, so the failed case cannot write its file.
    QDir().mkpath(Target + QStringLiteral("/blocked/Last.png"));
    struct TCase {
        const char* Name;
        const TVellNodeList* List;
        QString Folder;
        bool Cancel;
        int Succeeded, Failed;
    };
    // An empty list calls neither SuccessProc nor FailProc, just like a cancelled run, yet the
    // exporter still has to be freed.
    const TCase cases[] = {
        {"written", &last, Target, false, 1, 0},
        {"failed", &last, Target + QStringLiteral("/blocked"), false, 0, 1},
        {"cancelled", &last, Target, true, 0, 0},
        {"nothing to do", &none, Target, false, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        int freed = 0, succeeded = 0, failed = 0;
        // Nothing here deletes the exporter, since AutoRelease leaves that to the exporter itself.
        auto* exporter = new TCounted(&P.Worker, c.List, freed);
        exporter->AutoRelease = true;
        exporter->SetCacheManager(P.Cache.get());
        exporter->Setting = Whole();
        exporter->Setting.FilePath = c.Folder;
        exporter->Setting.OverrideSave = true;
        exporter->SuccessProc = [&] { ++succeeded; };
        exporter->FailProc = [&](const QString&) { ++failed; };
        // Cancels from inside Start(), before any page is done. The pointer is captured by value
        // because the callback is stored in the exporter.
        if (c.Cancel)
            exporter->BeforeProc = [exporter] { exporter->Cancel(); };
        exporter->Start();
        // The exporter must be gone by the time Start() returns, without another turn of the event
        // loop here. Its pointer is dangling now, so only the local counters may be read.
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(succeeded, c.Succeeded);
        EXPECT_EQ(failed, c.Failed);
    }
}

TEST(ExportFileNames, TitlesBecomePlainNamesInsideTheFolder)
{
    // Separators and control characters each become one underscore, then dots and spaces at both
    // ends go. So ../../etc/passwd turns into .._.._etc_passwd and loses its two leading dots. A
    // title with nothing left becomes a single underscore, so a file always has a name.
    const QList<std::pair<QString, QString>> cases = {
            {"Home", "Home"},
            {"../../etc/passwd", "_.._etc_passwd"},
            {"..", "_"},
            {"a\\b/c", "a_b_c"},
            {QStringLiteral("x\ny\x7f"), "x_y_"},
            {" .hidden. ", "hidden"},
            {"", "_"},
            {QString(300, u'w'), QString(TExportFileNames::MaxNameLength, u'w')},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(TExportFileNames::Sanitise(title), name) << title.toStdString();
    // Comparing the start of the text would not do: /tmp/outside begins with /tmp/out, and a path
    // with .. in it leaves the folder again. The folder itself does not count as inside.
    EXPECT_TRUE(TExportFileNames::IsInsideFolder("/tmp/out", "/tmp/out/a/b.png"));
    EXPECT_FALSE(TExportFileNames::IsInsideFolder("/tmp/out", "/tmp/out/../b.png"));
    EXPECT_FALSE(TExportFileNames::IsInsideFolder("/tmp/out", "/tmp/outside/b.png"));
    EXPECT_FALSE(TExportFileNames::IsInsideFolder("/tmp/out", "/tmp/out"));
}
