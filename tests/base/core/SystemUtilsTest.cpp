// Texts, numbers, geometry texts, raising and deferred calls of the lowest
// helper layer. The number and URL texts are file formats: the expected texts
// here are what stored files contain.
#include "base/core/GeometryText.h"
#include "base/core/NumberText.h"
#include "base/core/SystemUtils.h"
#include "base/core/TextCoding.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>

namespace {

// Used in both directions: the text expected for a value, and the value expected for a text.
struct TFloatCase {
    double Value;
    const char* Text;
};

TEST(FloatToTextInvariant, WritesGeneralFormWithFifteenDigits)
{
    // Fifteen significant digits decide the form. 123456789012345 has fifteen and stays plain;
    // 1234567890123456 has sixteen, so it is rounded and gets an exponent, as does 1E15. Small
    // values stay plain down to 0.0001, and 0.00001 becomes 1E-5. The exponent has no plus sign
    // and no padding. The literal 0.99999999999999999 is already exactly 1 as a double.
    const TFloatCase cases[] = {
        {1.5, "1.5"},
        {2, "2"},
        {0, "0"},
        {-0.5, "-0.5"},
        {0.1, "0.1"},
        {double(0.1f), "0.100000001490116"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {100, "100"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {-1e20, "-1E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1e-7, "1E-7"},
        {1.5e-7, "1.5E-7"},
        {0.99999999999999999, "1"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToTextInvariant(c.Value), QString::fromLatin1(c.Text)) << c.Text;
}

TEST(FloatToTextInvariant, FloatArgumentIsWidenedFirst)
{
    // The float nearest to 0.1 is slightly larger, and fifteen digits show the difference once it
    // is a double; 0.5 is exact in both types.
    EXPECT_EQ(FloatToTextInvariant(0.1f), QStringLiteral("0.100000001490116"));
    EXPECT_EQ(FloatToTextInvariant(0.5f), QStringLiteral("0.5"));
}

TEST(TextToFloatInvariant, ReadsPointNumbersOnly)
{
    // Blanks around the number, a plus sign, either case of the exponent letter and a missing
    // leading zero are accepted.
    const TFloatCase good[] = {
        {1.5, "1.5"}, {2, " 2 "}, {-0.5, "-0.5"}, {3, "+3"}, {1e20, "1E20"}, {1e-7, "1e-7"}, {0.5, ".5"},
        {0.100000001490116, "0.100000001490116"},
    };
    for (const auto& c : good)
        EXPECT_DOUBLE_EQ(TextToFloatInvariant(QString::fromLatin1(c.Text)), c.Value) << c.Text;
    // A comma, hexadecimal, a doubled sign, an inner blank or trailing text makes the whole text
    // invalid. The first function raises, the second returns the given 7.
    for (const char* bad : {"", " ", "1,5", "abc", "1.5x", "0x10", "+-1", "1 2"}) {
        EXPECT_THROW(TextToFloatInvariant(QString::fromLatin1(bad)), EConvertError) << bad;
        EXPECT_EQ(TextToFloatDefInvariant(QString::fromLatin1(bad), 7), 7) << bad;
    }
}

TEST(TextToFloatInvariant, ReadsBackEveryWrittenText)
{
    // Fifteen digits can't carry every double exactly, so a relative error of 1e-14 is allowed.
    // They are more than a float needs, so a float must come back unchanged.
    for (double v : {1.5, -0.5, 1e20, 1e-7, 1.0 / 3, 123456.789, double(0.1f)})
        EXPECT_NEAR(TextToFloatInvariant(FloatToTextInvariant(v)), v, std::fabs(v) * 1e-14) << v;
    EXPECT_EQ(float(TextToFloatInvariant(FloatToTextInvariant(0.1f))), 0.1f);
}

TEST(FormatFloatInvariant, FormatsByPattern)
{
    // Halves round away from zero in decimal: 0.125 gives 0.13 and 2.5 gives 3. The double for
    // 2.675 lies slightly below that number, yet 2.68 is expected, so rounding its exact binary
    // value would fail. A result that rounds to zero loses its minus sign.
    struct TCase {
        // "0" forces a digit and "#" drops it when not needed. Semicolons part the forms for
        // positive, negative and zero values; the negative form gets the value without its sign,
        // so -5 gives "(5.00)". Quoted text is copied, "E+" shows a plus sign and "E-" only a
        // minus, and an empty pattern gives the general form.
        const char* Pattern;
        double Value;
        const char* Text;
    } cases[] = {
        {"0.00", 2.675, "2.68"},
        {"0.00", 0.125, "0.13"},
        {"0.00", 1, "1.00"},
        {"0.00", -1.5, "-1.50"},
        {"0.##", 1, "1"},
        {"0.##", 1.25, "1.25"},
        {"#.##", 0.5, ".5"},
        {"#.#", 0.25, ".3"},
        {"0", 2.5, "3"},
        {"0", -0.4, "0"},
        {"00000", 42, "00042"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.00;(0.00)", -5, "(5.00)"},
        {"0.0;-0.0;'zero'", 0, "zero"},
        {"'$'0.00", 3, "$3.00"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.0E-0", 0.00012, "1.2E-4"},
        {"", 1.5, "1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloatInvariant(QString::fromLatin1(c.Pattern), c.Value), QString::fromLatin1(c.Text))
            << c.Pattern << " " << c.Value;
}

TEST(VariantText, NullFloatsAndBooleans)
{
    // Only a variant without a value, or one holding a null pointer, is null. Zero and even a null
    // string are values.
    EXPECT_TRUE(IsVariantNull(QVariant()));
    EXPECT_TRUE(IsVariantNull(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(IsVariantNull(QVariant(0)));
    EXPECT_FALSE(IsVariantNull(QVariant(QString())));

    EXPECT_EQ(VariantToText(QVariant()), QString());
    EXPECT_EQ(VariantToText(QVariant(1.5)), QStringLiteral("1.5"));
    // A float in a variant keeps its own type and is widened before writing, so it shows the same
    // digits as in the float test above.
    EXPECT_EQ(VariantToText(QVariant(0.1f)), QStringLiteral("0.100000001490116"));
    EXPECT_EQ(VariantToText(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(VariantToText(QVariant(false)), QStringLiteral("False"));
    EXPECT_EQ(VariantToText(QVariant(42)), QStringLiteral("42"));
    EXPECT_EQ(VariantToText(QVariant(QStringLiteral("x"))), QStringLiteral("x"));
}

TEST(GeometryText, PointsAndSizes)
{
    EXPECT_EQ(SizeToText(QSize(10, 20)), QStringLiteral("(10,20)"));
    EXPECT_EQ(PointFToText(QPointF(1.5, -2)), QStringLiteral("(1.5,-2)"));
    EXPECT_EQ(PointFToText(QPointF(0.1f, 0)), QStringLiteral("(0.100000001490116,0)"));

    EXPECT_EQ(TextToPoint(QStringLiteral("  (10, 20) ")), QPoint(10, 20));
    EXPECT_EQ(TextToPoint(QStringLiteral("(-7,0)")), QPoint(-7, 0));
    // Unlike TextToPointF below, which answers bad text with (0,0), the integer reader raises.
    for (const char* bad : {"(a,b)", "(10)", "", "(", "(1,2x)"})
        EXPECT_THROW(TextToPoint(QString::fromLatin1(bad)), EConvertError) << bad;

    EXPECT_EQ(TextToPointF(QStringLiteral("(1.5,2.5)")), QPointF(1.5, 2.5));
    EXPECT_EQ(TextToPointF(QStringLiteral(" ( -1 , 1E2 ) ")), QPointF(-1, 100));
    EXPECT_EQ(TextToPointF(QStringLiteral("junk")), QPointF(0, 0));
    // One bad number discards the other too: the result is not (1.5,0).
    EXPECT_EQ(TextToPointF(QStringLiteral("(1.5,x)")), QPointF(0, 0));
    // The comma is always the separator, so this is x 1 and y 5 and not a decimal 1.5.
    EXPECT_EQ(TextToPointF(QStringLiteral("(1,5)")), QPointF(1, 5));
}

// Right is left plus width, here 1 + 10 = 11, whereas QRect::right() would give 10. In the
// rounding case below, 0.5, 1.5, 2.5 and 3.5 become 0, 2, 2 and 4, which leaves a width of 2 and a
// height of 2.
TEST(GeometryText, RectanglesUseExclusiveRightAndBottom)
{
    EXPECT_EQ(RectToText(QRect(1, 2, 10, 20)), QStringLiteral("(1,2,11,22)"));
    EXPECT_EQ(TextToRect(QStringLiteral("(1,2,11,22)")), QRect(1, 2, 10, 20));
    // Halves round to even, as the stored files were written.
    EXPECT_EQ(TextToRect(QStringLiteral("(0.5,1.5,2.5,3.5)")), QRect(QPoint(0, 2), QSize(2, 2)));
    // Too few numbers or none give a default rectangle without an exception.
    EXPECT_EQ(TextToRect(QStringLiteral("(1,2,3)")), QRect());
    EXPECT_EQ(TextToRect(QStringLiteral("bad")), QRect());
}

// One rectangle read from a list holding the object text.
QRectF RectOfObject(const QString& object)
{
    QList<QRectF> list;
    JsonToRectFArray(QLatin1Char('[') + object + QLatin1Char(']'), list);
    // value(0) returns a default rectangle if nothing was read, where plain indexing would go out
    // of range. Conversion errors pass through to the caller.
    return list.value(0);
}

TEST(GeometryText, RectJsonForms)
{
    // Halves go to the even neighbour here too: 0.5 becomes 0, while 1.5 and 2.5 both become 2.
    EXPECT_EQ(RectFToJson(QRectF(QPointF(0.5, 1.5), QPointF(2.5, 3.49))),
              QStringLiteral("{\"left\":0,\"top\":2,\"right\":2,\"bottom\":3}"));
    EXPECT_EQ(RectFArrayToJson({}), QStringLiteral("[]"));
    EXPECT_EQ(RectFArrayToJson({QRectF(0, 0, 1, 1), QRectF(QPointF(-1, 2), QPointF(3, 4))}),
              QStringLiteral("[{\"left\":0,\"top\":0,\"right\":1,\"bottom\":1},{\"left\":-1,\"top\":2,\"right\":3,\"bottom\":4}]"));

    EXPECT_EQ(RectOfObject(QStringLiteral("{ \"left\" : 1, \"top\":2,\"right\":3,\"bottom\":4, \"z\":\"q\" }")),
              QRectF(QPointF(1, 2), QPointF(3, 4)));
    // A missing side counts as zero and the rectangle is not normalised: top 5 with bottom 0 gives
    // a height of -5.
    EXPECT_EQ(RectOfObject(QStringLiteral("{\"top\":5}")), QRectF(QPointF(0, 5), QPointF(0, 0)));
    EXPECT_THROW(RectOfObject(QStringLiteral("{\"left\":x}")), EConvertError);

    // The entry already in the list must survive, as the reader appends: one old and two new make
    // three.
    QList<QRectF> list{QRectF(9, 9, 9, 9)};
    JsonToRectFArray(QStringLiteral("[{\"left\":1,\"top\":2,\"right\":3,\"bottom\":4} , {\"left\":7}]"), list);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1], QRectF(QPointF(1, 2), QPointF(3, 4)));
    EXPECT_EQ(list[2], QRectF(QPointF(7, 0), QPointF(0, 0)));
}

// The texts are real JSON now: separators inside strings, nesting and
// numbers out of range no longer confuse the reader.
TEST(GeometryText, RectJsonIsReadAsJson)
{
    EXPECT_EQ(RectOfObject(QStringLiteral("{\"name\":\"a,b:{c}\",\"left\":1,\"right\":2}")), QRectF(QPointF(1, 0), QPointF(2, 0)));
    EXPECT_EQ(RectOfObject(QStringLiteral("{\"left\":1,\"left\":5}")).left(), 1); // the first of repeated keys
    // Sides must be whole JSON numbers that fit an int; a fraction, a quoted number, an element
    // that is no object and text that is no complete JSON all raise.
    for (const char* bad : {"{\"left\":99999999999}", "{\"left\":1.5}", "{\"left\":\"1\"}", "[1]", "{", "left:1"})
        EXPECT_THROW(RectOfObject(QString::fromLatin1(bad)), EConvertError) << bad;

    QList<QRectF> list;
    EXPECT_THROW(JsonToRectFArray(QStringLiteral("[{\"left\":1},2]"), list), EConvertError);
    EXPECT_THROW(JsonToRectFArray(QString(2000, QLatin1Char('[')) + QString(2000, QLatin1Char(']')), list), EConvertError);
    // The first call had read a valid rectangle before it met the bad element. The empty list
    // shows that results are handed over only when the whole text is good.
    EXPECT_TRUE(list.isEmpty());
}

// Huge sides would overflow int, and their difference the width.
TEST(GeometryText, HugeSidesAreClamped)
{
    // Each side is limited to 100000000 either way before the width is taken, so the largest width
    // is 200000000 and still fits an int.
    const QRect rect = TextToRect(QStringLiteral("(-1e300,0,1e300,5)"));
    EXPECT_EQ(rect.left(), -int(MaxGeometryValue));
    EXPECT_EQ(rect.width(), 2 * int(MaxGeometryValue));
    EXPECT_EQ(RectFToJson(QRectF(QPointF(-1e20, 0), QPointF(1e20, 1))),
              QStringLiteral("{\"left\":-100000000,\"top\":0,\"right\":100000000,\"bottom\":1}"));
    // NaN compares with nothing and can't be limited, so it takes the fallback; infinities are
    // limited like other large values.
    EXPECT_EQ(ClampGeometryValue(qQNaN(), 7), 7);
    EXPECT_EQ(ClampGeometryValue(-qInf()), -MaxGeometryValue);
}

namespace {

// The coding as bytes for a writer is the coded text's bytes, ending in a NUL.
void ExpectCodedBytes(const QString& plain, const char* encoded)
{
    TUrlBytes bytes;
    // ASSERT in a helper leaves only the helper, so the calling loop still goes on to its next
    // case.
    ASSERT_TRUE(URLEncodeSafeBytes(plain, bytes)) << encoded;
    // Even empty text yields one byte, the closing NUL, which counts in size(). That is why the
    // comparison below drops the last byte.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes.back(), '\0');
    EXPECT_EQ(QByteArray(bytes.constData(), bytes.size() - 1), QByteArray(encoded));
}

} // namespace

TEST(URLEncodeSafe, KeepsTheSafeSetAndEncodesUtf8Bytes)
{
    // A blank becomes "+", so a real plus sign has to be coded as %2B or decoding would turn it
    // into a blank. The last character needs two UTF-16 units but is coded as one four-byte UTF-8
    // sequence.
    const struct {
        QString Plain;
        const char* Encoded;
    } cases[] = {
        {QStringLiteral("abcXYZ019"), "abcXYZ019"},
        {QStringLiteral("!$'()*-._@"), "!$'()*-._@"},
        {QStringLiteral("a b"), "a+b"},
        {QStringLiteral(" "), "+"},
        {QStringLiteral("Sans Serif Normal"), "Sans+Serif+Normal"},
        {QStringLiteral("a b~"), "a+b%7E"},
        {QStringLiteral("a\tb"), "a%09b"},
        {QStringLiteral("a+b"), "a%2Bb"},
        {QStringLiteral("{\"a\":1,}"), "%7B%22a%22%3A1%2C%7D"},
        {QStringLiteral("/?&=#%~<>"), "%2F%3F%26%3D%23%25%7E%3C%3E"},
        {QString::fromUtf8("\xC3\xA9"), "%C3%A9"},
        {QString::fromUtf8("\xE4\xB8\xAD"), "%E4%B8%AD"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "%F0%9F%98%80"},
        {QString(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(URLEncodeSafe(c.Plain), QString::fromLatin1(c.Encoded)) << c.Encoded;
        EXPECT_EQ(URLDecodeSafe(QString::fromLatin1(c.Encoded)), c.Plain) << c.Encoded;
        ExpectCodedBytes(c.Plain, c.Encoded);
    }
}

TEST(URLDecodeSafe, FallsBackToTheRawTextOnBadInput)
{
    // Decoding accepts lower-case hex digits, though encoding writes upper-case ones.
    EXPECT_EQ(URLDecodeSafe(QStringLiteral("%c3%a9")), QString::fromUtf8("\xC3\xA9"));
    // The first four have an incomplete or invalid escape; %FF and %C3 are proper escapes whose
    // bytes are no complete UTF-8. Either way the whole text comes back as it was, not a partly
    // decoded one.
    for (const char* raw : {"100%", "%zz", "%4", "a%G1", "%FF", "%C3"})
        EXPECT_EQ(URLDecodeSafe(QString::fromLatin1(raw)), QString::fromLatin1(raw)) << raw;
    // Plain ASCII only turns each "+" into a space.
    for (const auto& [raw, plain] : {std::pair{"Sans+Serif+Normal", "Sans Serif Normal"}, {"+", " "}, {"a++", "a  "}})
        EXPECT_EQ(URLDecodeSafe(QString::fromLatin1(raw)), QString::fromLatin1(plain)) << raw;
    // Unencoded non-ASCII text passes through.
    EXPECT_EQ(URLDecodeSafe(QString::fromUtf8("caf\xC3\xA9+au")), QString::fromUtf8("caf\xC3\xA9 au"));
}

// The coder keeps a run of kept characters as it is and codes the rest byte
// by byte: each UTF-8 length at its bounds, and blanks before and after the
// first coded character.
TEST(URLEncodeSafe, CodesEachUtf8LengthAndBlanksAroundCodedCharacters)
{
    // U+007F is the last one-byte character and U+0080 the first of two bytes; U+07FF and U+0800
    // part two bytes from three. For U+07FF all eleven bits are set, which gives DF BF. A zero
    // character is coded like other controls and does not end the text.
    const struct {
        QString Plain;
        const char* Encoded;
    } cases[] = {
        {QString(QChar(0)), "%00"},
        {QString(QChar(0x7F)), "%7F"},
        {QString(QChar(0x80)), "%C2%80"},
        {QString(QChar(0x7FF)), "%DF%BF"},
        {QString(QChar(0x800)), "%E0%A0%80"},
        {QString(QChar(0xFFFF)), "%EF%BF%BF"},
        {QString::fromUcs4(U"\U0010FFFF"), "%F4%8F%BF%BF"},
        {QString::fromUtf8("a b\xC3\xA9 c"), "a+b%C3%A9+c"},
        {QString::fromUtf8("\xF0\x9F\x98\x80 \xE4\xB8\xAD~"), "%F0%9F%98%80+%E4%B8%AD%7E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(URLEncodeSafe(c.Plain), QString::fromLatin1(c.Encoded)) << c.Encoded;
        ExpectCodedBytes(c.Plain, c.Encoded);
    }
    // A null text is coded to an empty string that is not null, a difference == doesn't show
    // because Qt treats the two as equal.
    EXPECT_FALSE(URLEncodeSafe(QString()).isNull());
}

TEST(URLEncodeSafe, LoneSurrogateGivesTheTextItself)
{
    // A surrogate without its partner has no UTF-8 form. It stands at the end, at the start and
    // before an ordinary character; the blanks show that nothing is coded by halves, as "x y" must
    // not come back as "x+y".
    const QString cases[] = {QStringLiteral("a") + QChar(0xD800), QString(QChar(0xDC00)) + QStringLiteral("a"),
                             QString(QChar(0xD800)) + QStringLiteral("a b"), QStringLiteral("x y") + QChar(0xDFFF)};
    for (const QString& broken : cases) {
        EXPECT_EQ(URLEncodeSafe(broken), broken);
        // Starts with content, so that the check for emptiness proves the failed call cleared it.
        TUrlBytes bytes(1, 'x');
        EXPECT_FALSE(URLEncodeSafeBytes(broken, bytes));
        EXPECT_TRUE(bytes.isEmpty());
    }
}

TEST(TextCoding, TrimControlsCutsBlanksAndControlsAtTheEndsOnly)
{
    struct Case { QString In; QString Out; };
    const Case cases[] = {
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral(" \t\r\n"), QStringLiteral("")},
        {QStringLiteral("\x01 a b \x1f"), QStringLiteral("a b")},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        // Non-breaking and other wide blanks are text, not controls.
        {QString::fromUtf8("\xC2\xA0x\xE3\x80\x80"), QString::fromUtf8("\xC2\xA0x\xE3\x80\x80")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimControls(c.In), c.Out) << c.In.toStdString();
}

TEST(TextCoding, RandomStringsUseTheAlphabetWithoutZero)
{
    // The pattern also matches empty text, so the size check is needed beside it.
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z1-9]*$"));
    for (int i = 0; i < 50; ++i) {
        const QString text = RandomString(8);
        EXPECT_EQ(text.size(), 8);
        EXPECT_TRUE(alphabet.match(text).hasMatch()) << text.toStdString();
    }
    EXPECT_TRUE(RandomString(0).isEmpty());
    EXPECT_TRUE(RandomString(-1).isEmpty());
    // With 61 characters to draw from, a single try would seldom hit "A", so the call is repeated.
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(RandomStringExcept(QStringLiteral("A"), 1), QStringLiteral("A"));
    // The only text of length zero is the excluded one. The call must still return it, as drawing
    // again until the text differs would never end.
    EXPECT_EQ(RandomStringExcept(QString(), 0), QString());
}

TEST(TextCoding, GuidTextIsUpperCaseWithoutBraces)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = NewGUIDText();
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    // The text is a random (version 4) identifier in its usual order.
    const QUuid parsed(a);
    EXPECT_EQ(parsed.version(), QUuid::Random);
    EXPECT_EQ(parsed.toString(QUuid::WithoutBraces).toUpper(), a);
    EXPECT_NE(a, NewGUIDText());
}

TEST(TextCoding, GuidTextIsAGuidAndNothingElse)
{
    // Either case is fine, and braces only as a pair. Extra characters at either end, one missing
    // digit, empty text and the null identifier are refused.
    const QString id = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    for (const QString& good : {id, id.toUpper(), QLatin1Char('{') + id + QLatin1Char('}')})
        EXPECT_TRUE(IsGUIDText(good)) << good.toStdString();
    // QUuid reads the first 36 characters and ignores what follows.
    for (const QString& bad : {id + QStringLiteral("/../../x"), id + QLatin1Char(' '), QLatin1Char(' ') + id, id.left(35),
                               QStringLiteral("{") + id, QString(), QStringLiteral("00000000-0000-0000-0000-000000000000")})
        EXPECT_FALSE(IsGUIDText(bad)) << bad.toStdString();
}

TEST(RaiseHelpers, RaiseTheirClassesWithTheMessage)
{
    try {
        RaiseUnknownError();
    } catch (const EKarvexError&) {
        FAIL() << "a plain error is no EKarvexError";
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("UnKnown Error."));
        EXPECT_STREQ(e.what(), "UnKnown Error.");
    }
    try {
        throw EIngoreInfoError(QString::fromUtf8("caf\xC3\xA9"));
    } catch (const EKarvexError& e) {
        // Catching by reference keeps the real class, so the handler for the base can still tell
        // which error it was. what() gives the message in UTF-8.
        EXPECT_NE(dynamic_cast<const EIngoreInfoError*>(&e), nullptr);
        EXPECT_EQ(e.Message(), QString::fromUtf8("caf\xC3\xA9"));
        EXPECT_STREQ(e.what(), "caf\xC3\xA9");
    }
    EXPECT_THROW(AssertArgument(false, QStringLiteral("bad arg")), EAssertionFailed);
    EXPECT_NO_THROW(AssertCondition(true, QStringLiteral("fine")));
    try {
        AssertCondition(false, QStringLiteral("not assigned"));
    } catch (const EAssertionFailed& e) {
        // Only the start is compared, since more text follows in brackets.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("not assigned (")));
    }
}

TEST(FreeAndNilObject, FreesBeforeClearing)
{
    struct TProbe {
        std::unique_ptr<TProbe>* Holder = nullptr;
        bool* HeldWhileDying = nullptr;
        // The probe looks at its holder while being destroyed. A plain reset() clears the pointer
        // first and deletes afterwards, so it would record false here.
        ~TProbe() { *HeldWhileDying = Holder->get() == this; }
    };
    // Lives outside the probe, because it is read after the probe is gone.
    bool held = false;
    auto probe = std::make_unique<TProbe>();
    probe->Holder = &probe;
    probe->HeldWhileDying = &held;
    FreeAndNilObject(probe);
    EXPECT_TRUE(held);
    EXPECT_EQ(probe, nullptr);

    int* raw = new int(3);
    FreeAndNilObject(raw);
    EXPECT_EQ(raw, nullptr);
}

class TOwner : public Rtl::TFreeNotifier {};

TEST(CallByTimeOut, ZeroDelayRunsAtOnce)
{
    int runs = 0;
    // Runs inside the call itself, so no clock has to be moved, and no owner is needed.
    CallByTimeOut(0, [&] { ++runs; }, nullptr);
    EXPECT_EQ(runs, 1);
}

TEST(CallByTimeOut, RunsOnceAfterTheDelay)
{
    // Must be in place before the call is scheduled; time then moves by Advance alone. 99 is one
    // short of the delay, the next step reaches exactly 100 and runs the call, and the further
    // 1000 would reveal a repeating timer.
    Rtl::TManualClockScope clock;
    TOwner owner;
    int runs = 0;
    CallByTimeOut(100, [&] { ++runs; }, &owner);
    clock.Advance(99);
    EXPECT_EQ(runs, 0);
    clock.Advance(1);
    EXPECT_EQ(runs, 1);
    clock.Advance(1000);
    EXPECT_EQ(runs, 1);
}

TEST(CallByTimeOut, DeadOwnerDropsTheCall)
{
    Rtl::TManualClockScope clock;
    // Held by a pointer so that it can die at a chosen moment, between scheduling and the due
    // time.
    auto owner = std::make_unique<TOwner>();
    bool ran = false;
    CallByTimeOut(50, [&] { ran = true; }, owner.get());
    owner.reset();
    // Goes well past the delay of 50, so the call would have run if the owner's death had not
    // dropped it.
    clock.Advance(100);
    EXPECT_FALSE(ran);
}

} // namespace
