#include "base/options/UOptionSectionsBase.h"

#include "base/core/OptionBase.h"
#include "base/serial/SerialJson.h"
#include "base/options/UOptionSectionsMaps.h"

#include <mutex>

void EnsureOptionTypesRegistered()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TSvRttiInfo::RegisterList<TMapEntity>();
        TSvRttiInfo::RegisterList<TMapBoolean>();
    });
}

TAppBase::TAppBase()
{
    EnsureOptionTypesRegistered();
}

QString TAppBase::AsJSON(bool ident, bool) const
{
    TJsonSerializer serializer(metaObject()->metaType());
    const QByteArray compact = serializer.SerializeValue(dynamic_cast<const void*>(this));
    if (!ident)
        return QString::fromUtf8(compact);
    rapidjson::Document document;
    document.Parse(compact.constData(), size_t(compact.size()));
    return QString::fromUtf8(JsonToIndentedText(document));
}
