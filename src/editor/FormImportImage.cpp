/*
 * Lets the user pick a picture file, shows it scaled down and hands out the bytes to import.
 * LoadFile is where a choice is accepted: it sets the picture, its bytes and its path together,
 * and ShowPreview then enables OK. PictureBytes later returns those bytes as they are or a smaller
 * re-encoded picture, depending on the mobile setting, the compress box and the compress size.
 */
#include "editor/FormImportImage.h"

#include "components/UVellImageCache.h"
#include "Libs/QxLib/UFileDialogService.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QSize PreviewSize(360, 240);

} // namespace

TFrm_ImportImage::TFrm_ImportImage(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import image"));
    setObjectName(QStringLiteral("Frm_ImportImage"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    FPathEdit = new QLineEdit(this);
    // Display only: the path changes through LoadFile, so it names the picture that was really
    // loaded.
    FPathEdit->setEnabled(false);
    FBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    FBrowse->setObjectName(QStringLiteral("Btn_Local_Folder"));
    row->addWidget(FPathEdit, 1);
    row->addWidget(FBrowse);
    layout->addLayout(row);
    FPreview = new QLabel(this);
    FPreview->setObjectName(QStringLiteral("Img_Local"));
    FPreview->setFixedSize(PreviewSize);
    FPreview->setAlignment(Qt::AlignCenter);
    FPreview->setStyleSheet(QStringLiteral("background: #f4f4f4; border: 1px solid #cccccc;"));
    layout->addWidget(FPreview, 0, Qt::AlignCenter);
    FInfo = new QLabel(this);
    FInfo->setObjectName(QStringLiteral("Lab_Local_info"));
    FInfo->setAlignment(Qt::AlignCenter);
    layout->addWidget(FInfo);
    auto* bottom = new QHBoxLayout;
    FOriginSize = new QCheckBox(this);
    FOriginSize->setObjectName(QStringLiteral("Chk_IsOriginSize"));
    FOriginSize->setChecked(true);
    FCompress = new QCheckBox(QStringLiteral("Compress image"), this);
    FCompress->setObjectName(QStringLiteral("Chk_IsCompress"));
    FCompress->setVisible(false);
    FOk = new QPushButton(QStringLiteral("OK"), this);
    FOk->setObjectName(QStringLiteral("Btn_OK"));
    FOk->setEnabled(false);
    FOk->setDefault(true);
    FCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FCancel->setObjectName(QStringLiteral("Btn_Cancel"));
    bottom->addWidget(FOriginSize);
    bottom->addWidget(FCompress);
    bottom->addStretch(1);
    bottom->addWidget(FOk);
    bottom->addWidget(FCancel);
    layout->addLayout(bottom);
    // The size box was made without a caption; this gives it one.
    SetIsCompress(false);
    connect(FBrowse, &QPushButton::clicked, this, [this] { OpenImageFile(); });
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because it needs the preview label and the OK button. With no picture yet it shows
    // the prompt and keeps OK disabled.
    ShowPreview();
}

void TFrm_ImportImage::SetIsMobileProject(bool value)
{
    FIsMobile = value;
    FCompress->setVisible(value);
    // The box is unchecked as well as hidden for other projects, so a choice made earlier does not
    // linger.
    FCompress->setChecked(value);
}

// Changes the caption only; whether the picture is shrunk depends on the compress box.
void TFrm_ImportImage::SetIsCompress(bool value)
{
    FOriginSize->setText(value ? QStringLiteral("Maintain aspect ratio")
                               : QStringLiteral("Load image of the actual size"));
}

bool TFrm_ImportImage::OpenImageFile()
{
    // Disabled while the file dialog is up, so that a second click cannot start another one.
    FBrowse->setEnabled(false);
    const QString file = FileDialogService().GetOpenFileName(QStringLiteral("Image Files (*.jpg *.png *.jpeg)"));
    FBrowse->setEnabled(true);
    return !file.isEmpty() && LoadFile(file);
}

bool TFrm_ImportImage::LoadFile(const QString& fileName)
{
    QFile file(fileName);
    QByteArray bytes;
    // The size is checked before reading, so a huge file is never pulled into memory. A file that
    // cannot be opened or is too large leaves bytes empty and goes on to the same test as the
    // rest.
    if (file.open(QIODevice::ReadOnly) && file.size() <= TVellImageCache::MaxDecodedBytes)
        bytes = file.readAll();
    const QImage picture = TVellImageCache::DecodeWithinLimits(bytes);
    if (picture.isNull()) {
        // The earlier choice, if any, stays as it was.
        FInfo->setText(QStringLiteral("Failed to load the image."));
        return false;
    }
    // Replaced only after decoding has succeeded, so bytes, picture and path always belong to the
    // same file.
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
    FOk->setEnabled(!FPicture.isNull());
    if (FPicture.isNull()) {
        FPreview->setText(QStringLiteral("Click \"Browse...\" to choose a picture"));
        return;
    }
    // Larger pictures are shrunk in proportion, smaller ones are not enlarged: 1440 x 480 is shown
    // as 360 x 120, while 100 x 50 stays as it is.
    const QImage shown = FPicture.width() > PreviewSize.width() || FPicture.height() > PreviewSize.height()
                                 ? FPicture.scaled(PreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 : FPicture;
    FPreview->setPixmap(QPixmap::fromImage(shown));
}

QByteArray TFrm_ImportImage::PictureBytes(QString& suffix) const
{
    suffix = PictureSuffix();
    // One side over the limit is enough. With a compress size of 500 x 500, a picture of 1000 x
    // 500 becomes 500 x 250. If no compress size was set, the file's own bytes are returned.
    const bool shrink = FIsMobile && FCompress->isChecked() && !FCompressSize.isEmpty() &&
                        (FPicture.width() > FCompressSize.width() || FPicture.height() > FCompressSize.height());
    if (!shrink)
        return FBytes;
    const QImage smaller = FPicture.scaled(FCompressSize.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A shrunk picture is written as JPEG or PNG only, and the suffix has to match: a "bmp" file
    // keeps that suffix when returned untouched but becomes "png" once shrunk.
    if (suffix != QLatin1String("jpg"))
        suffix = QStringLiteral("png");
    if (!smaller.save(&buffer, suffix == QLatin1String("jpg") ? "JPG" : "PNG")) {
        // The suffix may have been changed to "png" above, so it is set back to fit the original
        // bytes.
        suffix = PictureSuffix();
        return FBytes;
    }
    return bytes;
}

bool TFrm_ImportImage::IsOriginSize() const
{
    // PictureBytes does not look at this choice; it is left to the caller to apply.
    return FOriginSize->isChecked();
}

QString TFrm_ImportImage::PictureSuffix() const
{
    // Lower case makes "A.JPEG" and "a.jpg" both come out as "jpg".
    const QString suffix = QFileInfo(FFilePath).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QStringLiteral("jpg");
    if (suffix == QLatin1String("png") || suffix == QLatin1String("gif") || suffix == QLatin1String("bmp"))
        return suffix;
    // A picture of another or no extension is kept under the name of what
    // it holds, never a name taken from the user's file.
    return QStringLiteral("png");
}
