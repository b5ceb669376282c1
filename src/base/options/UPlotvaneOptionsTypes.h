#pragma once
// The enumerations that the application options store by value name. The
// value names are part of the options file and must not change. Those that
// the component model shares are declared here, the lowest library that
// stores them, so that every layer above uses the same types.
#include "base/utils/UGlobalTypes.h"

#include <QObject>

namespace UPlotvaneOptionsTypes {
Q_NAMESPACE

// How RestoreDefaultOption is called: at construction, or by the user's
// command to restore the defaults (which leaves some settings alone).
enum class TOptions { opInitialize, opRestoreDefault };
Q_ENUM_NS(TOptions)

enum class TProxyType { PtNone, PtHttpProxy, PtSocksProxy };
Q_ENUM_NS(TProxyType)

enum class TVellComponentSkinType { McNone, McSketch, McWireframe };
Q_ENUM_NS(TVellComponentSkinType)

enum class TVellPlatform { MtMobile, MtPad, MtWeb, MtDesktop, MtBlank, MtCustom };
Q_ENUM_NS(TVellPlatform)

enum class TProjectTreeScope { esSelNodes, esWhole };
Q_ENUM_NS(TProjectTreeScope)

enum class TAssetSortType { stSortByName, stSortByDate };
Q_ENUM_NS(TAssetSortType)

enum class TShellOS { SoIOS, SoAndroid };
Q_ENUM_NS(TShellOS)

enum class TShellDrawMode { SmNormal, SmWireframe, SmNone };
Q_ENUM_NS(TShellDrawMode)

enum class TVellRulerMode { rmPixel, rmPercent };
Q_ENUM_NS(TVellRulerMode)

enum class TFreezeState { FsInvisible, FsLightVisible, FsVisible };
Q_ENUM_NS(TFreezeState)

enum class TMultiComAdjustBoundMode { csmPerCom, csmWhole };
Q_ENUM_NS(TMultiComAdjustBoundMode)

enum class TVellComPropPanelType { PtProperty, PtInteraction, PtLink };
Q_ENUM_NS(TVellComPropPanelType)

enum class TFlowChartShowMode { smAutoLineWarp, smFixedRowPageSize };
Q_ENUM_NS(TFlowChartShowMode)

enum class TShowLinkLineMode { lmShowAll, lmShowSelectPage, lmNone };
Q_ENUM_NS(TShowLinkLineMode)

enum class TShellStyle { sSimulation, sWireframe };
Q_ENUM_NS(TShellStyle)

enum class TPagePropsApplyRang { paAll, paCurrent };
Q_ENUM_NS(TPagePropsApplyRang)

enum class TAutoFitType { ftText, ftImage };
Q_ENUM_NS(TAutoFitType)

} // namespace UPlotvaneOptionsTypes
