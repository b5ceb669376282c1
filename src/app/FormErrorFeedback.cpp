/*
 * Lets the user describe a failure and posts that text with the error's message and stack.
 * SetErrorStr has to run before Submit, because ErrorText joins the message and stack stored
 * there. Submit sends the request and returns at once; Replied then handles both success and
 * failure, and only an accepted report closes the dialog. The dialog may be gone before the answer
 * arrives, so the callbacks test FLife before they touch it.
 */
#include "app/FormErrorFeedback.h"

#include "base/web/THttpRequest.h"
#include "base/web/UExceptionTrace.h"
#include "base/web/UURLHelper.h"
#include "base/web/UVellLoggers.h"
#include "base/core/ShellUtils.h"
#include "base/utils/UAlertService.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_ErrorFeedback::TFrm_ErrorFeedback(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("TFRM_ERRORFEEDBACK"));
    auto* column = new QVBoxLayout(ClientArea());
    Lab_Prompt = new QLabel(MessageText(TVellMessageID::msgErrorFeedbackPrompt), ClientArea());
    Lab_ErrorScript = new QLabel(MessageText(TVellMessageID::msgErrorFeedbackScript), ClientArea());
    Lab_ErrorScript->setWordWrap(true);
    Mem_ErrorScript = new QPlainTextEdit(ClientArea());
    // The label shows rich text, so the translated words are escaped: a "&" or "<" in them would
    // otherwise be read as markup. The href is only a dummy, as the linkActivated handler ignores
    // it and opens SupportURL.
    Lab_Support = new QLabel(QStringLiteral("<a href=\"support\">%1</a>")
                                 .arg(MessageText(TVellMessageID::msgErrorFeedbackSupport).toHtmlEscaped()),
                             ClientArea());
    Btn_Submit = new QPushButton(MessageText(TVellMessageID::msgErrorFeedbackSubmit), ClientArea());
    column->addWidget(Lab_Prompt);
    column->addWidget(Lab_ErrorScript);
    column->addWidget(Mem_ErrorScript, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Lab_Support);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Submit);
    column->addLayout(buttons);
    // No standard buttons are requested and Escape is the one shortcut, so sending goes through
    // Btn_Submit.
    DoCreateInitia({}, {TDialogShortKeyType::StEscape}, false);
    SetClientSize(500, 330 - BackMarginBottom);
    SetTitle(MessageText(TVellMessageID::msgErrorFeedbackCaption));
    // Set while the dialog is still hidden, since Qt hides a visible window when its flags change.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFocusProxy(Mem_ErrorScript);
    connect(Mem_ErrorScript, &QPlainTextEdit::textChanged, this, [this] { KeepScriptShort(); });
    connect(Lab_Support, &QLabel::linkActivated, this, [] { ShellOpen(TURLHelper::SupportURL); });
    connect(Btn_Submit, &QPushButton::clicked, this, [this] { Submit(); });
}

// The stack is copied now, so an exception thrown while the dialog is open does not change the
// report.
void TFrm_ErrorFeedback::SetErrorStr(const QString& value)
{
    FErrorStr = value;
    FStackText = TExceptionTrace::LastStackText();
}

QString TFrm_ErrorFeedback::ErrorText() const
{
    return FErrorStr + QStringLiteral(" \r\n") + FStackText;
}

// The box takes no more than the report has room for.
void TFrm_ErrorFeedback::KeepScriptShort()
{
    // Length is counted in UTF-16 units: with 510 in the box, pasting 10 gives 520, and the last 8
    // of the whole text are dropped, wherever the paste went.
    const QString text = Mem_ErrorScript->toPlainText();
    if (text.size() <= MaxScriptLength)
        return;
    // Without the blocker, setPlainText would emit textChanged and enter this method again.
    QSignalBlocker block(Mem_ErrorScript);
    Mem_ErrorScript->setPlainText(text.left(MaxScriptLength));
    // setPlainText puts the cursor at the start, so it is moved back to the end for further
    // typing.
    Mem_ErrorScript->moveCursor(QTextCursor::End);
}

void TFrm_ErrorFeedback::Submit()
{
    const QString url = TVellLogger::ReportURL();
    // Stays disabled until Replied runs, so a second click cannot post the same report twice.
    Btn_Submit->setEnabled(false);
    auto* request = new THttpRequest(url.isEmpty() ? TURLHelper::FeedbackErrorURL : url);
    request->SetMethod(THttpMethod::HmPOST);
    request->SetSignatureMode(TSignatureMode::smNone);
    const TParamHeaders fields = TVellLogger::UserReportFields(ErrorText(), Mem_ErrorScript->toPlainText());
    for (const TParamPair& pair : fields.Pairs())
        request->AddFormHeader(pair.Header, pair.Value, pair.HeaderType);
    request->AddParameter(QStringLiteral("clientversion"), TVellLogger::ClientVersion());
    // FLife is the one strong reference, so this weak copy expires when the dialog is destroyed.
    // Each callback checks it before using the captured this.
    const std::weak_ptr<int> life = FLife;
    request->SetOnLoadSuccess([this, life](const QString& body) {
        if (!life.expired())
            Replied(true, body);
    });
    request->SetOnLoadFailed([this, life](THttpError) {
        if (!life.expired())
            Replied(false, QString());
    });
    request->Start();
}

void TFrm_ErrorFeedback::Replied(bool sent, const QString& body)
{
    Btn_Submit->setEnabled(true);
    // Only the service's own "taken" closes the dialog: a reply that is no
    // answer of the service (a proxy's page, a cut-off body) or that refuses
    // the report leaves the dialog open with the user's text, so nothing the
    // user wrote is lost and they can try again or write to us.
    const QJsonObject reply = sent ? QJsonDocument::fromJson(body.toUtf8()).object() : QJsonObject();
    const QJsonValue code = reply.value(QStringLiteral("code"));
    // A failed request, a body that is not a JSON object and an object without a numeric code all
    // end here, because a missing key gives an undefined value.
    if (!code.isDouble()) {
        TAlert::Ok(MessageFormat(TVellMessageID::msgErrorFeedbackNotSent, {TURLHelper::SupportEmail}));
        return;
    }
    // A refusal shows the service's own message if there is one, otherwise the general "not sent"
    // text.
    if (code.toInt() != 0) {
        const QString message = reply.value(QStringLiteral("message")).toString();
        TAlert::Ok(message.isEmpty() ? MessageFormat(TVellMessageID::msgErrorFeedbackNotSent, {TURLHelper::SupportEmail})
                                     : message);
        return;
    }
    TAlert::Ok(MessageText(TVellMessageID::msgErrorFeedbackSubmitted));
    done(mrOk);
}
