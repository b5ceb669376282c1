// What the kind of the selection says about the property panel's rows; the
// panel follows through the worker's handlers.
#include "ui/editor/UVellPageWorker.h"

#include "model/components/core/UVellComponent.h"

void TVellPageWorker::DisplayPropertiesInInspector(const QString& propName, bool visible, bool isUpdateAtOnce)
{
    if (FWorkerStatus == TPageWorkerStatus::WsNormal && OnComVisibleChangeFromInspector)
        OnComVisibleChangeFromInspector(this, propName, visible, isUpdateAtOnce);
}

void TVellPageWorker::EnabledPropertiesInInspector(const QString& propName, bool enabled)
{
    if (FWorkerStatus == TPageWorkerStatus::WsNormal && OnComEnableChangeFromInspector)
        OnComEnableChangeFromInspector(this, propName, enabled);
}

void TVellPageWorker::SizeRowsFollowSizeModes(const TVellComponent& com)
{
    EnabledPropertiesInInspector(QStringLiteral("Width"), com.SizeModes().Contains(TComSizeMode::SmHori));
    EnabledPropertiesInInspector(QStringLiteral("Height"), com.SizeModes().Contains(TComSizeMode::SmVert));
}
