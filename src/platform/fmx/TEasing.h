#pragma once
// The easing curves of the animations, after Robert Penner's equations.
namespace Fmx {

enum class TAnimationType { In, Out, InOut };

enum class TInterpolationType {
    Linear,
    Quadratic,
    Cubic,
    Quartic,
    Quintic,
    Sinusoidal,
    Exponential,
    Circular,
    Elastic,
    Back,
    Bounce,
};

// The value at time t of a change from b by c that lasts d (any time unit).
// Elastic, Back and Bounce overshoot outside [b, b + c] on the way.
double Interpolate(TInterpolationType interpolation, TAnimationType type, double t, double b, double c, double d);

// The eased fraction of a normalized time in [0, 1].
inline double Ease(TInterpolationType interpolation, TAnimationType type, double t)
{
    return Interpolate(interpolation, type, t, 0.0, 1.0, 1.0);
}

} // namespace Fmx
