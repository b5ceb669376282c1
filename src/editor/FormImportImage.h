#pragma once
// The import-image dialog, local pictures only: a file chosen through the
// file dialog service is decoded within the picture limits and previewed;
// the user may keep the picture's own size and, on phone and tablet pages,
// shrink it to fit the page. A file that is no usable picture is told in the
// dialog and leaves OK disabled.
#include <QDialog>
#include <QImage>
#include <QSizeF>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_ImportImage : public QDialog {
public:
    explicit TFrm_ImportImage(QWidget* parent = nullptr);

    // Shows the compress choice (checked) only for mobile projects.
    void SetIsMobileProject(bool value);
    // Changes the wording of the size choice: with compressing, the picture
    // keeps its proportions rather than its size.
    void SetIsCompress(bool value);
    void SetCompressSize(QSizeF value) { FCompressSize = value; }

    // Asks for a file and shows it; false when cancelled or unusable.
    bool OpenImageFile();
    // Loads the file as the one to import; false (with the reason shown)
    // when it is no usable picture.
    bool LoadFile(const QString& fileName);

    // After OK: the chosen file's bytes, made smaller when compressing was
    // chosen and the picture is larger than the page; suffix is the
    // extension the kept file gets.
    QByteArray PictureBytes(QString& suffix) const;
    QString FilePath() const { return FFilePath; }
    // The extension of the chosen picture as kept: "jpg", "png", "gif" or
    // "bmp"; never a name taken from the user's file.
    QString PictureSuffix() const;
    bool IsOriginSize() const;
    const QImage& Picture() const { return FPicture; }

    QPushButton* BrowseButton() const { return FBrowse; }
    QPushButton* OkButton() const { return FOk; }
    QCheckBox* OriginSizeBox() const { return FOriginSize; }
    QCheckBox* CompressBox() const { return FCompress; }
    QLabel* InfoLabel() const { return FInfo; }

private:
    void ShowPreview();

    QLineEdit* FPathEdit = nullptr;
    QPushButton* FBrowse = nullptr;
    QLabel* FPreview = nullptr;
    QLabel* FInfo = nullptr;
    QCheckBox* FOriginSize = nullptr;
    QCheckBox* FCompress = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
    QImage FPicture;
    QByteArray FBytes;
    QString FFilePath;
    QSizeF FCompressSize;
    bool FIsMobile = false;
};
