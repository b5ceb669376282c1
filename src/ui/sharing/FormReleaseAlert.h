#pragma once
// Shown once a project is published: the view code (phone and tablet
// projects), the address of the published prototype with its QR code, and the
// ways on: copy, open, change the publication's settings, notify reviewers.
#include "ui/controls/UDialogForm.h"
#include "ui/sharing/UPublishTypes.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TProjectManager;
class TQxQRCode;

class TFrm_ReleaseAlert : public TFrm_Dialog {
public:
    explicit TFrm_ReleaseAlert(QWidget* parent = nullptr);

    // Fills the dialog from a publication.
    void SetPublication(const TPublishProjectParam& param);
    TShareSubmitProc SubmitProc;
    TContributorsProc ContributorsProc;
    TNotifyReviewProc NotifyProc;
    QString ProjectTitle;
    // The published project while it is open: its settings show its player
    // shell. Without it they take the program's run-mode shell.
    TProjectManager* ProjectManager = nullptr;
    TPublishMessages Messages = TPublishMessages::Program();
    // Opens a dialog made by this one (the options or the notice) and returns
    // its result; modal by default, replaced in tests.
    std::function<int(QDialog&)> RunDialog = [](QDialog& dialog) { return dialog.exec(); };

    QString SharePassword() const { return FSharePassword; }
    bool HasSharePassword() const { return FHasPassword; }
    QPushButton* OptionSettingButton() const { return Btn_OptionSetting; }
    QPushButton* ReviewButton() const { return Btn_Review; }
    QPushButton* CopyKeyButton() const { return Btn_CopyKey; }
    QPushButton* HelpButton() const { return Btn_Helper; }
    TQxQRCode* QRCode() const { return FQRCode; }

private:
    QWidget* MakeLinks();
    void OpenOptionSetting();
    void OpenReview();
    void Copy(const QString& text);

    TPublishProjectParam FParam;
    QString FSharePassword;
    bool FHasPassword = false;
    QLabel* Lab_Message = nullptr;
    QWidget* Layout6 = nullptr;
    QLineEdit* Edt_Key = nullptr;
    QLineEdit* Edt_URL = nullptr;
    QLineEdit* Edt_HtmlURL = nullptr;
    QWidget* Lay_QRCode = nullptr;
    TQxQRCode* FQRCode = nullptr;
    QPushButton* Btn_CopyKey = nullptr;
    QPushButton* Btn_CopyHtmlURL = nullptr;
    QPushButton* Btn_CheckHtml = nullptr;
    QPushButton* Btn_OptionSetting = nullptr;
    QPushButton* Btn_Review = nullptr;
    QPushButton* Btn_Helper = nullptr;
    QPushButton* Btn_Close = nullptr;
};
