#pragma once
// The settings of a publication: its share password, sent through the submit
// procedure of cloud publishing. The dialog closes only when the service
// accepted the settings.
#include "Libs/QxComs/UDialogForm.h"
#include "PCommon/Sharing/Views/UPublishTypes.h"

class QLineEdit;
class QWidget;

class TForm_ShareOptions : public TFrm_Dialog {
public:
    explicit TForm_ShareOptions(QWidget* parent = nullptr);

    TShareSubmitProc SubmitProc;
    QString ProjectID;
    bool IsTeamProject = false;
    TPublishMessages Messages = TPublishMessages::Program();

    QString SharePassword() const;
    void SetSharePassword(const QString& value);
    QLineEdit* PasswordEdit() const { return Edt_Password; }
    QWidget* Indicator() const { return Rect_Indicator; }
    void Submit();
    // OK submits first; the service's answer closes the dialog.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* Edt_Password = nullptr;
    QWidget* Rect_Indicator = nullptr;
};
