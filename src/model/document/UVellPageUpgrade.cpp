/*
 * Brings older page XML up to date by changing the tree in place. ConvertToCurrent selects the
 * steps by version, and RunStep looks each one up, early steps before late ones, and hands it the
 * root, work element and platform. The icon provider is one value shared by the whole process.
 */
#include "model/document/UVellPageUpgrade.h"

#include "base/core/TextCoding.h"
#include "model/document/UImageCacheStore.h"
#include "model/document/UVellDocumentReader.h"

#include <QBuffer>

namespace {

// Kept in ascending order, as ConvertToCurrent runs the steps in list order and each works on the
// tree its predecessors left.
const QStringList& Steps()
{
    static const QStringList steps = {"2.1", "2.2", "2.3", "2.4", "2.5", "2.6", "2.7", "2.8", "2.9", "3.0",
                                      "3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7", "3.8", "4.0", "4.1",
                                      "4.2", "4.3", "4.4", "4.5", "4.6", "4.7", "4.8", "4.9"};
    return steps;
}

TPageUpgradeStep FindStep(const QString& version)
{
    if (TPageUpgradeStep step = PageUpgradeSteps::FindEarlyStep(version))
        return step;
    return PageUpgradeSteps::FindLateStep(version);
}

TPageUpgradeContext MakeContext(pugi::xml_node root, int platform)
{
    pugi::xml_node controls = root.child("controls");
    return {root, controls ? controls : root, platform};
}

TComDataUpdateManager::TIconAssetProvider& Provider()
{
    // Created on first use, so it can be set even during static initialisation elsewhere.
    static TComDataUpdateManager::TIconAssetProvider provider;
    return provider;
}

} // namespace

void TComDataUpdateManager::ConvertToCurrent(const QString& version, pugi::xml_node root, int platform)
{
    if (version == QLatin1String("5.0"))
        return;
    // A step bears the version it converts from, so an equal version runs it too: a "4.8" page
    // gets steps 4.8 and 4.9.
    for (const QString& step : Steps()) {
        // Versions compare as numbers; an empty one is below every step.
        if (CompareVersionText(version, step) <= 0)
            RunStep(step, root, platform);
    }
}

bool TComDataUpdateManager::RunStep(const QString& step, pugi::xml_node root, int platform)
{
    TPageUpgradeStep proc = FindStep(step);
    if (!proc)
        return false;
    TPageUpgradeContext context = MakeContext(root, platform);
    proc(context);
    return true;
}

void TComDataUpdateManager::SetIconAssetProvider(TIconAssetProvider provider)
{
    Provider() = std::move(provider);
}

const TComDataUpdateManager::TIconAssetProvider& TComDataUpdateManager::IconAssetProvider()
{
    return Provider();
}

QString PageUpgradeSteps::KeepPng(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed encoding returns an empty path before anything reaches the cache.
    if (!image.save(&buffer, "PNG"))
        return {};
    return TImageCacheStore::Keep(png, QStringLiteral("png"));
}
