/*
 * Sends the catalogue's requests and turns each answer into one callback carrying a TCallbackInfo,
 * where code 0 is success. List requests hand the reply to TTemplateReplies and pass on a pointer
 * to the resulting list, or null on failure. A template download takes two steps, first asking for
 * the address and then fetching the bytes, while a thumbnail goes straight to the fetch because
 * its entry already holds the address. Both end in DownloadInto, which checks the bytes in memory
 * before anything is written. The class holds no state between calls.
 */
#include "model/templates/UTemplateSyncManager.h"

#include "model/templates/UTemplateReplies.h"
#include "base/web/THTTP.h"
#include "base/web/TFileUpload.h"
#include "base/web/TMemoryDownloader.h"
#include "base/web/UURLHelper.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// The default branch covers tcTemplate and any value outside the enumeration, so the request
// always carries a type.
QString CategoryWord(TTemplateCategory kind)
{
    switch (kind) {
    case TTemplateCategory::tcSample:
        return QStringLiteral("sample");
    case TTemplateCategory::tcPage:
        return QStringLiteral("page");
    case TTemplateCategory::tcLayout:
        return QStringLiteral("layout");
    default:
        return QStringLiteral("template");
    }
}

// The service's own code and message, or - when no usable reply came - code
// 1 with the operation's text.
TCallbackInfo FailureInfo(const QString& message, int code, TVellMessageID localText)
{
    // Code 0 is replaced as well, because callers read 0 as success and would take the failure for
    // a good reply. A service code such as 7 goes through with its own message.
    if (code == THTTP::RequestFailedCode || code == THTTP::ReplyParseFailedCode || code == 0)
        return {1, MessageText(localText)};
    return {code, message};
}

// The call is tied to the owner and runs without the busy indicator. Nothing is sent until the
// caller has set both handlers and calls Get, so the handlers have to come first.
THTTP* NewCall(Rtl::TFreeNotifier* owner, const QString& url, const THeaderParams& params)
{
    auto* call = new THTTP(owner, url, params);
    call->SetShowIndicator(false);
    return call;
}

} // namespace

void TTemplateSyncManager::GetCategory(Rtl::TFreeNotifier* owner, TTemplateCategory kind, TCategoriesDone done) const
{
    auto* call = NewCall(owner, TURLHelper::TemplateCategoriesURL, {MakeHeaderParam(QStringLiteral("type"), CategoryWord(kind))});
    call->SetOnSuccess([kind, done](const TJsonReply& reply) {
        // The list lives only as long as this handler, so done must copy what it wants to keep and
        // not store the pointer.
        const QList<TTemplateTypeIDItem> list = TTemplateReplies::Categories(reply, kind);
        if (done)
            done(&list, {0, reply.S(QStringLiteral("message"))});
    });
    call->SetOnErrorCode([done](const QString& message, int code) {
        if (done)
            done(nullptr, FailureInfo(message, code, TVellMessageID::msgTemplateGetCategoryFailedHint));
    });
    call->Get();
}

void TTemplateSyncManager::GetTemplateList(Rtl::TFreeNotifier* owner, TVellTemplateType type, TTemplatesDone done) const
{
    // Any type other than ttSampleTemplate asks for project templates; page templates have their
    // own request, GetPageList.
    const QString url = type == TVellTemplateType::ttSampleTemplate ? TURLHelper::TemplateSamplesURL : TURLHelper::TemplateTemplatesURL;
    auto* call = NewCall(owner, url, NoHeaderParams);
    call->SetOnSuccess([type, done](const TJsonReply& reply) {
        const QList<TAbstractTemplate> list = TTemplateReplies::Templates(reply, type);
        if (done)
            done(&list, {0, reply.S(QStringLiteral("message"))});
    });
    call->SetOnErrorCode([done](const QString& message, int code) {
        if (done)
            done(nullptr, FailureInfo(message, code, TVellMessageID::msgTemplateGetProjectListFailedHint));
    });
    call->Get();
}

void TTemplateSyncManager::GetPageList(Rtl::TFreeNotifier* owner, int index, TPageDone done) const
{
    // The size sent has to be the same PageSize that TTemplateSyncManager's caller divides the
    // total by; if the two differed, paging would stop early or ask for pages past the end.
    auto* call = NewCall(owner, TURLHelper::SamplePagePagesURL,
                         {MakeHeaderParam(QStringLiteral("type"), QStringLiteral("template")),
                          MakeHeaderParam(QStringLiteral("index"), QString::number(index)),
                          MakeHeaderParam(QStringLiteral("size"), QString::number(PageSize))});
    // The index asked for is handed back with the reply, so the receiver can tell which page it
    // holds without relying on its own counter.
    call->SetOnSuccess([index, done](const TJsonReply& reply) {
        int total = 0;
        const QList<TAbstractTemplate> list = TTemplateReplies::Pages(reply, total);
        if (done)
            done(&list, index, total, {0, reply.S(QStringLiteral("message"))});
    });
    // The total of 1 is only a filler on failure: the null list is what tells the receiver that no
    // page came.
    call->SetOnErrorCode([index, done](const QString& message, int code) {
        if (done)
            done(nullptr, index, 1, FailureInfo(message, code, TVellMessageID::msgTemplateGetPageListFailedHint));
    });
    call->Get();
}

void TTemplateSyncManager::DownloadTemplate(Rtl::TFreeNotifier* owner, const TAbstractTemplate& entry,
                                            const QString& templatesFolder, TProgress progress, TResult result) const
{
    const bool page = entry.TemplateType() == TVellTemplateType::ttPageTemplate;
    const TVellMessageID failText = page ? TVellMessageID::msgTemplateDownloadPageFailedHint
                                         : TVellMessageID::msgTemplateDownloadProjectFailedHint;
    // Worked out before the request, so the handlers carry the finished path and do not depend on
    // the caller's entry still existing. An entry without a usable path fails at once with code 1
    // and no request is made.
    const QString path = entry.LocalFilePath(templatesFolder);
    if (path.isEmpty()) {
        if (result)
            result({1, MessageText(failText)});
        return;
    }
    auto* call = NewCall(owner, page ? TURLHelper::SamplePageDownloadURL : TURLHelper::TemplateDownloadURL,
                         {MakeHeaderParam(QStringLiteral("id"), entry.ID)});
    // The owner is captured as a plain pointer. That holds because a reply is dropped when the
    // owner has died, so this handler runs only while the pointer is valid.
    call->SetOnSuccess([owner, path, progress, result](const TJsonReply& reply) {
        qint64 size = -1;
        const QString url = TTemplateReplies::DownloadURL(reply, size);
        // A reply without an address counts as failed even though the request succeeded. Code 1 is
        // set here, since the service's own code could be 0; the text is the service's message.
        if (url.isEmpty()) {
            if (result)
                result({1, reply.S(QStringLiteral("message"))});
            return;
        }
        DownloadInto(owner, url, path, size, false, progress, result);
    });
    call->SetOnErrorCode([failText, result](const QString& message, int code) {
        if (result)
            result(FailureInfo(message, code, failText));
    });
    call->Get();
}

void TTemplateSyncManager::DownloadThumb(Rtl::TFreeNotifier* owner, const TAbstractTemplate& entry,
                                         const QString& templatesFolder, TResult result) const
{
    const QString path = entry.LocalThumbPath(templatesFolder);
    // Returns without calling result, so a caller must not wait for an answer for an entry that
    // has no picture address or no local path.
    if (entry.ThumbURL.isEmpty() || path.isEmpty())
        return;
    // The size of -1 says that none was announced; a thumbnail is judged only by whether it
    // decodes.
    DownloadInto(owner, entry.ThumbURL, path, -1, true, {}, std::move(result));
}

// A negative announced size skips the comparison; an announced 0 does not, and then fails below
// because empty data has no signature. With 2048 announced, 2047 bytes are refused.
bool TTemplateSyncManager::IsSoundTemplateFile(const QByteArray& bytes, qint64 announcedSize)
{
    if (announcedSize >= 0 && bytes.size() != announcedSize)
        return false;
    // These four bytes open the first entry of a zip archive. An archive without entries starts
    // differently and is refused, as is an error page sent in place of the file.
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04"));
}

// Decodes the whole picture instead of looking at its name or type, so the data must be in a
// format that Qt can read here.
bool TTemplateSyncManager::IsSoundThumbnail(const QByteArray& bytes)
{
    return !QImage::fromData(bytes).isNull();
}

void TTemplateSyncManager::DownloadInto(Rtl::TFreeNotifier* owner, const QString& url, const QString& path, qint64 size,
                                        bool thumbnail, TProgress progress, TResult result)
{
    auto* download = new TMemoryDownloader(owner);
    // Shared by a failed transfer, refused data and a failed write, so the caller sees the same
    // code and text for all three.
    const auto failed = [result] {
        if (result)
            result({1, MessageText(TVellMessageID::msgCloudProjectDownloadFailedHint)});
    };
    download->Download(
        url,
        [path, size, thumbnail, result, failed](const QByteArray& data) {
            const bool sound = thumbnail ? IsSoundThumbnail(data) : IsSoundTemplateFile(data, size);
            // The order matters: data that fails the check creates no folder and leaves an earlier
            // file at this path untouched. The folder is made next because the write needs it to
            // exist; mkpath also succeeds when it is already there.
            if (!sound || !QDir().mkpath(QFileInfo(path).absolutePath()) || !Rtl::WriteFileSafely(path, data)) {
                failed();
                return;
            }
            if (result)
                result({0, MessageText(TVellMessageID::msgCloudDownloadFinish)});
        },
        [failed](const QString&) { failed(); },
        [progress](int percent) {
            if (progress)
                progress(percent);
        });
}

void TTemplateSyncManager::Upload(Rtl::TFreeNotifier* owner, const QString& zipPath, const TTemplateUploadOptions& options,
                                  TUploadDone done) const
{
    // The names and the word forms of the values are what the service receives, such as "True" and
    // "False" for the orientation, so they must not follow a renaming in the program. The two
    // versions sent are the newest ones this program reads, not values taken from the zip file.
    const THeaderParams params{
        MakeHeaderParam(QStringLiteral("file"), zipPath, TFormHeaderType::FhFile),
        MakeHeaderParam(QStringLiteral("name"), options.Title),
        MakeHeaderParam(QStringLiteral("platform"), PlatformToName(options.TemplatePlatform)),
        MakeHeaderParam(QStringLiteral("width"), QString::number(options.TemplateWidth)),
        MakeHeaderParam(QStringLiteral("height"), QString::number(options.TemplateHeight)),
        MakeHeaderParam(QStringLiteral("islandscape"), options.IsLandscape ? QStringLiteral("True") : QStringLiteral("False")),
        MakeHeaderParam(QStringLiteral("categoryID"), options.Category),
        MakeHeaderParam(QStringLiteral("type"), TemplateTypeToName(static_cast<TVellTemplateType>(options.TemplateType))),
        MakeHeaderParam(QStringLiteral("description"), options.Description),
        MakeHeaderParam(QStringLiteral("pageCount"), QString::number(options.TemplatePageCount)),
        MakeHeaderParam(QStringLiteral("author"), QStringLiteral("0")),
        MakeHeaderParam(QStringLiteral("projectVersion"), ReadableTemplateProjectVersion),
        MakeHeaderParam(QStringLiteral("pageVersion"), ReadableTemplatePageVersion),
    };
    auto* upload = new TFileUpload(owner);
    upload->Upload(
        TURLHelper::TemplateUploadURL, params,
        [zipPath, done](const TJsonReply& reply) {
            // The reply's own code is passed on unchanged, so done has to test info.Code and must
            // not take this path for success. The zip path goes back with it to tell which upload
            // has finished.
            const TJsonReply payload = reply.Member(QStringLiteral("payload"));
            if (done)
                done(zipPath, payload.S(QStringLiteral("URL")), payload.B(QStringLiteral("pending")),
                     {int(reply.I(QStringLiteral("code"))), reply.S(QStringLiteral("message"))});
        },
        [zipPath, done](const QString& message) {
            if (done)
                done(zipPath, QString(), false,
                     {1, message.isEmpty() ? MessageText(TVellMessageID::msgTemplateUploadFailedHint) : message});
        });
}
