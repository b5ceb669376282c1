#pragma once
// The catalogue's enumerations and small records, the names they are stored
// under, and the version check that keeps templates this program cannot read
// out of every list.
#include "model/components/core/UVellTypes.h"

#include <QString>

enum class TVellTemplateType { ttSampleTemplate, ttProjectTemplate, ttPageTemplate };

enum class TTemplateCategory { tcTemplate, tcSample, tcPage, tcLayout };

// One category as the service lists it.
struct TTemplateTypeIDItem {
    TTemplateCategory ItemType = TTemplateCategory::tcTemplate;
    int ID = 0;
    QString TypeTitle;
    bool operator==(const TTemplateTypeIDItem&) const = default;
};

// The outcome of a template request: Code 0 is success.
struct TCallbackInfo {
    int Code = 0;
    QString ServerInfo;
};

QString PlatformToName(TVellPlatform platform);
// MtMobile for a name that is no platform.
TVellPlatform NameToPlatform(const QString& name);
QString TemplateTypeToName(TVellTemplateType type);
// ttSampleTemplate for a name that is no template type.
TVellTemplateType NameToTemplateType(const QString& name);
// The category kind that holds the categories of a template type.
TTemplateCategory CategoryKindOf(TVellTemplateType type);

// The newest project and page document versions this program reads.
extern const QString ReadableTemplateProjectVersion;
extern const QString ReadableTemplatePageVersion;
// Versions compare as numbers ("3.10" is newer than "3.9"): a template saved
// by a newer program is never offered.
bool IsTemplateVersionReadable(const QString& projectVersion, const QString& pageVersion);
