/*
 * Carries the descriptive data of an icon and passes recent use and loading on to its library, if
 * it has one.
 */
#include "model/icons/UVellBaseIconAsset.h"

#include "base/core/Logger.h"

#include <exception>

void TVellBaseIconAsset::Clear()
{
    FID.clear();
    FShowTags.clear();
    FSearchKeys.clear();
    FDisplaySearchKey.clear();
    FPriority = 0;
}

void TVellBaseIconAsset::SetID(const QString& id)
{
    FID = id;
    FInternalCode = id;
}

void TVellBaseIconAsset::Assign(const TVellBaseIconAsset& source)
{
    // FInternalCode and the library pointer are not copied; the target keeps its own.
    FID = source.FID;
    FShowTags = source.FShowTags;
    FPriority = source.FPriority;
    FSearchKeys = source.FSearchKeys;
    FDisplaySearchKey = source.FDisplaySearchKey;
}

void TVellBaseIconAsset::AddRecent()
{
    if (FIconAssetLib)
        FIconAssetLib->AddRecent(this);
}

void TVellBaseIconAsset::LoadOnce(bool& tried)
{
    if (tried || FID.isEmpty() || !FIconAssetLib)
        return;
    // Set before the call, so a failed load is logged once and not repeated. The early return
    // leaves it false, so an icon given its ID or library later can still load.
    tried = true;
    try {
        FIconAssetLib->CallLoadResource(this);
    } catch (const std::exception& e) {
        TLogger::GetInstance()->Error(QStringLiteral("Icon %1 of %2 cannot be read: %3")
                                          .arg(FID, LibName(), QString::fromUtf8(e.what())));
    }
}
