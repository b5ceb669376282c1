/*
 * Runs the print dialog and paints its preview of the sheet. Control handlers write into
 * FPrintOption and FPrinter, RefreshPreview fetches the current page's picture through
 * FindPicture, and TPrintPreview places it on a scaled sheet. The controls must be built before
 * the options are loaded, and FLoading holds back the picture fetches that loading would set off.
 * Closing with OK applies the text boxes once more and saves the options to the history.
 */
#include "ui/export/FormPrinter.h"

#include "ui/export/UVellPrinter.h"

#include "base/utils/UDialogTypes.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "ui/editor/UVellPageSnapshotCache.h"
#include "ui/editor/UVellPageWorker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTransform>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Sheet geometry is worked out at this fine resolution and scaled down only while painting, so
// margins lose little to rounding. An A4 sheet is roughly 9,900 by 14,000 pixels here.
constexpr double PreviewDpi = 1200;
// The printer list's entry that writes a PDF file.
const QString PdfEntry = QStringLiteral("pdf:");

// Four significant digits hide the noise of widening a float: 0.1f shows as 0.1, and 12.5 has no
// trailing zeros.
QString NumberText(float value)
{
    return QString::number(double(value), 'g', 4);
}

} // namespace

// ---- Preview.

TPrintPreview::TPrintPreview(QWidget* parent, const TPrintOption& option, QSize sheetPixels, double dpi)
    : QWidget(parent), FPrintOption(option), FSheet(sheetPixels), FDpi(dpi)
{
    setObjectName(QStringLiteral("PrintPreview"));
    // The minimum keeps the 20 pixels of room subtracted in paintEvent well below the control's
    // size, so the scale factor stays positive.
    setMinimumSize(300, 300);
}

// Works in sheet pixels until the picture is placed, then in the control's own coordinates. Each
// early return leaves a valid partial preview: the background, the blank sheet, or the sheet with
// its dashed margins.
void TPrintPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(0xFFE5E5E5));
    // An empty sheet would also divide by zero in the factor below.
    if (FSheet.isEmpty())
        return;
    // The sheet fitted into the control with a little room around it.
    const double f = std::min((width() - 20.0) / FSheet.width(), (height() - 20.0) / FSheet.height());
    // In a control of 300 by 300, an upright A4 sheet of about 9921 by 14031 gives the factors
    // 0.0282 and 0.0200. The smaller wins, so the sheet shows at about 198 by 280 and is centred
    // with 51 pixels at each side.
    const QSizeF shown = QSizeF(FSheet) * f;
    p.translate((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    p.scale(f, f);
    // A pen of width 0 stays one pixel wide under any scale; a width of 1 would shrink with the
    // sheet and nearly vanish.
    p.setPen(QPen(QColor::fromRgba(0xFF393939), 0));
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(0, 0), FSheet));
    const QRect area = TPrintGeometry::PrintableArea(FSheet, FDpi, FDpi, FPrintOption);
    if (area.isEmpty())
        return;
    p.setPen(QPen(QColor::fromRgba(0xFFB9B9B9), 0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.adjusted(-1, -1, 1, 1));
    if (FBitmap.isNull())
        return;
    // With automatic rotation the sheet stays upright and a landscape picture is turned instead.
    // ShownBitmap repeats this test, and the two must agree, or the picture would be stretched
    // into a target of the wrong proportions.
    const bool turned =
            FPrintOption.AutoRotate && TPrintGeometry::GetOrientationByBitmap(FBitmap, 1) == QPageLayout::Landscape;
    const QSize turnedSize = turned ? FBitmap.size().transposed() : FBitmap.size();
    const QRect target = TPrintGeometry::TargetRect(area, turnedSize, FPrintOption.PositionCenter, FPrintOption.ZoomScale);
    if (target.isEmpty())
        return;
    // The painter samples a picture it shrinks, and a line one pixel wide
    // falls between the samples; shrunk beforehand, each pixel of the
    // picture keeps its share of the one it lands in, as on paper.
    const QRectF onScreen = p.transform().mapRect(QRectF(target));
    // The target was mapped with the sheet's transform just above, so the reset must come after
    // it. From here on, drawing uses the control's coordinates.
    p.resetTransform();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Counted in device pixels: a target of 100 by 50 on a screen with ratio 2 needs 200 by 100.
    // At least one pixel each way keeps a very thin picture from scaling to a null image.
    const QSize pixels = (onScreen.size() * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
    p.drawImage(onScreen, ShownBitmap(pixels));
}

// Keeps the last scaled picture, so that repaints need not scale again. The returned reference
// points at that member, and its content changes when a later call asks for another picture, turn
// or size.
const QImage& TPrintPreview::ShownBitmap(QSize pixels)
{
    const bool turned =
            FPrintOption.AutoRotate && TPrintGeometry::GetOrientationByBitmap(FBitmap, 1) == QPageLayout::Landscape;
    // The turn is part of the key because the same bitmap can be asked for at the same pixel size
    // both turned and unturned.
    if (!FShown.isNull() && FShownKey == FBitmap.cacheKey() && FShownTurned == turned && FShown.size() == pixels)
        return FShown;
    // Turning comes before scaling because the requested size belongs to the turned picture. A
    // picture of 1600 by 900 becomes 900 by 1600, its left edge on top.
    const QImage upright = turned ? FBitmap.transformed(QTransform().rotate(90)) : FBitmap;
    // Smooth scaling of a QImage averages the pixels it merges.
    FShown = upright.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FShownKey = FBitmap.cacheKey();
    FShownTurned = turned;
    return FShown;
}

// ---- Dialog.

TPrintForm::TPrintForm(QWidget* parent, TVellPageWorker* pageWorker, TVellPrinter& printer)
    : TFrm_Dialog(parent), FPageWorker(pageWorker), FPrinter(printer), FPrintOption(printer.PrintOption())
{
    setObjectName(QStringLiteral("PrintForm"));
    BuildControls();
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(785, 550);
    LoadOptions();
    // The handlers skipped their refreshes during loading, so this call fetches the first picture
    // and the page count.
    RefreshPreview();
}

TPrintForm::~TPrintForm() = default;

// Fixes every choice of the query except the scale: an opaque picture of the content alone, with
// comments but without the border. The caller owns the result, and RefreshPreview accepts null as
// no picture.
std::unique_ptr<TVellPageCache> TPrintForm::FindPicture(TVellCacheManager& cache, TVellPage& page, float scale)
{
    TVellPageCacheQueryParameter query(page);
    query.Transparent = false;
    query.OnlyContent = true;
    query.Scale = scale;
    query.IncludeBorder = false;
    query.IncludeOverBoundsCom = false;
    query.IncludeOverBoundsCommentCom = false;
    query.IncludeComment = true;
    query.IsEffectiveArea = true;
    return cache.FindPageCache(query, true);
}

// Rows are added from top to bottom, with line as the next free row. The signals are connected
// last, after the controls have their ranges and items.
void TPrintForm::BuildControls()
{
    auto* row = new QHBoxLayout(ClientArea());
    row->setContentsMargins(20, 10, 20, 10);
    auto* grid = new QGridLayout();
    grid->setVerticalSpacing(8);
    row->addLayout(grid, 0);
    FPrintPreview = new TPrintPreview(ClientArea(), FPrintOption, SheetPixels(), PreviewDpi);
    row->addWidget(FPrintPreview, 1);

    int line = 0;
    // Puts the label in the current row without moving on; the control added next advances line. A
    // label must therefore come before its control, and its index must match the text order in
    // LoadLanguageTexts.
    const auto label = [&](int index) {
        FLabels[index] = new QLabel(ClientArea());
        grid->addWidget(FLabels[index], line, 0);
    };
    // Each set gets its own button group because all the radios share one parent, and without
    // groups Qt would treat them as a single exclusive set. The double pointers let the loop fill
    // in the member fields.
    const auto radios = [&](std::initializer_list<QRadioButton**> buttons) {
        auto* box = new QHBoxLayout();
        auto* group = new QButtonGroup(this);
        for (QRadioButton** b : buttons) {
            *b = new QRadioButton(ClientArea());
            group->addButton(*b);
            box->addWidget(*b);
        }
        grid->addLayout(box, line++, 1);
    };

    label(0);
    cmb_Printer = new QComboBox(ClientArea());
    cmb_Printer->setObjectName(QStringLiteral("cmb_Printer"));
    grid->addWidget(cmb_Printer, line++, 1);
    label(1);
    cmb_PaperSize = new QComboBox(ClientArea());
    cmb_PaperSize->setObjectName(QStringLiteral("cmb_PaperSize"));
    // The paper handler looks the paper up again by this text, so the names shown must be ones
    // that TPrintPaperSize::Find knows.
    for (const TPrintPaperSize& paper : TPrintPaperSize::Table())
        cmb_PaperSize->addItem(paper.Name());
    grid->addWidget(cmb_PaperSize, line++, 1);
    label(2);
    radios({&Rad_Portrait, &Rad_Landscape});
    chb_AutoRotate = new QCheckBox(ClientArea());
    chb_AutoRotate->setObjectName(QStringLiteral("chb_AutoRotate"));
    grid->addWidget(chb_AutoRotate, line++, 1);
    chk_Align = new QCheckBox(ClientArea());
    chk_Align->setObjectName(QStringLiteral("chk_Align"));
    grid->addWidget(chk_Align, line++, 1);
    label(3);
    SpinBox_Scale = new QSpinBox(ClientArea());
    SpinBox_Scale->setObjectName(QStringLiteral("SpinBox_Scale"));
    SpinBox_Scale->setRange(10, 400);
    grid->addWidget(SpinBox_Scale, line++, 1);
    label(4);
    radios({&RadioBtn_OneScale, &RadioBtn_TwoScale, &RadioBtn_ThreeScale});
    RadioBtn_OneScale->setText(QStringLiteral("1x"));
    RadioBtn_TwoScale->setText(QStringLiteral("2x"));
    RadioBtn_ThreeScale->setText(QStringLiteral("3x"));
    label(5);
    radios({&Rad_Scope_Project, &Rad_Scope_Page});
    Rad_Scope_Project->setObjectName(QStringLiteral("Rad_Scope_Project"));
    Rad_Scope_Page->setObjectName(QStringLiteral("Rad_Scope_Page"));
    // Margins accept digits and one decimal point; copies digits only.
    const auto decimal = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this);
    // Labels 6 to 9 follow the order of the boxes: left, top, right, bottom.
    int marginLabel = 6;
    for (QLineEdit** edit : {&edt_Left, &edt_Top, &edt_Right, &edt_Bottom}) {
        label(marginLabel++);
        *edit = new QLineEdit(ClientArea());
        (*edit)->setValidator(decimal);
        grid->addWidget(*edit, line++, 1);
    }
    edt_Left->setObjectName(QStringLiteral("edt_Left"));
    edt_Top->setObjectName(QStringLiteral("edt_Top"));
    edt_Right->setObjectName(QStringLiteral("edt_Right"));
    edt_Bottom->setObjectName(QStringLiteral("edt_Bottom"));
    label(10);
    edt_Copies = new QLineEdit(ClientArea());
    edt_Copies->setObjectName(QStringLiteral("edt_Copies"));
    // An empty box and 0 also pass this pattern; ApplyCopies turns them down.
    edt_Copies->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    grid->addWidget(edt_Copies, line++, 1);
    lab_Count = new QLabel(ClientArea());
    lab_Count->setObjectName(QStringLiteral("lab_Count"));
    grid->addWidget(lab_Count, line++, 0, 1, 2);
    // The empty last row takes the spare height, so the rows above stay together at the top.
    grid->setRowStretch(line, 1);

    // Connecting only now matters: setRange already moved the zoom from 0 to 10, and a handler
    // connected earlier would have written that 10 over the option.
    const auto changed = [this] {
        if (!FLoading)
            RefreshPreview();
    };
    connect(cmb_Printer, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString name = cmb_Printer->itemData(index).toString();
        // The PDF entry is told apart by its item data, not its text, which is translated. It
        // leaves the printer name empty.
        FPrinter.ToPdf = name == PdfEntry;
        FPrinter.PrinterName = FPrinter.ToPdf ? QString() : name;
    });
    connect(cmb_PaperSize, &QComboBox::currentIndexChanged, this, [this, changed](int) {
        FPrintOption.PrintPaperSize = TPrintPaperSize::Find(cmb_PaperSize->currentText());
        FPrintPreview->SetSheet(SheetPixels());
        changed();
    });
    // Switching between the two radios emits a signal from each, one off and one on. Only the one
    // turned on writes the orientation.
    connect(Rad_Portrait, &QRadioButton::toggled, this, [this, changed](bool on) {
        if (on)
            FPrintOption.Orentation = QPageLayout::Portrait;
        FPrintPreview->SetSheet(SheetPixels());
        changed();
    });
    connect(Rad_Landscape, &QRadioButton::toggled, this, [this, changed](bool on) {
        if (on)
            FPrintOption.Orentation = QPageLayout::Landscape;
        FPrintPreview->SetSheet(SheetPixels());
        changed();
    });
    connect(chb_AutoRotate, &QCheckBox::toggled, this, [this](bool on) { ApplyAutoRotate(on); });
    connect(chk_Align, &QCheckBox::toggled, this, [this, changed](bool on) {
        FPrintOption.PositionCenter = on;
        changed();
    });
    connect(SpinBox_Scale, &QSpinBox::valueChanged, this, [this, changed](int value) {
        FPrintOption.ZoomScale = value;
        changed();
    });
    // The radio being turned off is ignored, so a change of scale fetches the picture once, not
    // twice.
    for (QRadioButton* b : {RadioBtn_OneScale, RadioBtn_TwoScale, RadioBtn_ThreeScale})
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            if (!on)
                return;
            FPrintOption.ImageScale = b == RadioBtn_OneScale ? 1 : b == RadioBtn_TwoScale ? 2 : 3;
            if (!FLoading)
                RefreshPreview();
        });
    // One connection serves both radios, since turning the project radio off means the current
    // page was chosen.
    connect(Rad_Scope_Project, &QRadioButton::toggled, this, [this](bool on) {
        FPrintOption.PrintType = on ? TPrintType::PtProject : TPrintType::PtCurrentPage;
        if (!FLoading)
            RefreshPreview();
    });
    connect(edt_Left, &QLineEdit::editingFinished, this, [this] { ApplyMargin(edt_Left, FPrintOption.MarginLeft); });
    connect(edt_Top, &QLineEdit::editingFinished, this, [this] { ApplyMargin(edt_Top, FPrintOption.MarginTop); });
    connect(edt_Right, &QLineEdit::editingFinished, this,
            [this] { ApplyMargin(edt_Right, FPrintOption.MarginRight); });
    connect(edt_Bottom, &QLineEdit::editingFinished, this,
            [this] { ApplyMargin(edt_Bottom, FPrintOption.MarginBottom); });
    connect(edt_Copies, &QLineEdit::editingFinished, this, [this] { ApplyCopies(); });
}

// The null checks let this run before BuildControls has made the controls.
void TPrintForm::LoadLanguageTexts()
{
    SetTitle(MessageText(TVellMessageID::msgPrint));
    using M = TVellMessageID;
    const M labels[] = {
            M::msgPrintPrinter, M::msgPrintPaperSize, M::msgPrintPortrait, M::msgPrintZoom,
            M::msgPrintPictureScale, M::msgPrint, M::msgLeft, M::msgTop, M::msgRight, M::msgBottom,
            M::msgPrintCopies,
    };
    for (int i = 0; i < int(std::size(labels)); ++i)
        if (FLabels[i])
            FLabels[i]->setText(MessageText(labels[i]));
    // The radios beside label 2 carry their own texts. Its entry in the list only keeps the later
    // indexes in step.
    if (FLabels[2])
        FLabels[2]->clear();
    // The four margin rows have no heading of their own, so the first one carries it in front of
    // its side.
    if (FLabels[6])
        FLabels[6]->setText(MessageText(M::msgPrintMargins) + u' ' + MessageText(M::msgLeft));
    if (!Rad_Portrait)
        return;
    Rad_Portrait->setText(MessageText(M::msgPrintPortrait));
    Rad_Landscape->setText(MessageText(M::msgPrintLandscape));
    chb_AutoRotate->setText(MessageText(M::msgPrintAutoRotate));
    chk_Align->setText(MessageText(M::msgPrintCenter));
    Rad_Scope_Project->setText(MessageText(M::msgPrintAllPages));
    Rad_Scope_Page->setText(MessageText(M::msgPrintCurrentPage));
}

// Setting a control still runs its handler, which writes the value back to the options; FLoading
// stops only the picture refresh.
void TPrintForm::LoadOptions()
{
    FLoading = true;
    // The system's printers, and a PDF file for every machine.
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        cmb_Printer->addItem(name, name);
    cmb_Printer->addItem(MessageText(TVellMessageID::msgPrintToPdfFile), PdfEntry);
    const QString active = QPrinterInfo::defaultPrinterName();
    // findData gives -1 when there is no default printer, and the first entry is then taken. On a
    // machine without printers that is the PDF entry.
    cmb_Printer->setCurrentIndex(std::max(0, cmb_Printer->findData(active)));
    // Set directly as well, because choosing an entry that is already current emits no signal. The
    // paper size below is set twice for the same reason.
    FPrinter.ToPdf = cmb_Printer->currentData().toString() == PdfEntry;
    FPrinter.PrinterName = FPrinter.ToPdf ? QString() : cmb_Printer->currentData().toString();
    cmb_PaperSize->setCurrentText(QStringLiteral("A4"));
    FPrintOption.PrintPaperSize = TPrintPaperSize::Find(QStringLiteral("A4"));
    FPrintOption.LoadFromHistory();
    SpinBox_Scale->setValue(FPrintOption.ZoomScale);
    chk_Align->setChecked(FPrintOption.PositionCenter);
    (FPrintOption.ImageScale >= 3 ? RadioBtn_ThreeScale
     : FPrintOption.ImageScale >= 2 ? RadioBtn_TwoScale
                                    : RadioBtn_OneScale)
            ->setChecked(true);
    // setText does not emit editingFinished, so filling the boxes leaves the stored margins
    // untouched.
    edt_Left->setText(NumberText(FPrintOption.MarginLeft));
    edt_Top->setText(NumberText(FPrintOption.MarginTop));
    edt_Right->setText(NumberText(FPrintOption.MarginRight));
    edt_Bottom->setText(NumberText(FPrintOption.MarginBottom));
    edt_Copies->setText(QString::number(FPrintOption.Copies));
    (FPrintOption.PrintType == TPrintType::PtCurrentPage ? Rad_Scope_Page : Rad_Scope_Project)->setChecked(true);
    chb_AutoRotate->setChecked(FPrintOption.AutoRotate);
    // A stored false matches the box's initial state and emits no signal, so the rule is applied
    // explicitly.
    ApplyAutoRotate(FPrintOption.AutoRotate);
    // Blank and custom pages have no picture scale to choose.
    TVellPage* page = FPageWorker ? FPageWorker->CurrentPage() : nullptr;
    const auto* document = page ? dynamic_cast<TVellPageDocument*>(page->LoadedContent()) : nullptr;
    // Without a loaded page document the scale row stays visible; only a document known to be
    // blank or custom hides it.
    const bool scaled = !document || (document->VellPlatform() != TVellPlatform::MtBlank &&
                                      document->VellPlatform() != TVellPlatform::MtCustom);
    for (QWidget* w : {static_cast<QWidget*>(FLabels[4]), static_cast<QWidget*>(RadioBtn_OneScale),
                       static_cast<QWidget*>(RadioBtn_TwoScale), static_cast<QWidget*>(RadioBtn_ThreeScale)})
        w->setVisible(scaled);
    FLoading = false;
}

// The sheet is turned only for a landscape choice with automatic rotation off: 9921 by 14031
// becomes 14031 by 9921. Without a chosen paper it falls back to A4.
QSize TPrintForm::SheetPixels() const
{
    const TPrintPaperSize* paper = FPrintOption.PrintPaperSize ? FPrintOption.PrintPaperSize
                                                               : TPrintPaperSize::Find(QStringLiteral("A4"));
    QSize size = QPageSize(paper->PageSizeId()).sizePixels(int(PreviewDpi));
    if (!FPrintOption.AutoRotate && FPrintOption.Orentation == QPageLayout::Landscape)
        size.transpose();
    return size;
}

void TPrintForm::RefreshPreview()
{
    TVellPage* page = FPageWorker ? FPageWorker->CurrentPage() : nullptr;
    std::unique_ptr<TVellPageCache> entry = page ? FindPicture(FPrinter.CacheManager(), *page, FPrintOption.ImageScale)
                                                 : nullptr;
    // The bitmap is kept in its own QImage, so it outlives the cache entry, which is released when
    // this method returns. Without a page or an entry the preview gets a null image and shows the
    // bare sheet.
    FBitmap = entry ? entry->Bitmap() : QImage();
    FPrintPreview->SetBitmap(FBitmap);
    const int count = int(FPrinter.PagesToPrint().size());
    // A count of zero uses the wording for several pages.
    lab_Count->setText(MessageFormat(count == 1 ? TVellMessageID::msgPrintSinglePage
                                                : TVellMessageID::msgPrintMultiPages,
                                     {QString::number(count)}));
}

// The margin is passed by reference, so one method serves all four sides. An empty box means 0. A
// lone point passes the validator but is no number, so the last accepted margin is put back in the
// box.
void TPrintForm::ApplyMargin(QLineEdit* edit, float& margin)
{
    const QString text = edit->text().trimmed();
    bool ok = true;
    const float value = text.isEmpty() ? 0 : text.toFloat(&ok);
    if (!ok || value < 0) {
        edit->setText(NumberText(margin));
        return;
    }
    margin = value;
    // A margin moves the picture but does not change it, so a repaint is enough and nothing is
    // fetched.
    FPrintPreview->update();
}

// Accepts 1 to 999, the upper end set by the three digits the box allows. An empty box or 0 brings
// back the last accepted count.
void TPrintForm::ApplyCopies()
{
    bool ok = false;
    const int copies = edt_Copies->text().toInt(&ok);
    if (!ok || copies < 1) {
        edt_Copies->setText(QString::number(FPrintOption.Copies));
        return;
    }
    FPrintOption.Copies = copies;
}

// While automatic rotation is on, the orientation radios are disabled and the stored orientation
// is left alone. Turning it off takes the orientation from the current picture, not from the
// earlier choice.
void TPrintForm::ApplyAutoRotate(bool on)
{
    FPrintOption.AutoRotate = on;
    const QPageLayout::Orientation fromPicture = TPrintGeometry::GetOrientationByBitmap(FBitmap, 1);
    for (QRadioButton* b : {Rad_Portrait, Rad_Landscape}) {
        b->setEnabled(!on);
        if (on) {
            // Unchecking one radio of a group needs the group off for a moment.
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
    if (!on) {
        // Assigned directly too, since checking a radio that is already checked emits no signal.
        FPrintOption.Orentation = fromPicture;
        (fromPicture == QPageLayout::Landscape ? Rad_Landscape : Rad_Portrait)->setChecked(true);
    }
    // Must come last, because the sheet's size depends on both the rotation flag and the
    // orientation set above.
    FPrintPreview->SetSheet(SheetPixels());
}

// Cancelling skips the final applying and the saving to history, but does not take back what the
// handlers have already written to the options.
void TPrintForm::done(int result)
{
    if (result == mrOk) {
        if (TVellPrinter::IsPrinting()) {
            TAlert::Ok(MessageText(TVellMessageID::msgPrintCurrentPrinting));
            // Leaving without the base call keeps the dialog open with its choices, so the user
            // can try again once the running print is over.
            return;
        }
        // Boxes still being typed into count as left.
        ApplyMargin(edt_Left, FPrintOption.MarginLeft);
        ApplyMargin(edt_Top, FPrintOption.MarginTop);
        ApplyMargin(edt_Right, FPrintOption.MarginRight);
        ApplyMargin(edt_Bottom, FPrintOption.MarginBottom);
        ApplyCopies();
        // Saved after the boxes are applied, so the history gets the values just typed, or the
        // last accepted ones where a box held no valid number.
        FPrintOption.SaveToHistory();
    }
    TFrm_Dialog::done(result);
}
