#include "components/UVellComKindRegistry.h"

#include "components/UVellComExtsButton.h"
#include "components/UVellComExtsCheckBox.h"
#include "components/UVellComExtsComments.h"
#include "components/UVellComExtsConnectors.h"
#include "components/UVellComExtsLabels.h"
#include "components/UVellComExtsLayout.h"
#include "components/UVellComExtsPageControl.h"
#include "components/UVellComExtsSlider.h"
#include "components/UVellComExtsShapes.h"
#include "components/UVellComExtsAvatar.h"
#include "components/UVellComExtsIcons.h"
#include "components/UVellComExtsTabs.h"
#include "components/UVellComExtsWindows.h"
#include "components/UVellComExtsPictures.h"
#include "components/UVellComExtsOlder.h"
#include "components/UVellComExtsIconButton.h"
#include "components/UVellComRapid.h"
#include "components/UVellCreateChildableGroup.h"
#include "components/UVellMaster.h"
#include "components/UVellGroup.h"
#include "components/UVellPopupPanels.h"
#include "components/UVellStaticComs.h"
#include "components/UVellComExtsGrids.h"
#include "components/UVellComExtsDataGrid.h"
#include "components/UVellComExtsExtended.h"
#include "components/UVellComExtsLists.h"
#include "components/UVellComExtsMenus.h"
#include "components/UVellComExtsSiteMap.h"
#include "components/UVellComExtsTimer.h"
#include "components/UVellComExtsTipSearchAlert.h"
#include "components/UVellComExtsImage.h"
#include "components/UVellComExtsGif.h"
#include "components/UVellComExtsCoverFlow.h"
#include "components/UVellComExtsGraffiti.h"
#include "components/UVellComExtsMobileLists.h"
#include "components/UVellComExtsSwitches.h"
#include "components/UVellComExtsCharts.h"
#include "components/UVellComExtsTree.h"
#include "components/UVellComExtsMobilePictures.h"
#include "components/UVellComExtsActionBars.h"
#include "components/UVellComExtsMobileSlider.h"
#include "components/UVellComExtsMobileInputs.h"
#include "components/UVellComExtsDeviceShells.h"
#include "components/UVellPanel.h"
#include "components/UVellScrollView.h"
#include "components/UVellStackPanel.h"
#include "components/UVellScrollArea.h"
#include "components/UVellContentPanel.h"
#include "components/UVellImageSlider.h"
#include "components/UVellImageCarousel.h"
#include "components/UVellRepeater.h"
#include "components/UVellCompositeComboBox.h"

#include "Karvex/Error.h"

void TVellComKindRegistry::Add(const QString& TypeID, const QString& ClassName, TVellComCreator creator)
{
    if (FRegistered.contains(TypeID))
        throw EPlainError(TypeID + QStringLiteral(" is registered twice."));
    FRegistered.insert(TypeID);
    for (TVellComKindEntry& entry : FTable) {
        if (entry.TypeID != TypeID)
            continue;
        if (entry.ClassName != ClassName)
            throw EPlainError(QStringLiteral("%1 is made of %2, not %3.").arg(TypeID, entry.ClassName, ClassName));
        entry.Create = std::move(creator);
        return;
    }
    FTable.append({TypeID, ClassName, std::move(creator)});
}

void TVellComKindRegistry::RegisterAllUnits(TVellComKindRegistry& registry)
{
    // Every unit that defines kinds, once each.
    using TUnitRegistration = void (*)(TVellComKindRegistry&);
    static const TUnitRegistration units[] = {
        &RegisterGroupKinds,
        &RegisterCreateChildableGroupKinds,
        &RegisterMasterKinds,
        &RegisterStaticComKinds,
        &RegisterRapidComKinds,
        &RegisterLabelKinds,
        &RegisterShapeKinds,
        &RegisterButtonKinds,
        &RegisterCheckBoxKinds,
        &RegisterSliderKinds,
        &RegisterPageControlKinds,
        &RegisterIconComKinds,
        &RegisterAvatarComKinds,
        &RegisterTabComKinds,
        &RegisterWindowComKinds,
        &RegisterPictureComKinds,
        &RegisterOlderComKinds,
        &RegisterPopupPanelKinds,
        &RegisterConnectorKinds,
        &RegisterCommentKinds,
        &RegisterLayoutKinds,
        &RegisterIconButtonKinds,
        &RegisterTableKinds,
        &RegisterDataGridKinds,
        &RegisterExtendedKinds,
        &RegisterListKinds,
        &RegisterMenuKinds,
        &RegisterSiteMapKinds,
        &RegisterTipSearchAlertKinds,
        &RegisterTimerKinds,
        &RegisterImageComKinds,
        &RegisterGifComKinds,
        &RegisterCoverFlowComKinds,
        &RegisterGraffitiComKinds,
        &RegisterMobileListKinds,
        &RegisterSwitchKinds,
        &RegisterChartKinds,
        &RegisterTreeKinds,
        &RegisterMobilePictureKinds,
        &RegisterActionBarKinds,
        &RegisterMobileSliderKinds,
        &RegisterMobileInputKinds,
        &RegisterDeviceShellKinds,
        &RegisterPanelKinds,
        &RegisterScrollViewKinds,
        &RegisterStackPanelKinds,
        &RegisterScrollAreaKinds,
        &RegisterContentPanelKinds,
        &RegisterImageSliderKinds,
        &RegisterImageCarouselKinds,
        &RegisterRepeaterKinds,
        &RegisterCompositeComboBoxKinds,
    };
    for (const TUnitRegistration unit : units)
        unit(registry);
}
