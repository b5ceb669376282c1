#pragma once
// Sets or removes the password that protects a published project's
// address. An empty field removes it; otherwise the trimmed text may hold
// no blanks. The password goes to the service and is never logged.
#include "model/cloud/UCloudProjectInfo.h"
#include "ui/controls/UDialogForm.h"

#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TCalloutWidget;

class TForm_SetSharePassword : public TFrm_Dialog {
public:
    explicit TForm_SetSharePassword(QWidget* parent = nullptr);

    void SetProject(const TCloudProjectInfo& project);
    // A password longer than this is refused with a callout beside the
    // field, as one holding a blank is; 0 sets no bound of the dialog's own.
    void SetMaxLength(int length) { FMaxLength = length; }
    const QString& NewPassword() const { return FNewPassword; }
    // False when OK closed the dialog with the field as it was: nothing was sent.
    bool IsPasswordChanged() const { return FChanged; }
    void DoSetPassword();
    // The trimmed password, or false when it holds a blank.
    static bool ValidatePassword(const QString& text, QString& password);

    // Sends the password; replaced in tests. The default goes through the
    // publish manager's request.
    std::function<void(const QString& cloudId, const QString& password, std::function<void()> success,
                       std::function<void(const QString&)> fail)>
            SendProc;
    QLineEdit* PasswordEdit() const { return Edt_Password; }
    QPushButton* SettingButton() const { return Btn_Setting; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowRefusal(const QString& text);

    TCloudProjectInfo FProject;
    int FMaxLength = 0;
    QPointer<TCalloutWidget> FCallout;
    QString FNewPassword;
    bool FChanged = false;
    QLabel* Txt_Name = nullptr;
    QLineEdit* Edt_Password = nullptr;
    QPushButton* Btn_Setting = nullptr;
};
