/*
 * Keeps the options in one function-local list; setting and removing both look the name up through
 * FindOption and, when something really changed, end by raising Changed. The list is already
 * updated at that moment, so a handler that calls GetProperties sees the new state.
 */
#include "base/options/UAppRuntimeOptions.h"

#include <algorithm>
#include <vector>

namespace {

struct TRuntimeOption {
    QString Name;
    QVariant Value;
};

// A handful of entries: a plain list keeps the order and needs no hashing of
// case-folded keys.
std::vector<TRuntimeOption>& Options()
{
    static std::vector<TRuntimeOption> options;
    return options;
}

std::vector<TRuntimeOption>::iterator FindOption(const QString& name)
{
    auto& options = Options();
    return std::find_if(options.begin(), options.end(), [&name](const TRuntimeOption& option) {
        return option.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QVariant TAppRuntimeOptions::GetProperties(const QString& name)
{
    const auto it = FindOption(name);
    return it == Options().end() ? QVariant() : it->Value;
}

void TAppRuntimeOptions::SetProperties(const QString& name, const QVariant& value)
{
    if (!value.isValid()) {
        RemoveProperty(name);
        return;
    }
    const auto it = FindOption(name);
    if (it != Options().end()) {
        // Values of different types can compare equal, such as 1 and true; the type check makes
        // replacing one by the other count as a change, which matters to IsTrue.
        if (it->Value == value && it->Value.typeId() == value.typeId())
            return;
        it->Value = value;
    } else {
        Options().push_back({name, value});
    }
    Changed().Raise(name);
}

bool TAppRuntimeOptions::IsTrue(const QString& name)
{
    const QVariant value = GetProperties(name);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

void TAppRuntimeOptions::RemoveProperty(const QString& name)
{
    const auto it = FindOption(name);
    if (it == Options().end())
        return;
    // Copied first because erase destroys the entry; listeners get the stored spelling, not the
    // caller's.
    const QString removed = it->Name;
    Options().erase(it);
    Changed().Raise(removed);
}

TEvent<const QString&>& TAppRuntimeOptions::Changed()
{
    static TEvent<const QString&> changed;
    return changed;
}
