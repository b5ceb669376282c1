/*
 * Answers the template endpoints in JSON and resolves template ids to paths of stored files. The
 * lists, downloads and file lookups go to the store, which hands out approved templates only. An
 * upload passes through login, field checks and archive checks before the store gets the inner
 * project file and a thumbnail, not the whole package. Addresses in replies carry the template's
 * id, and FilePath later turns that id into the stored name. JSON values are built with the
 * allocator of the reply they end up in, so each reply is created before its payload.
 */
#include "TemplateHandler.h"

#include "UserKey.h"

#include "AccountStore.h"
#include "ZipArchiveCheck.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace PlvService {

namespace {

const QStringList Platforms{QStringLiteral("MtMobile"), QStringLiteral("MtPad"), QStringLiteral("MtWeb"),
                            QStringLiteral("MtDesktop"), QStringLiteral("MtBlank"), QStringLiteral("MtCustom")};

// These words name category lists, not template kinds: a project template has the kind "project",
// but its categories are asked for as "template". SetCategories has to use the same words for a
// list to be reachable here. Anything else gives the empty text, which Categories refuses.
QString KindOfCategoryWord(const QString& word)
{
    if (word == QLatin1String("template") || word == QLatin1String("sample") || word == QLatin1String("page") ||
        word == QLatin1String("layout"))
        return word;
    return {};
}

// Turns the upload's type name into the kind the store keeps. The comparison is case-sensitive,
// and an unknown name gives the empty text, which Upload refuses.
QString KindOfTypeName(const QString& type)
{
    if (type == QLatin1String("ttProjectTemplate"))
        return QStringLiteral("project");
    if (type == QLatin1String("ttSampleTemplate"))
        return QStringLiteral("sample");
    if (type == QLatin1String("ttPageTemplate"))
        return QStringLiteral("page");
    return {};
}

// Both bounds are allowed values. The value is overwritten even on failure: "abc" leaves 0 and
// "200000" against a limit of 100000 leaves 200000, so a caller that goes on after false must set
// its own default again.
bool ReadInt(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && value >= low && value <= high;
}

TServiceReply OutOfRange(const QString& what)
{
    return TServiceReply::Failure(TReplyCode::BadTemplateField, QStringLiteral("The template's %1 is not valid").arg(what));
}

// The package's first entry below "pages/" with that extension.
const TZipEntryInfo* FirstPageEntry(const TZipArchiveCheck& zip, const QString& ext)
{
    // The test is case-sensitive and also accepts entries in deeper folders below "pages/". The
    // result is a pointer to an entry rather than a copy, so the archive must outlive its use.
    for (const TZipEntryInfo& entry : zip.Entries())
        if (entry.Name.startsWith(QLatin1String("pages/")) && entry.Name.endsWith(ext))
            return &entry;
    return nullptr;
}

} // namespace

rapidjson::Value TTemplateHandler::Entry(const TTemplateRecord& r, TServiceReply& reply)
{
    // Strings are copied into the reply's own allocator, so the item may only be added to this
    // same reply.
    auto& a = reply.Allocator();
    rapidjson::Value item(rapidjson::kObjectType);
    item.AddMember("id", JsonText(r.ID, a), a);
    item.AddMember("name", JsonText(r.Name, a), a);
    item.AddMember("platform", JsonText(r.Platform, a), a);
    item.AddMember("width", r.Width, a);
    item.AddMember("height", r.Height, a);
    item.AddMember("is_landscape", r.Landscape ? 1 : 0, a);
    item.AddMember("description", JsonText(r.Description, a), a);
    item.AddMember("author_name", JsonText(r.Author, a), a);
    item.AddMember("project_version", JsonText(r.ProjectVersion.Text(), a), a);
    item.AddMember("page_version", JsonText(r.PageVersion.Text(), a), a);
    // The address is built from the id, not from the stored file name. A template without a
    // thumbnail gets an empty text rather than a link that leads nowhere.
    const QString thumb = r.Thumb.isEmpty() ? QString() : FBaseURL() + QStringLiteral("/template/thumb/") + r.ID;
    item.AddMember("thumb_URL", JsonText(thumb, a), a);
    item.AddMember("addtime", JsonText(r.AddTime, a), a);
    item.AddMember("updatetime", JsonText(r.UpdateTime, a), a);
    // Page templates are sorted by content and by layout, so they carry two category ids and no
    // page count. Projects and samples share the other shape.
    if (r.Kind == QLatin1String("page")) {
        item.AddMember("content_category_id", r.CategoryID, a);
        item.AddMember("layout_category_id", r.LayoutID, a);
    } else {
        item.AddMember("category_id", r.CategoryID, a);
        item.AddMember("page_count", r.PageCount, a);
        item.AddMember("preview_URL", JsonText(QString(), a), a);
    }
    return item;
}

TServiceReply TTemplateHandler::Categories(const TRequestFields& fields)
{
    const QString kind = KindOfCategoryWord(fields.Value(QStringLiteral("type")));
    // An absent type and an unknown word get the same refusal.
    if (kind.isEmpty())
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("type"));
    TServiceReply reply = TServiceReply::Success();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const TTemplateCategoryRecord& c : FStore.Categories(kind)) {
        rapidjson::Value item(rapidjson::kObjectType);
        item.AddMember("id", c.ID, reply.Allocator());
        item.AddMember("name", JsonText(c.Name, reply.Allocator()), reply.Allocator());
        list.PushBack(item, reply.Allocator());
    }
    reply.Add("payload", std::move(list));
    return reply;
}

// Shared by the project and sample lists, which differ only in the kind asked for and in the name
// of the array within the payload.
TServiceReply TTemplateHandler::List(const QString& kind, const char* member)
{
    TServiceReply reply = TServiceReply::Success();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const TTemplateRecord& r : FStore.List(kind))
        list.PushBack(Entry(r, reply), reply.Allocator());
    rapidjson::Value payload(rapidjson::kObjectType);
    // StringRef keeps the pointer without copying the text, so member must outlive the reply. Both
    // callers pass string literals.
    payload.AddMember(rapidjson::StringRef(member), list, reply.Allocator());
    reply.Add("payload", std::move(payload));
    return reply;
}

TServiceReply TTemplateHandler::Templates(const TRequestFields&)
{
    return List(QStringLiteral("project"), "templates");
}

TServiceReply TTemplateHandler::Samples(const TRequestFields&)
{
    return List(QStringLiteral("sample"), "samples");
}

TServiceReply TTemplateHandler::Pages(const TRequestFields& fields)
{
    int index = 1;
    int size = 20;
    // The index counts from 1 and is required. Its upper limit also keeps the offset within an
    // int: 999999 * 100 is 99999900.
    if (!ReadInt(fields.Value(QStringLiteral("index")), 1, 1000000, index))
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("index"));
    // The size may be left out and then stays 20, but one that is sent must lie between 1 and 100.
    if (fields.Has(QStringLiteral("size")) && !ReadInt(fields.Value(QStringLiteral("size")), 1, 100, size))
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("size"));
    TServiceReply reply = TServiceReply::Success();
    rapidjson::Value list(rapidjson::kArrayType);
    // Index 3 with size 20 gives the offset 40, so the reply holds the 41st to the 60th page
    // template. An index past the end gives an empty list, still with the total.
    for (const TTemplateRecord& r : FStore.List(QStringLiteral("page"), (index - 1) * size, size))
        list.PushBack(Entry(r, reply), reply.Allocator());
    rapidjson::Value payload(rapidjson::kObjectType);
    payload.AddMember("pages", list, reply.Allocator());
    payload.AddMember("total", FStore.Count(QStringLiteral("page")), reply.Allocator());
    reply.Add("payload", std::move(payload));
    return reply;
}

TServiceReply TTemplateHandler::DownloadOf(const TRequestFields& fields, bool page)
{
    const QString id = fields.Value(QStringLiteral("id")).trimmed();
    if (id.isEmpty())
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("id"));
    const std::optional<TTemplateRecord> record = FStore.FindApproved(id);
    // The kind must match the endpoint: a page's id sent to Download, or a project's sent to
    // PageDownload, is answered just like an unknown id.
    if (!record || (record->Kind == QLatin1String("page")) != page)
        return TServiceReply::Failure(TReplyCode::NotFound, QStringLiteral("No such template"));
    TServiceReply reply = TServiceReply::Success();
    rapidjson::Value payload(rapidjson::kObjectType);
    payload.AddMember("URL", JsonText(FBaseURL() + QStringLiteral("/template/file/") + record->ID, reply.Allocator()),
                      reply.Allocator());
    // This is the size of the template file alone, without its thumbnail.
    payload.AddMember("size", int64_t(record->Size), reply.Allocator());
    reply.Add("payload", std::move(payload));
    return reply;
}

TServiceReply TTemplateHandler::Download(const TRequestFields& fields)
{
    return DownloadOf(fields, false);
}

TServiceReply TTemplateHandler::PageDownload(const TRequestFields& fields)
{
    return DownloadOf(fields, true);
}

std::optional<QString> TTemplateHandler::FilePath(const QString& id, bool thumbnail)
{
    // Ids are 32 lower-case hex digits, the form the store creates. Any other text is turned away
    // before the database is asked.
    static const QRegularExpression plain(QStringLiteral("^[0-9a-f]{32}$"));
    if (!plain.match(id).hasMatch())
        return std::nullopt;
    const std::optional<TTemplateRecord> record = FStore.FindApproved(id);
    if (!record)
        return std::nullopt;
    // The path is made from the name in the record, never from the caller's text. An approved
    // template without a thumbnail gives nothing when its thumbnail is asked for.
    const QString name = thumbnail ? record->Thumb : record->File;
    if (name.isEmpty())
        return std::nullopt;
    return FStore.Folder() + QLatin1Char('/') + name;
}

// Checks run from cheap to costly: login, presence of the file, the fields, then the archive.
// Nothing is unpacked for a request whose fields are refused, and nothing is stored before every
// check has passed.
TServiceReply TTemplateHandler::Upload(const TRequestFields& fields)
{
    const std::optional<TAccountRecord> account = fields.Token().isEmpty() ? std::nullopt : FAccounts.AccountOfToken(fields.Token());
    if (!account)
        return TServiceReply::Failure(TReplyCode::BadToken, QStringLiteral("Your login has expired. Please log in again."));
    // The account, not the token: a new login keeps the uploads' quota.
    const QString token = TUserKey::OfAccount(account->ID);
    // The loop does not stop at a match, so with several uploads in the field "file" the last one
    // is used.
    const TUploadedFile* file = nullptr;
    for (const TUploadedFile& f : fields.Files())
        if (f.Field == QLatin1String("file"))
            file = &f;
    if (!file)
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("file"));

    TTemplateRecord record;
    record.Name = fields.Value(QStringLiteral("name")).trimmed();
    if (record.Name.isEmpty())
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("name"));
    if (record.Name.size() > MaxTitleLength)
        return OutOfRange(QStringLiteral("name"));
    record.Kind = KindOfTypeName(fields.Value(QStringLiteral("type")));
    if (record.Kind.isEmpty())
        return OutOfRange(QStringLiteral("type"));
    record.Platform = fields.Value(QStringLiteral("platform"));
    if (!Platforms.contains(record.Platform))
        return OutOfRange(QStringLiteral("platform"));
    const auto projectVersion = TTemplateVersion::Parse(fields.Value(QStringLiteral("projectVersion")));
    const auto pageVersion = TTemplateVersion::Parse(fields.Value(QStringLiteral("pageVersion")));
    if (!projectVersion || !pageVersion)
        return OutOfRange(QStringLiteral("version"));
    record.ProjectVersion = *projectVersion;
    record.PageVersion = *pageVersion;
    if (!ReadInt(fields.Value(QStringLiteral("width")), 0, 100000, record.Width) ||
        !ReadInt(fields.Value(QStringLiteral("height")), 0, 100000, record.Height))
        return OutOfRange(QStringLiteral("page size"));
    // A category or page count that can't be used does not refuse the upload. The defaults must be
    // assigned here because ReadInt has already overwritten the field.
    if (!ReadInt(fields.Value(QStringLiteral("categoryID")), -2, 1000000000, record.CategoryID))
        record.CategoryID = -1;
    if (!ReadInt(fields.Value(QStringLiteral("pageCount")), 0, 100000, record.PageCount))
        record.PageCount = 0;
    // Only "True", in upper or lower case, means landscape. Other values, "1" among them, mean
    // portrait.
    record.Landscape = fields.Value(QStringLiteral("islandscape")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    record.Description = fields.Value(QStringLiteral("description")).trimmed().left(2000);
    record.Uploader = token;

    TZipArchiveCheck zip;
    QString error;
    if (!zip.Open(file->Content, error))
        return TServiceReply::Failure(TReplyCode::BadArchive, error);
    // The page index only has to be present; its content is not read. The file kept is the first
    // ".vx" page for a page template and "data.vd" for the other kinds.
    const TZipEntryInfo* index = zip.Find(QStringLiteral("pages/pages.xml"));
    const TZipEntryInfo* content = record.Kind == QLatin1String("page") ? FirstPageEntry(zip, QStringLiteral(".vx"))
                                                                         : zip.Find(QStringLiteral("data.vd"));
    const TZipEntryInfo* thumbEntry = FirstPageEntry(zip, QStringLiteral(".png"));
    // Held until the reply: the unpacked project lives as long as this call.
    const TInflateBudget::TLease unpacking
        = FInflate.Take(account->ID, qint64(content ? content->Size : 0) + qint64(thumbEntry ? thumbEntry->Size : 0));
    // Extraction comes after the lease is taken, so the room is reserved before the memory is
    // used. A missing entry and one that fails to unpack both end in the refusal below.
    const std::optional<std::string> contentBytes = content ? zip.Extract(*content) : std::nullopt;
    // The extracted file must itself be a zip: "PK", 3, 4 is the signature a zip entry starts
    // with. Searching backwards from position 0 compares the beginning only.
    if (!index || !contentBytes || contentBytes->rfind("PK\x03\x04", 0) != 0)
        return TServiceReply::Failure(TReplyCode::BadArchive, QStringLiteral("The file is not a project package"));
    // A thumbnail is optional: when it is absent or can't be unpacked, the empty text makes the
    // store keep none.
    const std::string thumb = thumbEntry ? zip.Extract(*thumbEntry).value_or(std::string()) : std::string();
    // An empty result means the quota was exceeded; a file that can't be written is thrown as an
    // exception instead.
    const std::optional<TTemplateRecord> stored = FStore.Add(record, *contentBytes, thumb, FUploadQuota);
    if (!stored)
        return TServiceReply::Failure(TReplyCode::QuotaExceeded, QStringLiteral("The upload would exceed your storage quota"));
    TServiceReply reply = TServiceReply::Success(QStringLiteral("Thank you: the template is listed once it has been reviewed"));
    rapidjson::Value payload(rapidjson::kObjectType);
    payload.AddMember("URL", JsonText(QString(), reply.Allocator()), reply.Allocator());
    payload.AddMember("id", JsonText(stored->ID, reply.Allocator()), reply.Allocator());
    // An upload is listed only once an administrator approves it: the
    // program tells its user so rather than "uploaded" alone.
    payload.AddMember("pending", true, reply.Allocator());
    reply.Add("payload", std::move(payload));
    return reply;
}

} // namespace PlvService
