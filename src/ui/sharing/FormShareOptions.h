#pragma once
// The settings of a publication: how the player shows it and its share
// password, sent through the submit procedure of cloud publishing. The
// dialog closes only when the service accepted the settings.
#include "ui/controls/UDialogForm.h"
#include "ui/sharing/UPublishTypes.h"

class QLineEdit;
class QWidget;
class TFrm_HtmlOptions;
class TProjectManager;

class TForm_ShareOptions : public TFrm_Dialog {
public:
    explicit TForm_ShareOptions(QWidget* parent = nullptr);

    TShareSubmitProc SubmitProc;
    QString ProjectID;
    bool IsTeamProject = false;
    TPublishMessages Messages = TPublishMessages::Program();

    QString SharePassword() const;
    // hasPassword: a password protects the publication though its text is
    // unknown here; the empty field then says so.
    void SetSharePassword(const QString& value, bool hasPassword = false);
    // The user typed in the password field: only then is it sent.
    bool IsPasswordChanged() const { return FPasswordChanged; }
    // The shell follows the project's run-mode choice.
    void SetProjectManager(TProjectManager* projectManager);
    void SetProjectPlatform(UPlotvaneOptionsTypes::TVellPlatform platform);
    THtmlOptions HtmlOptions() const;
    TFrm_HtmlOptions* OptionFrame() const { return FOptionFrame; }
    // Writes the frame's choices into the options.
    void SaveOption() const;
    QLineEdit* PasswordEdit() const;
    QWidget* Indicator() const { return Rect_Indicator; }
    void Submit();
    // OK submits first; the service's answer closes the dialog.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFrm_HtmlOptions* FOptionFrame = nullptr;
    QWidget* Rect_Indicator = nullptr;
    bool FPasswordChanged = false;
};
