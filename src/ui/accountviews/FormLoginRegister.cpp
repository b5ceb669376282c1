/*
 * Runs one dialog with two panels, login and registration, of which SwitchPanel2 shows one at a
 * time. Buttons and keys gather the fields, the presenter checks them and points out a wrong one
 * through a callback, and only valid input is sent on; the four success and failure methods then
 * close the dialog or make it usable again. SetPresenter must come before any input, since the
 * handlers send nothing without a presenter, and SwitchPanel2 must choose a panel, since the
 * constructor hides neither.
 */
#include "ui/accountviews/FormLoginRegister.h"

#include "ui/controls/FormProxy.h"
#include "ui/controls/TQxlabel.h"
#include "ui/controls/UDialogTitleButton.h"
#include "ui/controls/UFormUtils.h"
#include "ui/controls/UProgressIndicator.h"
#include "ui/controls/UPromptMessage.h"
#include "base/utils/UAlertService.h"
#include "ui/accounts/UUserManager.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both panels share the width; only the height changes when SwitchPanel2 changes the panel.
constexpr int KDialogWidth = 420;
constexpr int KLoginHeight = 430;
constexpr int KRegisterHeight = 520;

// Blanks and control characters at both ends go; what is between stays.
QString TrimControls(const QString& text)
{
    // The two ends close in on each other: a tab, "a b" and a line feed give "a b". In a text of
    // blanks only, start reaches end, the second loop does not run, and the result is empty.
    int start = 0;
    int end = text.size();
    while (start < end && (text.at(start).isSpace() || text.at(start).category() == QChar::Other_Control))
        ++start;
    while (end > start && (text.at(end - 1).isSpace() || text.at(end - 1).category() == QChar::Other_Control))
        --end;
    return text.mid(start, end - start);
}

QLineEdit* NewEdit(QWidget* parent, const QString& placeholder, bool password = false, int maxLength = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(32);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    // A maxLength of 0 leaves the limit of QLineEdit itself in place.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// Underlined and in the link colour while the pointer is over it.
TQxlabel* NewLink(QWidget* parent, const QString& text)
{
    auto* label = new TQxlabel(text, parent);
    label->SetFontNormalColor(0xFF41C7D6);
    label->SetIsLink(true);
    return label;
}

QPushButton* NewButton(QWidget* parent, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setMinimumHeight(34);
    button->setStyleSheet(QStringLiteral("QPushButton { background: #41C7D6; color: white; border: none; border-radius: 3px; }"
                                         "QPushButton:disabled { background: #A8DDE3; }"));
    return button;
}

} // namespace

TFormLoginRegister1::TFormLoginRegister1(QWidget* parent) : TFrm_Dialog(parent)
{
    SetSkin(TDialogSkin::DsDark);
    SetTitleBarMode(TTitleBarMode::tmFloat);
    auto* layout = new QVBoxLayout(ClientArea());
    // The floating title bar lies over the top of the content.
    layout->setContentsMargins(40, 56, 40, 24);
    CreateLoginPanel();
    CreateRegisterPanel();
    layout->addWidget(Lay_Login);
    layout->addWidget(Lay_Register);
    // No standard buttons or shortcut keys are asked for: the panels have their own buttons, and
    // keyPressEvent decides what Enter and Escape do on each panel.
    DoCreateInitia({}, {}, false);
    if (BtnAddition()) {
        BtnAddition()->setVisible(true);
        BtnAddition()->setToolTip(MessageText(TVellMessageID::msgLoginProxySetting));
    }
    SetClientSize(KDialogWidth, KLoginHeight);
}

// The prompt and the progress indicator are not members of the form and could outlast it. The
// indicator is hidden only when it sits on this form, so one shown over another window keeps
// running.
TFormLoginRegister1::~TFormLoginRegister1()
{
    TPromptMessage::HidePrompt();
    if (GetProgressIndicator().Parent() == this)
        GetProgressIndicator().Hide();
}

void TFormLoginRegister1::CreateLoginPanel()
{
    Lay_Login = new QWidget(ClientArea());
    auto* layout = new QVBoxLayout(Lay_Login);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addStretch(1);
    img_Avatar = new QLabel(Lay_Login);
    img_Avatar->setFixedSize(72, 72);
    img_Avatar->setAlignment(Qt::AlignCenter);
    layout->addWidget(img_Avatar, 0, Qt::AlignHCenter);
    cbe_UserName = new QComboBox(Lay_Login);
    cbe_UserName->setEditable(true);
    // Typed addresses are not added to the list, which holds just the known users that
    // SetPresenter puts there.
    cbe_UserName->setInsertPolicy(QComboBox::NoInsert);
    cbe_UserName->setMinimumHeight(32);
    cbe_UserName->lineEdit()->setPlaceholderText(MessageText(TVellMessageID::msgLoginEmail));
    layout->addWidget(cbe_UserName);
    edt_Password = NewEdit(Lay_Login, MessageText(TVellMessageID::msgPassword), true);
    layout->addWidget(edt_Password);
    auto* links = new QHBoxLayout();
    lbl_Register = NewLink(Lay_Login, MessageText(TVellMessageID::msgRegister));
    lbl_ForgotPassword = NewLink(Lay_Login, MessageText(TVellMessageID::msgLoginForgotPassword));
    links->addWidget(lbl_Register);
    links->addStretch(1);
    links->addWidget(lbl_ForgotPassword);
    layout->addLayout(links);
    btn_Login = NewButton(Lay_Login, MessageText(TVellMessageID::msgLoginButton));
    layout->addWidget(btn_Login);
    layout->addStretch(1);

    // Typing empties the password; a committed e-mail fills what is known of that user.
    QObject::connect(cbe_UserName->lineEdit(), &QLineEdit::textEdited, edt_Password, [this] { edt_Password->clear(); });
    // For an editable box Qt sends this signal while the user types as well as on a pick from the
    // list, so the presenter may be given a partly typed address. Blank text is not passed on.
    QObject::connect(cbe_UserName, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (FPresenter && !TrimControls(text).isEmpty())
            FPresenter->UpdateInputEmail(TrimControls(text));
    });
    QObject::connect(btn_Login, &QPushButton::clicked, this, [this] { DoLogin(); });
    lbl_Register->OnClick = [this] { SwitchPanel2(TLoginDialogType::stRegister); };
    lbl_ForgotPassword->OnClick = [] { GetUserManager().OpenForgotPasswordUrl(); };
}

void TFormLoginRegister1::CreateRegisterPanel()
{
    Lay_Register = new QWidget(ClientArea());
    auto* layout = new QVBoxLayout(Lay_Register);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addStretch(1);
    Edt_RegEmail = NewEdit(Lay_Register, MessageText(TVellMessageID::msgLoginEmail));
    edt_RegPassword = NewEdit(Lay_Register, MessageText(TVellMessageID::msgRegisterPasswordPrompt), true);
    edt_Affirm = NewEdit(Lay_Register, MessageText(TVellMessageID::msgRegisterConfirmPassword), true);
    Edt_TeamName = NewEdit(Lay_Register, MessageText(TVellMessageID::msgRegisterTeamName), false, 100);
    Edt_Post = new QComboBox(Lay_Register);
    Edt_Post->setEditable(true);
    // QComboBox has no length limit of its own, so the limit is set on its line edit.
    Edt_Post->lineEdit()->setMaxLength(50);
    Edt_Post->lineEdit()->setPlaceholderText(MessageText(TVellMessageID::msgRegisterPosition));
    Edt_WorkingTime = new QComboBox(Lay_Register);
    Edt_WorkingTime->setEditable(true);
    Edt_WorkingTime->lineEdit()->setMaxLength(10);
    Edt_WorkingTime->lineEdit()->setPlaceholderText(MessageText(TVellMessageID::msgRegisterExperience));
    // The casts give the braced list a single element type; a mix of QLineEdit and QComboBox
    // pointers would not compile here.
    for (QWidget* field : {static_cast<QWidget*>(Edt_RegEmail), static_cast<QWidget*>(edt_RegPassword),
                           static_cast<QWidget*>(edt_Affirm), static_cast<QWidget*>(Edt_TeamName),
                           static_cast<QWidget*>(Edt_Post), static_cast<QWidget*>(Edt_WorkingTime)}) {
        field->setMinimumHeight(32);
        layout->addWidget(field);
    }
    auto* agreement = new QHBoxLayout();
    chk_Agreement = new QCheckBox(MessageText(TVellMessageID::msgRegisterAgreeTo), Lay_Register);
    Text_AgreementSecond = NewLink(Lay_Register, MessageText(TVellMessageID::msgRegisterTermsOfUse));
    auto* andText = new QLabel(MessageText(TVellMessageID::msgRegisterAnd), Lay_Register);
    Text_AgreementFourth = NewLink(Lay_Register, MessageText(TVellMessageID::msgRegisterPrivacyPolicy));
    agreement->addWidget(chk_Agreement);
    agreement->addWidget(Text_AgreementSecond);
    agreement->addWidget(andText);
    agreement->addWidget(Text_AgreementFourth);
    agreement->addStretch(1);
    layout->addLayout(agreement);
    auto* buttons = new QHBoxLayout();
    btn_Back = new QPushButton(MessageText(TVellMessageID::msgBack), Lay_Register);
    btn_Back->setMinimumHeight(34);
    btn_Register = NewButton(Lay_Register, MessageText(TVellMessageID::msgRegister));
    // The toggled signal comes only when the box changes, so the button must start disabled to
    // match the unticked agreement.
    btn_Register->setEnabled(false);
    buttons->addWidget(btn_Back);
    buttons->addWidget(btn_Register, 1);
    layout->addLayout(buttons);
    layout->addStretch(1);

    QObject::connect(chk_Agreement, &QCheckBox::toggled, btn_Register, &QPushButton::setEnabled);
    QObject::connect(btn_Register, &QPushButton::clicked, this, [this] { DoRegist(); });
    QObject::connect(btn_Back, &QPushButton::clicked, this, [this] { BackClick(); });
    Text_AgreementSecond->OnClick = [] { GetUserManager().OpenRegisterProtocolUrl(); };
    Text_AgreementFourth->OnClick = [] { GetUserManager().OpenPrivacyPolicyUrl(); };
}

void TFormLoginRegister1::SetPresenter(OldMvp::IMVPPresenter* presenter)
{
    // A null presenter, or one of another type, leaves FPresenter null, and the methods that need
    // it then return early or skip it.
    FPresenter = dynamic_cast<TLoginRegisterPresenter*>(presenter);
    if (!FPresenter)
        return;
    const QString last = FPresenter->LastUserEmail();
    {
        // Filling the box changes its current text, which would call UpdateInputEmail for whatever
        // entry happened to become current. The signals stay blocked until the box is settled, and
        // the last user is then reported once below.
        const QSignalBlocker block(cbe_UserName);
        cbe_UserName->clear();
        for (const auto& user : FPresenter->AllUsers())
            cbe_UserName->addItem(user->Email());
        // findText gives -1 when the last user is not in the list; no entry is then selected and
        // the edit text is emptied.
        cbe_UserName->setCurrentIndex(cbe_UserName->findText(last));
        if (cbe_UserName->currentIndex() < 0)
            cbe_UserName->setEditText(QString());
    }
    // The default picture goes in first, so an avatar set during UpdateInputEmail is not
    // overwritten by it.
    SetAvatar(GetUserManager().GetDefaultAvatar());
    if (!last.isEmpty())
        FPresenter->UpdateInputEmail(last);
    // The caption follows what BackClick does: it returns to the login panel for CfSingleRegist
    // and closes the dialog for CfRegistOneMinute.
    btn_Back->setText(MessageText(FPresenter->LoginCallFrom == TLoginCallFrom::CfSingleRegist ? TVellMessageID::msgBack
                                                                                              : TVellMessageID::msgCancel));
}

// Shows one panel and hides the other, and keeps the presenter's LoginType in step. The prompt is
// hidden first because the field it points at may be on the panel that disappears.
void TFormLoginRegister1::SwitchPanel2(TLoginDialogType loginType)
{
    TPromptMessage::HidePrompt();
    if (FPresenter)
        FPresenter->LoginType = loginType;
    const bool registration = loginType == TLoginDialogType::stRegister;
    Lay_Register->setVisible(registration);
    Lay_Login->setVisible(!registration);
    if (registration) {
        SetTitle(MessageText(TVellMessageID::msgRegister));
        // The lists are filled on the first visit only; filling them again would double the
        // entries and lose the user's choice.
        if (!FListsFilled) {
            FListsFilled = true;
            Edt_Post->addItems(MessageText(TVellMessageID::msgRegisterPositionList).split(QLatin1Char(',')));
            Edt_WorkingTime->addItems(MessageText(TVellMessageID::msgRegisterExperienceList).split(QLatin1Char(',')));
            // Adding entries to an empty combo box selects the first one, so the selection is
            // cleared to show the placeholder until the user chooses.
            Edt_Post->setCurrentIndex(-1);
            Edt_WorkingTime->setCurrentIndex(-1);
        }
        Edt_RegEmail->setFocus();
    } else {
        SetTitle(MessageText(TVellMessageID::msgLogin));
        cbe_UserName->setFocus();
    }
    const int height = registration ? KRegisterHeight : KLoginHeight;
    SetClientSize(KDialogWidth, height);
    // The new height calls for centring again, but only vertically; x stays where the user has it.
    // With the main window at y 100 and 900 high, a dialog 520 high goes to 100 + 190 = 290.
    // Without a main window it does not move.
    if (QWidget* main = MainForm())
        move(x(), main->y() + qRound((main->height() - this->height()) / 2.0));
}

void TFormLoginRegister1::ShowPrompt(QWidget* field, const QString& message)
{
    TPromptMessage::ShowPrompt(field, message, 0xFFFACF4E, 0xFF725603);
}

void TFormLoginRegister1::ShowBusy(bool on)
{
    // Turning busy off does nothing when the indicator belongs to another window, so this can be
    // called at any time.
    if (on)
        GetProgressIndicator().Show(this);
    else if (GetProgressIndicator().Parent() == this)
        GetProgressIndicator().Hide();
}

// Checks the input, then hands it to the presenter. The e-mail is trimmed but the password is
// taken exactly as typed, since blanks may be part of it.
void TFormLoginRegister1::DoLogin()
{
    if (!FPresenter)
        return;
    const QString email = TrimControls(cbe_UserName->currentText());
    const QString password = edt_Password->text();
    const bool valid = FPresenter->ValidateLogin(email, password, [this](int index, const QString& message) {
        // Index 0 marks the e-mail box; every other index marks the password box.
        ShowPrompt(index == 0 ? static_cast<QWidget*>(cbe_UserName) : static_cast<QWidget*>(edt_Password), message);
    });
    if (!valid)
        return;
    // The button and the indicator change before the request, so a failure reported during
    // UserLogin itself can still undo both. In the other order they would be left in the waiting
    // state.
    btn_Login->setEnabled(false);
    ShowBusy(true);
    FPresenter->UserLogin(email, password);
}

void TFormLoginRegister1::DoRegist()
{
    if (!FPresenter)
        return;
    TRegisterUserRec rec;
    rec.Email = TrimControls(Edt_RegEmail->text());
    rec.Password = edt_RegPassword->text();
    const bool valid = FPresenter->ValidateRegister(rec.Email, rec.Password, edt_Affirm->text(), [this](int index, const QString& message) {
        QWidget* fields[] = {Edt_RegEmail, edt_RegPassword, edt_Affirm};
        // The index is held within the three boxes: 5 would mark the confirmation box and -1 the
        // e-mail box.
        ShowPrompt(fields[qBound(0, index, 2)], message);
    });
    if (!valid)
        return;
    btn_Register->setEnabled(false);
    ShowBusy(true);
    // The optional fields are read only after the check has passed; they are trimmed but not
    // validated here.
    rec.TeamName = Edt_TeamName->text().trimmed();
    rec.WorkExperience = Edt_WorkingTime->currentText().trimmed();
    rec.Post = Edt_Post->currentText().trimmed();
    FPresenter->UserRegister(rec);
}

void TFormLoginRegister1::LoginSuccess()
{
    ShowBusy(false);
    // The mrOk result tells the caller that the login succeeded, as opposed to a dialog that was
    // merely closed.
    done(mrOk);
}

void TFormLoginRegister1::LoginFailure(const QString& failure)
{
    // The form is made usable before the alert appears, so the indicator does not run behind the
    // message. An empty failure text resets the form without any alert.
    btn_Login->setEnabled(true);
    ShowBusy(false);
    if (!failure.isEmpty())
        TAlert::Ok(failure);
}

void TFormLoginRegister1::RegisterSuccess()
{
    ShowBusy(false);
    btn_Register->setEnabled(true);
    done(mrOk);
}

void TFormLoginRegister1::RegisterFailure(const QString& failure)
{
    ShowBusy(false);
    // The state is taken from the agreement box, which may have been unticked while the request
    // ran; simply enabling the button would then allow registration without consent.
    btn_Register->setEnabled(chk_Agreement->isChecked());
    TAlert::Ok(failure);
}

void TFormLoginRegister1::UpdateTempUserInfoToView()
{
    if (!FPresenter)
        return;
    // No password is kept for anybody, so the box stays for the user to type.
    edt_Password->clear();
    SetAvatar(FPresenter->TempUserInfo().AvaterBitmap());
}

void TFormLoginRegister1::SetAvatar(const QImage& image)
{
    const int side = img_Avatar->width();
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), 3, 3);
    painter.fillPath(frame, QColor(0xB9, 0xB9, 0xB9));
    QPainterPath inner;
    inner.addRoundedRect(QRectF(1, 1, side - 2, side - 2), 3, 3);
    // The clip cuts the corners of the picture to the rounding of the frame; without it square
    // corners would cover the frame.
    painter.setClipPath(inner);
    painter.drawImage(QRectF(1, 1, side - 2, side - 2), image);
    // Painting has to end before the canvas is read into the pixmap.
    painter.end();
    img_Avatar->setPixmap(QPixmap::fromImage(canvas));
}

void TFormLoginRegister1::BackClick()
{
    // When the dialog was opened just for registering there is no login step to return to, so
    // going back means closing.
    if (FPresenter && FPresenter->LoginCallFrom == TLoginCallFrom::CfRegistOneMinute)
        close();
    else
        SwitchPanel2(TLoginDialogType::stLogin);
}

// The base dialog is asked first, then the presenter, and either can refuse. Without a presenter
// the base answer alone counts.
bool TFormLoginRegister1::CanClose() const
{
    if (!TFrm_Dialog::CanClose())
        return false;
    return !FPresenter || FPresenter->AllowClose();
}

void TFormLoginRegister1::DoAdditionClick()
{
    TFrmNetworkProxy::ShowProxyDialog();
}

void TFormLoginRegister1::keyPressEvent(QKeyEvent* event)
{
    const bool registration = Lay_Register->isVisible();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter submits the visible panel. Registration by key needs the ticked agreement just as
        // the button does, and the key is accepted even when nothing is sent, so the base dialog
        // does not act on it.
        if (!registration)
            DoLogin();
        else if (chk_Agreement->isChecked())
            DoRegist();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Escape on the registration panel returns to the login panel, whatever LoginCallFrom
        // says; on the login panel it goes on to the base dialog.
        if (registration) {
            SwitchPanel2(TLoginDialogType::stLogin);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    TFrm_Dialog::keyPressEvent(event);
}

void TFormLoginRegister1::mousePressEvent(QMouseEvent* event)
{
    // A click that reaches the form dismisses the prompt of the last check.
    TPromptMessage::HidePrompt();
    TFrm_Dialog::mousePressEvent(event);
}

void TFormLoginRegister1::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    // The focus goes where typing is still needed: to the e-mail box when it is empty, otherwise
    // to the password, which is never filled in for the user.
    if (Lay_Login->isVisible()) {
        if (cbe_UserName->currentText().isEmpty())
            cbe_UserName->setFocus();
        else
            edt_Password->setFocus();
    }
    ShowBusy(false);
}

bool TFormLoginRegister1::focusNextPrevChild(bool next)
{
    // Moving on by Tab or Shift+Tab leaves the marked field, so its prompt goes before the focus
    // moves.
    TPromptMessage::HidePrompt();
    return TFrm_Dialog::focusNextPrevChild(next);
}
