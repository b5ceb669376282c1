#pragma once
// The revisions of a team project, newest first. A revision is saved as a
// personal project file: downloaded into memory, converted with a new
// project ID, checked, and only then written through a temporary file, so a
// failed download or a damaged archive never replaces the chosen file.
#include "model/team/UTeamProjectInfo.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/controls/UDialogForm.h"

#include <functional>

class QLabel;
class TQxProgressBar;
class QPushButton;
class QTreeWidget;

class TFormTeamProjectRevisions : public TFrm_Dialog {
public:
    explicit TFormTeamProjectRevisions(QWidget* parent = nullptr);

    QString ProjectID() const { return FProjectID; }
    void SetProjectID(const QString& value) { FProjectID = value; }
    QString ProjectName() const { return FProjectName; }
    void SetProjectName(const QString& value) { FProjectName = value; }
    // The saved personal file, after the dialog closed itself with OK.
    std::function<void(const QString& path)> OnDownloaded;

    void LoadRevisions();
    const QList<TProjectHistoryVersionInfo>& Revisions() const { return FRevisions; }
    // Saves that revision; the file is asked for first.
    void DownloadRevision(int row);
    // Puts the revision's preview address on the clipboard, when it has one.
    void CopyPreviewURL(int row);

    // The program's boxes by default; tests answer in their place.
    std::function<QString(const QString& proposed)> AskSavePath;
    std::function<void(const QString& text)> ShowMessage;
    std::function<void(const QString& text)> Toast;

    QTreeWidget* RevisionList() const { return Lst_Version; }
    QPushButton* DownloadButton() const { return Btn_Download; }
    // Shown for a revision with a preview address (a published project).
    QPushButton* CopyPreviewButton() const { return Btn_CopyPreview; }
    QLabel* NoticeText() const { return Txt_Notice; }
    TQxProgressBar* Progress() const { return Pb_Progress; }

protected:
    void LoadLanguageTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateParts();
    void Fill(const TTeamList<TProjectHistoryVersionInfo>& list);
    void Saved(const QString& path);
    void CurrentChanged();

    QString FProjectID;
    QString FProjectName;
    QList<TProjectHistoryVersionInfo> FRevisions;
    bool FShownOnce = false;
    Rtl::TFreeNotifier FLife;

    QTreeWidget* Lst_Version = nullptr;
    QLabel* Txt_Notice = nullptr;
    TQxProgressBar* Pb_Progress = nullptr;
    QPushButton* Btn_CopyPreview = nullptr;
    QPushButton* Btn_Download = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};
