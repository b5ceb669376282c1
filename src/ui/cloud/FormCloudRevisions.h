#pragma once
// "Revision history": the revisions of one cloud project, newest first, with
// their date and note; the selected one can be downloaded into a project
// file (then the dialog closes with OK and names the file) or its preview
// address copied. The built-in demo has no cloud copy: it shows one stand-in
// revision whose download copies the installed demo file.
#include "model/cloud/UCloudRevisionList.h"
#include "ui/cloud/UCloudProjectDownload.h"
#include "ui/controls/UDialogForm.h"

#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace Rtl {
class TFreeNotifier;
}

class TFrm_CloudProjectInfoDlg : public TFrm_Dialog {
public:
    explicit TFrm_CloudProjectInfoDlg(QWidget* parent = nullptr);
    ~TFrm_CloudProjectInfoDlg() override;

    void SetProject(const QString& cloudId, const QString& name);
    // The open project is the built-in demo, installed as demoFile.
    void SetDemoFile(const QString& demoFile) { FDemoFile = demoFile; }
    const QString& ProjectFileName() const { return FProjectFileName; }
    // Shows a reply as the list does (tests and the request alike).
    void ShowRevisions(const TJsonReply& reply);
    void DownloadSelected();
    // The user's stop of a running download: the chosen file stays as it was.
    void CancelDownload();
    void CopyPreviewURL();

    QTableWidget* List() const { return Lst_Revisions; }
    QLabel* NoRevisionLabel() const { return Lab_NoVersion; }
    QPushButton* DownloadButton() const { return Btn_Download; }
    QPushButton* PreviewButton() const { return Btn_Preview; }
    QPushButton* CancelDownloadButton() const { return Btn_CancelDownload; }
    QProgressBar* Progress() const { return ProgressBar; }
    const std::vector<TCloudRevision>& Revisions() const { return FRevisions; }
    TCloudProjectDownload& Download() { return FDownload; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetLoading(bool on);
    void ShowDemo();
    void FillList();
    void UpdateButtons();
    void EndDownload();

    QString FCloudID;
    QString FProjectName;
    QString FProjectFileName;
    QString FDemoFile;
    bool FRequested = false;
    std::vector<TCloudRevision> FRevisions;
    TCloudProjectDownload FDownload;
    std::unique_ptr<Rtl::TFreeNotifier> FRequests;
    QLabel* Lab_ProjectName = nullptr;
    QTableWidget* Lst_Revisions = nullptr;
    QLabel* Lab_NoVersion = nullptr;
    QLabel* Lab_Loading = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* Btn_CancelDownload = nullptr;
    QPushButton* Btn_Download = nullptr;
    QPushButton* Btn_Preview = nullptr;
    QPushButton* Btn_Close = nullptr;
};
