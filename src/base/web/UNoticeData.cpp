/*
 * Moves notices between the service's JSON, the object in memory and the cached XML. Both parsers
 * assign every field, so parsing into a used object leaves no old values behind. SaveToXML and
 * ParseFromXML must agree on the child names, on the encoding of title and content and on the
 * level's name, whereas the JSON form has a numeric level and calls the thumbnail "thumb_image".
 */
#include "base/web/UNoticeData.h"

#include "base/web/TJsonReply.h"
#include "base/core/TextCoding.h"
#include "base/utils/USysUtils.h"
#include "base/utils/UXmlHelpers.h"

#include <QDateTime>

namespace {

// Indexed by the enum's value, so the order must follow TNoticeLevel. The names also go into the
// cache file: after renaming one, an older cache would read that level as Level1.
const char* const KLevelNames[] = {"Level1", "Level2", "Level3", "Level4"};

TNoticeLevel LevelFromNumber(qint64 number)
{
    // The service counts from 1 and the enum from 0, so 2 becomes TNoticeLevel(1), which is
    // Level2.
    if (number >= 1 && number <= 4)
        return TNoticeLevel(number - 1);
    return TNoticeLevel::Level4;
}

TNoticeLevel LevelFromName(const QString& name)
{
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(KLevelNames[i]))
            return TNoticeLevel(i);
    }
    return TNoticeLevel::Level1;
}

QString DateText(const QString& isoDateTime)
{
    // The time is cut off only after the conversion to UTC, so the day can differ from the one
    // written: 01:00 at +02:00 on the 5th is 23:00 UTC on the 4th.
    const QDateTime utc = ISO8601ToUTC(isoDateTime);
    return utc.isValid() ? utc.date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

} // namespace

QString NoticeLevelName(TNoticeLevel level)
{
    // The index is not checked, so level must be one of the four enum values.
    return QLatin1String(KLevelNames[int(level)]);
}

void TCustomNotice::ParseFromJSON(const TJsonReply& object)
{
    FTitle = object.S(QStringLiteral("title"));
    FContent = object.S(QStringLiteral("content"));
    FImage = object.S(QStringLiteral("image"));
    FURL = object.S(QStringLiteral("url"));
    FLevel = LevelFromNumber(object.I(QStringLiteral("level"), 0));
    FReaded = object.B(QStringLiteral("readed"), false);
    FID = object.S(QStringLiteral("ID"));
    FThumb = object.S(QStringLiteral("thumb_image"));
    FAddTime = DateText(object.S(QStringLiteral("addTime")));
    FAbstractContent = object.S(QStringLiteral("abstract"));
}

void TCustomNotice::ParseFromXML(pugi::xml_node element)
{
    FID = GetXmlChildText(element, QStringLiteral("ID"), QString());
    FThumb = GetXmlChildText(element, QStringLiteral("thumb"), QString());
    // Already shortened to its date when it was saved, so it does not go through DateText again.
    FAddTime = GetXmlChildText(element, QStringLiteral("addTime"), QString());
    FTitle = URLDecodeSafe(GetXmlChildText(element, QStringLiteral("title"), QString()));
    FImage = GetXmlChildText(element, QStringLiteral("image"), QString());
    FContent = URLDecodeSafe(GetXmlChildText(element, QStringLiteral("content"), QString()));
    FURL = GetXmlChildText(element, QStringLiteral("url"), QString());
    // Presence is tested first because LevelFromName would turn an absent level into Level1.
    FLevel = HasXmlChild(element, QStringLiteral("level"))
        ? LevelFromName(GetXmlChildText(element, QStringLiteral("level"), QString()))
        : TNoticeLevel::Level4;
    FReaded = GetXmlChildBool(element, QStringLiteral("readed"), false);
    FAbstractContent = GetXmlChildText(element, QStringLiteral("abstract"), QString());
}

void TCustomNotice::SaveToXML(pugi::xml_node element) const
{
    SetXmlChildText(element, QStringLiteral("ID"), FID);
    SetXmlChildText(element, QStringLiteral("thumb"), FThumb);
    SetXmlChildText(element, QStringLiteral("addTime"), FAddTime);
    // ParseFromXML decodes title and content alone, so encoding a further field needs the matching
    // decode there.
    SetXmlChildText(element, QStringLiteral("title"), URLEncodeSafe(FTitle));
    SetXmlChildText(element, QStringLiteral("image"), FImage);
    SetXmlChildText(element, QStringLiteral("content"), URLEncodeSafe(FContent));
    SetXmlChildText(element, QStringLiteral("url"), FURL);
    SetXmlChildText(element, QStringLiteral("level"), NoticeLevelName(FLevel));
    SetXmlChildBool(element, QStringLiteral("readed"), FReaded);
    SetXmlChildText(element, QStringLiteral("abstract"), FAbstractContent);
}

TNoticePtr TCustomNotices::GetNoticeByID(const QString& id) const
{
    // Add lets duplicates in; of two equal IDs the one added earlier is found.
    for (const TNoticePtr& notice : FItems) {
        if (notice->ID() == id)
            return notice;
    }
    return nullptr;
}
