#pragma once
// The feedback dialog of a logged-in user: a text of 11 to 999 characters,
// an optional contact and an optional attachment, sent to the service.
#include "base/web/UUserFeedback.h"
#include "ui/controls/UDialogForm.h"
#include "platform/rtl/TFreeNotifier.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TUserInfo;

class TFrm_UserFeedback : public TFrm_Dialog {
public:
    explicit TFrm_UserFeedback(QWidget* parent = nullptr);
    ~TFrm_UserFeedback() override;

    // The user the feedback comes from; fills the greeting.
    void SetUserInfo(const TUserInfo* user);
    void ChooseFile();
    // Sends; the dialog closes once the service took the feedback.
    void Submit();

    QLabel* Lab_Welcom = nullptr;
    QPlainTextEdit* Mem_Description = nullptr;
    QLabel* Lab_DescriptionHint = nullptr;
    QLabel* Lab_WordLimit = nullptr;
    QLabel* Lab_Contact = nullptr;
    QLineEdit* Edt_Contact = nullptr;
    QLabel* Lab_FileUpload = nullptr;
    QPushButton* Btn_FileChoice = nullptr;
    QLabel* Lab_FilePath = nullptr;
    QLabel* Lab_Result = nullptr;
    QPushButton* Btn_Submit = nullptr;
    QPushButton* Btn_Close = nullptr;

private:
    void DescriptionChanged();

    QString FToken;
    QString FAttachmentPath;
    // Dropped with the dialog: a reply arriving later finds nobody.
    std::shared_ptr<int> FLife = std::make_shared<int>(0);
};
