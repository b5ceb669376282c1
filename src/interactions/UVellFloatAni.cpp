/*
 * Animates one numeric property of a component. The constructor resolves a short name to a
 * property path and installs a getter and setter that the animation base calls to read and write
 * the value. Common paths go directly to the component's accessors, others through its named
 * properties. Ternimate ends the movement early.
 */
#include "interactions/UVellFloatAni.h"

#include "components/UVellComponent.h"

TVellFloatAni::TVellFloatAni(TVellComponent* target, const QString& shortName)
    : FTarget(target), FPath(PropertyPathOf(shortName))
{
    // Both lambdas capture this, so they are valid only while this object lives at the same
    // address.
    Getter = [this] { return ReadValue(); };
    Setter = [this](double value) { WriteValue(value); };
}

QString TVellFloatAni::PropertyPathOf(const QString& shortName)
{
    // Matched without regard to case, so "alpha" gives "Opacity"; a name not listed, such as
    // "Width", passes through unchanged.
    static const std::pair<const char*, const char*> paths[] = {
        {"X", "Position.X"}, {"Y", "Position.Y"}, {"ScaleX", "Scale.X"}, {"ScaleY", "Scale.Y"}, {"Alpha", "Opacity"}};
    for (const auto& [name, path] : paths)
        if (shortName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(path);
    return shortName;
}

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
    // Set before either branch, so an OnFinish handler called from here can already tell a
    // termination from a normal end. An animation that is not running still reports its finish.
    IsFinishByTernimate = true;
    if (Running())
        StopAtCurrent(); // a terminated movement leaves the target where it is
    else if (OnFinish)
        OnFinish(this);
}

double TVellFloatAni::ReadValue() const
{
    TVellComponent* com = FTarget.get();
    if (!com)
        return 0;
    // Paths are compared with case here, unlike the short names, so "width" falls through to the
    // named property at the end. WriteValue needs the same branches, or reading and writing would
    // take different routes.
    if (FPath == QLatin1String("Position.X"))
        return com->X();
    if (FPath == QLatin1String("Position.Y"))
        return com->Y();
    if (FPath == QLatin1String("Scale.X"))
        return com->ScaleX();
    if (FPath == QLatin1String("Scale.Y"))
        return com->ScaleY();
    if (FPath == QLatin1String("Opacity"))
        return com->Opacity();
    if (FPath == QLatin1String("Width"))
        return com->Width();
    if (FPath == QLatin1String("Height"))
        return com->Height();
    if (FPath == QLatin1String("RotateAngle"))
        return com->RotateAngle();
    return com->GetComponentPropValue(FPath).toDouble();
}

void TVellFloatAni::WriteValue(double value)
{
    // Without a target the write is dropped, matching the 0 that ReadValue gives.
    TVellComponent* com = FTarget.get();
    if (!com)
        return;
    if (FPath == QLatin1String("Position.X"))
        com->SetX(float(value));
    else if (FPath == QLatin1String("Position.Y"))
        com->SetY(float(value));
    else if (FPath == QLatin1String("Scale.X"))
        com->SetScaleX(float(value));
    else if (FPath == QLatin1String("Scale.Y"))
        com->SetScaleY(float(value));
    else if (FPath == QLatin1String("Opacity"))
        com->SetOpacity(value);
    else if (FPath == QLatin1String("Width"))
        com->SetWidth(float(value));
    else if (FPath == QLatin1String("Height"))
        com->SetHeight(float(value));
    else if (FPath == QLatin1String("RotateAngle"))
        com->SetRotateAngle(float(value));
    else
        com->SetComponentPropValue(FPath, value);
}
