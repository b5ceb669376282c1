/*
 * Links a float animation to one property of a component. The constructor turns the short name
 * into a path and the path into a TDirectProp, so each frame picks the component's setter with a
 * switch; other paths go through the slower access by property name. Reads and writes test the
 * target pointer, which the free notification clears when the component goes.
 */
#include "model/interactions/UVellFloatAni.h"

#include "model/components/core/UVellComponent.h"

#include <utility>

// FPath must be declared before FDirect in the class, because members are initialised in that
// order and FDirect is derived from FPath.
TVellFloatAni::TVellFloatAni(TVellComponent* target, const QString& shortName)
    : FTarget(target), FPath(PropertyPathOf(shortName)), FDirect(DirectPropOf(FPath))
{
    if (FTarget)
        FTargetNotify = FTarget->AddFreeNotify([this](Rtl::TFreeNotifier*) { FTarget = nullptr; });
    // Frames write through ProcessAnimation; the getter gives the start
    // value of a run that starts from where the target is.
    Getter = [this] { return ReadValue(); };
    Setter = [this](double value) { WriteValue(value); };
}

// The notification captures this animation, so it has to be withdrawn while the target still
// lives; once the target is gone there is nothing left to withdraw it from.
TVellFloatAni::~TVellFloatAni()
{
    if (FTarget)
        FTarget->RemoveFreeNotify(FTargetNotify);
}

// Short names match in any letter case, so "alpha" gives "Opacity"; a name outside the table, such
// as "Width", is taken as the path itself.
QString TVellFloatAni::PropertyPathOf(const QString& shortName)
{
    static const std::pair<const char*, const char*> paths[] = {
        {"X", "Position.X"}, {"Y", "Position.Y"}, {"ScaleX", "Scale.X"}, {"ScaleY", "Scale.Y"}, {"Alpha", "Opacity"}};
    for (const auto& [name, path] : paths)
        if (shortName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(path);
    return shortName;
}

// Values without a case of their own, unknown numbers included, run linearly.
Fmx::TInterpolationType TVellFloatAni::InterpolationOf(int aniInterpolation)
{
    switch (TAniInterpolationType(aniInterpolation)) {
    case TAniInterpolationType::aiAccelerative:
        return Fmx::TInterpolationType::Circular;
    case TAniInterpolationType::aiBack:
        return Fmx::TInterpolationType::Back;
    case TAniInterpolationType::aiElastic:
        return Fmx::TInterpolationType::Elastic;
    case TAniInterpolationType::aiBounce:
        return Fmx::TInterpolationType::Bounce;
    default:
        return Fmx::TInterpolationType::Linear;
    }
}

void TVellFloatAni::Ternimate()
{
    // Set before the finish is told, so that an OnFinish handler can tell a termination from a
    // normal end.
    IsFinishByTernimate = true;
    if (Running())
        StopAtCurrent(); // a terminated movement leaves the target where it is
    else if (OnFinish)
        OnFinish(this);
}

// The comparison is exact, letter case included; a path without a match gives None and is reached
// by name.
TVellFloatAni::TDirectProp TVellFloatAni::DirectPropOf(const QString& path)
{
    static const std::pair<const char*, TDirectProp> props[] = {
            {"Position.X", TDirectProp::X},       {"Position.Y", TDirectProp::Y},
            {"Scale.X", TDirectProp::ScaleX},     {"Scale.Y", TDirectProp::ScaleY},
            {"Opacity", TDirectProp::Opacity},    {"Width", TDirectProp::Width},
            {"Height", TDirectProp::Height},      {"RotateAngle", TDirectProp::RotateAngle}};
    for (const auto& [name, prop] : props)
        if (path == QLatin1String(name))
            return prop;
    return TDirectProp::None;
}

// Gives 0 once the target is gone, and also for a property reached by name whose value does not
// convert to a number.
double TVellFloatAni::ReadValue() const
{
    TVellComponent* com = FTarget;
    if (!com)
        return 0;
    switch (FDirect) {
    case TDirectProp::X:
        return com->X();
    case TDirectProp::Y:
        return com->Y();
    case TDirectProp::ScaleX:
        return com->ScaleX();
    case TDirectProp::ScaleY:
        return com->ScaleY();
    case TDirectProp::Opacity:
        return com->Opacity();
    case TDirectProp::Width:
        return com->Width();
    case TDirectProp::Height:
        return com->Height();
    case TDirectProp::RotateAngle:
        return com->RotateAngle();
    case TDirectProp::None:
        break;
    }
    return com->GetComponentPropValue(FPath).toDouble();
}

// Geometry, scale and angle are narrowed to float for their setters, while the opacity and
// properties reached by name keep the double.
void TVellFloatAni::WriteValue(double value)
{
    TVellComponent* com = FTarget;
    if (!com)
        return;
    switch (FDirect) {
    case TDirectProp::X:
        com->SetX(float(value));
        return;
    case TDirectProp::Y:
        com->SetY(float(value));
        return;
    case TDirectProp::ScaleX:
        com->SetScaleX(float(value));
        return;
    case TDirectProp::ScaleY:
        com->SetScaleY(float(value));
        return;
    case TDirectProp::Opacity:
        com->SetOpacity(value);
        return;
    case TDirectProp::Width:
        com->SetWidth(float(value));
        return;
    case TDirectProp::Height:
        com->SetHeight(float(value));
        return;
    case TDirectProp::RotateAngle:
        com->SetRotateAngle(float(value));
        return;
    case TDirectProp::None:
        break;
    }
    com->SetComponentPropValue(FPath, value);
}
