/*
 * Loads a catalogue folder into the template store in two passes. The first reads each template
 * and its files into memory and stops at the first error, before the store is touched. The second
 * replaces the category lists and then adds the templates. Errors travel as texts, the empty text
 * meaning success.
 */
#include "TemplateImport.h"

#include "SafePath.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace PlvService {

namespace {

// One checked template with its bytes, held in memory until the whole catalogue has been read. A
// large catalogue therefore needs room for all its files at once.
struct TPending {
    TTemplateRecord Record;
    std::string File;
    std::string Thumb;
};

// The name comes from the catalogue, so it is checked before it is joined to the folder. On false
// the bytes are left as they were.
bool ReadInside(const QString& folder, const QString& name, std::string& bytes)
{
    if (!IsSafeRelativePath(name))
        return false;
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll().toStdString();
    return true;
}

// Returns what is wrong, or the empty text. The entry is filled along the way, so after an error
// it is incomplete and must be dropped.
QString ReadTemplate(const QString& folder, const QJsonObject& item, TPending& pending)
{
    TTemplateRecord& r = pending.Record;
    r.Kind = item.value(QStringLiteral("kind")).toString();
    if (r.Kind != QLatin1String("project") && r.Kind != QLatin1String("sample") && r.Kind != QLatin1String("page"))
        return QStringLiteral("unknown kind \"%1\"").arg(r.Kind);
    r.Name = item.value(QStringLiteral("name")).toString().trimmed();
    if (r.Name.isEmpty() || r.Name.size() > 100)
        return QStringLiteral("a template needs a name of at most 100 characters");
    r.Platform = item.value(QStringLiteral("platform")).toString(QStringLiteral("MtMobile"));
    // A missing or non-numeric value reads as 0 here. The landscape flag must be the number 1; a
    // JSON true counts as 0.
    r.Width = item.value(QStringLiteral("width")).toInt();
    r.Height = item.value(QStringLiteral("height")).toInt();
    r.Landscape = item.value(QStringLiteral("is_landscape")).toInt() == 1;
    r.Description = item.value(QStringLiteral("description")).toString();
    r.Author = item.value(QStringLiteral("author")).toString();
    // Versions must be JSON texts. A missing one takes the default, and so does one written as a
    // number: 3.1 without quotes becomes "2.9" for the project.
    const auto projectVersion = TTemplateVersion::Parse(item.value(QStringLiteral("project_version")).toString(QStringLiteral("2.9")));
    const auto pageVersion = TTemplateVersion::Parse(item.value(QStringLiteral("page_version")).toString(QStringLiteral("5.0")));
    if (!projectVersion || !pageVersion)
        return QStringLiteral("\"%1\": a version is no number").arg(r.Name);
    r.ProjectVersion = *projectVersion;
    r.PageVersion = *pageVersion;
    r.CategoryID = item.value(QStringLiteral("category_id")).toInt();
    r.LayoutID = item.value(QStringLiteral("layout_id")).toInt();
    r.PageCount = item.value(QStringLiteral("page_count")).toInt();
    // Set here so that the store lists the template without a call to Approve.
    r.Approved = true;
    if (!ReadInside(folder, item.value(QStringLiteral("file")).toString(), pending.File))
        return QStringLiteral("\"%1\": its file is missing or outside the folder").arg(r.Name);
    // Leaving the thumbnail out is fine, but one that is named must be readable, or the whole
    // import stops.
    const QString thumb = item.value(QStringLiteral("thumb")).toString();
    if (!thumb.isEmpty() && !ReadInside(folder, thumb, pending.Thumb))
        return QStringLiteral("\"%1\": its thumbnail is missing or outside the folder").arg(r.Name);
    return {};
}

} // namespace

QString ImportTemplates(TTemplateStore& store, const QString& folder)
{
    QFile file(folder + QStringLiteral("/catalogue.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(file.fileName());
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject())
        return QStringLiteral("catalogue.json: %1").arg(parseError.errorString());
    std::vector<TPending> pending;
    // An element that is no object turns into an empty one and fails on its kind.
    for (const QJsonValue value : doc.object().value(QStringLiteral("templates")).toArray()) {
        TPending entry;
        const QString error = ReadTemplate(folder, value.toObject(), entry);
        if (!error.isEmpty())
            return error;
        pending.push_back(std::move(entry));
    }
    // Only the kinds named in the catalogue are replaced, each as a whole; other kinds keep their
    // lists. A kind with an empty array loses its categories.
    const QJsonObject categories = doc.object().value(QStringLiteral("categories")).toObject();
    for (const QString& kind : categories.keys()) {
        std::vector<TTemplateCategoryRecord> list;
        for (const QJsonValue value : categories.value(kind).toArray())
            list.push_back({value.toObject().value(QStringLiteral("id")).toInt(), value.toObject().value(QStringLiteral("name")).toString()});
        store.SetCategories(kind, list);
    }
    // These records have no uploader, so no quota applies and the result needs no check. Add makes
    // a new id each time, so importing the same folder again adds the templates a second time.
    for (const TPending& entry : pending)
        store.Add(entry.Record, entry.File, entry.Thumb);
    return {};
}

} // namespace PlvService
