#pragma once
// Rounding as stored and measured sizes are rounded throughout: halves go to
// the even neighbour (the default floating-point rounding mode).
#include <cmath>

inline int RoundEven(double value)
{
    return int(std::nearbyint(value));
}
