/*
 * Lets the user pick a .vd file and fills it from a web address, a cloud project ID or a file on
 * this computer. ChooseTarget comes first, because it records whether replacing an existing file
 * was agreed, and the transfer methods hand that answer to TCloudDownloadFile::Save. FromCloud
 * asks for a download address and passes it to FromURL; FromFile reads its bytes directly. Network
 * requests are bound to FRequests, and the outcome comes back through the done and fail callbacks.
 */
#include "ui/cloud/UCloudProjectDownload.h"

#include "base/core/FileUtils.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "base/utils/UDialogTypes.h"
#include "model/cloud/UCloudDownloadFile.h"
#include "model/cloud/UCloudProjectList.h"
#include "model/cloud/UCloudRequest.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

std::function<QString(QWidget*, const QString&)> TCloudProjectDownload::AskSaveFile = [](QWidget* parent, const QString& proposed) {
    // The replace question is ours: it comes after the name was made safe.
    return QFileDialog::getSaveFileName(parent, QString(), proposed, QStringLiteral("Plotvane Project(*.vd)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
};

std::function<bool(QWidget*, const QString&)> TCloudProjectDownload::ConfirmReplace = [](QWidget*, const QString& file) {
    return TAlert::YesNo(MessageFormat(TVellMessageID::msgCloudDownloadReplaceFile, {QFileInfo(file).fileName()})) == mrYes;
};

TCloudProjectDownload::TCloudProjectDownload(QWidget* parent) : FParent(parent), FRequests(std::make_unique<Rtl::TFreeNotifier>())
{
}

TCloudProjectDownload::~TCloudProjectDownload() = default;

QString TCloudProjectDownload::ChooseTarget(const QString& title)
{
    const QString folder = DocumentsFolder();
    const QString proposed = QDir(folder).filePath(TCloudDownloadFile::SafeBaseName(title) + QStringLiteral(".vd"));
    QString file = AskSaveFile(FParent, proposed);
    if (file.isEmpty())
        return QString();
    // The suffix is added before the existence test, so the question concerns the file that is
    // really written: "plan" becomes "plan.vd", and an existing plan.vd is asked about.
    if (!file.endsWith(QLatin1String(".vd"), Qt::CaseInsensitive))
        file += QStringLiteral(".vd");
    // A yes given for an earlier file must not carry over to this one.
    FReplaceConfirmed = false;
    if (QFileInfo::exists(file)) {
        if (!ConfirmReplace(FParent, file))
            return QString();
        FReplaceConfirmed = true;
    }
    return file;
}

void TCloudProjectDownload::FromURL(const QString& url, const QString& target, TDone done, TFail fail, TProgress progress)
{
    if (!TCloudProjectList::IsWebAddress(url))
        return fail(MessageText(TVellMessageID::msgCloudProjectDownloadFailedHint));
    // Copied now because the bytes arrive later, when another ChooseTarget may already have
    // changed the member.
    const bool replace = FReplaceConfirmed;
    TCloudRequest::Download(FRequests.get(), url, [target, replace, done, fail](const QByteArray& bytes) {
        QString error;
        if (TCloudDownloadFile::Save(bytes, target, replace, error))
            done(target);
        else
            fail(error);
    }, [fail](const QString&) { fail(MessageText(TVellMessageID::msgCloudProjectDownloadFailedHint)); }, std::move(progress));
}

void TCloudProjectDownload::FromCloud(const QString& cloudId, const QString& target, TDone done, TFail fail, TProgress progress)
{
    // Back to unknown, so a failed request does not leave the previous project's version behind.
    FCloudVersion = 0;
    TCloudRequest::RequestDownloadURL(FRequests.get(), cloudId, [this, target, done, fail, progress](const TJsonReply& reply) {
        FCloudVersion = reply.I(QStringLiteral("version"));
        FromURL(reply.S(QStringLiteral("URL")), target, done, fail, progress);
    }, [fail](const QString& message, int) { fail(message); });
}

void TCloudProjectDownload::Cancel()
{
    // Assigning destroys the old notifier, which drops the requests bound to it; the new one lets
    // the same object start another download.
    FRequests = std::make_unique<Rtl::TFreeNotifier>();
}

// The target must exist before the paths are compared, since canonicalFilePath is empty for a
// missing file and two missing files would look the same.
void TCloudProjectDownload::FromFile(const QString& source, const QString& target, TDone done, TFail fail)
{
    // Copied onto itself, the installed file would be handed on as a copy
    // of its own and changed (a new project ID) under the program's feet.
    if (QFileInfo(target).exists() && QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath())
        return fail(MessageText(TVellMessageID::msgCloudProjectDownloadFailedHint));
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(MessageText(TVellMessageID::msgCloudProjectDownloadFailedHint));
    const QByteArray bytes = file.readAll();
    QString error;
    // readAll cannot report a failure itself, so the file's error state is checked before Save;
    // otherwise a partial read would be stored as the whole project.
    if (file.error() != QFileDevice::NoError || !TCloudDownloadFile::Save(bytes, target, FReplaceConfirmed, error))
        return fail(MessageText(TVellMessageID::msgCloudProjectDownloadFailedHint));
    done(target);
}
