/*
 * Turns service replies into project records and decides which odd values are tolerated and which
 * refuse the reply. Parse walks the list, skips items without an ID, checks the time's range and
 * leaves the fields to ParseProject. ReadPublishReply updates an existing record instead, testing
 * address and code before it writes. Both paths accept an address only through IsWebAddress.
 */
#include "model/cloud/UCloudProjectList.h"

#include "base/texts/UMessageID.h"
#include "base/web/UJsonNumbers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <climits>

namespace {

const QStringList& KnownPlatforms()
{
    static const QStringList names{QStringLiteral("MtMobile"), QStringLiteral("MtPad"), QStringLiteral("MtWeb"),
                                   QStringLiteral("MtDesktop"), QStringLiteral("MtBlank"), QStringLiteral("MtCustom")};
    return names;
}

// 9999-12-31 23:59:59 UTC, the last second a time shown as a date may name.
constexpr qint64 LatestTime = 253402300799LL;

// "Version" comes as text or as a number; anything else counts as 0.
qint64 NumberOf(const TJsonReply& value)
{
    if (value.IsInteger())
        return value.AsInteger(0);
    // Text must be a whole number: " 12 " gives 12, while "2.9" and "-3" give 0. The text of such
    // a version survives through VersionText.
    bool ok = false;
    const qint64 number = value.AsString().trimmed().toLongLong(&ok);
    return ok && number >= 0 ? number : 0;
}

// The same field as the text it came as; a number, as a number's text.
QString VersionText(const TJsonReply& value)
{
    if (value.IsInteger())
        return QString::number(value.AsInteger(0));
    return value.AsString().trimmed();
}

// The time the list sorts by: one beyond its range would read as 0, a
// project never synchronised. ("Version" and "PageVersion" are the copy's
// format versions, texts such as "2.9".)
bool HasReadableNumbers(const TJsonReply& item)
{
    return TJsonNumbers::AbsentOrIn(item, QStringLiteral("LatestVersionTime"), 0, LatestTime);
}

} // namespace

bool TCloudProjectList::IsWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

TCloudProjectInfo TCloudProjectList::ParseProject(const TJsonReply& item)
{
    TCloudProjectInfo info;
    info.ID = item.S(QStringLiteral("ID"));
    info.Name = item.S(QStringLiteral("Title"));
    info.Key = item.S(QStringLiteral("Key"));
    info.PublishedState = item.B(QStringLiteral("Published"));
    info.Version = NumberOf(item.Member(QStringLiteral("Version")));
    info.PageVersion = NumberOf(item.Member(QStringLiteral("PageVersion")));
    // The same two fields are read again as text, because "2.9" becomes 0 as a number and
    // IsTooOldToPublish compares the texts.
    info.FormatVersion = VersionText(item.Member(QStringLiteral("Version")));
    info.PageFormatVersion = VersionText(item.Member(QStringLiteral("PageVersion")));
    const QString url = item.S(QStringLiteral("ShareURL"));
    // An unusable address is dropped but the record is kept; IsShared then answers false even when
    // the project is marked published.
    info.ShareURL = IsWebAddress(url) ? url : QString();
    info.Password = item.S(QStringLiteral("Password"));
    info.HasPassword = item.B(QStringLiteral("HasPassword")) || !info.Password.isEmpty();
    const QString platform = item.S(QStringLiteral("Platform"));
    // An unknown platform falls back to a mobile one, which also keeps the access code. The
    // platform must be set before the test below, as IsMobile reads it.
    info.Platform = KnownPlatforms().contains(platform) ? platform : QStringLiteral("MtMobile");
    if (!info.IsMobile())
        info.Key.clear();
    // A missing or zero time leaves the time invalid and LastDate empty, instead of showing a date
    // in 1970.
    if (item.Has(QStringLiteral("LatestVersionTime")) && item.I(QStringLiteral("LatestVersionTime")) > 0)
        info.SetLatestVersionTime(QDateTime::fromSecsSinceEpoch(item.I(QStringLiteral("LatestVersionTime"))));
    return info;
}

bool TCloudProjectList::Parse(const TJsonReply& reply, std::vector<TCloudProjectInfo>& projects, QString& error)
{
    const TJsonReply list = reply.Member(QStringLiteral("projects"));
    if (!list.IsArray()) {
        error = MessageText(TVellMessageID::msgCloudProjectListUnreadable);
        return false;
    }
    // Cleared only once an array is found, so a reply without one leaves the caller's list as it
    // was.
    projects.clear();
    for (int i = 0; i < list.Count(); ++i) {
        const TJsonReply item = list.At(i);
        // An item without an ID is passed over, whereas a time out of range below empties the list
        // and refuses the whole reply.
        if (!item.IsObject() || item.S(QStringLiteral("ID")).isEmpty())
            continue;
        if (!HasReadableNumbers(item)) {
            projects.clear();
            error = MessageText(TVellMessageID::msgCloudProjectListUnreadable);
            return false;
        }
        projects.push_back(ParseProject(item));
    }
    return true;
}

bool TCloudProjectList::ReadPublishReply(const TJsonReply& reply, TCloudProjectInfo& info, QString& error)
{
    const QString url = reply.S(QStringLiteral("ShareURL"));
    const QString key = reply.S(QStringLiteral("Key"));
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    // Tested before anything is assigned, so an incomplete reply leaves the record unchanged.
    if (!reply.IsObject() || !IsWebAddress(url) || (info.IsMobile() && !sixDigits.match(key).hasMatch())) {
        error = MessageText(TVellMessageID::msgCloudPublishReplyIncomplete);
        return false;
    }
    info.PublishedState = true;
    info.ShareURL = url;
    info.Key = info.IsMobile() ? key : QString();
    // A reply without a password keeps the one already in the record, and that one then counts as
    // protection in the next line.
    if (!reply.S(QStringLiteral("Password")).isEmpty())
        info.Password = reply.S(QStringLiteral("Password"));
    info.HasPassword = reply.B(QStringLiteral("HasPassword")) || !info.Password.isEmpty();
    // A service that does not say is taken as one whose preview is ready.
    const QString preview = reply.S(QStringLiteral("previewState"));
    // The publication fields are already filled here, so this false, unlike the one above, comes
    // with a changed record: published, with its address.
    if (preview == QLatin1String("failed")) {
        error = MessageText(TVellMessageID::msgCloudPublishPreviewFailed);
        return false;
    }
    info.PreviewBuilding = preview == QLatin1String("building");
    return true;
}
