/*
 * Reads the parameters of commands that change a target's state and leaves the change itself in
 * DirectProc or, for an animated visibility change, in an animation with a begin and an end
 * callback. Where a way back is kept, a normal run stores it in the recovery values while parsing,
 * before the target changes, and a recovery run reads it without rewriting it. The callbacks ask
 * TargetCom() again when they run and do nothing if it gives null. They capture the parser itself,
 * so it must outlive them.
 */
#include "model/interactions/UVellCmdParsersState.h"

#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/core/UVellRunTimeTargetsIntf.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/interactions/UVellInteractiveManager.h"

#include <QMetaObject>

namespace {

const QString AtFire = QStringLiteral("atFire");

bool HasPublished(const TVellComponent& com, const char* name)
{
    return Rtl::HasPublishedProperty(com, QString::fromLatin1(name));
}

// Show and hide swap; a toggle plays back as a toggle.
int OppositeState(int state)
{
    // Values other than 0 and 1 come back as they are: 0 gives 1, 1 gives 0, 2 stays 2.
    return state == 0 ? 1 : state == 1 ? 0 : state;
}

bool HasEntry(const TVellComponent& com)
{
    return com.InteractiveEntries() && com.InteractiveEntries()->Count() > 0;
}

// The opacity the component was given in the editor: its alpha, which run
// mode animates past (through the opacity) but never sets. Its element is
// no place to look: a component read from a page keeps none until written.
double StoredOpacity(const TVellComponent& com)
{
    return com.Alpha().Value();
}

} // namespace

void TParser_CmdVisibility::doParseCommand(TVellFloatAniList& list)
{
    TVellComponent& com = *TargetCom();
    // Must come before the opacity and IsShow changes below, or the changed values would be
    // recorded as the initial ones.
    RecordInitialPropValues(com, {QStringLiteral("Visible"), QStringLiteral("IsShow"), QStringLiteral("Alpha100")});
    const bool forceFromInit = FlagIsTrue("ForceFromInitValue");
    const bool forceSetVisible = FlagIsTrue("ForceSetVisible");
    int mode = 0;
    if (IsDoRecovery) {
        mode = int(RecoveryNumber("ToValue"));
    } else {
        mode = Int("Value");
        SetRecovery({{"ToValue", OppositeState(mode)}});
    }
    // The recovery value was stored before this correction: a mode of 7 is kept as 7 and becomes a
    // toggle again in the recovery run.
    if (mode < 0 || mode > 2)
        mode = int(TCommandVisibility::vbToggle);
    const double stored = StoredOpacity(com);
    if (!IsNeedAniWork()) {
        // A toggle without animation picks its direction only when this runs, from IsShow at that
        // moment.
        DirectProc = [this, mode, forceSetVisible, stored] { Apply(mode, false, forceSetVisible, stored); };
        return;
    }
    // An end of 0 stands for a hide and for the toggle of a shown target; the other cases replace
    // it with the stored opacity.
    double end = 0;
    if (mode == int(TCommandVisibility::vbToggle)) {
        if (!com.IsShow()) {
            com.SetOpacity(0);
            end = stored;
        }
    } else if (mode == int(TCommandVisibility::vbHide)) {
        if (forceFromInit)
            com.SetIsShow(true);
    } else {
        // Hiding first makes the next test reset the opacity, so a forced show fades in from 0
        // even if the target was already shown. Without the flag a shown target fades from its
        // present opacity.
        if (forceFromInit)
            com.SetIsShow(false);
        if (!com.IsShow())
            com.SetOpacity(0);
        end = stored;
    }
    // A hidden target has to be shown before the frames run, or the fade would not be seen; its
    // opacity is already 0 here, so it does not flash up. For the toggle of a shown target the
    // callback changes nothing.
    if (mode != int(TCommandVisibility::vbHide))
        AniBeginProc = [this] {
            TVellComponent* target = TargetCom();
            if (target && !target->IsShow()) {
                target->SetVisible(true);
                target->SetIsShow(true);
            }
        };
    AniEndProc = [this, mode, forceSetVisible, stored] { Apply(mode, true, forceSetVisible, stored); };
    // The empty start list makes the animation start from the current opacity, which is why it is
    // set to 0 above: a hidden target with a stored opacity of 0.8 runs from 0 to 0.8.
    CreateFloatAnis(list, {QStringLiteral("Alpha")}, {}, {end});
}

void TParser_CmdVisibility::Apply(int mode, bool animated, bool forceSetVisible, double storedOpacity)
{
    TVellComponent* com = TargetCom();
    if (!com)
        return;
    if (mode == int(TCommandVisibility::vbToggle)) {
        // After a fade IsShow no longer tells the direction, since the begin callback shows a
        // hidden target. The opacity reached does: 0 means it was faded out, 0.8 that it was faded
        // in.
        com->SetIsShow(animated ? com->Opacity() != 0 : !com->IsShow());
    } else if (mode == int(TCommandVisibility::vbHide)) {
        com->SetIsShow(false);
    } else {
        com->SetIsShow(true);
        // Fading may have left another opacity, so a show ends by writing the stored one.
        com->SetOpacity(storedOpacity);
    }
    if (forceSetVisible)
        com->SetVisible(com->IsShow());
}

// A target of the wrong type is an error at parse time, while a panel without an entry is passed
// over quietly at run time.
void TParser_CmdPopupState::doParseCommand(TVellFloatAniList&)
{
    auto* panel = dynamic_cast<TVellPopupPanelBase*>(TargetCom());
    if (!panel)
        throw EInteractiveCmdError(
            QStringLiteral("This command's target component must be a TVellPopupPanelBase type."));
    int state = 0;
    if (IsDoRecovery) {
        state = int(RecoveryNumber("ToValue"));
    } else {
        state = Int("Value");
        SetRecovery({{"ToValue", OppositeState(state)}});
    }
    TComRef source = Command->SourceCom;
    DirectProc = [this, state, source] {
        TVellComponent* target = TargetCom();
        auto* driven = dynamic_cast<IVellCmdParamPanel*>(target);
        if (!driven || !HasEntry(*target))
            return; // a panel without an entry has nothing to fire
        // The value and its source go in before the entry fires, so that the interaction starts
        // with the new value in place.
        driven->SetCurrentCmdParamValue(state, source.get());
        target->StartInteraction(AtFire, 0, nullptr);
    };
}

// Keeps no way back: a recovery run reads the same "Value" parameter as a normal one.
void TParser_CmdHover::doParseCommand(TVellFloatAniList&)
{
    if (!dynamic_cast<TVellHoverPanel*>(TargetCom()))
        throw EInteractiveCmdError(QStringLiteral("This command's target component must be a TVellHoverPanel type."));
    const int value = Int("Value");
    TComRef source = Command->SourceCom;
    DirectProc = [this, value, source] {
        TVellComponent* target = TargetCom();
        auto* driven = dynamic_cast<IVellCmdParamPanel*>(target);
        if (!driven || !HasEntry(*target))
            return;
        driven->SetCurrentCmdParamValue(value, source.get());
        target->StartInteraction(AtFire, 0, source.get());
    };
}

void TParser_CmdStackState::doParseCommand(TVellFloatAniList&)
{
    auto* panel = dynamic_cast<IVellSwitchableItems*>(TargetCom());
    if (!panel)
        throw EInteractiveCmdError(QStringLiteral("This command's target component cannot switch its content."));
    RecordInitialPropValues(*TargetCom(), {panel->SwitchIndexPropName()});
    int index = 0;
    // Targets that keep no recovery take the index from the parameters in a recovery run too.
    if (panel->SwitchKeepsRecovery() && IsDoRecovery) {
        index = int(RecoveryNumber("ToValue"));
    } else {
        index = Int("SelecedIndex");
        // The way back is the index shown now: a switch from 1 to 3 stores 1.
        if (panel->SwitchKeepsRecovery())
            SetRecovery({{"ToValue", panel->SwitchCurrentIndex()}});
    }
    DirectProc = [this, index] {
        auto* target = dynamic_cast<IVellSwitchableItems*>(TargetCom());
        if (!target)
            return;
        // Checked when the command runs rather than when it is parsed, as the number of items may
        // change in between.
        if (index < 0 || index >= target->SwitchItemCount()) {
            GetInteractiveManager().Notice(MessageText(TVellMessageID::msgInteractionTargetLayerNotExist));
            return;
        }
        // Nothing is switched and no interaction fires if the item is already the current one.
        if (index == target->SwitchCurrentIndex())
            return;
        target->SwitchToIndex(index);
        TargetCom()->StartInteraction(AtFire, 0, nullptr);
    };
}

void TParser_CmdTerminate::doParseCommand(TVellFloatAniList&)
{
    TComRef source = Command->SourceCom;
    DirectProc = [this, source] {
        if (TVellComponent* target = TargetCom())
            GetInteractiveManager().TerminateWorkerByTargetCom(source.get(), target);
    };
}

// A target that is no text component, or publishes neither property, is skipped without an error
// and gets no DirectProc.
void TParser_CmdText::doParseCommand(TVellFloatAniList&)
{
    auto* com = dynamic_cast<TVellTextComponent*>(TargetCom());
    if (!com)
        return;
    const bool hasText = HasPublished(*com, "Text");
    if (!hasText && !HasPublished(*com, "MultilineText"))
        return;
    RecordInitialPropValues(*com, {hasText ? QStringLiteral("Text") : QStringLiteral("MultilineText")});
    QString text;
    if (IsDoRecovery) {
        text = Command->GetRecoveryValue(QStringLiteral("ToValue")).toString();
    } else {
        text = Command->GetValue(QStringLiteral("ToValue")).toString();
        // The old text has to be read here, before DirectProc overwrites it.
        SetRecovery({{"FromValue", text}, {"ToValue", com->MultiLineText()}});
    }
    DirectProc = [this, text] {
        if (auto* target = dynamic_cast<TVellTextComponent*>(TargetCom()))
            target->SetMultiLineText(text);
    };
}

// Subclasses choose the property through ColorPropName(); a target that does not publish it is
// left alone.
void TParser_CmdColor::doParseCommand(TVellFloatAniList&)
{
    TVellComponent& com = *TargetCom();
    const QString prop = ColorPropName();
    if (!HasPublished(com, prop.toLatin1().constData()))
        return;
    RecordInitialPropValues(com, {prop});
    quint32 color = 0;
    if (IsDoRecovery) {
        color = quint32(RecoveryNumber("ToValue")); // written below as a quint32
    } else {
        color = Color("ToValue");
        bool ok = false;
        const quint32 current = com.GetComponentPropValue(prop).toUInt(&ok);
        // A current colour that cannot be read as a number is stored as 0, so the recovery run
        // then writes 0.
        SetRecovery({{"FromValue", color}, {"ToValue", ok ? current : 0u}});
    }
    DirectProc = [this, prop, color] {
        if (TVellComponent* target = TargetCom())
            target->SetComponentPropValue(prop, QVariant::fromValue(color));
    };
}
