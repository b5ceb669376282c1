#pragma once
// The update dialog: the notes of every newer version, the switch for the
// check at start-up, and the choices to download the package now, to open
// the release page, or to skip the version. A download shows its progress;
// the dialog ends with OK once the package is downloaded and verified (its
// size, digest and signature), and the caller asks whether to install it.
// A failed download offers the release page. Closing the
// dialog during a download asks, then cancels it, so no report of the
// download reaches a dialog that is gone.
#include "ui/controls/UDialogForm.h"

#include <QString>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TUpdateChecker;

class TFrm_Update : public TFrm_Dialog {
public:
    // checker holds the verified announcement; packages go to folder.
    TFrm_Update(TUpdateChecker& checker, QString folder, QWidget* parent = nullptr);
    ~TFrm_Update() override;

    // The verified package, once downloaded.
    QString SavePath() const { return FSavePath; }
    // The notes as shown: each version's heading, date and notes.
    static QString NotesText(const TUpdateChecker& checker);

    void done(int result) override;

    QLabel* Headline = nullptr;
    QPlainTextEdit* Notes = nullptr;
    QCheckBox* CheckAtStart = nullptr;
    QPushButton* SkipButton = nullptr;
    QPushButton* UpdateNowButton = nullptr;
    QPushButton* DownloadOnlineButton = nullptr;
    QLabel* Status = nullptr;
    QProgressBar* Progress = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void LoadLanguageTexts() override;

private:
    QWidget* CreateInformationPage();
    QWidget* CreateDownloadPage();
    void Skip();
    void OpenReleasePage();
    void StartDownload();
    void DownloadProgress(int percent);
    void DownloadDone(bool ok, const QString& pathOrDetail);
    void DownloadFailed();
    QString VersionName() const;

    TUpdateChecker& FChecker;
    QString FFolder;
    QString FSavePath;
    QStackedWidget* FPages = nullptr;
};
