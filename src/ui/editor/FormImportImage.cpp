/*
 * Lets the user choose one picture from a local file, a web address or a photo search, and hands
 * it over as an image, its bytes and a file suffix. Each source keeps its own result, and FSource
 * decides which of them Picture, SourceBytes and PictureSuffix read, so changing the page does not
 * discard what another page holds. A new source, selection or result leads to UpdateOk, which
 * enables OK while the current source has a picture. Downloads answer through callbacks, and the
 * loading flags keep a second request of the same kind from starting meanwhile. Remembered choices
 * are read from the options on show.
 */
#include "ui/editor/FormImportImage.h"

#include "base/texts/UMessageFormat.h"
#include "base/web/TMemoryDownloader.h"
#include "ui/controls/UProgressIndicator.h"
#include "base/utils/UFileDialogService.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellImageCache.h"
#include "ui/editor/UImageGrid.h"
#include "ui/editor/UPhotoSearch.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QSize PreviewSize(360, 240);
const QSize PhotoGridSize(480, 300);
constexpr int PhotoGridSpacing = 10;

QLabel* MakePreview(QWidget* parent, const char* name)
{
    auto* preview = new QLabel(parent);
    preview->setObjectName(QString::fromLatin1(name));
    preview->setFixedSize(PreviewSize);
    preview->setAlignment(Qt::AlignCenter);
    preview->setStyleSheet(QStringLiteral("background: #f4f4f4; border: 1px solid #cccccc;"));
    return preview;
}

// A picture smaller than the preview shows at its own size, a larger one
// shrunk to fit.
void ShowIn(QLabel& preview, const QImage& picture)
{
    // The 20 pixels leave a margin of 10 on each side, so a picture up to 340 x 220 is not scaled.
    // One of 1000 x 500 is shrunk to 340 x 170, the width being the tighter limit.
    const QImage shown = picture.width() > PreviewSize.width() - 20 || picture.height() > PreviewSize.height() - 20
                                 ? picture.scaled(PreviewSize - QSize(20, 20), Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation)
                                 : picture;
    preview.setPixmap(QPixmap::fromImage(shown));
}

// The extension of what the bytes hold.
QString SuffixOfContent(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // A buffer has no file name, so the reader can go by the content alone. Empty bytes give an
    // empty format and end at the png fallback.
    const QByteArray format = QImageReader(&buffer).format().toLower();
    if (format == "jpeg" || format == "jpg")
        return QStringLiteral("jpg");
    if (format == "png" || format == "gif" || format == "bmp")
        return QString::fromLatin1(format);
    return QStringLiteral("png");
}

} // namespace

TFrm_ImportImage::TFrm_ImportImage(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(MessageText(TVellMessageID::msgImportImage));
    setObjectName(QStringLiteral("Frm_ImportImage"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    FSourceList = new QListWidget(this);
    FSourceList->setObjectName(QStringLiteral("ListBox1"));
    // These rows, the pages added below and the values of TSource share one order: a row number is
    // cast to TSource and used again as the page index. A new source has to take the same place in
    // all three.
    FSourceList->addItems({MessageText(TVellMessageID::msgLocal), MessageText(TVellMessageID::msgWeb),
                           QStringLiteral("Flickr")});
    FSourceList->setFixedWidth(110);
    FPages = new QStackedWidget(this);
    FPages->addWidget(MakeLocalPage());
    FPages->addWidget(MakeWebPage());
    FPages->addWidget(MakePhotoPage());
    top->addWidget(FSourceList);
    top->addWidget(FPages, 1);
    layout->addLayout(top, 1);

    auto* bottom = new QHBoxLayout;
    FOriginSize = new QCheckBox(this);
    FOriginSize->setObjectName(QStringLiteral("Chk_IsOriginSize"));
    // This default holds when there are no options to read in showEvent.
    FOriginSize->setChecked(true);
    FCompress = new QCheckBox(MessageText(TVellMessageID::msgImportDesignCompressImage), this);
    FCompress->setObjectName(QStringLiteral("Chk_IsCompress"));
    FCompress->setVisible(false);
    FOk = new QPushButton(MessageText(TVellMessageID::msgOK), this);
    FOk->setObjectName(QStringLiteral("Btn_OK"));
    FOk->setEnabled(false);
    FOk->setDefault(true);
    FCancel = new QPushButton(MessageText(TVellMessageID::msgCancel), this);
    FCancel->setObjectName(QStringLiteral("Btn_Cancel"));
    bottom->addWidget(FOriginSize);
    bottom->addWidget(FCompress);
    bottom->addStretch(1);
    bottom->addWidget(FOk);
    bottom->addWidget(FCancel);
    layout->addLayout(bottom);
    SetIsCompress(false);
    // The first row shows until the remembered source is chosen on show,
    // without overwriting what is remembered.
    FSourceList->setCurrentRow(0);
    // The list reports row -1 when it has no current item, which is no source and is skipped.
    connect(FSourceList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            SetSource(TSource(row));
    });
    // The clicked signal comes from the user's click, not from setChecked. Restoring the box in
    // showEvent or in CompressClicked therefore does not bring up the question.
    connect(FCompress, &QCheckBox::clicked, this, [this](bool checked) { CompressClicked(checked); });
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowPreview();
    if (QScreen* shown = screen())
        resize(SizeForScreen(shown->size()));
}

// Takes three fifths of the width and 3.2 fifths of the height, but at least MinimumHeight. A
// screen of 1920 x 1080 gives 1152 x 691, as 691.2 rounds down, unless the minimum is larger.
QSize TFrm_ImportImage::SizeForScreen(QSize screen)
{
    // The default rounding mode takes a half to the even neighbour.
    const int width = int(std::nearbyint(screen.width() * 3.0 / 5.0));
    const int height = int(std::nearbyint(screen.height() * 3.2 / 5.0));
    return {width, std::max(height, MinimumHeight)};
}

QWidget* TFrm_ImportImage::MakeLocalPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Lay_Local"));
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    FPathEdit = new QLineEdit(page);
    FPathEdit->setObjectName(QStringLiteral("Edt_Local"));
    // The field just displays the path; LoadFile fills it once the file has proved to be a
    // picture.
    FPathEdit->setEnabled(false);
    FBrowse = new QPushButton(MessageText(TVellMessageID::msgBrowse), page);
    FBrowse->setObjectName(QStringLiteral("Btn_Local_Folder"));
    FBrowse->setToolTip(MessageText(TVellMessageID::msgBrowse) + QStringLiteral("..."));
    row->addWidget(FPathEdit, 1);
    row->addWidget(FBrowse);
    layout->addLayout(row);
    FPreview = MakePreview(page, "Img_Local");
    layout->addWidget(FPreview, 0, Qt::AlignCenter);
    FInfo = new QLabel(page);
    FInfo->setObjectName(QStringLiteral("Lab_Local_info"));
    FInfo->setAlignment(Qt::AlignCenter);
    layout->addWidget(FInfo);
    layout->addStretch(1);
    connect(FBrowse, &QPushButton::clicked, this, [this] { OpenImageFile(); });
    return page;
}

QWidget* TFrm_ImportImage::MakeWebPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Lay_Web"));
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    FWebEdit = new QLineEdit(page);
    FWebEdit->setObjectName(QStringLiteral("Edt_Web"));
    FWebEdit->setPlaceholderText(MessageText(TVellMessageID::msgImportDesignEnterImageURL));
    FWebDownload = new QPushButton(MessageText(TVellMessageID::msgDownload), page);
    FWebDownload->setObjectName(QStringLiteral("Btn_Web_Download"));
    FWebDownload->setToolTip(MessageText(TVellMessageID::msgImportDesignDownloadPicture));
    // Push buttons in a dialog are auto-default, so with the focus here this one would take the
    // default role from OK.
    FWebDownload->setAutoDefault(false);
    row->addWidget(FWebEdit, 1);
    row->addWidget(FWebDownload);
    layout->addLayout(row);
    FWebPreview = MakePreview(page, "Img_Web");
    layout->addWidget(FWebPreview, 0, Qt::AlignCenter);
    FWebInfo = new QLabel(page);
    FWebInfo->setObjectName(QStringLiteral("Lab_Web_info"));
    FWebInfo->setAlignment(Qt::AlignCenter);
    layout->addWidget(FWebInfo);
    layout->addStretch(1);
    connect(FWebDownload, &QPushButton::clicked, this, [this] { DownloadWebImage(); });
    connect(FWebEdit, &QLineEdit::returnPressed, this, [this] { DownloadWebImage(); });
    return page;
}

QWidget* TFrm_ImportImage::MakePhotoPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Lay_Flickr"));
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    FPhotoEdit = new QLineEdit(page);
    FPhotoEdit->setObjectName(QStringLiteral("Edt_Flickr"));
    FPhotoEdit->setPlaceholderText(MessageText(TVellMessageID::msgSearch));
    FPhotoSearch = new QPushButton(MessageText(TVellMessageID::msgSearch), page);
    FPhotoSearch->setObjectName(QStringLiteral("QXSpeedButton_Flikr_Search"));
    FPhotoSearch->setAutoDefault(false);
    row->addWidget(FPhotoEdit, 1);
    row->addWidget(FPhotoSearch);
    layout->addLayout(row);
    FPhotoGrid = new TVellImageGrid(page, PhotoGridSpacing, PhotoGridSpacing);
    FPhotoGrid->setObjectName(QStringLiteral("Rectangle_Flikr_Images"));
    // The grid takes what the dialog gives beyond the other rows.
    FPhotoGrid->setMinimumSize(PhotoGridSize);
    FPhotoGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(FPhotoGrid, 1);
    auto* paging = new QHBoxLayout;
    // The text is set once; later code shows or hides the label, for a failed request as well as
    // for a reply without pictures.
    FPhotoInfo = new QLabel(MessageText(TVellMessageID::msgImportDesignDownloadImageError), page);
    FPhotoInfo->setObjectName(QStringLiteral("Lab_Flickr_Info"));
    FPhotoInfo->hide();
    FPhotoBusy = new TActivityIndicator(page);
    FPhotoBusy->setObjectName(QStringLiteral("Ani_Flickr_Loading"));
    FPhotoBusy->hide();
    FPhotoPrevious = new QPushButton(QStringLiteral("<"), page);
    FPhotoPrevious->setObjectName(QStringLiteral("Btn_Flickr_PrePage"));
    FPhotoNext = new QPushButton(QStringLiteral(">"), page);
    FPhotoNext->setObjectName(QStringLiteral("Btn_Flickr_NextPage"));
    // There is no page to turn to before the first search. UpdatePhotoPageButtons switches these
    // on when a reply allows it.
    for (QPushButton* button : {FPhotoPrevious, FPhotoNext}) {
        button->setEnabled(false);
        button->setAutoDefault(false);
    }
    paging->addWidget(FPhotoInfo);
    paging->addWidget(FPhotoBusy);
    paging->addStretch(1);
    paging->addWidget(FPhotoPrevious);
    paging->addWidget(FPhotoNext);
    layout->addLayout(paging);
    connect(FPhotoSearch, &QPushButton::clicked, this, [this] { SearchPhotos(); });
    connect(FPhotoEdit, &QLineEdit::returnPressed, this, [this] { SearchPhotos(); });
    connect(FPhotoPrevious, &QPushButton::clicked, this, [this] { PreviousPhotoPage(); });
    connect(FPhotoNext, &QPushButton::clicked, this, [this] { NextPhotoPage(); });
    FPhotoGrid->OnSelectionChanged = [this] { UpdateOk(); };
    FPhotoGrid->OnItemConfirmed = [this] {
        // Confirming an item goes round the OK button, so the condition that enables OK is tested
        // here again; without it the dialog could be accepted with no picture.
        if (!Picture().isNull())
            accept();
    };
    return page;
}

// ---- Choices kept in the options.

void TFrm_ImportImage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (TAppOption* options = AppOption()) {
        // A stored number outside the list is brought back into it: 7 becomes 2 and -1 becomes 0.
        // If the row changes, the list's signal runs SetSource, which turns the page.
        FSourceList->setCurrentRow(std::clamp(options->Worker()->ImportImageMethod, 0, 2));
        FOriginSize->setChecked(options->Worker()->IsImportImageComIsOriginSize);
        FCompress->setChecked(options->Worker()->IsImportImageComIsCompress);
    }
}

// Both accept and reject end here, so this one place can tell them apart. The original-size choice
// is remembered on accept alone, while the source and the compress choice are stored as soon as
// they change.
void TFrm_ImportImage::done(int result)
{
    if (result == QDialog::Accepted && AppOption())
        AppOption()->Worker()->IsImportImageComIsOriginSize = FOriginSize->isChecked();
    QDialog::done(result);
}

// Runs both when the user picks a row and when code asks for a source. In the second case
// setCurrentRow signals and this method is entered again; the inner call finds the row already
// equal, so it goes no deeper.
void TFrm_ImportImage::SetSource(TSource source)
{
    FSource = source;
    if (FSourceList->currentRow() != int(source))
        FSourceList->setCurrentRow(int(source));
    FPages->setCurrentIndex(int(source));
    if (AppOption())
        AppOption()->Worker()->ImportImageMethod = int(source);
    // The two pages with a text field get the focus there, so the user can type at once.
    if (source == TSource::Web)
        FWebEdit->setFocus(Qt::OtherFocusReason);
    else if (source == TSource::PhotoSearch)
        FPhotoEdit->setFocus(Qt::OtherFocusReason);
    UpdateOk();
}

// The flag does more than show the box: CompressClicked asks its question, and PictureBytes
// shrinks, just for a mobile project.
void TFrm_ImportImage::SetIsMobileProject(bool value)
{
    FIsMobile = value;
    FCompress->setVisible(value);
}

// Changes the caption of the original-size box and nothing else; the compress box and the stored
// option keep their state.
void TFrm_ImportImage::SetIsCompress(bool value)
{
    FOriginSize->setText(MessageText(value ? TVellMessageID::msgImportDesignActualRatio
                                           : TVellMessageID::msgImportDesignOriginSize));
}

// Large pictures slow the preview down on phones: unchecking asks first,
// and anything but Yes keeps compressing.
void TFrm_ImportImage::CompressClicked(bool checked)
{
    if (FIsMobile && !checked &&
        TAlert::YesNo(MessageText(TVellMessageID::msgImportDesignQueryCompressImage),
                      MessageText(TVellMessageID::msgWaring)) != mrYes) {
        FCompress->setChecked(true);
        // The local value has to follow the box, or the option below would store the refused
        // choice.
        checked = true;
    }
    if (AppOption())
        AppOption()->Worker()->IsImportImageComIsCompress = checked;
}

// ---- Local file.

bool TFrm_ImportImage::OpenImageFile()
{
    // The button is off while the file dialog is up, so a second click cannot open another.
    FBrowse->setEnabled(false);
    const QString file = FileDialogService().GetOpenFileName(MessageText(TVellMessageID::msgFileFilterImageFiles) +
                                                             QStringLiteral(" (*.jpg *.png *.jpeg)"));
    FBrowse->setEnabled(true);
    // An empty name means no file was chosen; the earlier picture then stays.
    return !file.isEmpty() && LoadFile(file);
}

bool TFrm_ImportImage::LoadFile(const QString& fileName)
{
    QFile file(fileName);
    QByteArray bytes;
    // The size is checked before reading, so a file over the limit is not loaded into memory. Such
    // a file, like one that cannot be opened, leaves bytes empty and takes the same way out as
    // data that does not decode.
    if (file.open(QIODevice::ReadOnly) && file.size() <= TVellImageCache::MaxDecodedBytes)
        bytes = file.readAll();
    const QImage picture = TVellImageCache::DecodeWithinLimits(bytes);
    if (picture.isNull()) {
        // The earlier choice, if any, stays as it was.
        FInfo->setText(MessageText(TVellMessageID::msgImportDesignDownloadImageError));
        return false;
    }
    // Bytes, picture and path change together, and after decoding has succeeded, so they describe
    // the same file. PictureBytes relies on this when it joins the bytes with a suffix taken from
    // the path.
    FBytes = bytes;
    FPicture = picture;
    FFilePath = fileName;
    FPathEdit->setText(fileName);
    FInfo->setText(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    ShowPreview();
    return true;
}

void TFrm_ImportImage::ShowPreview()
{
    UpdateOk();
    if (FPicture.isNull()) {
        // The prompt names the Browse button by its own caption. A pixmap set later replaces this
        // text in the label.
        FPreview->setText(MessageFormat(TVellMessageID::msgImportImageChoosePrompt, {MessageText(TVellMessageID::msgBrowse)}));
        return;
    }
    ShowIn(*FPreview, FPicture);
}

// ---- Web address.

void TFrm_ImportImage::DownloadWebImage()
{
    const QString address = FWebEdit->text().trimmed();
    if (address.isEmpty() || FIsWebLoading)
        return;
    // Set before the request starts, so the flag is right even if a callback runs at once. Both
    // the success and the failure callback clear it; a path that left it set would block further
    // downloads.
    FIsWebLoading = true;
    FWebInfo->setText(QString());
    FWebInfo->show();
    FWebPreview->hide();
    auto* download = new TMemoryDownloader(&FLife);
    download->Download(
            address,
            [this](const QByteArray& bytes) {
                FIsWebLoading = false;
                ShowWebPicture(bytes);
            },
            [this](const QString&) { WebFailed(); },
            [this](int percent) {
                FWebInfo->setText(MessageText(TVellMessageID::msgDownload) + QLatin1Char(' ') +
                                  QString::number(percent) + QLatin1Char('%'));
            });
}

void TFrm_ImportImage::ShowWebPicture(const QByteArray& bytes)
{
    const QImage picture = TVellImageCache::DecodeWithinLimits(bytes);
    // A download can succeed and still bring no picture, such as a web page at the address given.
    // It is treated like a failed download.
    if (picture.isNull()) {
        WebFailed();
        return;
    }
    FWebPicture = picture;
    FWebBytes = bytes;
    FWebInfo->hide();
    FWebPreview->show();
    ShowIn(*FWebPreview, picture);
    UpdateOk();
}

// The last good picture is gone too: OK must not import something the user
// no longer sees.
void TFrm_ImportImage::WebFailed()
{
    FIsWebLoading = false;
    FWebPicture = QImage();
    FWebBytes.clear();
    FWebPreview->hide();
    FWebInfo->setText(MessageText(TVellMessageID::msgImportDesignDownloadImageError));
    FWebInfo->show();
    UpdateOk();
}

// ---- Photo search.

void TFrm_ImportImage::SearchPhotos()
{
    if (FIsPhotoLoading)
        return;
    // New words start from their first page; the same words again reload
    // the page shown.
    if (!FPhotoEdit->text().isEmpty() && FPhotoEdit->text() != FPhotoWords) {
        FPhotoWords = FPhotoEdit->text();
        FPhotoPageIndex = 0;
    }
    FetchPhotoPage();
}

// Requests the page that FPhotoWords and FPhotoPageIndex name. Callers check FIsPhotoLoading and
// set the index first; the end of the request is handled by PhotoReply or PhotoFailed, which clear
// the flag and set the paging buttons.
void TFrm_ImportImage::FetchPhotoPage()
{
    // Before the first search there are no words, and nothing is requested.
    if (FPhotoWords.isEmpty())
        return;
    // The old page goes before the new one is asked for, so a failed request leaves no pictures
    // that belong to another page.
    FPhotoGrid->Clear();
    FIsPhotoLoading = true;
    SetPhotoBusy(true);
    FPhotoInfo->hide();
    auto* search = new TMemoryDownloader(&FLife);
    search->Download(
            TPhotoSearch::RequestURL(FPhotoWords, FPhotoPageIndex),
            [this](const QByteArray& reply) { PhotoReply(reply); }, [this](const QString&) { PhotoFailed(); });
}

void TFrm_ImportImage::SetPhotoBusy(bool busy)
{
    FPhotoBusy->setVisible(busy);
    FPhotoBusy->SetSpinning(busy);
}

void TFrm_ImportImage::NextPhotoPage()
{
    if (FIsPhotoLoading)
        return;
    // The index moves before the request. If that fails it stays on the new page: searching the
    // same words again retries it, and Previous leads back.
    ++FPhotoPageIndex;
    FPhotoPrevious->setEnabled(false);
    FPhotoNext->setEnabled(false);
    FetchPhotoPage();
}

void TFrm_ImportImage::PreviousPhotoPage()
{
    // Index 0 is the first page; going below it would ask for a page that does not exist.
    if (FIsPhotoLoading || FPhotoPageIndex == 0)
        return;
    --FPhotoPageIndex;
    FPhotoPrevious->setEnabled(false);
    FPhotoNext->setEnabled(false);
    FetchPhotoPage();
}

void TFrm_ImportImage::PhotoReply(const QByteArray& reply)
{
    FIsPhotoLoading = false;
    SetPhotoBusy(false);
    const std::optional<QStringList> urls = TPhotoSearch::ReadReply(reply);
    // A reply that gives no list and one with an empty list end alike: the message shows and Next
    // goes off, while Previous stays usable beyond the first page.
    if (!urls || urls->isEmpty()) {
        FPhotoInfo->show();
        UpdatePhotoPageButtons(false);
        return;
    }
    FPhotoGrid->AddURL(*urls);
    // A page shorter than asked for is the last one.
    UpdatePhotoPageButtons(urls->size() >= TPhotoSearch::PageSize);
}

void TFrm_ImportImage::PhotoFailed()
{
    FIsPhotoLoading = false;
    SetPhotoBusy(false);
    FPhotoInfo->show();
    UpdatePhotoPageButtons(false);
}

void TFrm_ImportImage::UpdatePhotoPageButtons(bool morePages)
{
    // If the results end exactly with a full page, Next is still enabled; the page after it then
    // comes back empty and switches Next off.
    FPhotoNext->setEnabled(morePages);
    FPhotoPrevious->setEnabled(FPhotoPageIndex != 0);
}

// ---- What OK hands over.

void TFrm_ImportImage::UpdateOk()
{
    // The pages are built before the OK button, so the button is tested before use.
    if (FOk)
        FOk->setEnabled(!Picture().isNull());
}

// A null image means that the current source has nothing to import. The result is a reference into
// the dialog's or the grid's data, so copy it if it has to outlast a change of choice.
const QImage& TFrm_ImportImage::Picture() const
{
    // Being static, the empty image outlives the call, so a reference to it can be returned.
    static const QImage none;
    switch (FSource) {
    case TSource::Local: return FPicture;
    case TSource::Web: return FWebPicture;
    case TSource::PhotoSearch: break;
    }
    const TVellImageGridItem* item = FPhotoGrid ? FPhotoGrid->SelectedItem() : nullptr;
    return item ? item->ContentBmp() : none;
}

// Chooses by the same rule as Picture. The two must stay in step, because PictureBytes measures
// the one and returns the other.
const QByteArray& TFrm_ImportImage::SourceBytes() const
{
    static const QByteArray none;
    switch (FSource) {
    case TSource::Local: return FBytes;
    case TSource::Web: return FWebBytes;
    case TSource::PhotoSearch: break;
    }
    const TVellImageGridItem* item = FPhotoGrid ? FPhotoGrid->SelectedItem() : nullptr;
    return item ? item->ContentBytes() : none;
}

// Returns the source's bytes untouched unless the picture has to be shrunk, so an import without
// shrinking loses no quality to a second encoding. The suffix is set to match the bytes returned.
QByteArray TFrm_ImportImage::PictureBytes(QString& suffix) const
{
    suffix = PictureSuffix();
    const QImage& picture = Picture();
    const QByteArray& original = SourceBytes();
    // One side over the limit is enough. With a limit of 800 x 600, a picture of 1600 x 900
    // becomes 800 x 450, and one of 700 x 500 is left alone, since nothing is enlarged. An empty
    // limit turns shrinking off.
    const bool shrink = FIsMobile && FCompress->isChecked() && !FCompressSize.isEmpty() &&
                        (picture.width() > FCompressSize.width() || picture.height() > FCompressSize.height());
    if (!shrink)
        return original;
    const QImage smaller = picture.scaled(FCompressSize.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A shrunk picture is encoded anew as JPEG or PNG, so gif and bmp sources change their suffix
    // to png here.
    if (suffix != QLatin1String("jpg"))
        suffix = QStringLiteral("png");
    if (!smaller.save(&buffer, suffix == QLatin1String("jpg") ? "JPG" : "PNG")) {
        // The suffix may have been changed to png above; it is worked out again because the
        // original bytes are returned after all.
        suffix = PictureSuffix();
        return original;
    }
    return bytes;
}

bool TFrm_ImportImage::IsOriginSize() const
{
    return FOriginSize->isChecked();
}

QString TFrm_ImportImage::PictureSuffix() const
{
    // Web and photo results have no local file name to go by, so their bytes decide.
    if (FSource != TSource::Local)
        return SuffixOfContent(SourceBytes());
    // Lower case makes the comparison ignore the spelling: "photo.JPEG" gives jpg.
    const QString suffix = QFileInfo(FFilePath).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QStringLiteral("jpg");
    if (suffix == QLatin1String("png") || suffix == QLatin1String("gif") || suffix == QLatin1String("bmp"))
        return suffix;
    // A picture of another or no extension is kept under the name of what
    // it holds, never a name taken from the user's file.
    return SuffixOfContent(FBytes);
}
