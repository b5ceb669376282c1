/*
 * Converts, compares and looks up the small values the component model passes around, and puts the
 * user's demo project in place. Ranges travel to and from QVariant, which may throw on the way
 * back, whereas the demo installer reports failure through its result. Two tables are filled from
 * a QMetaEnum when constructed and only read afterwards: one turns a value into its name, the
 * other a name into its value, trying its own keys before it asks the meta-object. Project
 * settings are matched by platform class first and by page size second.
 */
#include "model/components/core/UVellTypes.h"

#include "base/core/Error.h"
#include "base/core/NumberText.h"
#include "base/utils/UAppRes.h"
#include "base/options/UAppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

TKeyValue MakeKeyValue(const QString& key, const QVariant& value)
{
    return TKeyValue{key, value};
}

void TRange::CopyFrom(const TRange* source)
{
    if (source)
        CopyFromNewDatas(source->FValue, source->FMin, source->FMax, source->FFrequency);
}

void TRange::CopyFromNewDatas(float value, float min, float max, float frequency)
{
    FValue = value;
    FMin = min;
    FMax = max;
    FFrequency = frequency;
}

void TRange::ToValue(QVariant& value) const
{
    // Widening to double is exact, so ParseValue narrows the stored number back to the same float.
    value = QVariant(double(FValue));
}

void TRange::ParseValue(const QVariant& value)
{
    // Text is parsed apart from the other types, independently of the locale. On the numeric path
    // FValue is assigned only after the conversion succeeded, so a throw there leaves the old
    // value.
    if (value.typeId() == QMetaType::QString) {
        FValue = float(TextToFloatInvariant(value.toString()));
        return;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("Could not convert variant to a number"));
    FValue = float(number);
}

QString DemoProjectFileName()
{
    return GetDemoFolder() + QStringLiteral("/Demo.vd");
}

bool InstallShippedDemo(const QString& shipped)
{
    const QString target = DemoProjectFileName();
    if (QFileInfo(target).isFile())
        return true;
    const QString source = shipped.isEmpty() ? GetAppFolder() + QStringLiteral("/demo/Demo.vd") : shipped;
    if (!QFileInfo(source).isFile() || !QDir().mkpath(GetDemoFolder()))
        return false;
    // Through a temporary name: a copy cut short never passes for the demo.
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a partial file left by an interrupted run would block
    // every later attempt.
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return false;
    // The copy takes over the permissions of its source; a demo shipped read-only would otherwise
    // stay read-only for the user.
    QFile(partial).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

Fmx::TStrokeDash StrokeDashToFmx(TVellStrokeDash dash)
{
    // Passes the ordinal through, so both enumerations must list their dashes in the same order.
    return Fmx::TStrokeDash(int(dash));
}

Fmx::TTextAlign HoriAlignToTextAlign(THoriAlign align)
{
    switch (align) {
    case THoriAlign::HaCenter: return Fmx::TTextAlign::Center;
    case THoriAlign::HaRight: return Fmx::TTextAlign::Trailing;
    default: return Fmx::TTextAlign::Leading;
    }
}

Fmx::TTextAlign VertAlignToTextAlign(TVertAlign align)
{
    switch (align) {
    case TVertAlign::VaMiddle: return Fmx::TTextAlign::Center;
    case TVertAlign::VaBottom: return Fmx::TTextAlign::Trailing;
    default: return Fmx::TTextAlign::Leading;
    }
}

bool IsExcludedFontFamily(const QString& name)
{
    static const char* const Excluded[] = {"kxFreeIcon", "kxiconfontA", "kxFontAwesome", "kxFontCustom", "kxIcoFont",
                                           "kxIcoMoonFree", "KxIonicons", "kxiconfontA", "kxiconfontB"};
    for (const char* family : Excluded)
        if (name.compare(QLatin1String(family), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void AssignProjectParams(TVellProjectParams& dest, const TVellProjectParams& source)
{
    dest.PageRatio = source.PageRatio;
    dest.ScreenOrientation = source.ScreenOrientation;
    dest.PageShellSize = source.PageShellSize;
    dest.VellPlatform = source.VellPlatform;
    dest.FDefaultPageSize = source.FDefaultPageSize;
    dest.FDefaultFontSize = source.FDefaultFontSize;
    dest.FBackgroundColor = source.FBackgroundColor;
    dest.FIsShowIndexTitle = source.FIsShowIndexTitle;
}

bool IsMobileOrPadProject(const TVellProjectParams& params)
{
    return params.VellPlatform == TVellPlatform::MtMobile || params.VellPlatform == TVellPlatform::MtPad;
}

QSize ProjectDefaultPageSize(const TVellProjectParams& params)
{
    return params.FDefaultPageSize;
}

namespace {

// The runtime's default tolerance for single-precision comparisons.
bool SameSingle(float a, float b)
{
    constexpr double Resolution = 1e-7 * 1000; // SingleResolution * 1000
    // The tolerance is 0.0001 until the smaller magnitude passes 1000, then grows with it:
    // 0.000192 at 1920. For ordinary page sizes, whole pixels therefore match only when equal.
    const double tolerance = std::max(std::min(std::fabs(double(a)), std::fabs(double(b))) * 1e-7, Resolution);
    return std::fabs(double(a) - double(b)) <= tolerance;
}

bool SameSizes(const QSize& a, const QSize& b)
{
    return SameSingle(float(a.width()), float(b.width())) && SameSingle(float(a.height()), float(b.height()));
}

} // namespace

bool ProjectParamsFit(const TVellProjectParams& a, const TVellProjectParams& b)
{
    const bool mobileA = IsMobileOrPadProject(a);
    // Mobile and pad form one class here, so a mobile project can still fit a pad project.
    if (mobileA != IsMobileOrPadProject(b))
        return false;
    if (a.VellPlatform == TVellPlatform::MtDesktop)
        return true;
    // Turning the device swaps the sides: a portrait 375x667 fits a landscape 667x375, whose
    // transposed size is 375x667.
    if (mobileA && a.ScreenOrientation != b.ScreenOrientation)
        return SameSizes(a.FDefaultPageSize, b.FDefaultPageSize.transposed());
    return SameSizes(a.FDefaultPageSize, b.FDefaultPageSize);
}

QList<const QImage*> TIconEnum::IconImages() const
{
    if (!Icons.isEmpty() || FIconNames.empty())
        return Icons;
    QList<const QImage*> images;
    images.reserve(qsizetype(FIconNames.size()));
    // One entry is appended per name, whatever the lookup gives, so an image's index stays the
    // index of its value.
    for (const char* name : FIconNames)
        images.append(GetResourceManager().GetPicRes(QLatin1String(name)));
    return images;
}

TEnumTextTable::TEnumTextTable(const QMetaEnum& meta)
{
    for (int i = 0; i < meta.keyCount(); ++i) {
        const int value = meta.value(i);
        // An enumeration may give one value several names; only the first declared is kept.
        const bool known = std::any_of(FTexts.begin(), FTexts.end(), [value](const auto& t) { return t.first == value; });
        if (!known)
            FTexts.emplace_back(value, QString::fromLatin1(meta.key(i)));
    }
}

const QString& TEnumTextTable::TextOf(int value) const
{
    // The result is a reference, so the null text for unknown values has to outlive the call.
    static const QString none;
    for (const auto& [known, text] : FTexts)
        if (known == value)
            return text;
    return none;
}

TEnumNameTable::TEnumNameTable(const QMetaEnum& meta) : FMeta(meta)
{
    // Keys are borrowed from the meta-object's data, not copied. Aliases all stay in, since each
    // is a readable name.
    for (int i = 0; i < meta.keyCount(); ++i)
        FNames.push_back({meta.key(i), qsizetype(std::strlen(meta.key(i))), meta.value(i)});
}

namespace {

// Whether c may be a blank that trimming removes: every such character is a
// control, a space or outside ASCII.
bool MayBeEnumBlank(QChar c)
{
    // Deliberately broad: a wrong yes costs only a needless trim, a wrong no would leave a blank
    // on the name.
    return c.unicode() <= 0x20 || c.unicode() >= 0x7f;
}

// The name with the blanks at its ends removed. Stored names nearly never
// have any: Qt is asked to trim only when an end may be one.
QStringView TrimmedEnumName(QStringView text)
{
    // The empty check comes first because front and back need at least one character.
    if (text.isEmpty() || (!MayBeEnumBlank(text.front()) && !MayBeEnumBlank(text.back())))
        return text;
    return text.trimmed();
}

// A plain name (ASCII, no NUL, no scope) is its own Latin-1 bytes; any other
// text is left to the meta-object, which knows every other form.
bool IsPlainEnumName(QStringView name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() != 0 && c.unicode() < 0x80 && c != QLatin1Char(':');
    });
}

// Reads name.size() bytes of key without looking for its end, so the caller compares the lengths
// first.
bool EnumKeyEquals(const char* key, QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (char16_t(uchar(key[i])) != name[i].unicode())
            return false;
    return true;
}

} // namespace

bool TEnumNameTable::ValueOf(QStringView text, int& value) const
{
    const QStringView name = TrimmedEnumName(text);
    // The first of equal names counts, as the meta-object's search finds it.
    // The keys are plain names, so text that is none never equals one.
    for (const TName& known : FNames)
        if (known.Size == name.size() && EnumKeyEquals(known.Key, name)) {
            value = known.Value;
            return true;
        }
    // A plain name that matched no key has no value, and neither has empty text, which counts as
    // plain.
    if (IsPlainEnumName(name))
        return false;
    bool ok = false;
    // Scoped names end up here, and so does text with a NUL, which the C string cuts short:
    // "HaLeft", NUL, "x" is looked up as "HaLeft".
    const int v = FMeta.keyToValue(name.toLatin1().constData(), &ok);
    if (ok)
        value = v;
    return ok;
}
