/*
 * Maps the catalogue's enumerations to the names used in storage and in requests, and back, and
 * decides which template versions the program can open. Both directions share one table per
 * enumeration, indexed by the enumerator's value. Unknown input falls back to the first entry and
 * is not reported as an error.
 */
#include "model/templates/UTemplateTypes.h"

#include "model/document/UVellDocumentReader.h"

#include <array>

namespace {

const std::array<const char*, 6> PlatformNames{"MtMobile", "MtPad", "MtWeb", "MtDesktop", "MtBlank", "MtCustom"};
// The order must match TVellTemplateType, since the position is the value: ttPageTemplate is 2 and
// finds the third name.
const std::array<const char*, 3> TemplateTypeNames{"ttSampleTemplate", "ttProjectTemplate", "ttPageTemplate"};

} // namespace

const QString ReadableTemplateProjectVersion = QStringLiteral("2.9");
const QString ReadableTemplatePageVersion = QStringLiteral("5.0");

QString PlatformToName(TVellPlatform platform)
{
    // The cast to an unsigned type turns a negative value into a huge one, so the single upper
    // test catches both ends.
    const auto index = static_cast<size_t>(platform);
    return index < PlatformNames.size() ? QLatin1String(PlatformNames[index]) : QLatin1String(PlatformNames[0]);
}

TVellPlatform NameToPlatform(const QString& name)
{
    // The comparison is exact and minds case: "MtWeb" is found, "mtweb" ends as MtMobile.
    for (size_t i = 0; i < PlatformNames.size(); ++i)
        if (name == QLatin1String(PlatformNames[i]))
            return static_cast<TVellPlatform>(i);
    return TVellPlatform::MtMobile;
}

QString TemplateTypeToName(TVellTemplateType type)
{
    const auto index = static_cast<size_t>(type);
    return index < TemplateTypeNames.size() ? QLatin1String(TemplateTypeNames[index]) : QLatin1String(TemplateTypeNames[0]);
}

TVellTemplateType NameToTemplateType(const QString& name)
{
    for (size_t i = 0; i < TemplateTypeNames.size(); ++i)
        if (name == QLatin1String(TemplateTypeNames[i]))
            return static_cast<TVellTemplateType>(i);
    return TVellTemplateType::ttSampleTemplate;
}

TTemplateCategory CategoryKindOf(TVellTemplateType type)
{
    switch (type) {
    case TVellTemplateType::ttSampleTemplate:
        return TTemplateCategory::tcSample;
    case TVellTemplateType::ttPageTemplate:
        return TTemplateCategory::tcPage;
    default:
        return TTemplateCategory::tcTemplate;
    }
}

bool IsTemplateVersionReadable(const QString& projectVersion, const QString& pageVersion)
{
    // Both versions must pass, and equal ones do. Project 2.9 with page 5.0 is readable; project
    // 2.10 is not, because 10 is more than 9.
    return CompareVersionText(projectVersion, ReadableTemplateProjectVersion) <= 0 &&
           CompareVersionText(pageVersion, ReadableTemplatePageVersion) <= 0;
}
