/*
 * Fills the factory's table with the classes behind the type ids. RegisterAllUnits passes one
 * registry through the units' functions; for each kind the header's Add template runs ShownNames,
 * the Add here and Show, in that order, so a row has its creator before it gets its meta object.
 * Defaults finds the class through that meta object, which is why a kind's defaults come after its
 * own line. A broken rule raises EPlainError, and nothing here catches it.
 */
#include "model/components/core/UVellComKindRegistry.h"

#include "model/components/kinds/buttons/UVellComExtsButton.h"
#include "model/components/kinds/buttons/UVellComExtsCheckBox.h"
#include "model/components/kinds/shapes/UVellComExtsComments.h"
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/kinds/containers/UVellComExtsLayout.h"
#include "model/components/kinds/tabs/UVellComExtsPageControl.h"
#include "model/components/kinds/inputs/UVellComExtsSlider.h"
#include "model/components/kinds/shapes/UVellComExtsShapes.h"
#include "model/components/kinds/mobile/UVellComExtsAvatar.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "model/components/kinds/tabs/UVellComExtsTabs.h"
#include "model/components/kinds/containers/UVellComExtsWindows.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/kinds/older/UVellComExtsOlder.h"
#include "model/components/kinds/icons/UVellComExtsIconButton.h"
#include "model/components/kinds/mobile/UVellComRapid.h"
#include "model/components/kinds/containers/UVellCreateChildableGroup.h"
#include "model/components/core/UVellMaster.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/core/UVellStaticComs.h"
#include "model/components/kinds/tables/UVellComExtsGrids.h"
#include "model/components/kinds/tables/UVellComExtsDataGrid.h"
#include "model/components/kinds/inputs/UVellComExtsExtended.h"
#include "model/components/kinds/lists/UVellComExtsLists.h"
#include "model/components/kinds/lists/UVellComExtsMenus.h"
#include "model/components/kinds/lists/UVellComExtsSiteMap.h"
#include "model/components/kinds/inputs/UVellComExtsTimer.h"
#include "model/components/kinds/texts/UVellComExtsTipSearchAlert.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "model/components/kinds/pictures/UVellComExtsCoverFlow.h"
#include "model/components/kinds/pictures/UVellComExtsGraffiti.h"
#include "model/components/kinds/mobile/UVellComExtsMobileLists.h"
#include "model/components/kinds/mobile/UVellComExtsSwitches.h"
#include "model/components/kinds/charts/UVellComExtsCharts.h"
#include "model/components/kinds/lists/UVellComExtsTree.h"
#include "model/components/kinds/mobile/UVellComExtsMobilePictures.h"
#include "model/components/kinds/mobile/UVellComExtsActionBars.h"
#include "model/components/kinds/mobile/UVellComExtsMobileSlider.h"
#include "model/components/kinds/mobile/UVellComExtsMobileInputs.h"
#include "model/components/kinds/devices/UVellComExtsDeviceShells.h"
#include "model/components/kinds/containers/UVellPanel.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/kinds/pictures/UVellImageSlider.h"
#include "model/components/kinds/pictures/UVellImageCarousel.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/inputs/UVellCompositeComboBox.h"

#include "base/core/Error.h"
#include "platform/rtl/TPublished.h"

#include <QMetaProperty>

// FRegistered is kept apart from the table because a row may exist before its class is registered:
// a listed id is no sign of a duplicate, a second Add is.
void TVellComKindRegistry::Add(const QString& TypeID, const QString& ClassName, TVellComCreator creator)
{
    if (FRegistered.contains(TypeID))
        throw EPlainError(TypeID + QStringLiteral(" is registered twice."));
    // The id counts as taken before the class names are compared, so it stays taken even when the
    // mismatch below raises.
    FRegistered.insert(TypeID);
    for (TVellComKindEntry& entry : FTable) {
        if (entry.TypeID != TypeID)
            continue;
        if (entry.ClassName != ClassName)
            throw EPlainError(QStringLiteral("%1 is made of %2, not %3.").arg(TypeID, entry.ClassName, ClassName));
        // Only the creator changes; the row keeps its place in the table, its id and its class
        // name.
        entry.Create = std::move(creator);
        return;
    }
    // An unlisted id gets its row at the end, so such rows follow the order of registration.
    FTable.append({TypeID, ClassName, std::move(creator)});
}

// Checks the names before anything is registered: the template calls this ahead of Add, so a
// misspelt name raises with the table and FRegistered untouched. An empty list passes and gives an
// empty result.
QStringList TVellComKindRegistry::ShownNames(const QString& TypeID, const QMetaObject& meta,
                                             std::initializer_list<const char*> shows)
{
    QStringList names;
    for (const char* name : shows) {
        // indexOfProperty also searches the base classes, starting from the class itself, and
        // gives -1 for an unknown name.
        const int index = meta.indexOfProperty(name);
        // A property that is designable already is refused like an unknown one. For "Color"
        // declared with DESIGNABLE false the index is 0 or more and isDesignable() is false, so
        // the name passes.
        if (index < 0 || meta.property(index).isDesignable())
            throw EPlainError(QStringLiteral("%1 shows %2, which no base of %3 declares for its kinds.")
                                  .arg(TypeID, QString::fromLatin1(name), QString::fromLatin1(meta.className())));
        names << QString::fromLatin1(name);
    }
    return names;
}

// Expects the row to exist, as Add has just made sure. The row keeps the address of the meta
// object, which must live as long as the table; the template passes a class's static one.
void TVellComKindRegistry::Show(const QString& TypeID, const QMetaObject& meta, const QStringList& names)
{
    for (TVellComKindEntry& entry : FTable)
        if (entry.TypeID == TypeID)
            entry.Meta = &meta;
    // The call is given the class's meta object and not the type id, so it cannot tell apart two
    // kinds made of one class.
    if (!names.isEmpty())
        Rtl::ShowInheritedProperties(meta, names);
}

// Takes the class from the row, so the caller names only the type id.
void TVellComKindRegistry::Defaults(const QString& TypeID,
                                   std::initializer_list<std::pair<const char*, const char*>> values)
{
    // A row without a meta object has not been through Show yet and is passed over: declaring
    // defaults for "Button" ahead of its PLV_COM_KIND line ends in the exception below, even if
    // the table already lists "Button".
    for (const TVellComKindEntry& entry : FTable)
        if (entry.TypeID == TypeID && entry.Meta) {
            AddDefaults(TypeID, *entry.Meta, values);
            return;
        }
    throw EPlainError(QStringLiteral("Defaults of %1: no class is registered for it.").arg(TypeID));
}

// Defaults and ElementDefaults both end here, so one id cannot be declared once as a kind and once
// as an element.
void TVellComKindRegistry::AddDefaults(const QString& ID, const QMetaObject& meta,
                                       std::initializer_list<std::pair<const char*, const char*>> values)
{
    for (const TVellComDeclaredDefaults& declared : std::as_const(FDefaults))
        if (declared.ID == ID)
            throw EPlainError(QStringLiteral("The defaults of %1 are declared twice.").arg(ID));
    // The record is made even with no values: an empty list still marks the id as having defaults
    // of its own, taken from the class alone.
    TVellComDeclaredDefaults declared{ID, &meta, {}};
    // Names are read as Latin-1 and texts as UTF-8, so a default text may hold characters beyond
    // ASCII. The pair {"textAlign", "HaCenter"} becomes one entry, in the order written.
    for (const auto& [name, text] : values)
        declared.Values.append({QString::fromLatin1(name), QString::fromUtf8(text)});
    FDefaults.append(std::move(declared));
}

// Must run once per registry: a second run would raise at "ComBase", whose defaults are declared
// by then.
void TVellComKindRegistry::RegisterAllUnits(TVellComKindRegistry& registry)
{
    // The component base and the text base are written against defaults of
    // their own when an element names them.
    registry.ElementDefaults<TVellComponent>(QStringLiteral("ComBase"));
    registry.ElementDefaults<TVellTextComponent>(QStringLiteral("ComTextBase"));

    // Every unit that defines kinds, once each.
    using TUnitRegistration = void (*)(TVellComKindRegistry&);
    // The order decides where rows for unlisted ids land, and which of two units claiming one id
    // gets the exception: the later one.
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
    // An exception from a unit leaves the loop, so the units after it register nothing.
    for (const TUnitRegistration unit : units)
        unit(registry);
}
