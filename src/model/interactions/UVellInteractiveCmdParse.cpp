/*
 * Holds what the command parsers share: checked reading of parameters and recovery values, saving
 * of initial property values, and the building of animations from the "Ani" parameters. Parameters
 * arrive as variants; a required number that is missing, malformed or out of range ends the parse
 * with an EInteractiveCmdError, while optional settings fall back to a default.
 */
#include "model/interactions/UVellInteractiveCmdParse.h"

#include "model/components/core/UVellComponent.h"

#include <algorithm>
#include <cmath>

namespace {

// A null value leaves ok false and so counts as an error, not as 0. The finite test is needed
// because texts such as "inf" and "nan" convert successfully.
double ToNumber(const QVariant& value, const QString& name)
{
    bool ok = false;
    const double number = value.isNull() ? 0 : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw EInteractiveCmdError(QStringLiteral("The parameter \"%1\" is not a number.").arg(name));
    return number;
}

EInteractiveCmdError OutOfRange(const QString& name)
{
    return EInteractiveCmdError(QStringLiteral("The parameter \"%1\" is out of range.").arg(name));
}

double InRange(double number, double limit, const QString& name)
{
    if (std::abs(number) > limit)
        throw OutOfRange(name);
    return number;
}

// Every integer of this range converts to qint64 exactly; 2^63 itself would not.
constexpr double Int64Bound = 9223372036854775808.0;

// Signed and unsigned spellings of a colour give the same bits: -16777216 and 4278190080 both
// become 0xFF000000. The step through qint64 matters, since converting a negative double straight
// to an unsigned type is undefined.
quint32 LowBits(double number, const QString& name)
{
    if (!(std::abs(number) < Int64Bound))
        throw OutOfRange(name);
    return quint32(quint64(qint64(number)));
}

} // namespace

// The test here lets each doParseCommand use Command and TargetCom() without checking them first.
void TVellInteractiveCmdParser::ParseCommand(TVellFloatAniList& list)
{
    if (Command && TargetCom())
        doParseCommand(list);
}

bool TVellInteractiveCmdParser::IsNeedAniWork() const
{
    if (!CanAnimate())
        return false;
    const QVariant value = Command ? Command->GetValue(QStringLiteral("AniInterpolation")) : QVariant();
    // An empty optional compares unequal to 0, so a missing or unreadable value also answers true;
    // only a number that truncates to 0 answers false.
    return ToInt(value) != 0;
}

std::optional<int> TVellInteractiveCmdParser::ToInt(const QVariant& value)
{
    bool ok = false;
    // Written as a negated range test so that NaN fails it too. 2147483647.9 passes and gives
    // 2147483647, while 2147483648 is refused.
    const double number = value.isNull() ? 0 : value.toDouble(&ok);
    // Beyond these bounds the fraction dropped would leave no int.
    if (!ok || !(number > -2147483649.0 && number < 2147483648.0))
        return std::nullopt;
    return int(number);
}

// Only the first value seen for a name is kept, so later commands on the same component do not
// replace it. Call it before changing the property.
void TVellInteractiveCmdParser::RecordInitialPropValues(TVellComponent& com, const QStringList& names)
{
    QList<TPropNameValue>& saved = com.InteractivePropDictionary();
    for (const QString& name : names) {
        const bool known = std::any_of(saved.cbegin(), saved.cend(),
                                       [&](const TPropNameValue& item) { return item.PropName == name; });
        if (!known)
            saved.append(TPropNameValue(name, com.GetComponentPropValue(name)));
    }
}

double TVellInteractiveCmdParser::ClampTimeMs(double ms)
{
    // Infinite and NaN times become 0, because clamping alone would let NaN through.
    return std::isfinite(ms) ? std::clamp(ms, 0.0, MaxTimeMs) : 0.0;
}

// Names and end values pair up by index and must be equal in number, which is checked before
// anything is added to the list. The start values may be fewer: a property without one starts from
// its current value.
void TVellInteractiveCmdParser::CreateFloatAnis(TVellFloatAniList& list, const QStringList& names,
                                                const QList<double>& from, const QList<double>& to)
{
    if (names.size() != to.size())
        throw EInteractiveCmdError(QStringLiteral("Invalid Params!"));
    if (!Command)
        return;
    bool durationOk = false;
    const double durationMs = Command->GetValue(QStringLiteral("AniDuration")).toDouble(&durationOk);
    const bool out = FlagIsTrue(QStringLiteral("AniInterpolationTypeOut"));
    const int interpolation = ToInt(Command->GetValue(QStringLiteral("AniInterpolation"))).value_or(0);
    const bool fromCurrent = FlagIsTrue(QStringLiteral("ValueFromCurrent"));
    for (int i = 0; i < names.size(); ++i) {
        auto ani = std::make_unique<TVellFloatAni>(TargetCom(), names[i]);
        // Parameters are in milliseconds and the animation takes seconds, so 1500 gives 1.5; a
        // missing or unreadable duration gives 0.
        ani->SetDuration(ClampTimeMs(durationOk ? durationMs : 0) / 1000.0);
        if (fromCurrent || i >= from.size()) {
            ani->SetStartFromCurrent(true);
        } else {
            ani->SetStartValue(from[i]);
        }
        ani->SetStopValue(to[i]);
        ani->SetAnimationType(out ? Fmx::TAnimationType::Out : Fmx::TAnimationType::In);
        ani->SetInterpolation(TVellFloatAni::InterpolationOf(interpolation));
        ani->SetAutoReverse(FlagIsTrue(QStringLiteral("AniAutoReverse")));
        ani->SetLoop(FlagIsTrue(QStringLiteral("AniLoop")));
        list.push_back(std::move(ani));
    }
}

double TVellInteractiveCmdParser::Number(const QString& name) const
{
    return ToNumber(Command->GetValue(name), name);
}

double TVellInteractiveCmdParser::NumberIn(const QString& name, double limit) const
{
    return InRange(Number(name), limit, name);
}

// The fraction is dropped towards zero: 2.7 gives 2 and -2.7 gives -2.
int TVellInteractiveCmdParser::Int(const QString& name) const
{
    const std::optional<int> value = ToInt(QVariant(Number(name)));
    if (!value)
        throw OutOfRange(name);
    return *value;
}

quint32 TVellInteractiveCmdParser::Color(const QString& name) const
{
    return LowBits(Number(name), name);
}

// An unset parameter gives an empty result, distinct from false. Of the texts only "true", in any
// letter case, counts as true, so the text "1" is false while the number 1 is true.
std::optional<bool> TVellInteractiveCmdParser::Flag(const QString& name) const
{
    const QVariant value = Command->GetValue(name);
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString)
        return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return value.toBool();
}

double TVellInteractiveCmdParser::RecoveryNumber(const QString& key) const
{
    return ToNumber(Command->GetRecoveryValue(key), key);
}

void TVellInteractiveCmdParser::SetRecovery(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    // Replaces whatever an earlier run left, so all keys of a command must be passed in a single
    // call.
    Command->RecoveryValueArray.clear();
    for (const auto& [key, value] : values)
        Command->RecoveryValueArray.append(MakeKeyValue(QLatin1String(key), value));
}
