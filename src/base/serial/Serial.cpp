/*
 * Classifies Qt meta-types into serializer kinds, converts member values to and from document
 * scalars, and builds the map of a type's members that the serializer template walks.
 * TTypeMapping::Populate runs first: it types the members through TSerialType::Of and keeps the
 * outcome in nested TMemberMap entries. Writing then passes values through IsEmpty and ToScalar.
 * Reading asks ReadForm which node reader to call and hands the result to FromRead. Those two
 * directions must stay mirror images, kind by kind. An invalid QVariant from FromRead means that
 * the member keeps its present value, while input that must not be ignored raises an exception.
 */
#include "base/serial/Serial.h"

#include "base/core/GeometryText.h"
#include "base/core/NumberText.h"

#include <QColor>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// ---- enumerations and sets -------------------------------------------------

bool IsFlagsTypeName(const QByteArray& name)
{
    return name.startsWith("QFlags<");
}

// The enumeration's own name without scope or QFlags<...> around it.
QByteArray BareEnumName(QByteArray name)
{
    // The 7 characters of "QFlags<" and the closing ">" go, 8 in total: "QFlags<TOwner::Style>"
    // has 21 characters and leaves the 13 of "TOwner::Style", from which the scope is cut next.
    if (IsFlagsTypeName(name))
        name = name.mid(7, name.size() - 8);
    const qsizetype scope = name.lastIndexOf("::");
    return scope < 0 ? name : name.mid(scope + 2);
}

// The property knows its enumerator best, so it is asked first. List elements come without a
// property, and for them the enumerators of the enclosing meta-object are searched by bare name.
QMetaEnum ResolveEnum(QMetaType type, const QMetaProperty& prop)
{
    if (prop.isValid() && prop.isEnumType() && prop.enumerator().isValid())
        return prop.enumerator();
    const QMetaObject* scope = type.metaObject();
    if (!scope)
        return QMetaEnum();
    const bool wantFlag = IsFlagsTypeName(type.name());
    const QByteArray bare = BareEnumName(type.name());
    QMetaEnum fallback;
    for (int i = 0; i < scope->enumeratorCount(); ++i) {
        const QMetaEnum e = scope->enumerator(i);
        // A flag enumerator has two names, that of the flags type and that of the enum beneath it.
        // QFlags<...> spells out the latter, so both are compared.
        if (bare != e.name() && bare != e.enumName())
            continue;
        if (e.isFlag() == wantFlag)
            return e;
        // Right name but the other flavour, such as a plain enum that was declared only through
        // its flags type. It is kept in case no exact match follows.
        fallback = e;
    }
    return fallback;
}

bool IsUnsignedInteger(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return true;
    default:
        // Enumerations have type ids of their own, so their signedness comes from the type flags
        // instead of the switch.
        return type.flags().testFlag(QMetaType::IsUnsignedEnumeration);
    }
}

// Enumerations, flags and integers of any width, read from their bytes.
qint64 RawInteger(const QVariant& value)
{
    // The bytes are read at the type's own width, and signedness decides how they widen: the
    // single byte 0xFF becomes 255 when unsigned and -1 when signed. Sizes other than 1, 2 and 4
    // are taken as 8 bytes, so only integer-like values may come here.
    const void* data = value.constData();
    const bool isUnsigned = IsUnsignedInteger(value.metaType());
    switch (value.metaType().sizeOf()) {
    case 1:
        return isUnsigned ? qint64(*static_cast<const quint8*>(data)) : qint64(*static_cast<const qint8*>(data));
    case 2:
        return isUnsigned ? qint64(*static_cast<const quint16*>(data)) : qint64(*static_cast<const qint16*>(data));
    case 4:
        return isUnsigned ? qint64(*static_cast<const quint32*>(data)) : qint64(*static_cast<const qint32*>(data));
    default:
        return *static_cast<const qint64*>(data);
    }
}

template <class T>
void StoreAs(void* data, qint64 value)
{
    *static_cast<T*>(data) = static_cast<T>(value);
}

// Builds a variant of exactly the given type, enumeration types included, by writing the integer
// into its storage. Only the low bits are kept (-1 in two bytes is 0xFFFF, which a signed type
// reads as -1 again), so range checks belong before this call.
QVariant IntegerVariant(QMetaType type, qint64 value)
{
    QVariant result(type);
    void* data = result.data();
    switch (type.sizeOf()) {
    case 1:
        StoreAs<quint8>(data, value);
        break;
    case 2:
        StoreAs<quint16>(data, value);
        break;
    case 4:
        StoreAs<quint32>(data, value);
        break;
    default:
        StoreAs<qint64>(data, value);
        break;
    }
    return result;
}

// Tries the exact spelling first, then ignores letter case. Returns null for an unknown name;
// value is overwritten even then, so callers must test the result before using it.
const char* FindKey(const QMetaEnum& e, const QString& name, int* value)
{
    const QByteArray key = name.trimmed().toUtf8();
    bool ok = false;
    *value = e.keyToValue(key.constData(), &ok);
    if (ok)
        return e.valueToKey(*value);
    // The stored names were always looked up without regard to letter case.
    for (int i = 0; i < e.keyCount(); ++i) {
        if (qstricmp(e.key(i), key.constData()) == 0) {
            *value = e.value(i);
            return e.key(i);
        }
    }
    return nullptr;
}

bool IsSingleBit(qint64 value)
{
    // Subtracting 1 flips the lowest set bit and those below it, so the AND is zero only for one
    // bit: 8 & 7 is 0, but 12 & 11 is 8. Zero needs its own test.
    return value != 0 && (value & (value - 1)) == 0;
}

// Only names that stand for one bit are written. With keys 1, 2 and a combined 3, the value 3
// gives the first two names, and a key for 0 never appears; an empty set is "[]".
QString SetToText(const QMetaEnum& e, qint64 value)
{
    QStringList names;
    for (int i = 0; i < e.keyCount(); ++i) {
        // Going through quint32 keeps bit 31 a single bit. Widened straight from a negative int it
        // would also set bits 32 to 63 and fail the test below.
        const qint64 bit = quint32(e.value(i));
        if (IsSingleBit(bit) && (value & bit) == bit)
            names.append(QString::fromLatin1(e.key(i)));
    }
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Brackets and blanks around names are optional and empty parts are skipped, so "[]" and an empty
// text both give 0. Names of combined values are accepted too, although SetToText does not write
// them.
qint64 TextToSet(const QMetaEnum& e, QString text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('[')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char(']')))
        text.chop(1);
    qint64 result = 0;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        int value = 0;
        // An unknown name raises here, whereas for a plain enumeration FromRead merely leaves the
        // member as it was.
        if (!FindKey(e, name, &value))
            throw EConvertError(QStringLiteral("Invalid property element: %1").arg(name));
        result |= quint32(value);
    }
    return result;
}

// ---- date-times: days since 1899-12-30, the fraction being the time of day ----

constexpr qint64 kMsecsPerDay = 86400000;

qint64 EpochJulianDay()
{
    return QDate(1899, 12, 30).toJulianDay();
}

// Days are counted between calendar dates in local time, so an hour shifted by daylight saving
// cannot disturb them: 1 January 1900 12:00 is day 2 plus 0.5, hence 2.5.
double DateTimeToDays(const QDateTime& value)
{
    const QDateTime local = value.toLocalTime();
    const qint64 days = local.date().toJulianDay() - EpochJulianDay();
    const double fraction = double(local.time().msecsSinceStartOfDay()) / kMsecsPerDay;
    // Before the epoch the sign belongs to the day only: -1.25 is 29 Dec 06:00.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime DaysToDateTime(double value)
{
    // This must precede the conversions below, since casting a NaN or a huge double to qint64 is
    // undefined.
    if (!std::isfinite(value) || std::abs(value) > 1e8)
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(FloatToTextInvariant(value)));
    const double whole = std::trunc(value);
    qint64 day = qint64(whole);
    // The fraction counts forward from midnight whatever the sign, matching DateTimeToDays. So
    // -1.25 gives day -1 at 06:00, and -0.25 is the same moment as 0.25.
    qint64 msecs = std::llround(std::abs(value - whole) * kMsecsPerDay);
    // Rounding can reach a full day: 2.999999999999 gives 86400000 ms, which must become day 3 at
    // 00:00 because QTime cannot hold 24:00. The step is forward for negative values too:
    // -1.999999999999 ends at day 0.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        ++day;
    }
    return QDateTime(QDate::fromJulianDay(EpochJulianDay() + day), QTime::fromMSecsSinceStartOfDay(int(msecs)),
                     Qt::LocalTime);
}

// ---- float rectangles --------------------------------------------------------

QString RectFToText(const QRectF& r)
{
    return QLatin1Char('(') + FloatToTextInvariant(r.left()) + QLatin1Char(',') + FloatToTextInvariant(r.top())
        + QLatin1Char(',') + FloatToTextInvariant(r.right()) + QLatin1Char(',')
        + FloatToTextInvariant(r.bottom()) + QLatin1Char(')');
}

// Reads the edges left, top, right, bottom, not a width and height: "(1,2,4,6)" is 3 wide and 4
// high. Fewer than four numbers or an unreadable one give an empty rectangle, and whatever follows
// the fourth is ignored.
QRectF TextToRectF(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[(),]"));
    QList<double> sides;
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty())
            continue;
        // NaN marks a failed conversion, because 0 would be a legitimate edge.
        const double value = TextToFloatDefInvariant(part, qQNaN());
        if (std::isnan(value))
            return QRectF();
        sides.append(value);
        if (sides.size() == 4)
            return QRectF(QPointF(sides[0], sides[1]), QPointF(sides[2], sides[3]));
    }
    return QRectF();
}

QPoint RoundPoint(const QPointF& p)
{
    // In the default rounding mode nearbyint sends halves to the even neighbour: 2.5 becomes 2 and
    // 3.5 becomes 4. QPointF::toPoint would round 2.5 to 3.
    return QPoint(int(std::nearbyint(p.x())), int(std::nearbyint(p.y())));
}

// ---- integers ----------------------------------------------------------------

[[noreturn]] void RaiseOutOfRange(const QVariant& read, QMetaType type)
{
    throw EConvertError(QStringLiteral("%1 is out of range for %2")
                            .arg(read.toString(), QString::fromUtf8(type.name())));
}

QVariant SignedFromRead(const QVariant& read, QMetaType type)
{
    const int bits = type.sizeOf() * 8;
    // ReadInteger delivers a quint64 only when the number does not fit qint64, so it is too large
    // for every signed type.
    if (read.metaType().id() == QMetaType::ULongLong)
        RaiseOutOfRange(read, type);
    const qint64 value = read.toLongLong();
    // For 8 bits the limit is 128 and -128 to 127 pass. The 64-bit case is left out because the
    // shift would not fit qint64 and there is nothing further to check.
    if (bits < 64) {
        const qint64 limit = qint64(1) << (bits - 1);
        if (value < -limit || value >= limit)
            RaiseOutOfRange(read, type);
    }
    return IntegerVariant(type, value);
}

QVariant UnsignedFromRead(const QVariant& read, QMetaType type)
{
    const int bits = type.sizeOf() * 8;
    // Negative numbers must be caught before toULongLong, which turns -1 into the largest quint64;
    // for a 64-bit type no later test would notice.
    if (read.metaType().id() == QMetaType::LongLong && read.toLongLong() < 0)
        RaiseOutOfRange(read, type);
    const quint64 value = read.toULongLong();
    // The width test comes first because shifting by 64 is undefined. For 16 bits, 65535 passes
    // and 65536 raises.
    if (bits < 64 && value >= (quint64(1) << bits))
        RaiseOutOfRange(read, type);
    return IntegerVariant(type, qint64(value));
}

QVariant BooleanFromText(const QString& text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return QVariant(true);
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return QVariant(false);
    // Other texts, "1" and "0" among them, give no value, so the member stays unchanged.
    return QVariant();
}

// Only the first UTF-16 unit of the text counts. The result has the member's exact character type.
QVariant CharFromText(const QString& text, QMetaType type)
{
    if (text.isEmpty())
        return QVariant();
    if (type.id() == QMetaType::Char)
        return QVariant::fromValue(char(text.at(0).toLatin1()));
    if (type.id() == QMetaType::Char16)
        return QVariant::fromValue(char16_t(text.at(0).unicode()));
    return QVariant::fromValue(text.at(0));
}

QString CharToText(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Char:
        return QString(QLatin1Char(value.value<char>()));
    case QMetaType::Char16:
        return QString(QChar(value.value<char16_t>()));
    default:
        return QString(value.value<QChar>());
    }
}

// Empty text leaves the member alone, but text that is present and malformed may still yield a
// value, as TextToRectF does with its empty rectangle. The default branch serves RectF, the one
// record kind not listed.
QVariant RecordFromText(const QString& text, TSerialKind kind)
{
    if (text.isEmpty())
        return QVariant();
    switch (kind) {
    case TSerialKind::Size: {
        // A size shares the "(x,y)" form of a point, with the width as x and the height as y.
        const QPoint p = TextToPoint(text);
        return QSize(p.x(), p.y());
    }
    case TSerialKind::SizeF: {
        const QPointF p = TextToPointF(text);
        return QSizeF(p.x(), p.y());
    }
    case TSerialKind::Point:
        return RoundPoint(TextToPointF(text));
    case TSerialKind::PointF:
        return TextToPointF(text);
    case TSerialKind::Rect:
        return TextToRect(text);
    default:
        return TextToRectF(text);
    }
}

QString RecordToText(const QVariant& value, TSerialKind kind)
{
    switch (kind) {
    case TSerialKind::Size:
        return SizeToText(value.toSize());
    case TSerialKind::SizeF: {
        const QSizeF s = value.toSizeF();
        return PointFToText(QPointF(s.width(), s.height()));
    }
    case TSerialKind::Point:
        return PointFToText(QPointF(value.toPoint()));
    case TSerialKind::PointF:
        return PointFToText(value.toPointF());
    case TSerialKind::Rect:
        return RectToText(value.toRect());
    default:
        return RectFToText(value.toRectF());
    }
}

// Plain char counts as a character and is written as text, while signed char and unsigned char are
// numbers. Enumerations, gadgets and lists fall to Unsupported here and are sorted out by
// TSerialType::Of.
TSerialKind SimpleKindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Bool:
        return TSerialKind::Boolean;
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return TSerialKind::Integer;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return TSerialKind::Unsigned;
    case QMetaType::Float:
    case QMetaType::Double:
        return TSerialKind::Float;
    case QMetaType::QDateTime:
        return TSerialKind::DateTime;
    case QMetaType::Char:
    case QMetaType::Char16:
    case QMetaType::QChar:
        return TSerialKind::Char;
    case QMetaType::QString:
        return TSerialKind::Text;
    case QMetaType::QByteArray:
        return TSerialKind::Bytes;
    case QMetaType::QColor:
        return TSerialKind::Color;
    case QMetaType::QSize:
        return TSerialKind::Size;
    case QMetaType::QSizeF:
        return TSerialKind::SizeF;
    case QMetaType::QPoint:
        return TSerialKind::Point;
    case QMetaType::QPointF:
        return TSerialKind::PointF;
    case QMetaType::QRect:
        return TSerialKind::Rect;
    case QMetaType::QRectF:
        return TSerialKind::RectF;
    default:
        return TSerialKind::Unsupported;
    }
}

bool IsListElementKind(TSerialKind kind)
{
    return kind != TSerialKind::Unsupported && kind != TSerialKind::GadgetPointer && kind != TSerialKind::List;
}

} // namespace

// ---- types ---------------------------------------------------------------------

TSerialType TSerialType::Of(QMetaType type, const QMetaProperty& prop)
{
    TSerialType result;
    result.Type = type;
    result.Kind = SimpleKindOf(type);
    if (result.Kind != TSerialKind::Unsupported || !type.isValid())
        return result;
    const QMetaType::TypeFlags flags = type.flags();
    if (flags.testFlag(QMetaType::IsEnumeration)) {
        result.Enum = ResolveEnum(type, prop);
        // An enumeration whose names cannot be found stays Unsupported, so using it raises. Either
        // a flag enumerator or a QFlags type is enough to make it a Set.
        if (result.Enum.isValid())
            result.Kind = result.Enum.isFlag() || IsFlagsTypeName(type.name()) ? TSerialKind::Set : TSerialKind::Enum;
    } else if (flags.testFlag(QMetaType::IsGadget)) {
        result.Kind = TSerialKind::Gadget;
    } else if (flags.testFlag(QMetaType::PointerToGadget)) {
        result.Kind = TSerialKind::GadgetPointer;
    } else if (TElementAddFactory::TypeSupported(type) && TEnumerableFactory::IsTypeSupported(type)) {
        // Lists of lists and of pointers have no form of their own.
        if (IsListElementKind(Of(TSvRttiInfo::GetEnumeratorType(type)).Kind))
            result.Kind = TSerialKind::List;
    }
    return result;
}

// ---- values --------------------------------------------------------------------

bool TSerialValue::IsEmpty(const QVariant& value, const TSerialType& type)
{
    // A member of a kind without document form is never skipped: it must
    // raise rather than vanish from the file.
    if (!value.isValid())
        return type.Kind != TSerialKind::Unsupported;
    // Only null pointers and invalid date-times count as empty. Empty texts and lists are still
    // written, so that reading them back replaces what the member held.
    switch (type.Kind) {
    case TSerialKind::GadgetPointer:
        return GadgetPointerTarget(value) == nullptr;
    case TSerialKind::DateTime:
        return !value.toDateTime().isValid();
    default:
        return false;
    }
}

// The alternative of the variant that is returned decides which Write function WriteSimple calls,
// so the integer type of each result matters.
TSerialScalar TSerialValue::ToScalar(const QVariant& value, const TSerialType& type)
{
    switch (type.Kind) {
    case TSerialKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TSerialKind::Integer:
        return value.toLongLong();
    case TSerialKind::Unsigned:
        return value.toULongLong();
    case TSerialKind::Float:
        // A float is widened as it is, so 0.1f is written with all its digits.
        return type.Type.id() == QMetaType::Float ? double(value.value<float>()) : value.toDouble();
    case TSerialKind::DateTime:
        return DateTimeToDays(value.toDateTime());
    case TSerialKind::Char:
        return CharToText(value);
    case TSerialKind::Text:
        return value.toString();
    case TSerialKind::Bytes:
        return QString::fromUtf8(value.toByteArray());
    case TSerialKind::Enum: {
        const qint64 raw = RawInteger(value);
        const char* key = type.Enum.valueToKey(int(raw));
        // A value without a name is written as its decimal number, still as text.
        return key ? QString::fromLatin1(key) : QString::number(raw);
    }
    case TSerialKind::Set:
        return SetToText(type.Enum, RawInteger(value));
    case TSerialKind::Color:
        // The number is 0xAARRGGBB, so opaque red is 4294901760. It has to be unsigned, as an
        // opaque colour does not fit a signed 32-bit integer.
        return quint64(value.value<QColor>().rgba());
    case TSerialKind::Size:
    case TSerialKind::SizeF:
    case TSerialKind::Point:
    case TSerialKind::PointF:
    case TSerialKind::Rect:
    case TSerialKind::RectF:
        return RecordToText(value, type.Kind);
    default:
        RaiseNotSupported(type);
    }
}

TSerialReadForm TSerialValue::ReadForm(const TSerialType& type)
{
    switch (type.Kind) {
    case TSerialKind::Integer:
    case TSerialKind::Unsigned:
    case TSerialKind::Color:
        return TSerialReadForm::Integer;
    case TSerialKind::Float:
    case TSerialKind::DateTime:
        return TSerialReadForm::Float;
    // ReadSimple asks for the form before it touches the document, so these kinds raise even when
    // the document has no such node. A gadget lands here when none of its members was mapped,
    // because IsComplex is then false.
    case TSerialKind::Unsupported:
    case TSerialKind::Gadget:
    case TSerialKind::GadgetPointer:
    case TSerialKind::List:
        RaiseNotSupported(type);
    default:
        return TSerialReadForm::Text;
    }
}

QVariant TSerialValue::FromRead(const QVariant& read, const TSerialType& type)
{
    switch (type.Kind) {
    case TSerialKind::Integer:
        return SignedFromRead(read, type.Type);
    case TSerialKind::Unsigned:
        return UnsignedFromRead(read, type.Type);
    case TSerialKind::Color:
        // Checked as a quint32, so negative numbers and those above 4294967295 raise. fromRgba
        // keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
        return QColor::fromRgba(UnsignedFromRead(read, QMetaType::fromType<quint32>()).toUInt());
    case TSerialKind::Float:
        return type.Type.id() == QMetaType::Float ? QVariant(float(read.toDouble())) : QVariant(read.toDouble());
    case TSerialKind::DateTime:
        return DaysToDateTime(read.toDouble());
    case TSerialKind::Char:
        return CharFromText(read.toString(), type.Type);
    case TSerialKind::Text:
        return read.toString();
    case TSerialKind::Bytes:
        return read.toString().toUtf8();
    case TSerialKind::Boolean:
        return BooleanFromText(read.toString());
    case TSerialKind::Enum: {
        int value = 0;
        return FindKey(type.Enum, read.toString(), &value) ? IntegerVariant(type.Type, value) : QVariant();
    }
    case TSerialKind::Set:
        return IntegerVariant(type.Type, TextToSet(type.Enum, read.toString()));
    case TSerialKind::Size:
    case TSerialKind::SizeF:
    case TSerialKind::Point:
    case TSerialKind::PointF:
    case TSerialKind::Rect:
    case TSerialKind::RectF:
        return RecordFromText(read.toString(), type.Kind);
    default:
        RaiseNotSupported(type);
    }
}

void TSerialValue::RaiseNotSupported(const TSerialType& type)
{
    throw EXmlSerializationError(QStringLiteral("Type not Supported, yet...") + QString::fromUtf8(type.Type.name()));
}

// ---- mapping -------------------------------------------------------------------

QString TTypeMapping::XmlSafeName(const QString& name)
{
    QString result = name;
    result.replace(QLatin1Char('<'), QLatin1Char('.'));
    result.replace(QLatin1Char('>'), QLatin1Char('.'));
    return result;
}

void TTypeMapping::Populate(QMetaType type)
{
    // MapMembers leaves its entries behind when it throws, so a later call must start from an
    // empty path or it could report a recursion that is not there.
    FPath.clear();
    Map = TMemberMap();
    Map.NodeType = TMemberNodeType::ntElement;
    Map.Value = TSerialType::Of(type);
    const QMetaObject* gadget = Map.Value.Kind == TSerialKind::Gadget ? Map.Value.GadgetType() : nullptr;
    TKarvexAttribute root;
    // The kxRoot name is used as given. Otherwise the class name loses its scope, "TOuter::TInner"
    // giving "TInner", and types that are no gadget use their full type name, "QList<int>" giving
    // "QList.int.".
    if (gadget && TAttrUtils::HasAttribute(gadget, TKarvexAttribute::Root, &root))
        Map.NodeName = root.Name;
    else if (gadget)
        Map.NodeName = XmlSafeName(QString::fromUtf8(BareEnumName(gadget->className())));
    else
        Map.NodeName = XmlSafeName(QString::fromUtf8(type.name()));
    if (Map.Value.Kind == TSerialKind::List)
        MapList(Map, type);
    else if (gadget)
        Map.List = MapMembers(gadget);
}

void TTypeMapping::MapList(TMemberMap& map, QMetaType listType)
{
    map.isList = true;
    map.ItemNodeName = QStringLiteral("item");
    map.Item = TSerialType::Of(TSvRttiInfo::GetEnumeratorType(listType));
    // For a list, List holds the members of the element type. The serializer treats an empty List
    // as a list of scalars and goes by Item instead.
    if (map.Item.Kind == TSerialKind::Gadget)
        map.List = MapMembers(map.Item.GadgetType());
}

QList<TMemberMap> TTypeMapping::MapMembers(const QMetaObject* type)
{
    // The path holds only the gadgets between the root and this one. Two sibling members of one
    // type are therefore fine, but a gadget that reaches itself, even through a pointer or a list,
    // raises; mapping it would never end.
    if (FPath.contains(type))
        throw EXmlSerializationError(
            QStringLiteral("Recursive type not supported: %1").arg(QString::fromUtf8(type->className())));
    FPath.append(type);
    QList<TMemberMap> result;
    for (const QMetaProperty& prop : TSvRttiInfo::GetProperties(type)) {
        TMemberMap member = MapMember(prop);
        if (member.NodeType != TMemberNodeType::ntNone)
            result.append(std::move(member));
    }
    FPath.removeLast();
    return result;
}

TMemberMap TTypeMapping::MapMember(const QMetaProperty& prop)
{
    // Attributes are looked up in the class that declares the property, so an inherited member
    // keeps those given in its base class.
    const QMetaObject* owner = prop.enclosingMetaObject();
    const QString fullName = QString::fromUtf8(owner->className()) + QLatin1Char('.') + QString::fromUtf8(prop.name());
    TMemberMap map;
    map.Member = prop;
    map.NodeName = QString::fromUtf8(prop.name());
    map.NodeType = TMemberNodeType::ntElement;
    int others = 0;
    // Later entries override earlier ones. kxElement "id" followed by kxAttribute gives an
    // attribute called "id"; in the reverse order kxElement turns the member back into an element.
    for (const TKarvexAttribute& attr : TAttrUtils::GetAttributes(owner, prop.name())) {
        if (attr.Kind == TKarvexAttribute::Ignore) {
            map.NodeType = TMemberNodeType::ntNone;
            map.NodeName.clear();
        } else if (attr.Kind == TKarvexAttribute::Element) {
            map.NodeType = TMemberNodeType::ntElement;
            map.NodeName = attr.Name;
        } else if (attr.Kind == TKarvexAttribute::Attribute) {
            map.NodeType = TMemberNodeType::ntAttribute;
        } else {
            // Kinds other than the three above are counted, and a single one is enough to raise
            // below.
            ++others;
        }
    }
    if (others > 0)
        throw EXmlSerializationError(QStringLiteral("A member can have only one TCustomXmlAttribute: ") + fullName);
    // Leaving before the type is examined lets kxIgnore hide members that would raise, such as
    // those of a recursive type.
    if (map.NodeType == TMemberNodeType::ntNone)
        return map;
    map.Value = TSerialType::Of(prop.metaType(), prop);
    if (map.Value.Kind == TSerialKind::List) {
        if (map.NodeType == TMemberNodeType::ntAttribute)
            throw EXmlSerializationError(QStringLiteral("TXmlAttributeAttribute not supported for this member: ")
                                         + fullName);
        MapList(map, prop.metaType());
        // Lists return ahead of the access test below, so a list without a setter stays in the
        // map; ReadComplexMember checks for the setter before storing.
        return map;
    }
    const bool isPointer = map.Value.Kind == TSerialKind::GadgetPointer;
    // A pointer needs no setter because its object can be filled in place. Other members lacking a
    // getter or setter are dropped silently: MapMembers leaves out what is ntNone.
    if (!prop.isReadable() || (!isPointer && !prop.isWritable())) {
        map.NodeType = TMemberNodeType::ntNone;
        return map;
    }
    if (isPointer || map.Value.Kind == TSerialKind::Gadget)
        map.List = MapMembers(map.Value.GadgetType());
    return map;
}

// ---- helpers -------------------------------------------------------------------

void RaiseSerialAssertion(const QString& message)
{
    throw EAssertionFailed(message);
}

void* GadgetPointerTarget(const QVariant& value)
{
    if (!value.isValid() || !value.metaType().flags().testFlag(QMetaType::PointerToGadget))
        return nullptr;
    // The variant stores the pointer itself, so constData is the address of that pointer and one
    // dereference gives the object. The caller does not get ownership, and null may mean either a
    // null pointer or a value of another kind.
    return *static_cast<void* const*>(value.constData());
}
