/*
 * Turns an entry of a property name and comma-separated ids into the hidden-values record of one
 * property.
 */
#include "model/components/core/UVellPropertyTypes.h"

#include "base/core/Error.h"

void TVellPropObject::SetPropHiddenEnumEntry(const THiddenEnumEntry& hiddenEntry)
{
    if (!hiddenEntry.PropName.startsWith(FPropName, Qt::CaseSensitive))
        return;
    TPropHiddenEnumRecord record;
    record.PropName = FPropName;
    // The 1 is the separator: for "Font", "Font.Size" gives 9 - 4 - 1 = 4, hence "Size"; an exact
    // match gives -1 and no child.
    const qsizetype childLength = hiddenEntry.PropName.size() - FPropName.size() - 1;
    if (childLength > 0)
        record.ChildPropName = hiddenEntry.PropName.right(childLength);
    const QStringList parts = hiddenEntry.Ids.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(part));
        record.Ids.append(id);
    }
    // Replaced only after every id has parsed, so a throw keeps the earlier record.
    FPropHiddenEnumRecord = record;
}
