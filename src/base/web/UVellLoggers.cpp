#include "base/web/UVellLoggers.h"

#include "base/core/GeometryText.h"
#include "base/web/ServiceSettings.h"
#include "base/web/THttpRequest.h"
#include "base/web/UExceptionTrace.h"
#include "base/core/Logger.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UVellLanguage.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QString GReportURL;
TVellLogger::TLoggedInEmail GLoggedInEmail;

QString ScreenSizeText()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return SizeToText(screen ? screen->size() : QSize(0, 0));
}

QString LanguageText()
{
    return LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese ? QStringLiteral("Chinese")
                                                                                : QStringLiteral("English");
}

} // namespace

void TVellLogger::SetURL(const QString& url)
{
    GReportURL = url;
}

QString TVellLogger::ReportURL()
{
    return GReportURL;
}

void TVellLogger::SetLoggedInEmailProvider(TLoggedInEmail provider)
{
    GLoggedInEmail = std::move(provider);
}

namespace {

void AddEmailField(TParamHeaders& fields)
{
    if (GLoggedInEmail) {
        if (const std::optional<QString> email = GLoggedInEmail())
            fields.AddFormHeader(QStringLiteral("Email"), *email, TFormHeaderType::FhText);
    }
}

// The fields after the report's own ones, the same in every report.
void AddMachineFields(TParamHeaders& fields, const QString& errorText)
{
    const QString version = QString::fromLatin1(ClientVersionText);
    fields.AddFormHeader(QStringLiteral("version-display"), version, TFormHeaderType::FhText);
    fields.AddFormHeader(QStringLiteral("screenSize"), ScreenSizeText(), TFormHeaderType::FhText);
    fields.AddFormHeader(QStringLiteral("language"), LanguageText(), TFormHeaderType::FhText);
    fields.AddFormHeader(QStringLiteral("error"), errorText, TFormHeaderType::FhText);
    fields.AddFormHeader(QStringLiteral("system"), GetOSInfoText(), TFormHeaderType::FhText);
}

} // namespace

QString TVellLogger::ClientVersion()
{
    return QString::fromLatin1(ClientVersionText);
}

TParamHeaders TVellLogger::ReportFields(const QString& errorText, const QString& module, const QString& dataSource)
{
    TParamHeaders fields;
    fields.AddFormHeader(QStringLiteral("version"), ClientVersion(), TFormHeaderType::FhText);
    fields.AddFormHeader(QStringLiteral("module"), module, TFormHeaderType::FhText);
    fields.AddFormHeader(QStringLiteral("dataSource"), dataSource, TFormHeaderType::FhText);
    AddEmailField(fields);
    AddMachineFields(fields, errorText);
    return fields;
}

TParamHeaders TVellLogger::UserReportFields(const QString& errorText, const QString& script)
{
    TParamHeaders fields;
    fields.AddFormHeader(QStringLiteral("version"), ClientVersion(), TFormHeaderType::FhText);
    AddEmailField(fields);
    fields.AddFormHeader(QStringLiteral("script"), script, TFormHeaderType::FhText);
    AddMachineFields(fields, errorText);
    return fields;
}

void TVellLogger::PostReport(const QString& errorText, const QString& module, const QString& dataSource)
{
    if (GReportURL.isEmpty())
        return;
    auto* request = new THttpRequest(GReportURL);
    request->SetMethod(THttpMethod::HmPOST);
    request->SetSignatureMode(TSignatureMode::smNone);
    const TParamHeaders fields = ReportFields(errorText, module, dataSource);
    for (const TParamPair& pair : fields.Pairs())
        request->AddFormHeader(pair.Header, pair.Value, pair.HeaderType);
    request->AddParameter(QStringLiteral("clientversion"), QString::fromLatin1(ClientVersionText));
    // A failure is logged by the request itself; nobody waits for the reply.
    request->Start();
}

void TVellLogger::Submit(const QString& module, const QString& dataSource)
{
    try {
        PostReport(TExceptionTrace::LastStackText(), module, dataSource);
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Error(QStringLiteral("Error report not sent: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        TLogger::GetInstance()->Error(QStringLiteral("Error report not sent"));
    }
}
