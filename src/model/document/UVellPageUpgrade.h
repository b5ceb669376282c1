#pragma once
// The conversions of page and master XML written by older versions, one step
// per old page version, run in order on the XML tree in place.
#include <QImage>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <functional>

// The attribute a step sets on the page root when the page now refers to an
// image file the step wrote; read and removed by the page upgrade.
inline constexpr const char* PageUpdateFlagAttribute = "___page__update__flag__";

class TComDataUpdateManager {
public:
    // platform: a TVellPlatform value, or -1 when unknown.
    static void ConvertToCurrent(const QString& version, pugi::xml_node root, int platform);
    // Runs one step by its name; false when there is no such step.
    static bool RunStep(const QString& step, pugi::xml_node root, int platform);

    // The bitmap icon asset of an icon ID (a null image when there is none);
    // the icon library registers it. Without one, bitmap icons stay icons.
    using TIconAssetProvider = std::function<QImage(const QString& id)>;
    static void SetIconAssetProvider(TIconAssetProvider provider);
    static const TIconAssetProvider& IconAssetProvider();
};

// What a step is given: the page root, its work element ("controls", or the
// root itself when there is none) and the platform.
struct TPageUpgradeContext {
    pugi::xml_node Root;
    pugi::xml_node Work;
    int Platform = -1;
};

using TPageUpgradeStep = void (*)(TPageUpgradeContext&);

namespace PageUpgradeSteps {
// Steps "2.1" .. "3.8" and "4.0" .. "4.9"; each returns nullptr for a name
// it does not know.
TPageUpgradeStep FindEarlyStep(const QString& version);
TPageUpgradeStep FindLateStep(const QString& version);
// Keeps a picture the upgrade made as a PNG in the image cache, so that the
// page's next save stores it in the project; returns its path, or empty when
// it could not be written.
QString KeepPng(const QImage& image);
} // namespace PageUpgradeSteps
