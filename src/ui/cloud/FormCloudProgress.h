#pragma once
// The dialog through which a personal-cloud synchronisation shows its
// decision and lets the user act: download the cloud's changes, upload the
// local ones with a comment, or either in a conflict. It shows the
// transfer's progress and ends completed or failed, as the synchronisation
// tells it. Cancel stops a transfer in progress; nothing is changed then.
#include "model/cloud/UCloudProjectSyncManager.h"
#include "base/texts/UMessageID.h"
#include "ui/controls/UDialogForm.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TClickLabel;

enum class TSyncAction { saUpload, saDownload };

class TForm_CloudProgress : public TFrm_Dialog, public ICloudProgressView {
public:
    static constexpr int FormWidth = 650;
    // The Finish button's answer.
    static constexpr int ModalResultClose = 8;

    explicit TForm_CloudProgress(QWidget* parent = nullptr);

    void SetCheckedState(TCloudCheckedState state);
    TCloudCheckedState CheckedState() const { return FCheckedState; }
    void SetCloudProjectInfo(const TCloudProjectInfo& info) { FCloudProjectInfo = info; }
    void SetLocalProjectInfo(const TLocalProjectInfo& info) { FLocalProjectInfo = info; }
    void SetAutoStart(bool value);

    std::function<void()> OnPull;
    std::function<void(const QString& comment)> OnPush;
    // A transfer is stopped; the dialog then closes.
    std::function<void()> OnCancelTransfer;

    // ICloudProgressView
    void OnProgress(int percent) override;
    void Complete() override;
    void Failed() override;
    void CloseView() override;

    bool IsTransferring() const { return FTransferring; }

    QLabel* Img_State = nullptr;
    QLabel* Lab_Conflict = nullptr;
    QLabel* Txt_SyncMsg = nullptr;
    TClickLabel* Lab_CheckDetail = nullptr;
    QWidget* Rect_Details = nullptr;
    QLabel* Txt_CloudInfo = nullptr;
    QLabel* Txt_LocalInfo = nullptr;
    QPlainTextEdit* Mmo_Comment = nullptr;
    QProgressBar* Pb_Percent = nullptr;
    QPushButton* Btn_Upload = nullptr;
    QPushButton* Btn_Download = nullptr;
    QPushButton* Btn_Finish = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void LoadLanguageTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateParts();
    void UpdateVisibility();
    void UpdateTexts();
    void FitHeight();
    QString StateTitle() const;
    void StartPush();
    void StartPull();
    void CancelClick();
    void SetTransferring(bool value);
    QString DetailText(TVellMessageID title, const QDateTime& time, int pages) const;

    TCloudProjectInfo FCloudProjectInfo;
    TLocalProjectInfo FLocalProjectInfo;
    TCloudCheckedState FCheckedState = TCloudCheckedState::csNone;
    TSyncAction FSyncAction = TSyncAction::saUpload;
    bool FIsAutoStart = false;
    bool FTransferring = false;
    bool FCompleted = false;
};
