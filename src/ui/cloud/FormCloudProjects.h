#pragma once
// "My cloud projects": the user's personal cloud projects with what can be
// done to each: publish or unpublish, open or copy the address, notify
// reviewers, the share password, download, revision history, delete. Texts
// from the service are shown as plain text; addresses open only when they
// are web addresses. A deleted cloud project leaves the local file and its
// sync record alone.
#include "model/cloud/UCloudProjectInfo.h"
#include "ui/cloud/UCloudProjectDownload.h"
#include "ui/cloud/UPublishManager.h"
#include "ui/controls/UDialogForm.h"

#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TJsonReply;

namespace Rtl {
class TFreeNotifier;
}

class TFrm_CloudProjects : public TFrm_Dialog {
public:
    explicit TFrm_CloudProjects(QWidget* parent = nullptr);
    ~TFrm_CloudProjects() override;

    // The file to open after the dialog closed with OK.
    const QString& CurrentDownloadFile() const { return FCurrentDownloadFile; }
    // When the file is the cloud project itself (not one of its revisions):
    // its cloud ID and the cloud version it holds, to link the file to it.
    const QString& DownloadedCloudID() const { return FDownloadedCloudID; }
    qint64 DownloadedVersion() const { return FDownloadedVersion; }
    void DoGetCloudProjectList();
    void FillList(const std::vector<TCloudProjectInfo>& projects);

    void DoPublishChange();
    void OpenAddress();
    void CopyAddress();
    void DoSetPassword();
    void DoDownload();
    void ShowRevisions();
    void DoRemove();

    TPublishManager& Publisher() { return FPublisher; }
    TCloudProjectDownload& Download() { return FDownload; }
    const std::vector<TCloudProjectInfo>& Projects() const { return FProjects; }
    QTableWidget* List() const { return Lst_Project; }
    QLabel* MessageLabel() const { return Lbl_Msg; }
    QPushButton* Button(const char* name) const;
    // The questions the dialog asks; replaced in tests.
    std::function<bool()> ConfirmRemove;
    // A cloud copy was deleted: the local projects linked to it unlink.
    std::function<void(const QString& cloudId)> OnCloudCopyRemoved;
    std::function<bool(const QString& text)> AskYesNo;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int SelectedRow() const;
    void UpdateRow(int row);
    void UpdateActions();
    void SetBusy(bool on);
    void DownloadAndOpen(int row, bool forceOpen);

    TPublishManager FPublisher;
    TCloudProjectDownload FDownload;
    std::unique_ptr<Rtl::TFreeNotifier> FRequests;
    std::vector<TCloudProjectInfo> FProjects;
    QString FCurrentDownloadFile;
    QString FDownloadedCloudID;
    qint64 FDownloadedVersion = 0;
    bool FFetched = false;
    QTableWidget* Lst_Project = nullptr;
    QLabel* Lbl_Msg = nullptr;
    QProgressBar* ProgressBar = nullptr;
};
