// What the user sees of the device shells: a phone page on the canvas with
// its wireframe shell and a few components, and the shells of the other
// devices and platforms as run mode draws them.
#include "model/document/TMemoryDocument.h"
#include "common/TestSupport.h"

#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellShellFrame.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The page of the fixture on a phone of 360 x 640, as the canvas shows it.
QImage PhoneCanvas()
{
    TMemoryDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), "Phone");
    QFile file(TestSupport::FixturePath("editor/three_coms_page.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QBuffer buffer;
    buffer.setData(file.readAll());
    buffer.open(QIODevice::ReadOnly);
    page->PageDocument()->LoadFromStream(buffer);
    page->PageDocument()->SetVellPlatform(TVellPlatform::MtMobile);
    page->PageDocument()->SetDefaultPageSize(QSize(360, 640));
    page->PageDocument()->SetPageSize(QSize(360, 640));
    TVellProjectParams params;
    params.VellPlatform = TVellPlatform::MtMobile;
    params.FDefaultPageSize = QSize(360, 640);
    TVellPageWorker worker(params);
    EXPECT_TRUE(worker.Session().LoadPage(page, false, false));
    QImage image(worker.Size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFE6E6E6);
    worker.PaintTo(image);
    return image;
}

struct TShellView {
    TVellPlatform Platform;
    QSize Size;
    TVellScreenOrientation Orientation;
    TShellOS OS;
    TShellDrawMode Mode;
};

// One device shell as run mode draws it (the desktop window as editing
// does), scaled so that it stands height pixels high.
QImage Shell(const TShellView& view, int height)
{
    TMemoryDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), "Window title");
    TVellPageDocument& document = *page->PageDocument();
    document.SetVellPlatform(view.Platform);
    document.SetDefaultPageSize(view.Size);
    document.SetPageSize(view.Size);
    document.SetScreenOrientation(view.Orientation);
    TVellShellFrame frame;
    frame.SetCurrentPage(page);
    if (view.Platform != TVellPlatform::MtDesktop) {
        frame.SetIsPreview(true);
        frame.SetShellOS(view.OS);
        frame.SetShellDrawModel(view.Mode);
    }
    frame.SetSize(frame.ShellSize());
    const qreal scale = height / frame.Height();
    QImage image((frame.Size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFFC4C4C4);
    frame.PaintTo(image, scale);
    return image;
}

QImage Sheet()
{
    using P = TVellPlatform;
    using O = TVellScreenOrientation;
    const TShellView views[] = {
        {P::MtMobile, {375, 667}, O::MoPortrait, TShellOS::SoIOS, TShellDrawMode::SmNormal},
        {P::MtMobile, {360, 640}, O::MoPortrait, TShellOS::SoAndroid, TShellDrawMode::SmNormal},
        {P::MtPad, {768, 1024}, O::MoPortrait, TShellOS::SoIOS, TShellDrawMode::SmNormal},
        {P::MtPad, {800, 1280}, O::MoPortrait, TShellOS::SoAndroid, TShellDrawMode::SmNormal},
        {P::MtMobile, {375, 667}, O::MoPortrait, TShellOS::SoIOS, TShellDrawMode::SmWireframe},
        {P::MtMobile, {360, 640}, O::MoLandscape, TShellOS::SoAndroid, TShellDrawMode::SmNormal},
        {P::MtDesktop, {420, 300}, O::MoPortrait, TShellOS::SoAndroid, TShellDrawMode::SmWireframe},
    };
    const QImage phone = PhoneCanvas();
    QList<QImage> shells;
    int width = phone.width() + 20;
    for (const TShellView& view : views) {
        shells << Shell(view, view.Orientation == O::MoLandscape || view.Platform == P::MtDesktop ? 220 : 400);
        width += shells.last().width() + 20;
    }
    QImage sheet(width, std::max(phone.height(), 440) + 20, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(0xFFE6E6E6);
    QPainter painter(&sheet);
    painter.drawImage(10, 10, phone);
    int x = phone.width() + 20;
    for (const QImage& shell : shells) {
        painter.drawImage(x, 20, shell);
        x += shell.width() + 20;
    }
    return sheet;
}

} // namespace

// The kept image tests/data/editor/device_shells.png was rendered by this
// program and then checked by eye (the phone page with its wireframe shell,
// the bars under its screen and its three components; the iPhone, Android
// phone, iPad and Android tablet in run mode; an iPhone wireframe; an
// Android phone on its side; a desktop window). It guards what was
// reviewed: a change of the drawings must be looked at again and the image
// replaced. Small differences of smoothing are tolerated.
TEST(DeviceShellScreenTest, TheShellsLookAsReviewed)
{
    const QImage sheet = Sheet();
    TestSupport::SaveImageForReview(sheet, "device_shells");
    const QImage reviewed(TestSupport::FixturePath(QStringLiteral("../data/editor/device_shells.png")));
    ASSERT_FALSE(reviewed.isNull()) << "the reviewed image is missing";
    EXPECT_LT(TestSupport::DifferingShare(sheet, reviewed, 24), 0.002);
}

// Plain facts of the phone canvas that hold however the drawings change:
// the page is white inside the shell, the shell's fill lies around it.
TEST(DeviceShellScreenTest, ThePhonePageSitsInsideItsShell)
{
    const QImage canvas = PhoneCanvas();
    // Worker margin 20, Android margins left 18.9 and top 61.5.
    EXPECT_EQ(canvas.pixel(20 + 19 + 2, 20 + 62 + 300), 0xFFFFFFFFu) << "the page";
    EXPECT_EQ(canvas.pixel(20 + 9, 20 + 300), 0xFF666666u) << "the shell's fill beside the page";
    EXPECT_EQ(canvas.pixel(5, 5), 0xFFE6E6E6u) << "nothing outside the shell";
}
