/*
 * Checks the easing curves in three ways: single values against a table, properties that hold for
 * every curve, and the scaling of a curve to a start, a change and a duration. Ease() maps a time
 * from 0 to 1 to a share of the way, and Interpolate() applies that share to real numbers.
 */
#include <gtest/gtest.h>

#include "platform/fmx/TEasing.h"

using Fmx::Ease;
using Fmx::TAnimationType;
using Fmx::TInterpolationType;

namespace {

struct TEaseCase {
    TInterpolationType Kind;
    TAnimationType Type;
    double T;
    double Expected;
};

constexpr auto In = TAnimationType::In;
constexpr auto Out = TAnimationType::Out;
constexpr auto InOut = TAnimationType::InOut;

// Kept by hand: a kind that is added to the enumeration is not covered by the test of common
// properties until it is listed here.
const TInterpolationType AllKinds[] = {
    TInterpolationType::Linear,      TInterpolationType::Quadratic, TInterpolationType::Cubic,
    TInterpolationType::Quartic,     TInterpolationType::Quintic,   TInterpolationType::Sinusoidal,
    TInterpolationType::Exponential, TInterpolationType::Circular,  TInterpolationType::Elastic,
    TInterpolationType::Back,        TInterpolationType::Bounce,
};

} // namespace

TEST(TEasing, ValuesAtChosenPoints)
{
    using K = TInterpolationType;
    // The types follow from each other. Quadratic Out at 0.5 is 1 - 0.5 * 0.5 = 0.75; Bounce In at
    // 0.5 is 1 - 0.765625 = 0.234375, and its InOut at 0.25 is half of that. Elastic and Back
    // leave the range from 0 to 1 on the way.
    const TEaseCase cases[] = {
        {K::Linear, InOut, 0.25, 0.25},
        {K::Quadratic, In, 0.5, 0.25},
        {K::Quadratic, Out, 0.5, 0.75},
        {K::Quadratic, InOut, 0.25, 0.125},
        {K::Quadratic, InOut, 0.75, 0.875},
        {K::Cubic, In, 0.5, 0.125},
        {K::Cubic, Out, 0.5, 0.875},
        {K::Cubic, InOut, 0.75, 0.9375},
        {K::Quartic, In, 0.5, 0.0625},
        {K::Quartic, Out, 0.5, 0.9375},
        {K::Quartic, InOut, 0.75, 0.96875},
        {K::Quintic, In, 0.5, 0.03125},
        {K::Quintic, Out, 0.5, 0.96875},
        {K::Quintic, InOut, 0.25, 0.015625},
        {K::Sinusoidal, In, 0.5, 0.2928932},
        {K::Sinusoidal, Out, 0.5, 0.7071068},
        {K::Sinusoidal, InOut, 0.25, 0.1464466},
        {K::Exponential, In, 0.5, 0.03125},
        {K::Exponential, Out, 0.5, 0.96875},
        {K::Exponential, InOut, 0.25, 0.015625},
        {K::Circular, In, 0.5, 0.1339746},
        {K::Circular, Out, 0.5, 0.8660254},
        {K::Circular, InOut, 0.75, 0.9330127},
        {K::Elastic, In, 0.5, -0.015625},
        {K::Elastic, Out, 0.5, 1.015625},
        {K::Back, In, 0.5, -0.0876975},
        {K::Back, Out, 0.5, 1.0876975},
        {K::Back, InOut, 0.5, 0.5},
        {K::Bounce, Out, 0.5, 0.765625},
        {K::Bounce, In, 0.5, 0.234375},
        {K::Bounce, InOut, 0.25, 0.1171875},
    };
    // The tolerance is 1e-6 because irrational values stand in the table with seven decimals.
    for (const TEaseCase& c : cases)
        EXPECT_NEAR(Ease(c.Kind, c.Type, c.T), c.Expected, 1e-6)
            << "kind " << int(c.Kind) << " type " << int(c.Type) << " t " << c.T;
}

TEST(TEasing, EveryCurveStartsAtZeroEndsAtOneAndMeetsInTheMiddle)
{
    for (TInterpolationType kind : AllKinds) {
        for (TAnimationType type : {In, Out, InOut}) {
            // The bound is tight enough to catch a bare power of two: 2^(10 * (t - 1)) is still
            // about 0.001 at t = 0, so the ends need a case of their own.
            EXPECT_NEAR(Ease(kind, type, 0), 0, 1e-9) << int(kind) << "/" << int(type);
            EXPECT_NEAR(Ease(kind, type, 1), 1, 1e-9) << int(kind) << "/" << int(type);
        }
        // InOut is point-symmetric about the middle for every curve.
        EXPECT_NEAR(Ease(kind, InOut, 0.3) + Ease(kind, InOut, 0.7), 1, 1e-9) << int(kind);
    }
}

TEST(TEasing, InterpolateScalesToStartChangeAndDuration)
{
    // Time 1 of 2 is half way, Quadratic In makes 0.25 of it, and 10 + 20 * 0.25 = 15. The 20 is
    // the change, not the end value.
    EXPECT_NEAR(Fmx::Interpolate(TInterpolationType::Quadratic, In, 1.0, 10, 20, 2.0), 15, 1e-9);
    EXPECT_NEAR(Fmx::Interpolate(TInterpolationType::Linear, In, 0.0, 10, 20, 0.0), 30, 1e-9); // no duration: the end
}
