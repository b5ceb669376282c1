/*
 * Matches the kind names by exact, case-sensitive comparison and returns the enum value; "sttop"
 * or an empty string gives nullopt, which leaves it to the caller what an unknown name means.
 */
#include "model/icons/UIconLibTypes.h"

std::optional<TIconOwnerType> IconOwnerTypeFromName(const QString& name)
{
    if (name == QLatin1String("CtSystem"))
        return TIconOwnerType::CtSystem;
    if (name == QLatin1String("CtCustom"))
        return TIconOwnerType::CtCustom;
    return std::nullopt;
}

std::optional<TIconSortType> IconSortTypeFromName(const QString& name)
{
    if (name == QLatin1String("StNone"))
        return TIconSortType::StNone;
    if (name == QLatin1String("StTop"))
        return TIconSortType::StTop;
    if (name == QLatin1String("StMostTop"))
        return TIconSortType::StMostTop;
    return std::nullopt;
}
