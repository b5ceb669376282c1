/*
 * Produces text values by drawing from the category set or, for placeholder text, from the
 * letter-pair generator. A request's text kind picks the method, and missing lists or patterns
 * lead to an empty string rather than an error. Lists of values are made by calling the
 * single-value method repeatedly and dropping repeats while the draw limit lasts.
 */
#include "ui/editor/UAutoFitStringResourceBuilder.h"

#include "ui/editor/UAutoFitCategorySet.h"
#include "ui/editor/UAutoFitPlaceholderText.h"

#include <QLocale>

#include <algorithm>

namespace {

// Draws allowed per value asked for before repeats are let in.
constexpr int StringBuilderDrawsPerValue = 50;

} // namespace

const TStringResourceChildCategory* TAutoFitStringResourceBuilder::Child(TAutoFitTextDataType kind) const
{
    const TStringResourceCategory* text = Categories().TextCategory();
    return text ? text->GetItem(kind) : nullptr;
}

QString TAutoFitStringResourceBuilder::PickPart(const QString& list) const
{
    QStringList parts;
    // Blank parts are dropped before the draw, so "Ann, ,Bob" gives Ann or Bob with equal chance.
    for (const QString& part : list.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    return parts.isEmpty() ? QString() : parts.at(Random(int(parts.size())));
}

QString TAutoFitStringResourceBuilder::PeopleName(const TAutoFitParams& params) const
{
    const TStringResourceChildCategory* names = Child(TAutoFitTextDataType::dtPeopleName);
    if (!names)
        return {};
    const int kind = params.AdditionalInfo.toInt();
    const auto info = [names](TAutoFitPeopleNameType type) {
        const TStringResourceAdditionlInfo* entry = names->GetItem(int(type));
        return entry ? entry->Info() : QString();
    };
    // Joining the lists gives each listed name the same chance, not each list: with 30 male and 10
    // female names, a female one comes up a quarter of the time. A missing list just leaves a
    // blank part, which PickPart drops.
    if (kind == int(TAutoFitPeopleNameType::ptBoth))
        return PickPart(info(TAutoFitPeopleNameType::ptMale) + QLatin1Char(',') +
                        info(TAutoFitPeopleNameType::ptFamale));
    // A kind that is neither both nor female falls back to the male list.
    return PickPart(info(kind == int(TAutoFitPeopleNameType::ptFamale) ? TAutoFitPeopleNameType::ptFamale
                                                                         : TAutoFitPeopleNameType::ptMale));
}

QString TAutoFitStringResourceBuilder::FormatDate(const QDateTime& value, const QString& format)
{
    const QLocale locale = QLocale::system();
    if (!format.contains(QLatin1Char('y')))
        return locale.toString(value.time(), format);
    // The test is case-sensitive: "yyyy-MM-dd HH:mm" has no small "h" and is used as written,
    // while "yyyy-MM-dd hh:mm" gives the locale's short form and its own layout is ignored.
    if (!format.contains(QLatin1Char('h')))
        return locale.toString(value, format);
    return locale.toString(value, QLocale::ShortFormat);
}

QString TAutoFitStringResourceBuilder::Date(const TAutoFitParams& params) const
{
    // Every offset is zero or backwards, so the result is never later than now. The largest step
    // back is 9 years, 11 months, 29 days and 23:59:59.
    const QDateTime past = QDateTime::currentDateTime()
                               .addYears(-Random(10))
                               .addMonths(-Random(12))
                               .addDays(-Random(30))
                               .addSecs(-qint64(Random(24)) * 3600 - qint64(Random(60)) * 60 - Random(60));
    return FormatDate(past, params.AdditionalInfo.toString());
}

QString TAutoFitStringResourceBuilder::Email() const
{
    const TStringResourceChildCategory* mail = Child(TAutoFitTextDataType::dtEmail);
    const TStringResourceAdditionlInfo* names = mail ? mail->GetItem(QStringLiteral("names")) : nullptr;
    const TStringResourceAdditionlInfo* domains = mail ? mail->GetItem(QStringLiteral("domain")) : nullptr;
    if (!names || !domains)
        return {};
    const QString name = PickPart(names->Info()).toLower();
    QString pattern = PickPart(domains->Info());
    // Without "%s" the name would have no place in the pattern, and every draw of that pattern
    // would give the same text.
    if (name.isEmpty() || !pattern.contains(QLatin1String("%s")))
        return {};
    // Each "%s" is replaced: "Ann" with the pattern "%s-1" gives "ann-1".
    return pattern.replace(QLatin1String("%s"), name);
}

QString TAutoFitStringResourceBuilder::GetResource(const TAutoFitParams& params)
{
    switch (params.StringDataType) {
    case TAutoFitTextDataType::dtPeopleName:
        return PeopleName(params);
    case TAutoFitTextDataType::dtDates:
        return Date(params);
    case TAutoFitTextDataType::dtEmail:
        return Email();
    case TAutoFitTextDataType::dtText:
        // Passes FRandom itself, without the n <= 0 check of Random(); the generator asks for
        // positive ranges only.
        return TAutoFitPlaceholderText(FRandom).Text(params.TextLength.MinLength, params.TextLength.MaxLength,
                                                      params.NeedMultiText);
    }
    return {};
}

QStringList TAutoFitStringResourceBuilder::GetResources(const TAutoFitParams& params, int count)
{
    QStringList values;
    // Three values allow 150 draws. The limit keeps the loop finite when the source has too few
    // distinct values, such as one that gives nothing but empty strings.
    const int draws = std::max(1, count) * StringBuilderDrawsPerValue;
    for (int i = 0; values.size() < count && i < draws; ++i) {
        const QString value = GetResource(params);
        // From 30 values on, repeats are accepted at once and the loop ends after count draws.
        if (count < DistinctLimit && values.contains(value))
            continue;
        values << value;
    }
    // A source with fewer distinct values than asked for repeats them.
    while (values.size() < count)
        values << GetResource(params);
    // Holds exactly count values, some possibly empty, or none when count is zero or negative.
    return values;
}
