#include "model/htmlexport/UHtmlPictureChanges.h"

#include <vector>

bool THtmlPictureChanges::CanPrefix(const QString& id)
{
    return !id.isEmpty() && !id.contains(QLatin1Char('|')) && !id.contains(QLatin1Char('='));
}

QString THtmlPictureChanges::InnerID(const QString& key)
{
    const qsizetype bar = key.indexOf(QLatin1Char('|'));
    const qsizetype equals = key.indexOf(QLatin1Char('='));
    // A text's value may hold a bar: only one before the first "=" leads.
    return bar > 0 && (equals < 0 || bar < equals) ? key.left(bar) : QString();
}

QString THtmlPictureChanges::Change(const QString& key)
{
    const QString inner = InnerID(key);
    return inner.isEmpty() ? key : key.mid(inner.size() + 1);
}

QString THtmlPictureChanges::Group(const QString& key)
{
    return key.left(key.indexOf(QLatin1Char('=')));
}

QList<QStringList> THtmlPictureChanges::Combinations(const QStringList& keys)
{
    // The keys by group, the groups in the order they first come.
    QStringList groups;
    std::vector<QStringList> values;
    for (const QString& key : keys) {
        const QString group = Group(key);
        qsizetype at = groups.indexOf(group);
        if (at < 0) {
            groups.append(group);
            values.emplace_back();
            at = groups.size() - 1;
        }
        values[size_t(at)].append(key);
    }
    // Each group takes one of its keys or none; sets of one key are the
    // plain pictures already.
    qint64 total = 1;
    for (const QStringList& group : values) {
        total *= group.size() + 1;
        if (total > MaxCombinations + qint64(keys.size()) + 1)
            return {};
    }
    QList<QStringList> result;
    std::vector<qsizetype> pick(values.size(), 0);
    for (qint64 n = 0; n < total; ++n) {
        QStringList set;
        for (size_t g = 0; g < values.size(); ++g)
            if (pick[g] > 0)
                set.append(values[g][pick[g] - 1]);
        if (set.size() > 1)
            result.append(set);
        for (size_t g = 0; g < values.size(); ++g) {
            if (++pick[g] <= values[g].size())
                break;
            pick[g] = 0;
        }
    }
    return result.size() > MaxCombinations ? QList<QStringList>() : result;
}
