// A phone page made taller than its screen with the page sizer. It runs
// inside the screen: the part its clip area marks scrolls by the wheel (over
// components and over empty places), by a drag upwards and by Down and
// PageDown, with the phone frame and without, until a button near the page's
// bottom can be reached and clicked; the run writes nothing of this into the
// page. The HTML package shows the whole page, not the part one screen holds.
// The window is the one the program builds for a signed-in user.
#include "ProgramWindowFixture.h"

#include "base/options/UOptionSectionsEditor.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "platform/rtl/TRecordingUrlOpener.h"
#include "ui/controls/QxModalWatch.h"
#include "ui/export/FormExportHtml.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UPageWorkerSizer.h"
#include "ui/editor/UVellShellFrame.h"
#include "ui/templates/UPlatformItemGroup.h"
#include "app/FormNewProject.h"

#include "ReviewedImage.h"
#include "RunWindowFixture.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

using PreviewTest::Control;
using UPlotvaneOptionsTypes::TShellDrawMode;

class MainWindowTallPhonePageTest : public TRunWindowTestOn<TProgramWindowTest> {
protected:
    static constexpr int PageH = 1178;
    // The new-project dialog may take seconds to show on a busy machine.
    static constexpr int SlowToOpenMs = 60000;

    // The page as the page sizer leaves it: 1178 high on a 375 x 667
    // screen, the whole page as its clip area.
    TVellPage* OpenTallPage(const QString& background = {})
    {
        TopID = QStringLiteral("Top");
        MiddleID = QStringLiteral("Middle");
        DeepID = QStringLiteral("Deep");
        TVellPage* page = OpenPage(TVellPlatform::MtMobile, QSize(375, 667), QSize(375, 667), QString());
        Tree()->OpenPage(Other);
        const QString controls = background + Control("Top", 20, 40) + Control("Middle", 20, 500) +
                                 Control("Deep", 20, 1121, PreviewTest::LinkXml(Other->ID()));
        QBuffer buffer;
        buffer.setData(QStringLiteral(R"X(<vellup version="5.0" minAllowVersion="5.0" platform="MtMobile" )X"
                                      R"X(measureW="375" measureH="%1" defaultW="375" defaultH="667" )X"
                                      R"X(clipArea="(0,0,375,%1)"><controls>%2</controls></vellup>)X")
                               .arg(PageH)
                               .arg(controls)
                               .toUtf8());
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        Tree()->OpenPage(page);
        return page;
    }
    // A phone page as a new user makes it: a "Mobile phone" project from
    // the new-project dialog, the page made taller by dragging the band at
    // the foot of the phone frame down, buttons dropped from the library,
    // the last one hanging over the page's new bottom edge.
    TVellPage* MakeTallPageAsAUser(int pageH)
    {
        QxComsTest::AnswerModal<TFrm_NewProject>([](TFrm_NewProject& dialog) {
            TPlatformItemGroup& platforms = *dialog.PlatformGroup;
            QTest::mouseClick(platforms.Tiles()[platforms.IndexOf(TVellPlatform::MtMobile)], Qt::LeftButton);
            QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
        }, SlowToOpenMs);
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = Worker().CurrentPage();
        Other = document.AddPage(document.MainModule(), "Other");
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        EXPECT_EQ(Worker().GetContentSize(), QSizeF(375, 667));
        DragPageSizer(pageH);
        EXPECT_EQ(Worker().GetContentSize(), QSizeF(375, pageH));
        TopID = window->InsertComAtContentPoint(QStringLiteral("Button"), {20, 40})->ID();
        MiddleID = window->InsertComAtContentPoint(QStringLiteral("Button"), {20, 500})->ID();
        TVellComponent* deep = window->InsertComAtContentPoint(QStringLiteral("Button"), {20, pageH - 28.0});
        DeepID = deep->ID();
        EXPECT_GT(deep->Position().y() + deep->Height(), pageH) << "the last button hangs over the page's bottom";
        deep->SetLinkContent(PreviewTest::LinkXml(Other->ID()));
        Worker().RootGroup()->SelNone(true);
        window->activateWindow();
        QApplication::processEvents();
        return page;
    }
    // The band at the foot of the phone frame, dragged down with the
    // pointer and held at the foot of the canvas, where the page grows
    // while the canvas follows, then let go where the page is that tall.
    void DragPageSizer(int pageH)
    {
        const TVellShellFrame& shell = *Worker().ShellFrame();
        const auto band = [&] {
            const QPointF local(shell.Width() / 2, shell.Height() - shell.BottomMargin() / 2);
            return window->mapFromGlobal(shell.LocalToScreen(local)).toPoint();
        };
        const qreal scale = shell.LocalToScreen({1, 0}).x() - shell.LocalToScreen({0, 0}).x();
        const QWidget& viewport = *window->WorkScrollArea()->viewport();
        const int foot = viewport.mapTo(window.get(), QPoint(0, viewport.height())).y() - 3;
        QPoint at = band();
        QTest::mouseMove(Screen(), at);
        QTest::mousePress(Screen(), Qt::LeftButton, {}, at);
        at.setY(foot);
        QTest::mouseMove(Screen(), at);
        for (int i = 0; i < 100 && Worker().GetContentSize().height() < pageH; ++i)
            Wait(TPageWorkerSizer::GrowIntervalMs);
        QTest::mouseRelease(Screen(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        // The last steps by hand, to the height wanted.
        const QPoint from = band();
        Drag(from, from - QPoint(0, qRound((Worker().GetContentSize().height() - pageH) * scale)));
        QApplication::processEvents();
    }
    QWindow* Screen() const { return window->windowHandle(); }
    QPoint At(const TVellComponent& com, QPointF local) const { return FormPointOfCom(com, local); }
    // The device screen on the window.
    QRect ScreenArea() const
    {
        const TVellComponent& root = *Worker().RootGroup();
        const QPoint topLeft = At(root, {0, 0});
        const qreal scale = root.LocalToScreen({1, 0}).x() - root.LocalToScreen({0, 0}).x();
        return QRect(topLeft, QSize(qRound(375 * scale), qRound(667 * scale)));
    }
    // How far the page is scrolled, read from where its top component shows.
    int Scrolled() const
    {
        return ScreenArea().top() + 40 - At(*Com(TopID), {0, 0}).y();
    }
    void KeyPress(int key) { QTest::keyClick(Screen(), Qt::Key(key)); }
    static QByteArray Stored(TVellPage& page)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        page.PageDocument()->SaveToStream(buffer);
        return buffer.data();
    }

    // The components the scroll is read from and the one it must reach.
    QString TopID;
    QString MiddleID;
    QString DeepID;
};

TEST_F(MainWindowTallPhonePageTest, TheClipAreaScrollsByWheelDragAndKeysUntilTheLastButtonIsClicked)
{
    // Without a frame of its own a case runs with the choices of a new profile.
    const struct {
        const char* Name;
        std::optional<TShellDrawMode> Shell;
        int MadeByUserH; // 0: the page as stored
    } cases[] = {{"a new user's page, made taller with the page sizer", std::nullopt, 874},
                 {"phone frame", TShellDrawMode::SmNormal, 0},
                 {"no frame", TShellDrawMode::SmNone, 0}};
    // The choices are the user's, kept for every later run: the next test starts from the usual ones.
    TPreviewData& run = *AppOption()->Preview();
    const auto restore = qScopeGuard([&run, was = std::make_tuple(run.PreviewShellDrawMode, run.PreviewShellOS,
                                                                   run.PreviewScale)] {
        std::tie(run.PreviewShellDrawMode, run.PreviewShellOS, run.PreviewScale) = was;
    });
    const TPreviewData fresh;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        run.PreviewShellDrawMode = c.Shell.value_or(fresh.PreviewShellDrawMode);
        run.PreviewShellOS = fresh.PreviewShellOS;
        run.PreviewScale = fresh.PreviewScale;
        TVellPage* page = c.MadeByUserH ? MakeTallPageAsAUser(c.MadeByUserH) : OpenTallPage();
        const TVellComponent* stored = Com(DeepID);
        // The scroll ends where the page does, or a little below the lowest component.
        const int lowest = std::max<int>(c.MadeByUserH ? c.MadeByUserH : PageH,
                                         qCeil(stored->Position().y() + stored->Height()) + 6);
        StartRun();
        // The editor wrote its components into the page as the run began.
        const QByteArray before = Stored(*page);
        ASSERT_EQ(Worker().CurrentPage(), page);
        const QRect screen = ScreenArea();
        ASSERT_EQ(Scrolled(), 0);
        EXPECT_GT(At(*Com(DeepID), {0, 0}).y(), screen.bottom()) << "the button starts below";

        WheelAt(At(*Com(MiddleID), {50, 20}), -120);
        const int afterComWheel = Scrolled();
        EXPECT_GT(afterComWheel, 0) << "the wheel over a component";
        WheelAt(screen.center() + QPoint(120, 0), -120);
        const int afterEmptyWheel = Scrolled();
        EXPECT_GT(afterEmptyWheel, afterComWheel) << "the wheel over an empty place";
        Drag(screen.center() + QPoint(120, 100), screen.center() + QPoint(120, 0));
        const int afterDrag = Scrolled();
        EXPECT_NEAR(afterDrag, afterEmptyWheel + 100, 2) << "a drag upwards";
        KeyPress(Qt::Key_Down);
        const int afterDown = Scrolled();
        EXPECT_GT(afterDown, afterDrag) << "Down";
        KeyPress(Qt::Key_PageDown);
        const int afterPageDown = Scrolled();
        EXPECT_GT(afterPageDown, std::min(afterDown + 250, lowest - 667 - 8)) << "PageDown scrolls about a screen";
        for (int i = 0; i < 6; ++i)
            KeyPress(Qt::Key_PageDown);
        EXPECT_NEAR(Scrolled(), lowest - 667, 8) << "never beyond the page's bottom or its lowest component";

        const TVellComponent& last = *Com(DeepID);
        const QRect deep(At(last, {0, 0}), At(last, {last.Width(), last.Height()}));
        EXPECT_TRUE(screen.contains(deep)) << "the last button shows inside the screen";
        if (std::string(c.Name) == "phone frame")
            TestSupport::SaveImageForReview(window->grab().toImage(), "run_mode_tall_page_scrolled_to_end");
        QTest::mouseClick(Screen(), Qt::LeftButton, {}, deep.center());
        Wait(600);
        EXPECT_EQ(Worker().CurrentPage(), Other) << "its link is followed";
        EndRun();
        EXPECT_EQ(Stored(*page), before) << "the run wrote nothing into the page";
    }
}

// The status bar names the page's height, not only its screen's.
TEST_F(MainWindowTallPhonePageTest, TheStatusBarNamesTheHeightOfTheTallPage)
{
    OpenTallPage();
    const QString status = window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"))->text();
    EXPECT_TRUE(status.endsWith(QStringLiteral("[ 375 × %1 ]").arg(PageH))) << status.toStdString();
}

// The package holds the page's background, as high as the page, in one
// picture: before, the package laid the page out for its screen and cut that
// picture at the screen's height.
TEST_F(MainWindowTallPhonePageTest, TheHtmlPackageHoldsTheWholePage)
{
    OpenTallPage(QStringLiteral(R"(<control controlID="Back" controlTypeID="Shape" x="0" y="0" )"
                                                  R"(w="375" h="%1" zOrder="0"/>)")
                                           .arg(PageH));
    const QString target = folder + QStringLiteral("/html");
    QDir().mkpath(target);
    TExportData& options = *AppOption()->ExportData();
    const auto restore = qScopeGuard([&, saved = std::make_tuple(options.IsHtmlAfterOpenFolder, options.IsHtmlScopeAll,
                                                                 options.HtmlTargetDir)] {
        std::tie(options.IsHtmlAfterOpenFolder, options.IsHtmlScopeAll, options.HtmlTargetDir) = saved;
    });
    const auto chooser = TFrm_ExportHtml::FolderChooser();
    TFrm_ExportHtml::FolderChooser() = [&](QWidget*, const QString&, const QString&) { return target; };
    TestSupport::TRecordingUrlOpener opener;
    QxComsTest::AnswerModal<TFrm_ExportHtml>([&](TFrm_ExportHtml& form) {
        QTest::mouseClick(form.Btn_OpenFloder, Qt::LeftButton);
        QTest::mouseClick(form.RadioButton_AllProject, Qt::LeftButton);
        QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
    });
    window->ActionListUpdate();
    window->Action(QStringLiteral("Act_ExportHtml"))->trigger();
    TFrm_ExportHtml::FolderChooser() = chooser;

    const QStringList packages = QDir(target).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1);
    const QString package = target + u'/' + packages.first();
    const auto unzip = [&](const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("unzip"), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return process.readAllStandardOutput();
    };
    // Only the tall page has components: the one picture of a first component.
    const QStringList firsts = QString::fromUtf8(unzip({QStringLiteral("-Z1"), package}))
                                       .split(u'\n')
                                       .filter(QRegularExpression(QStringLiteral("^pics/[^/]+/0\\.png$")));
    ASSERT_EQ(firsts.size(), 1);
    const QImage background = QImage::fromData(unzip({QStringLiteral("-p"), package, firsts.first()}), "PNG");
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.size(), QSize(375, PageH));
}

} // namespace
