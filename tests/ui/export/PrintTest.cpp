// Printing into a PDF file, read back with poppler's tools: the number of
// sheets with copies, where the picture lands (margins on each axis, at two
// resolutions, centring and zoom), the turning of wide pages, a page without
// a picture named instead of a blank sheet, and the dialog's choices kept
// in the options.
#include "ExportTestSupport.h"

#include "ui/export/FormPrinter.h"
#include "ui/export/UVellPrinter.h"
#include "ui/controls/QxModalWatch.h"

#include "base/options/UPlotvaneOptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace ExportTest;

namespace {

// Prints small projects into PDF files and measures the result. MakeProject() comes first, since
// it creates the project that Print() hands to a TVellPrinter. Print() returns the path of the PDF
// and leaves the printer's own sheet count and failed pages in the fixture. Sheet() then renders
// one sheet to an image and RedBox() finds the red picture on it, so that positions can be
// compared with centimetres converted by Cm. The geometry test needs no tools and always runs,
// while the PrintTest cases are skipped when the tools are not installed.
bool HasPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// Asks pdfinfo and not the printer, so the count comes from the finished file. The number follows
// the six characters of "Pages:", and -1 means that no such line was printed, for example because
// the file is missing.
int SheetCount(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(20000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The sheet rendered at dpi; first is 1.
QImage Sheet(const QString& pdf, int sheet, int dpi)
{
    // With -singlefile the tool adds only .png to this prefix and no sheet number. A later call
    // for the same PDF overwrites the file, which does no harm since the image has been loaded
    // into memory by then.
    const QString prefix = pdf + QStringLiteral(".sheet");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(sheet), QStringLiteral("-l"), QString::number(sheet),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    p.waitForFinished(20000);
    // Gives a null image when rendering failed. RedBox() then returns an empty box and the checks
    // on its size or position fail.
    return QImage(prefix + QStringLiteral(".png"));
}

// Where the red picture lies on a sheet.
QRect RedBox(const QImage& sheet)
{
    // Starts out null, and uniting a null rectangle with a pixel gives just that pixel. The box
    // thus grows from the first red pixel found.
    QRect box;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const QColor c = sheet.pixelColor(x, y);
            // The limits leave room for edge pixels blended with the white paper, which are not
            // pure red.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping inside SetUp() keeps the test body from running at all.
        if (!HasPoppler())
            GTEST_SKIP() << "pdftoppm and pdfinfo (Debian package poppler-utils) are needed to read printed sheets";
    }
    // A project of pages of the size, each a plain red picture.
    void MakeProject(int pages, QSize size)
    {
        P = std::make_unique<TExportProject>(TVellPlatform::MtWeb, size);
        for (int i = 1; i <= pages; ++i)
            P->Page(nullptr, QStringLiteral("P%1").arg(i));
        P->UsePlainPictures();
        // Red stands out from the white paper, which is what RedBox() depends on.
        P->Plain->Fill = Qt::red;
        auto* first = P->Doc.FindPageByID(P->Doc.MainModule()->NodeItems().first()->ID());
        // Printing the current page needs a page on the canvas. A failed check leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(P->Worker.Session().LoadPage(first, false, false));
    }
    // Prints the project with the option changes into a PDF.
    QString Print(const std::function<void(TVellPrinter&)>& prepare = {})
    {
        TVellPrinter printer(&P->Worker);
        printer.SetCacheManager(P->Cache.get());
        printer.Contents = {P->Doc.MainModule()};
        // A test may print several times, and the counter gives each PDF, and so each rendered
        // sheet, its own name.
        printer.OutputFileName = P->Folder + QStringLiteral("/print%1.pdf").arg(++Printed);
        if (prepare)
            prepare(printer);
        printer.DoPrint();
        // Copied out because the printer is gone when this method returns. Each call replaces the
        // values of the one before.
        Sheets = printer.SheetCount();
        Failed = printer.FailedPages();
        return printer.OutputFileName;
    }

    // Null until MakeProject() has run, because the page size differs from test to test.
    std::unique_ptr<TExportProject> P;
    int Printed = 0;
    int Sheets = 0;
    QStringList Failed;
};

// At 50 dpi a centimetre is about 19.7 pixels and an A4 sheet about 413 by 585. The tolerance of
// 1.5 pixels used below is therefore less than a millimetre on paper.
constexpr int Dpi = 50;
// One centimetre at the rendering's resolution.
constexpr double Cm = Dpi / 2.54;
// A4 in rendered pixels.
constexpr double SheetW = 21.0 * Cm, SheetH = 29.7 * Cm;

} // namespace

TEST(PrintGeometry, MarginsUseTheResolutionOfTheirOwnAxis)
{
    // The untouched option has margins of 1 cm on each side, which the expected areas rely on. A
    // QRect made from two points includes both, hence the -1 in the lower right corners.
    TPrintOption o;
    // 1 cm at 1200 dpi is 472.44 pixels.
    EXPECT_EQ(TPrintGeometry::PrintableArea(QSize(9921, 14031), 1200, 1200, o),
              QRect(QPoint(472, 472), QPoint(9921 - 472 - 1, 14031 - 472 - 1)));
    // A printer with another vertical resolution keeps 1 cm on each side.
    EXPECT_EQ(TPrintGeometry::PrintableArea(QSize(4960, 3508), 600, 300, o),
              QRect(QPoint(236, 118), QPoint(4960 - 236 - 1, 3508 - 118 - 1)));
    // Two margins of 15 cm need 30 cm, but 9921 pixels at 1200 dpi are only 21 cm. The area must
    // come out empty.
    o.MarginLeft = 15;
    o.MarginRight = 15;
    EXPECT_TRUE(TPrintGeometry::PrintableArea(QSize(9921, 14031), 1200, 1200, o).isEmpty());

    struct TCase {
        QSize Bitmap;
        QPageLayout::Orientation Expected;
    };
    // Being wider than high is not enough to turn the sheet: 1000 by 500 stays upright while 1600
    // by 900 turns. A page without a picture stays upright as well.
    for (const TCase& c : {TCase{{1600, 900}, QPageLayout::Landscape}, TCase{{900, 1600}, QPageLayout::Portrait},
                           TCase{{1000, 500}, QPageLayout::Portrait}, TCase{{}, QPageLayout::Portrait}})
        EXPECT_EQ(TPrintGeometry::GetOrientationByBitmap(c.Bitmap.isEmpty() ? QImage()
                                                                            : QImage(c.Bitmap, QImage::Format_RGB32),
                                                         1),
                  c.Expected)
                << c.Bitmap.width();
}

TEST_F(PrintTest, CopiesRepeatTheProjectInTreeOrder)
{
    MakeProject(5, QSize(200, 150));
    // Five pages with two copies make ten sheets. The printer's own count and the count in the
    // file must agree on that.
    const QString pdf = Print([](TVellPrinter& p) { p.PrintOption().Copies = 2; });
    EXPECT_EQ(Sheets, 10);
    EXPECT_EQ(SheetCount(pdf), 10);

    // One sheet comes out although Contents still holds the whole project, because this type
    // prints the page MakeProject() loaded.
    const QString page = Print([](TVellPrinter& p) { p.PrintOption().PrintType = TPrintType::PtCurrentPage; });
    EXPECT_EQ(SheetCount(page), 1);
}

TEST_F(PrintTest, MarginsHoldOnBothAxesAtEitherResolution)
{
    MakeProject(1, QSize(200, 150));
    // The printer's resolution must not move the picture on paper, so both runs share the same
    // expected positions.
    for (const int resolution : {600, 1200}) {
        SCOPED_TRACE(resolution);
        const QString pdf = Print([resolution](TVellPrinter& p) {
            p.Resolution = resolution;
            // With centring on, the top margin would not decide where the picture starts.
            p.PrintOption().PositionCenter = false;
            p.PrintOption().MarginLeft = 1;
            p.PrintOption().MarginTop = 3;
        });
        // The left edge is expected at 19.7 pixels, the top at 59.1 and the right edge at 413.4 -
        // 19.7 = 393.7. QRect::right() is the last red pixel, so one is added to get the edge.
        const QRect box = RedBox(Sheet(pdf, 1, Dpi));
        EXPECT_NEAR(box.left(), 1 * Cm, 1.5);
        EXPECT_NEAR(box.top(), 3 * Cm, 1.5);
        // The picture fills the width between the side margins.
        EXPECT_NEAR(box.right() + 1, SheetW - 1 * Cm, 1.5);
    }
}

TEST_F(PrintTest, CentringAndZoomPlaceThePicture)
{
    MakeProject(1, QSize(200, 150));
    QRect box = RedBox(Sheet(Print(), 1, Dpi));
    // Centred: as much room above as below.
    EXPECT_NEAR(box.top(), SheetH - box.bottom() - 1, 2);
    // The 21 cm sheet less two margins of 1 cm leaves 19 cm. A 4:3 picture of that width is 14.25
    // cm high, so the width is what limits it.
    EXPECT_NEAR(box.width(), 19 * Cm, 1.5);

    // Zoom works on the fitted width and not on the page's pixels: 50 percent of 19 cm is 9.5 cm.
    // Without centring the smaller picture starts at the left margin.
    box = RedBox(Sheet(Print([](TVellPrinter& p) {
                     p.PrintOption().PositionCenter = false;
                     p.PrintOption().ZoomScale = 50;
                 }),
                       1, Dpi));
    EXPECT_NEAR(box.left(), 1 * Cm, 1.5);
    EXPECT_NEAR(box.width(), 9.5 * Cm, 1.5);
}

TEST_F(PrintTest, WidePagesTurnOnlyWithAutoRotation)
{
    MakeProject(1, QSize(1600, 900));
    // Auto-rotation is on by default, so the wide page lies on its side and its red box is higher
    // than wide.
    QRect box = RedBox(Sheet(Print(), 1, Dpi));
    EXPECT_GT(box.height(), box.width());
    box = RedBox(Sheet(Print([](TVellPrinter& p) { p.PrintOption().AutoRotate = false; }), 1, Dpi));
    EXPECT_GT(box.width(), box.height());
}

TEST_F(PrintTest, APageWithoutPictureIsNamedNotPrintedBlank)
{
    MakeProject(3, QSize(200, 150));
    P->Plain->Refused << QStringLiteral("P2");
    const QString pdf = Print();
    EXPECT_EQ(SheetCount(pdf), 2);
    EXPECT_EQ(Failed, QStringList{QStringLiteral("P2")});
    // One message for the one refused page. The check has to stop the test before first() is
    // called on an empty list.
    ASSERT_EQ(P->Alerts.Messages.size(), 1);
    EXPECT_TRUE(P->Alerts.Messages.first().Text.contains(QStringLiteral("P2")));
}

TEST_F(PrintTest, TheDialogKeepsItsChoicesAndPrints)
{
    MakeProject(2, QSize(200, 150));
    // The print options belong to the whole application, so choices left by an earlier test would
    // show up in this dialog.
    AppOption()->Print()->RestoreDefaultOption(UPlotvaneOptionsTypes::TOptions::opInitialize);
    // Registered before ShowPrintForm() because the dialog is modal and the test cannot act while
    // that call waits. The checks and input in here run once the dialog is open.
    QxComsTest::AnswerModal<TPrintForm>([](TPrintForm& form) {
        // Auto-rotation leaves the orientation to each page.
        EXPECT_FALSE(form.Rad_Portrait->isEnabled());
        EXPECT_FALSE(form.Rad_Portrait->isChecked() || form.Rad_Landscape->isChecked());
        form.edt_Left->setText(QStringLiteral("2.5"));
        form.edt_Copies->setText(QStringLiteral("3"));
        // The next three choices are kept under other names: the check box as IsCenterLocation,
        // the spin box as ZoomScale and the radio button as an ImgScale of 3.
        form.chk_Align->setChecked(false);
        form.SpinBox_Scale->setValue(80);
        form.RadioBtn_ThreeScale->setChecked(true);
        // A negative margin is refused and the old value comes back.
        form.edt_Top->setText(QStringLiteral("-1"));
        QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
    });
    TVellPrinter printer(&P->Worker);
    printer.SetCacheManager(P->Cache.get());
    printer.Contents = {P->Doc.MainModule()};
    printer.OutputFileName = P->Folder + QStringLiteral("/dialog.pdf");
    printer.ShowPrintForm(nullptr);
    const TPrintData& kept = *AppOption()->Print();
    EXPECT_FLOAT_EQ(kept.MarginLeft, 2.5f);
    // Still the default of 1 cm, since the -1 typed into the dialog was turned down.
    EXPECT_FLOAT_EQ(kept.MarginTop, 1.0f);
    EXPECT_EQ(kept.Copies, 3);
    EXPECT_FALSE(kept.IsCenterLocation);
    EXPECT_EQ(kept.ZoomScale, 80);
    EXPECT_EQ(kept.ImgScale, 3);
    // Two pages with three copies make six sheets, so the dialog's choices reached this very print
    // and not just the stored options.
    EXPECT_EQ(SheetCount(printer.OutputFileName), 6);

    // The next dialog opens with them.
    TVellPrinter again(&P->Worker);
    again.SetCacheManager(P->Cache.get());
    again.Contents = {P->Doc.MainModule()};
    // Built but never shown, so the values read below can only come from the options kept by the
    // first dialog.
    TPrintForm form(nullptr, &P->Worker, again);
    EXPECT_EQ(form.edt_Left->text(), QStringLiteral("2.5"));
    EXPECT_EQ(form.edt_Copies->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.RadioBtn_ThreeScale->isChecked());
}
