/*
 * Looks up and updates short keyed lists by linear search with exact key comparison. Get stops at
 * the first match while Push treats all matches alike, so repeated keys cannot disagree after a
 * Push.
 */
#include "base/options/UOptionSectionsMaps.h"

QString TMapEntity::Get(const QString& key) const
{
    for (const TMapBean& bean : *this) {
        if (bean.Key == key)
            return bean.Value;
    }
    // A caller cannot tell a missing key from one stored with an empty value.
    return QString();
}

void TMapEntity::Push(const QString& key, const QString& value)
{
    bool found = false;
    for (TMapBean& bean : *this) {
        if (bean.Key == key) {
            bean.Value = value;
            found = true;
        }
    }
    if (!found)
        append(TMapBean{key, value});
}

bool TMapBoolean::Get(const QString& key) const
{
    for (const TMapBooleanBean& bean : *this) {
        if (bean.Key == key)
            return bean.Value;
    }
    return DefaultValue;
}

void TMapBoolean::Push(const QString& key, bool value)
{
    if (value == DefaultValue) {
        // Every pair of the key goes: a second one left behind would still
        // answer Get with the old departure.
        removeIf([&](const TMapBooleanBean& bean) { return bean.Key == key; });
        // Going on would find no pair and append the default. With DefaultValue true, pushing
        // false adds a pair and pushing true removes it.
        return;
    }
    bool found = false;
    for (TMapBooleanBean& bean : *this) {
        if (bean.Key == key) {
            bean.Value = value;
            found = true;
        }
    }
    if (!found)
        append(TMapBooleanBean{key, value});
}
