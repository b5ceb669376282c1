#pragma once
// The import-image dialog. The picture comes from one of three sources,
// chosen in the list on the left: a local file chosen through the file
// dialog service, an address on the web, or a photo search whose results
// show six at a time. Whatever arrives is decoded within the picture limits
// and previewed; the user may keep the picture's own size and, on phone and
// tablet pages, shrink it to fit the page. A source that gives no usable
// picture says so in the dialog and leaves OK disabled. The source last
// chosen and both check boxes are remembered in the options.
#include "platform/rtl/TFreeNotifier.h"

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QSizeF>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TActivityIndicator;
class TVellImageGrid;

class TFrm_ImportImage : public QDialog {
public:
    enum class TSource { Local, Web, PhotoSearch };

    static constexpr int MinimumHeight = 600;

    explicit TFrm_ImportImage(QWidget* parent = nullptr);

    // The dialog takes three fifths of the screen's width and a little more
    // of its height, never less than MinimumHeight.
    static QSize SizeForScreen(QSize screen);

    // Shows the compress choice only for mobile projects.
    void SetIsMobileProject(bool value);
    // Changes the wording of the size choice: with compressing, the picture
    // keeps its proportions rather than its size.
    void SetIsCompress(bool value);
    void SetCompressSize(QSizeF value) { FCompressSize = value; }

    TSource Source() const { return FSource; }
    void SetSource(TSource source);

    // Asks for a file and shows it; false when cancelled or unusable.
    bool OpenImageFile();
    // Loads the file as the one to import; false (with the reason shown)
    // when it is no usable picture.
    bool LoadFile(const QString& fileName);
    // Fetches the address typed on the web page (Return or the button).
    void DownloadWebImage();
    // Searches for the words typed on the photo page: new words from their
    // first page, the same words again at the page shown.
    void SearchPhotos();
    void NextPhotoPage();
    void PreviousPhotoPage();
    int PhotoPageIndex() const { return FPhotoPageIndex; }
    bool IsWebLoading() const { return FIsWebLoading; }
    bool IsPhotoLoading() const { return FIsPhotoLoading; }

    // After OK: the chosen picture's bytes, made smaller when compressing was
    // chosen and the picture is larger than the page; suffix is the
    // extension the kept file gets.
    QByteArray PictureBytes(QString& suffix) const;
    QString FilePath() const { return FFilePath; }
    // The extension of the chosen picture as kept: "jpg", "png", "gif" or
    // "bmp"; never a name taken from the user's file.
    QString PictureSuffix() const;
    bool IsOriginSize() const;
    // The visible source's picture.
    const QImage& Picture() const;

    QListWidget* SourceList() const { return FSourceList; }
    QPushButton* BrowseButton() const { return FBrowse; }
    QPushButton* OkButton() const { return FOk; }
    QCheckBox* OriginSizeBox() const { return FOriginSize; }
    QCheckBox* CompressBox() const { return FCompress; }
    QLabel* InfoLabel() const { return FInfo; }
    QLineEdit* WebEdit() const { return FWebEdit; }
    QPushButton* WebDownloadButton() const { return FWebDownload; }
    QLabel* WebInfoLabel() const { return FWebInfo; }
    QLabel* WebPreview() const { return FWebPreview; }
    QLineEdit* PhotoEdit() const { return FPhotoEdit; }
    QPushButton* PhotoSearchButton() const { return FPhotoSearch; }
    QPushButton* PhotoPreviousButton() const { return FPhotoPrevious; }
    QPushButton* PhotoNextButton() const { return FPhotoNext; }
    QLabel* PhotoInfoLabel() const { return FPhotoInfo; }
    TVellImageGrid* PhotoGrid() const { return FPhotoGrid; }
    TActivityIndicator* PhotoBusyIndicator() const { return FPhotoBusy; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* MakeLocalPage();
    QWidget* MakeWebPage();
    QWidget* MakePhotoPage();
    void ShowPreview();
    void ShowWebPicture(const QByteArray& bytes);
    void WebFailed();
    void PhotoReply(const QByteArray& reply);
    void PhotoFailed();
    void FetchPhotoPage();
    void UpdatePhotoPageButtons(bool morePages);
    void SetPhotoBusy(bool busy);
    void CompressClicked(bool checked);
    void UpdateOk();
    const QByteArray& SourceBytes() const;

    QListWidget* FSourceList = nullptr;
    QStackedWidget* FPages = nullptr;
    QLineEdit* FPathEdit = nullptr;
    QPushButton* FBrowse = nullptr;
    QLabel* FPreview = nullptr;
    QLabel* FInfo = nullptr;
    QLineEdit* FWebEdit = nullptr;
    QPushButton* FWebDownload = nullptr;
    QLabel* FWebPreview = nullptr;
    QLabel* FWebInfo = nullptr;
    QLineEdit* FPhotoEdit = nullptr;
    QPushButton* FPhotoSearch = nullptr;
    TVellImageGrid* FPhotoGrid = nullptr;
    QLabel* FPhotoInfo = nullptr;
    TActivityIndicator* FPhotoBusy = nullptr;
    QPushButton* FPhotoPrevious = nullptr;
    QPushButton* FPhotoNext = nullptr;
    QCheckBox* FOriginSize = nullptr;
    QCheckBox* FCompress = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
    TSource FSource = TSource::Local;
    QImage FPicture;
    QByteArray FBytes;
    QString FFilePath;
    QImage FWebPicture;
    QByteArray FWebBytes;
    bool FIsWebLoading = false;
    bool FIsPhotoLoading = false;
    int FPhotoPageIndex = 0;
    QString FPhotoWords;
    QSizeF FCompressSize;
    bool FIsMobile = false;
    // Requests still running end with the dialog.
    Rtl::TFreeNotifier FLife;
};
