/*
 * Turns the parsed JSON of the service's replies into category, template and download values
 * without keeping any state. The list readers look below "payload" and skip array elements that
 * are not objects; a payload of another shape gives an empty list, not an error. Templates and
 * Pages both build their items through Entry, which picks the fields by template type. Numbers and
 * times pass through the two helpers at the top, which limit their range and precision.
 */
#include "model/templates/UTemplateReplies.h"

#include "base/web/TJsonReply.h"
#include "base/web/UJsonNumbers.h"

#include <QTimeZone>

#include <climits>

namespace {

// The format with milliseconds is tried first, then the plain one. Text that fits neither gives an
// invalid time, which is returned as it is; 12:00:00.750 UTC comes back as 12:00:00 UTC.
QDateTime ReadTime(const TJsonReply& item, const QString& name)
{
    QDateTime time = QDateTime::fromString(item.S(name), Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(item.S(name), Qt::ISODate);
    // Kept to the second: the index stores seconds and a time read back must
    // equal the service's, or every start would count the template as changed.
    if (time.isValid())
        time = QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), Qt::UTC);
    return time;
}

int Int(const TJsonReply& item, const QString& name)
{
    // Read as 64 bits and tested before the cast, so a large number cannot wrap into a wrong int:
    // 1000000000 is kept, 1000000001 becomes 0.
    const qint64 value = item.I(name);
    return value > 1000000000 || value < -1000000000 ? 0 : int(value);
}

} // namespace

QList<TTemplateTypeIDItem> TTemplateReplies::Categories(const TJsonReply& reply, TTemplateCategory kind)
{
    QList<TTemplateTypeIDItem> items;
    const TJsonReply payload = reply.Member(QStringLiteral("payload"));
    if (!payload.IsArray())
        return items;
    for (int i = 0; i < payload.Count(); ++i) {
        const TJsonReply item = payload.At(i);
        if (item.IsObject())
            items.append({kind, Int(item, QStringLiteral("id")), item.S(QStringLiteral("name"))});
    }
    return items;
}

TAbstractTemplate TTemplateReplies::Entry(const TJsonReply& item, TVellTemplateType type)
{
    TAbstractTemplate t(type);
    t.ID = item.S(QStringLiteral("id"));
    t.Title = item.S(QStringLiteral("name"));
    t.TemplatePlatform = NameToPlatform(item.S(QStringLiteral("platform")));
    t.TemplateWidth = Int(item, QStringLiteral("width"));
    t.TemplateHeight = Int(item, QStringLiteral("height"));
    // Only the number 1 means landscape; any other value reads as portrait.
    t.IsLandscape = item.I(QStringLiteral("is_landscape")) == 1;
    t.Description = item.S(QStringLiteral("description"));
    t.Author = item.S(QStringLiteral("author_name"));
    t.ProjectVersion = item.S(QStringLiteral("project_version"));
    t.PageVersion = item.S(QStringLiteral("page_version"));
    t.ThumbURL = item.S(QStringLiteral("thumb_URL"));
    t.AddTime = ReadTime(item, QStringLiteral("addtime"));
    t.UpdateTime = ReadTime(item, QStringLiteral("updatetime"));
    // Page templates carry a function and a layout category, the other two types a single
    // category, a preview address and a page count. Fields of the other branch keep the defaults
    // of TAbstractTemplate.
    if (type == TVellTemplateType::ttPageTemplate) {
        t.FuncID = Int(item, QStringLiteral("content_category_id"));
        t.LayoutID = Int(item, QStringLiteral("layout_category_id"));
    } else {
        t.ViewURL = item.S(QStringLiteral("preview_URL"));
        t.CategoryID = Int(item, QStringLiteral("category_id"));
        t.PageCount = Int(item, QStringLiteral("page_count"));
    }
    return t;
}

QList<TAbstractTemplate> TTemplateReplies::Templates(const TJsonReply& reply, TVellTemplateType type)
{
    QList<TAbstractTemplate> list;
    // Any type but ttSampleTemplate reads "templates", so page templates have to go through Pages,
    // which uses another key.
    const QString key = type == TVellTemplateType::ttSampleTemplate ? QStringLiteral("samples") : QStringLiteral("templates");
    const TJsonReply items = reply.Member(QStringLiteral("payload")).Member(key);
    for (int i = 0; items.IsArray() && i < items.Count(); ++i)
        if (items.At(i).IsObject())
            list.append(Entry(items.At(i), type));
    return list;
}

QList<TAbstractTemplate> TTemplateReplies::Pages(const TJsonReply& reply, int& total)
{
    QList<TAbstractTemplate> list;
    const TJsonReply payload = reply.Member(QStringLiteral("payload"));
    // Never negative, since the caller works out the number of pages from it.
    total = qMax(0, Int(payload, QStringLiteral("total")));
    const TJsonReply items = payload.Member(QStringLiteral("pages"));
    for (int i = 0; items.IsArray() && i < items.Count(); ++i)
        if (items.At(i).IsObject())
            list.append(Entry(items.At(i), TVellTemplateType::ttPageTemplate));
    return list;
}

QString TTemplateReplies::DownloadURL(const TJsonReply& reply, qint64& size)
{
    // With a size of 2048 the caller gets the address and 2048, without a size the address and -1,
    // and with a size of -5 an empty address, which the caller must treat as a failure.
    const TJsonReply payload = reply.Member(QStringLiteral("payload"));
    // The size bounds the download: one announced beyond any size makes the
    // reply unreadable (no address), rather than a download of unknown size.
    size = -1;
    if (!TJsonNumbers::AbsentOrIn(payload, QStringLiteral("size"), 0, LLONG_MAX))
        return QString();
    size = TJsonNumbers::In(payload.Member(QStringLiteral("size")), 0, LLONG_MAX).value_or(-1);
    return payload.S(QStringLiteral("URL"));
}
