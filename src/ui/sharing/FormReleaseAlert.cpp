/*
 * Builds the dialog that follows a publication and connects its buttons to copying, opening pages
 * and two nested dialogs. The constructor makes empty fields; SetPublication fills them and picks
 * the visible parts by platform. FParam keeps the publication for the button handlers, while
 * FSharePassword and FHasPassword are held apart from it because the options dialog can change
 * them. OpenReview reads the password from there, so a notice sent after such a change carries the
 * new one.
 */
#include "ui/sharing/FormReleaseAlert.h"

#include "base/web/UURLHelper.h"
#include "model/sharing/USharingTexts.h"
#include "ui/sharing/FormSendReview.h"
#include "ui/sharing/FormShareOptions.h"
#include "ui/sharing/UQxQRCode.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ST = SharingText;

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Read-only, not disabled, so the user can still select the text and copy it by hand.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TFrm_ReleaseAlert::TFrm_ReleaseAlert(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* row = new QHBoxLayout(ClientArea());
    // MakeLinks creates the buttons, so it has to run before the connections below.
    row->addWidget(MakeLinks(), 1);
    Lay_QRCode = new QWidget(ClientArea());
    Lay_QRCode->setObjectName(QStringLiteral("Lay_QRCode"));
    auto* qr = new QVBoxLayout(Lay_QRCode);
    FQRCode = new TQxQRCode(Lay_QRCode);
    FQRCode->setFixedSize(160, 160);
    qr->addWidget(FQRCode, 0, Qt::AlignCenter);
    row->addWidget(Lay_QRCode);

    DoCreateInitia({}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetTitle(ST::Text(ST::Prompt));
    // The handlers read FParam when clicked, so connections made once here serve whichever
    // publication SetPublication stored last.
    connect(Btn_CopyKey, &QPushButton::clicked, this, [this] { Copy(FParam.Key); });
    connect(Btn_CopyHtmlURL, &QPushButton::clicked, this, [this] { Copy(FParam.ShareURL); });
    connect(Btn_CheckHtml, &QPushButton::clicked, this, [this] { Messages.OpenURL(FParam.ShareURL); });
    connect(Btn_OptionSetting, &QPushButton::clicked, this, [this] { OpenOptionSetting(); });
    connect(Btn_Review, &QPushButton::clicked, this, [this] { OpenReview(); });
    connect(Btn_Helper, &QPushButton::clicked, this, [this] { Messages.OpenURL(TURLHelper::ReleaseHelpURL); });
    connect(Btn_Close, &QPushButton::clicked, this, [this] { reject(); });
}

// Builds the left column and sets the members for its widgets. The message set here is a default
// that SetPublication replaces.
QWidget* TFrm_ReleaseAlert::MakeLinks()
{
    auto* links = new QWidget(ClientArea());
    auto* column = new QVBoxLayout(links);
    Lab_Message = new QLabel(ST::Text(ST::PublishCompleted), links);
    Lab_Message->setObjectName(QStringLiteral("Lab_Message"));
    QFont font = Lab_Message->font();
    font.setPixelSize(16);
    font.setBold(true);
    Lab_Message->setFont(font);
    column->addWidget(Lab_Message);

    // The key's label, field and button share one widget, so that SetPublication can hide the
    // whole line with a single call.
    Layout6 = new QWidget(links);
    Layout6->setObjectName(QStringLiteral("Layout6"));
    auto* key = new QHBoxLayout(Layout6);
    key->setContentsMargins(0, 0, 0, 0);
    Edt_Key = ReadOnlyEdit(Layout6, "Edt_Key");
    Btn_CopyKey = Button(Layout6, "Btn_CopyKey", ST::Text(ST::Copy));
    key->addWidget(new QLabel(ST::Text(ST::ViewCode), Layout6));
    key->addWidget(Edt_Key, 1);
    key->addWidget(Btn_CopyKey);
    column->addWidget(Layout6);

    // In no layout and hidden: it carries the publication's URL, while the visible Edt_HtmlURL
    // shows ShareURL.
    Edt_URL = ReadOnlyEdit(links, "Edt_URL");
    Edt_URL->hide();
    auto* share = new QHBoxLayout;
    Edt_HtmlURL = ReadOnlyEdit(links, "Edt_HtmlURL");
    Btn_CopyHtmlURL = Button(links, "Btn_CopyHtmlURL", ST::Text(ST::CopyURL));
    share->addWidget(new QLabel(ST::Text(ST::URL), links));
    share->addWidget(Edt_HtmlURL, 1);
    share->addWidget(Btn_CopyHtmlURL);
    column->addLayout(share);

    auto* actions = new QHBoxLayout;
    Btn_CheckHtml = Button(links, "Btn_CheckHtml", ST::Text(ST::ViewProject));
    Btn_OptionSetting = Button(links, "Btn_OptionSetting", ST::Text(ST::PreviewOptions) + QStringLiteral("..."));
    Btn_Review = Button(links, "Btn_Review", ST::Text(ST::Notify));
    actions->addWidget(Btn_CheckHtml);
    actions->addWidget(Btn_OptionSetting);
    actions->addWidget(Btn_Review);
    actions->addStretch();
    column->addLayout(actions);
    column->addStretch();

    auto* bottom = new QHBoxLayout;
    Btn_Helper = Button(links, "Btn_Helper", ST::Text(ST::ClickForHelp));
    Btn_Helper->setFlat(true);
    Btn_Close = Button(links, "Btn_Close", ST::Text(ST::Close));
    bottom->addWidget(Btn_Helper);
    bottom->addStretch();
    bottom->addWidget(Btn_Close);
    column->addLayout(bottom);
    return links;
}

void TFrm_ReleaseAlert::SetPublication(const TPublishProjectParam& param)
{
    FParam = param;
    // Phone and tablet projects get the key line, the QR code and a 640 by 450 dialog; for other
    // platforms both parts are hidden and 520 by 300 is enough.
    const bool handheld = param.Platform == TVellPlatform::MtMobile || param.Platform == TVellPlatform::MtPad;
    Lay_QRCode->setVisible(handheld);
    Layout6->setVisible(handheld);
    SetClientSize(handheld ? 640 : 520, handheld ? 450 : 300);
    Lab_Message->setText(ST::Text(param.PreviewBuilding ? ST::PublishPreviewBuilding : ST::PublishCompleted));
    // Only the message about a preview still being built is allowed to wrap.
    Lab_Message->setWordWrap(param.PreviewBuilding);
    Edt_Key->setText(param.Key);
    Edt_URL->setText(param.URL);
    Edt_HtmlURL->setText(param.ShareURL);
    FQRCode->SetText(param.ShareURL);
    FSharePassword = param.Password;
    // Either sign is enough, since a password can be known to exist without its text: HasPassword
    // true with an empty Password gives FHasPassword true and an empty FSharePassword.
    FHasPassword = param.HasPassword || !param.Password.isEmpty();
    // The demo publication's settings are not the user's to change.
    Btn_OptionSetting->setVisible(param.Key.trimmed().toUpper() != QLatin1String("DEMO"));
}

void TFrm_ReleaseAlert::Copy(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    Messages.Toast(ST::Text(ST::Copied));
}

void TFrm_ReleaseAlert::OpenOptionSetting()
{
    // The dialog lives on the stack, so RunDialog must not return before it has finished with it.
    TForm_ShareOptions options(this);
    options.SubmitProc = SubmitProc;
    options.ProjectID = FParam.ID;
    options.IsTeamProject = FParam.IsTeamProject;
    options.Messages = Messages;
    options.SetProjectManager(ProjectManager);
    options.SetProjectPlatform(FParam.Platform);
    // Passes both values, so the options dialog can show that a password exists even when its text
    // is unknown.
    options.SetSharePassword(FSharePassword, FHasPassword);
    if (RunDialog(options) != QDialog::Accepted)
        return;
    // The options dialog ends with OK only after the submission succeeded, so settings that were
    // refused or cancelled are not saved.
    options.SaveOption();
    // A password field left as it was kept the publication's password.
    if (!options.IsPasswordChanged())
        return;
    // A changed but empty field means the password was removed: FSharePassword becomes empty and
    // FHasPassword false.
    FSharePassword = options.SharePassword();
    FHasPassword = !FSharePassword.isEmpty();
}

void TFrm_ReleaseAlert::OpenReview()
{
    TFormSendReview review(this);
    // Filled by position, so the order must match the fields of TReviewProjectInfo. If a password
    // is only known to exist, FSharePassword is empty and the notice has no password line.
    review.Project = {FParam.ID, ProjectTitle, FSharePassword, FParam.ShareURL, FParam.IsTeamProject};
    review.ContributorsProc = ContributorsProc;
    review.NotifyProc = NotifyProc;
    review.Messages = Messages;
    // The result is not needed: the review dialog sends the notice and reports the outcome itself.
    RunDialog(review);
}
