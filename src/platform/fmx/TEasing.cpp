/*
 * Computes the value of an animation at time t from the start value b, the total change c and the
 * duration d. Interpolate picks a helper by curve family, and the helper picks its In, Out or
 * InOut branch. Nothing is stored between calls and t is not clamped, so callers keep it between 0
 * and d. Several InOut branches divide t by d / 2, so that it runs from 0 to 2 and the two halves
 * meet at 1.
 */
#include "platform/fmx/TEasing.h"

#include <cmath>
#include <numbers>

namespace Fmx {

namespace {

using std::numbers::pi;

double Power(double t, int n)
{
    double r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

// In, Out and InOut of the curves t^n (quadratic to quintic); Out mirrors In
// about the middle, InOut joins a halved In and a halved Out.
double PolyEase(int n, TAnimationType type, double t, double b, double c, double d)
{
    switch (type) {
    case TAnimationType::In:
        return c * Power(t / d, n) + b;
    case TAnimationType::Out:
        return c * (1 - Power(1 - t / d, n)) + b;
    case TAnimationType::InOut:
        // With n = 2, b = 0 and c = 1, a quarter of the duration gives t = 0.5 and the value
        // 0.125; three quarters gives t = 1.5 and 0.875.
        t /= d / 2;
        if (t < 1)
            return c / 2 * Power(t, n) + b;
        return c / 2 * (2 - Power(2 - t, n)) + b;
    }
    return b;
}

double SineEase(TAnimationType type, double t, double b, double c, double d)
{
    switch (type) {
    case TAnimationType::In: return -c * std::cos(t / d * (pi / 2)) + c + b;
    case TAnimationType::Out: return c * std::sin(t / d * (pi / 2)) + b;
    case TAnimationType::InOut: return -c / 2 * (std::cos(pi * t / d) - 1) + b;
    }
    return b;
}

double ExpoEase(TAnimationType type, double t, double b, double c, double d)
{
    switch (type) {
    case TAnimationType::In:
        // The power never reaches zero: at t = 0 it would still add c / 1024, so the start is
        // returned exactly. Out has the same gap at t = d.
        return t == 0 ? b : c * std::pow(2.0, 10 * (t / d - 1)) + b;
    case TAnimationType::Out:
        return t == d ? b + c : c * (-std::pow(2.0, -10 * t / d) + 1) + b;
    case TAnimationType::InOut:
        if (t == 0)
            return b;
        if (t == d)
            return b + c;
        t /= d / 2;
        if (t < 1)
            return c / 2 * std::pow(2.0, 10 * (t - 1)) + b;
        return c / 2 * (-std::pow(2.0, -10 * (t - 1)) + 2) + b;
    }
    return b;
}

double CircEase(TAnimationType type, double t, double b, double c, double d)
{
    switch (type) {
    case TAnimationType::In:
        t /= d;
        // The root needs t / d within [-1, 1]; a time past d would yield NaN. At t / d = 0.6 the
        // result is 0.2 of c above b.
        return -c * (std::sqrt(1 - t * t) - 1) + b;
    case TAnimationType::Out:
        t = t / d - 1;
        return c * std::sqrt(1 - t * t) + b;
    case TAnimationType::InOut:
        t /= d / 2;
        if (t < 1)
            return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
        t -= 2;
        return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
    }
    return b;
}

double ElasticEase(TAnimationType type, double t, double b, double c, double d)
{
    if (t == 0)
        return b;
    const bool inOut = type == TAnimationType::InOut;
    t /= inOut ? d / 2 : d;
    // The oscillation has not fully died out at the end, so the final value is returned exactly.
    if (t == (inOut ? 2 : 1))
        return b + c;
    const double p = d * (inOut ? 0.3 * 1.5 : 0.3);
    const double a = c;
    // A quarter period of shift makes the sine -1 at u = 0. Out therefore starts at b, In
    // approaches b + c, and both InOut halves meet at b + c / 2.
    const double s = p / 4;
    auto wave = [&](double u) { return a * std::pow(2.0, 10 * u) * std::sin((u * d - s) * (2 * pi) / p); };
    auto decay = [&](double u) { return a * std::pow(2.0, -10 * u) * std::sin((u * d - s) * (2 * pi) / p); };
    switch (type) {
    case TAnimationType::In:
        return -wave(t - 1) + b;
    case TAnimationType::Out:
        return decay(t) + c + b;
    case TAnimationType::InOut:
        if (t < 1)
            return -0.5 * wave(t - 1) + b;
        return decay(t - 1) * 0.5 + c + b;
    }
    return b;
}

double BackEase(TAnimationType type, double t, double b, double c, double d)
{
    double s = 1.70158;
    switch (type) {
    case TAnimationType::In:
        t /= d;
        return c * t * t * ((s + 1) * t - s) + b;
    case TAnimationType::Out:
        t = t / d - 1;
        return c * (t * t * ((s + 1) * t + s) + 1) + b;
    case TAnimationType::InOut:
        // Each half is scaled by c / 2, so s grows to keep the overshoot near a tenth of c, as in
        // the other two branches.
        s *= 1.525;
        t /= d / 2;
        if (t < 1)
            return c / 2 * (t * t * ((s + 1) * t - s)) + b;
        t -= 2;
        return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
    }
    return b;
}

double BounceOut(double t, double b, double c, double d)
{
    t /= d;
    // Four parabolas share the factor 7.5625, which is 2.75 squared, so each reaches b + c exactly
    // where the next begins. The offsets 0.75, 0.9375 and 0.984375 are the low points of the
    // rebounds, which get shallower.
    if (t < 1 / 2.75)
        return c * (7.5625 * t * t) + b;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + 0.75) + b;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + 0.9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + 0.984375) + b;
}

double BounceEase(TAnimationType type, double t, double b, double c, double d)
{
    switch (type) {
    case TAnimationType::In:
        // In is Out played backwards; b is passed as 0 because it is added once outside.
        return c - BounceOut(d - t, 0, c, d) + b;
    case TAnimationType::Out:
        return BounceOut(t, b, c, d);
    case TAnimationType::InOut:
        if (t < d / 2)
            return (c - BounceOut(d - t * 2, 0, c, d)) * 0.5 + b;
        return BounceOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
    }
    return b;
}

} // namespace

double Interpolate(TInterpolationType interpolation, TAnimationType type, double t, double b, double c, double d)
{
    // A change without duration is already complete; this also keeps the divisions by d below from
    // dividing by zero.
    if (d <= 0)
        return b + c;
    switch (interpolation) {
    case TInterpolationType::Linear: return c * t / d + b;
    case TInterpolationType::Quadratic: return PolyEase(2, type, t, b, c, d);
    case TInterpolationType::Cubic: return PolyEase(3, type, t, b, c, d);
    case TInterpolationType::Quartic: return PolyEase(4, type, t, b, c, d);
    case TInterpolationType::Quintic: return PolyEase(5, type, t, b, c, d);
    case TInterpolationType::Sinusoidal: return SineEase(type, t, b, c, d);
    case TInterpolationType::Exponential: return ExpoEase(type, t, b, c, d);
    case TInterpolationType::Circular: return CircEase(type, t, b, c, d);
    case TInterpolationType::Elastic: return ElasticEase(type, t, b, c, d);
    case TInterpolationType::Back: return BackEase(type, t, b, c, d);
    case TInterpolationType::Bounce: return BounceEase(type, t, b, c, d);
    }
    return b;
}

} // namespace Fmx

