#include "base/web/UUserFeedback.h"

#include "base/web/THttpRequest.h"
#include "base/web/UURLHelper.h"

#include <QFileInfo>

#include <rapidjson/document.h>

bool TUserFeedback::IsValidLength(const QString& description)
{
    return description.size() >= MinLength && description.size() <= MaxLength;
}

QString TUserFeedback::Check(const TUserFeedbackContent& content)
{
    if (!IsValidLength(content.Description))
        return QStringLiteral("The feedback must be %1 to %2 characters long.").arg(MinLength).arg(MaxLength);
    if (content.AttachmentPath.isEmpty())
        return {};
    const QFileInfo file(content.AttachmentPath);
    if (!file.isFile() || !file.isReadable())
        return QStringLiteral("The attachment cannot be read.");
    if (file.size() > MaxAttachmentBytes)
        return QStringLiteral("The attachment is larger than %1 MB.").arg(MaxAttachmentBytes / (1024 * 1024));
    return {};
}

TParamHeaders TUserFeedback::Fields(const TUserFeedbackContent& content)
{
    TParamHeaders fields;
    fields.AddFormHeader(QStringLiteral("content"), content.Description, TFormHeaderType::FhText);
    fields.AddFormHeader(QStringLiteral("contact"), content.Contact, TFormHeaderType::FhText);
    if (!content.AttachmentPath.isEmpty())
        fields.AddFormHeader(QStringLiteral("attachment"), content.AttachmentPath, TFormHeaderType::FhFile);
    return fields;
}

QString TUserFeedback::URL()
{
    return TURLHelper::ServiceURL + QStringLiteral("/feedback/user");
}

namespace {

// The service's own message; its code 0 is success.
bool ReadFeedbackReply(const QString& body, QString* message)
{
    rapidjson::Document reply;
    const QByteArray bytes = body.toUtf8();
    reply.Parse(bytes.constData(), bytes.size());
    if (!reply.IsObject() || !reply.HasMember("code") || !reply["code"].IsInt())
        return false;
    if (reply.HasMember("message") && reply["message"].IsString())
        *message = QString::fromUtf8(reply["message"].GetString());
    return reply["code"].GetInt() == 0;
}

} // namespace

void TUserFeedback::Send(const TUserFeedbackContent& content, const TDoneProc& done)
{
    const QString problem = Check(content);
    if (!problem.isEmpty()) {
        done(false, problem);
        return;
    }
    auto* request = new THttpRequest(URL());
    request->SetMethod(THttpMethod::HmPOST);
    if (!content.Token.isEmpty())
        request->AddParameter(QStringLiteral("Token"), content.Token);
    // Kept in a name: the pairs are a reference into it.
    const auto fields = Fields(content);
    for (const TParamPair& pair : fields.Pairs())
        request->AddFormHeader(pair.Header, pair.Value, pair.HeaderType);
    request->SetOnLoadSuccess([done](const QString& body) {
        QString message;
        const bool sent = ReadFeedbackReply(body, &message);
        done(sent, message);
    });
    request->SetOnLoadFailed([done](THttpError) { done(false, QStringLiteral("The feedback could not be sent.")); });
    request->Start();
}
