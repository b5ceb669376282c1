/*
 * Defines the named severity levels as process-wide objects, each an integer with a name, where a
 * higher number is more severe.
 */
#include "base/core/Level.h"

#include <limits>

TLevel::TLevel(int32_t value, const QString& name)
    : FLevelValue(value), FName(name)
{
    Q_ASSERT_X(!name.isEmpty(), "TLevel", "a level needs a name");
}

bool TLevel::IsGreaterOrEqual(const TLevel& other) const
{
    // The other level is the threshold: against Warn (40000), Error (50000) passes and Info
    // (30000) does not.
    return FLevelValue >= other.FLevelValue;
}

// Function-local statics: the levels exist before any other static object
// asks for them, whatever the order of initialisation between units.
const TLevel* TLevel::Fatal()
{
    static const TLevel level(60000, QStringLiteral("Fatal"));
    return &level;
}

const TLevel* TLevel::Error()
{
    static const TLevel level(50000, QStringLiteral("Error"));
    return &level;
}

const TLevel* TLevel::Warn()
{
    static const TLevel level(40000, QStringLiteral("Warn"));
    return &level;
}

const TLevel* TLevel::Info()
{
    static const TLevel level(30000, QStringLiteral("Info"));
    return &level;
}

const TLevel* TLevel::Debug()
{
    static const TLevel level(20000, QStringLiteral("Debug"));
    return &level;
}

const TLevel* TLevel::All()
{
    // No int32_t is smaller, so a logger at this level lets every event through.
    static const TLevel level(std::numeric_limits<int32_t>::min(), QStringLiteral("ALL"));
    return &level;
}
