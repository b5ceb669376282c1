// Pictures of pages and components as export, printing and the picture
// cache take them from the page worker.
//
// The four kept pictures under tests/data/editor/snapshots/ were rendered by
// this test (offscreen, DejaVu fonts) from the three-component fixture on a
// 360 x 640 phone page, looked at by eye and kept: with the shell, the grey
// rounded phone body of the editing canvas around the white page, the blue,
// red and green frames at their places on the page, and the dark border
// line along the picture's edge; without it, the page alone edge to edge;
// at scale 2 the same at twice the size with crisp lines. A change beyond a small tolerance fails here and
// needs a new look.
#include "ui/controls/TScriptedAlertService.h"
#include "ui/editor/UCanvasSnapshot.h"
#include "model/document/TMemoryDocument.h"
#include "common/TestSupport.h"

#include "model/document/UVellPage.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellShellFrame.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Fixture()
{
    QFile file(TestSupport::FixturePath("editor/three_coms_page.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray PageWith(const QString& controls, const QSize& size)
{
    return QStringLiteral("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"%1\" measureH=\"%2\" "
                          "defaultW=\"%1\" defaultH=\"%2\"><controls>%3</controls></vellup>")
            .arg(size.width())
            .arg(size.height())
            .arg(controls)
            .toUtf8();
}

// Pages of one platform on a page worker.
struct TSnapCanvas {
    TSnapCanvas(TVellPlatform platform, const QSize& size) : Size(size), W(Params(platform, size)) {}

    TVellPage* AddPage(const QByteArray& xml, const char* title = "P")
    {
        TVellPage* page = Doc.AddPage(Doc.MainModule(), title);
        QBuffer buffer;
        buffer.setData(xml);
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        page->PageDocument()->SetVellPlatform(Platform);
        page->PageDocument()->SetDefaultPageSize(Size);
        page->PageDocument()->SetPageSize(Size);
        return page;
    }
    TVellPage* Load(const QByteArray& xml)
    {
        TVellPage* page = AddPage(xml);
        EXPECT_TRUE(W.Session().LoadPage(page, false, false));
        return page;
    }
    TVellProjectParams Params(TVellPlatform platform, const QSize& size)
    {
        Platform = platform;
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = size;
        return params;
    }

    QxComsTest::TScriptedAlertService Alerts;
    TVellPlatform Platform = TVellPlatform::MtWeb;
    QSize Size;
    TMemoryDocument Doc;
    TVellPageWorker W;
};

TExportOptions Options(float scale, bool shell)
{
    TExportOptions options;
    options.Scale = scale;
    options.IsIncludeDeviceShell = shell;
    options.SetIsTransparentBackground(false);
    return options;
}

} // namespace

TEST(PageSnapshotTest, PhonePageWithAndWithoutItsShellMatchesTheReviewedPictures)
{
    TSnapCanvas canvas(TVellPlatform::MtMobile, QSize(360, 640));
    canvas.Load(Fixture());
    const QSizeF shell = canvas.W.ShellFrame()->ShellSize();
    struct Case {
        bool Shell;
        float Scale;
        const char* Name;
        QSize Size;
    };
    const Case cases[] = {
            {false, 1, "phone_page_scale1", QSize(360, 640)},
            {false, 2, "phone_page_scale2", QSize(720, 1280)},
            {true, 1, "phone_shell_scale1", QSize(int(shell.width()), int(shell.height()))},
            {true, 2, "phone_shell_scale2", QSize(int(shell.width() * 2), int(shell.height() * 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        float used = 0;
        const QImage shot = TExportBitmapUtil::SnapBitmapWithImg(canvas.W, Options(c.Scale, c.Shell), &used);
        EXPECT_EQ(used, c.Scale);
        EXPECT_EQ(shot.size(), c.Size);
        TestSupport::SaveImageForReview(shot, c.Name);
        const QImage kept(TestSupport::FixturePath(QStringLiteral("../data/editor/snapshots/%1.png").arg(c.Name)));
        if (kept.isNull()) {
            ADD_FAILURE() << "no kept picture; look at the one saved for review";
            continue;
        }
        EXPECT_LT(TestSupport::DifferingShare(shot, kept, 24), 0.005);
    }
}

TEST(PageSnapshotTest, PictureSizeFollowsThePlatformAndIsCappedEverywhere)
{
    struct Case {
        const char* Name;
        TVellPlatform Platform;
        QSize Page;
        QString Controls;
        float Scale;
        bool ValidRect;
        bool Shell;
        QSize Expected;
        float UsedScale;
    };
    const QString wide = QStringLiteral(
            "<control controlID=\"B\" controlTypeID=\"Border\" x=\"10\" y=\"10\" w=\"100\" h=\"50\" zOrder=\"0\"/>");
    const Case cases[] = {
            // The longer side is held to 6000 pixels on every platform.
            {"web 8000 x 2000", TVellPlatform::MtWeb, QSize(8000, 2000), wide, 1, false, false, QSize(6000, 1500),
             0.75f},
            {"phone at scale 20", TVellPlatform::MtMobile, QSize(360, 640), wide, 20, false, false,
             QSize(3375, 6000), 9.375f},
            // Web and blank pages are cropped to their components.
            {"web cropped", TVellPlatform::MtWeb, QSize(800, 600), wide, 2, true, false, QSize(1600, 120), 2},
            {"blank cropped", TVellPlatform::MtBlank, QSize(800, 600), wide, 1, true, false, QSize(100, 50), 1},
            // Empty: one scale unit high across a web page, a square on a
            // blank one.
            {"empty web", TVellPlatform::MtWeb, QSize(800, 600), QString(), 2, true, false, QSize(1600, 2), 2},
            {"empty blank", TVellPlatform::MtBlank, QSize(800, 600), QString(), 1, true, false, QSize(100, 100), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSnapCanvas canvas(c.Platform, c.Page);
        canvas.Load(PageWith(c.Controls, c.Page));
        TExportOptions options = Options(c.Scale, c.Shell);
        options.IsExportValidRect = c.ValidRect;
        float used = 0;
        const QImage shot = TExportBitmapUtil::SnapBitmapWithImg(canvas.W, options, &used);
        EXPECT_EQ(shot.size(), c.Expected);
        EXPECT_FLOAT_EQ(used, c.UsedScale);
    }
}

TEST(PageSnapshotTest, JpgNeverHasATransparentBackground)
{
    TExportOptions options;
    EXPECT_TRUE(options.IsTransparentBackground());
    options.SetBitmapType(TBitmapType::BtJPG);
    EXPECT_FALSE(options.IsTransparentBackground());
    options.SetIsTransparentBackground(true);
    EXPECT_FALSE(options.IsTransparentBackground());
    options.SetBitmapType(TBitmapType::BtPNG);
    EXPECT_FALSE(options.IsTransparentBackground());
    options.SetIsTransparentBackground(true);
    EXPECT_TRUE(options.IsTransparentBackground());

    TSnapCanvas canvas(TVellPlatform::MtWeb, QSize(200, 100));
    canvas.Load(PageWith(QString(), QSize(200, 100)));
    TExportOptions jpg;
    jpg.IsExportValidRect = false;
    jpg.IsIncludeBorderLine = false;
    jpg.SetBitmapType(TBitmapType::BtJPG);
    jpg.SetIsTransparentBackground(true);
    EXPECT_EQ(TExportBitmapUtil::SnapBitmapWithImg(canvas.W, jpg).pixel(100, 50), 0xFFFFFFFFu);
    TExportOptions png = jpg;
    png.SetBitmapType(TBitmapType::BtPNG);
    png.SetIsTransparentBackground(true);
    EXPECT_EQ(qAlpha(TExportBitmapUtil::SnapBitmapWithImg(canvas.W, png).pixel(100, 50)), 0);
}

TEST(PageSnapshotTest, BorderLineGrowsWithTheScale)
{
    TSnapCanvas canvas(TVellPlatform::MtWeb, QSize(200, 100));
    canvas.Load(PageWith(QString(), QSize(200, 100)));
    for (const float scale : {1.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        TExportOptions options = Options(scale, false);
        options.IsExportValidRect = false;
        const QImage shot = TExportBitmapUtil::SnapBitmapWithImg(canvas.W, options);
        const int thickness = int(scale);
        EXPECT_EQ(shot.pixel(0, shot.height() / 2), 0xFF303030u);
        EXPECT_EQ(shot.pixel(thickness - 1, shot.height() / 2), 0xFF303030u);
        EXPECT_NE(shot.pixel(thickness, shot.height() / 2), 0xFF303030u);
        EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), 0xFF303030u);
    }
}

TEST(PageSnapshotTest, CanvasDecorationsComeBackAsTheyWere)
{
    TSnapCanvas canvas(TVellPlatform::MtMobile, QSize(360, 640));
    canvas.Load(Fixture());
    TVellShellFrame& shell = *canvas.W.ShellFrame();
    shell.SetIsShowGrid(true);
    TVellComponent* com = canvas.W.RootGroup()->GetComByID(QStringLiteral("B1"), true);
    ASSERT_NE(com, nullptr);
    com->SetLinkFlagVisible(true);
    const QImage withGrid = canvas.W.MakeScreenshot(1);

    const QImage shot = TExportBitmapUtil::SnapBitmapWithImg(canvas.W, Options(1, true));
    EXPECT_TRUE(shell.IsShowGrid());
    EXPECT_TRUE(com->LinkFlagVisible());
    EXPECT_TRUE(shell.DragIndicatorVisible());
    // The grid is the canvas's: the kept picture was taken with it on.
    const QImage kept(TestSupport::FixturePath(QStringLiteral("../data/editor/snapshots/phone_shell_scale1.png")));
    EXPECT_LT(TestSupport::DifferingShare(shot, kept, 24), 0.005);
    EXPECT_EQ(canvas.W.MakeScreenshot(1), withGrid);
}

TEST(PageSnapshotTest, ComponentPicturesCoverWhatTheyDraw)
{
    TSnapCanvas canvas(TVellPlatform::MtWeb, QSize(400, 300));
    canvas.Load(Fixture());
    TVellRootGroup* root = canvas.W.RootGroup();
    TVellComponent* b1 = root->GetComByID(QStringLiteral("B1"), true);
    TVellComponent* b2 = root->GetComByID(QStringLiteral("B2"), true);
    ASSERT_TRUE(b1 && b2);

    const QImage one = TExportBitmapUtil::SnapBitmap(b1, 2);
    EXPECT_EQ(one.size(), QSize(320, 180));
    // The blue frame three pixels thick, twice as thick at scale 2.
    EXPECT_EQ(qBlue(one.pixel(2, 90)), 255);
    EXPECT_EQ(qAlpha(one.pixel(160, 90)), 0);
    EXPECT_TRUE(TExportBitmapUtil::SnapBitmap(nullptr, 1).isNull());

    // Together: the union of both, at their places.
    const QImage both = TExportBitmapUtil::SnapBitmap(QList<TVellComponent*>{b1, b2}, true, 1);
    EXPECT_EQ(both.size(), QSize(320, 250));
    b2->SetIsShow(false);
    EXPECT_EQ(TExportBitmapUtil::SnapBitmap(QList<TVellComponent*>{b1, b2}, true, 1).size(), QSize(160, 90));
    EXPECT_TRUE(TExportBitmapUtil::SnapBitmap(QList<TVellComponent*>{b2}, true, 1).isNull());
}
