/*
 * Turns a double into text under a pattern of digit places. The value is first reduced to at most
 * 15 decimal digits and a point position, and rounding works on those digits, so 1.005 under
 * "0.00" gives 1.01 although the stored double lies just below it. The pattern is split into
 * sections, the chosen one is parsed into tokens and place counts, the digits are cut and padded
 * to those counts, and the tokens are rendered in order. The minus sign and the zero section are
 * settled only after rounding, which can turn a small value into zero.
 */
#include "base/core/FloatFormat.h"

#include "base/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

void TDecimalDigits::RoundToDigits(int count)
{
    if (count >= int(Digits.size()))
        return;
    // The first digit lies too far below the last kept place to round up: 0.04 under "0" has
    // PointPos -1 and becomes zero. A count of 0 must go on, since 0.6 under "0" carries to 1.
    if (count < 0) {
        Digits.clear();
        PointPos = 0;
        return;
    }
    const bool up = Digits[count] >= '5';
    Digits.resize(count);
    if (up) {
        int i = count - 1;
        while (i >= 0 && Digits[i] == '9')
            Digits[i--] = '0';
        if (i >= 0) {
            ++Digits[i];
        } else {
            // The carry ran off the front: 9.996 cut to three digits goes from 999 to 000 and then
            // 1000 with PointPos 2, which reads as 10.
            Digits.insert(Digits.begin(), '1');
            ++PointPos;
        }
    }
    while (!Digits.empty() && Digits.back() == '0')
        Digits.pop_back();
    if (Digits.empty())
        PointPos = 0;
}

TDecimalDigits DecimalDigits15(double value)
{
    TDecimalDigits result;
    result.Negative = std::signbit(value);
    // Leaves PointPos at 0 for zero, while the sign of -0.0 is still recorded.
    if (value == 0)
        return result;
    // "d.dddddddddddddde±x": correctly rounded to 15 significant digits.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific, 14).ptr;
    const char* p = buffer;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.')
            result.Digits.push_back(*p);
    }
    // The buffer is not terminated: read the exponent only up to the end.
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so the plus is stepped over.
    if (p < end)
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, exponent);
    // The scientific text has one digit before the point and 0.Digits has none: 1234.5 is written
    // with e+03 and gets PointPos 4.
    result.PointPos = exponent + 1;
    while (!result.Digits.empty() && result.Digits.back() == '0')
        result.Digits.pop_back();
    return result;
}

namespace {

enum class TTokenKind { Literal, IntPlace, Point, FracPlace, Exponent };

struct TToken {
    TTokenKind Kind;
    QString Text;
};

struct TSection {
    std::vector<TToken> Tokens;
    int IntPlaces = 0;
    int MinInt = 0;
    int FracPlaces = 0;
    int MinFrac = 0;
    bool Thousands = false;
    bool Scientific = false;
    bool ExpAlwaysSigned = false;
    int ExpDigits = 0;
    QChar ExpChar;
};

// Quotes are kept in the sections because ParseSection needs them to tell literal text from
// places. Empty sections are kept too, so that the index still tells positive, negative and zero
// apart.
QStringList SplitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

TSection ParseSection(const QString& text)
{
    TSection s;
    bool afterPoint = false;
    auto literal = [&s](const QString& t) { s.Tokens.push_back({TTokenKind::Literal, t}); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '\'' || c == '"') {
            const qsizetype close = text.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the section.
            const qsizetype stop = close < 0 ? text.size() : close;
            literal(text.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++s.FracPlaces;
                // The last '0' decides: "0.0#0" keeps three fraction digits.
                if (c == '0')
                    s.MinFrac = s.FracPlaces;
                s.Tokens.push_back({TTokenKind::FracPlace, {}});
            } else {
                ++s.IntPlaces;
                // From the first '0' on, further integer places are required too, so "#0##" needs
                // three digits.
                if (c == '0' || s.MinInt > 0)
                    ++s.MinInt;
                s.Tokens.push_back({TTokenKind::IntPlace, {}});
            }
        } else if (c == '.' && !afterPoint && !s.Scientific) {
            afterPoint = true;
            s.Tokens.push_back({TTokenKind::Point, {}});
        } else if (c == ',') {
            // A comma leaves no token. Before the point it turns on grouping for the whole integer
            // part; after it, it is ignored.
            s.Thousands = s.Thousands || !afterPoint;
        } else if ((c == 'E' || c == 'e') && !s.Scientific && i + 1 < text.size()
                   && (text.at(i + 1) == '+' || text.at(i + 1) == '-')) {
            s.Scientific = true;
            s.ExpChar = c;
            s.ExpAlwaysSigned = text.at(i + 1) == '+';
            i += 1;
            while (i + 1 < text.size() && text.at(i + 1) == '0') {
                ++s.ExpDigits;
                ++i;
            }
            s.Tokens.push_back({TTokenKind::Exponent, {}});
        } else {
            // A second point and an E without a sign after it also end up here.
            literal(QString(c));
        }
    }
    return s;
}

struct TFormatted {
    QString IntDigits;
    QString FracDigits;
    int Exponent = 0;
    bool IsZero = true;
};

TFormatted RoundForSection(const TSection& s, double absValue)
{
    TDecimalDigits d = DecimalDigits15(absValue);
    TFormatted f;
    const int intCount = s.Scientific ? qMax(1, s.IntPlaces) : 0;
    // In fixed notation the digits before the point are kept plus the fraction places: 1234.567
    // under "0.00" keeps 4 + 2.
    d.RoundToDigits(s.Scientific ? intCount + s.FracPlaces : d.PointPos + s.FracPlaces);
    f.IsZero = d.IsZero();
    const QString digits = QString::fromLatin1(d.Digits.data(), qsizetype(d.Digits.size()));
    if (s.Scientific) {
        // Must follow the rounding, since a carry moves the point: 9.999 under "0.00E+00" becomes
        // 1 with PointPos 2 and prints as 1.00E+01.
        f.Exponent = f.IsZero ? 0 : d.PointPos - intCount;
        f.IntDigits = digits.left(intCount).leftJustified(intCount, '0');
        f.FracDigits = digits.mid(intCount);
    } else if (d.PointPos > 0) {
        // Digits carries no trailing zeros, so 1200 arrives as "12" with PointPos 4 and is filled
        // up again.
        f.IntDigits = digits.left(d.PointPos).leftJustified(d.PointPos, '0');
        f.FracDigits = digits.mid(d.PointPos);
    } else if (!f.IsZero) {
        // 0.05 is "5" with PointPos -1, so one zero goes in front.
        f.FracDigits = QString(-d.PointPos, '0') + digits;
    }
    f.FracDigits = f.FracDigits.leftJustified(s.FracPlaces, '0');
    while (f.FracDigits.size() > s.MinFrac && f.FracDigits.endsWith('0'))
        f.FracDigits.chop(1);
    if (s.Scientific && f.IsZero)
        f.IntDigits.clear();
    while (f.IntDigits.startsWith('0'))
        f.IntDigits.remove(0, 1);
    if (f.IntDigits.size() < s.MinInt)
        f.IntDigits = f.IntDigits.rightJustified(s.MinInt, '0');
    return f;
}

void AppendIntDigits(QString& out, const TSection& s, const QString& digits, int from, int count)
{
    const int length = int(digits.size());
    for (int j = from; j < from + count; ++j) {
        out.append(digits.at(j));
        // Counted from the right end of the whole integer part, so the commas fall alike whether
        // the digits come in one call or place by place: 1234567 gets them after 1 and 4.
        const int right = length - 1 - j;
        if (s.Thousands && right > 0 && right % 3 == 0)
            out.append(',');
    }
}

QString Render(const TSection& s, const TFormatted& f)
{
    QString out;
    const int length = int(f.IntDigits.size());
    int intIndex = 0;
    int fracIndex = 0;
    for (const TToken& token : s.Tokens) {
        switch (token.Kind) {
        case TTokenKind::Literal:
            out.append(token.Text);
            break;
        case TTokenKind::IntPlace: {
            // The first place takes every digit the pattern has no room for.
            const int first = length - s.IntPlaces + intIndex;
            // With one place and 123, first is 2 and all three digits go out here. With three
            // places and 5, the first two print nothing and the third prints the 5.
            if (intIndex == 0)
                AppendIntDigits(out, s, f.IntDigits, 0, qMax(0, first + 1));
            else if (first >= 0)
                AppendIntDigits(out, s, f.IntDigits, first, 1);
            ++intIndex;
            break;
        }
        case TTokenKind::Point:
            // No token would print the integer digits otherwise: 12.5 under ".00" gives 12.50.
            if (s.IntPlaces == 0)
                AppendIntDigits(out, s, f.IntDigits, 0, length);
            if (!f.FracDigits.isEmpty())
                out.append('.');
            break;
        case TTokenKind::FracPlace:
            if (fracIndex < f.FracDigits.size())
                out.append(f.FracDigits.at(fracIndex));
            ++fracIndex;
            break;
        case TTokenKind::Exponent:
            out.append(s.ExpChar);
            if (f.Exponent < 0)
                out.append('-');
            else if (s.ExpAlwaysSigned)
                out.append('+');
            out.append(QString::number(std::abs(f.Exponent)).rightJustified(s.ExpDigits, '0'));
            break;
        }
    }
    return out;
}

} // namespace

QString FormatFloatInvariant(const QString& pattern, double value)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return FloatToTextInvariant(value);
    const QStringList sections = SplitSections(pattern);
    const bool negative = value < 0;
    const double absValue = std::fabs(value);
    bool minus = negative;
    TSection section = ParseSection(sections.at(0));
    // A negative section brings its own sign or brackets, so no minus is added; an empty one falls
    // back to the first section with a minus.
    if (negative && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = ParseSection(sections.at(1));
        minus = false;
    }
    TFormatted formatted = RoundForSection(section, absValue);
    // Judged on the rounded digits: -0.001 under "0.00" prints 0.00 without a minus.
    if (formatted.IsZero) {
        minus = false;
        if (sections.size() > 2 && !sections.at(2).isEmpty()) {
            section = ParseSection(sections.at(2));
            formatted = RoundForSection(section, 0);
        }
    }
    const QString text = Render(section, formatted);
    return minus ? QStringLiteral("-") + text : text;
}
