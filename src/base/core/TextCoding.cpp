#include "base/core/TextCoding.h"

#include <algorithm>
#include <cstring>

#include <QRandomGenerator>
#include <QVarLengthArray>
#include <QStringDecoder>
#include <QUuid>

bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

namespace {

const char kRandomAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz123456789";
constexpr int kRandomAlphabetLength = sizeof(kRandomAlphabet) - 1;

// A "%" not followed by two hexadecimal digits.
bool HasMalformedPercent(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'%' && (i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2])))
            return true;
    return false;
}

} // namespace

QString RandomString(int count)
{
    QString result;
    if (count <= 0)
        return result;
    result.reserve(count);
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < count; ++i)
        result.append(QLatin1Char(kRandomAlphabet[random->bounded(kRandomAlphabetLength)]));
    return result;
}

QString RandomStringExcept(const QString& except, int count)
{
    // With count <= 0 the only possible result is empty; do not loop forever.
    QString result = RandomString(count);
    while (count > 0 && result == except)
        result = RandomString(count);
    return result;
}

namespace {

// Upper-case hexadecimal digits of the value, most significant first.
QChar* PutHex(QChar* out, quint64 value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[i] = QLatin1Char(hex[value & 0xF]);
    return out + digits;
}

} // namespace

bool IsGUIDText(const QString& text)
{
    const QUuid uuid = QUuid::fromString(text);
    return !uuid.isNull()
        && (text.compare(uuid.toString(QUuid::WithoutBraces), Qt::CaseInsensitive) == 0
            || text.compare(uuid.toString(QUuid::WithBraces), Qt::CaseInsensitive) == 0);
}

QString NewGUIDText()
{
    // Every new component asks for one: written in upper case at once
    // rather than as a lower-case text converted afterwards.
    const QUuid uuid = QUuid::createUuid();
    QString text(36, Qt::Uninitialized);
    QChar* out = text.data();
    out = PutHex(out, uuid.data1, 8);
    *out++ = u'-';
    out = PutHex(out, uuid.data2, 4);
    *out++ = u'-';
    out = PutHex(out, uuid.data3, 4);
    *out++ = u'-';
    out = PutHex(out, quint64(uuid.data4[0]) << 8 | uuid.data4[1], 4);
    *out++ = u'-';
    quint64 node = 0;
    for (int i = 2; i < 8; ++i)
        node = node << 8 | uuid.data4[i];
    PutHex(out, node, 12);
    return text;
}

namespace {

// Letters, digits and -._!$'()*@ stand for themselves in the stored form.
bool IsKeptInUrl(char16_t u)
{
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    return u != 0 && u < 0x80 && std::strchr("-._!$'()*@", char(u)) != nullptr;
}

void PutPercentByte(TUrlBytes& out, unsigned byte)
{
    static const char hex[] = "0123456789ABCDEF";
    const char coded[3] = {'%', hex[byte >> 4], hex[byte & 0xF]};
    out.append(coded, 3);
}

// The code point at i (a surrogate pair counts as one), or -1 for a
// surrogate without its partner, which no UTF-8 can hold.
char32_t CodePointAt(QStringView text, qsizetype& i)
{
    const char16_t u = text[i].unicode();
    if (!QChar::isSurrogate(u))
        return u;
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return QChar::surrogateToUcs4(u, text[++i].unicode());
    return char32_t(-1);
}

void PutCodePoint(TUrlBytes& out, char32_t code)
{
    if (code < 0x80) {
        PutPercentByte(out, code);
    } else if (code < 0x800) {
        PutPercentByte(out, 0xC0 | code >> 6);
        PutPercentByte(out, 0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        PutPercentByte(out, 0xE0 | code >> 12);
        PutPercentByte(out, 0x80 | (code >> 6 & 0x3F));
        PutPercentByte(out, 0x80 | (code & 0x3F));
    } else {
        PutPercentByte(out, 0xF0 | code >> 18);
        PutPercentByte(out, 0x80 | (code >> 12 & 0x3F));
        PutPercentByte(out, 0x80 | (code >> 6 & 0x3F));
        PutPercentByte(out, 0x80 | (code & 0x3F));
    }
}

} // namespace

namespace {

// The coding of text appended to out; false for a text without UTF-8.
bool AppendUrlCoded(QStringView text, TUrlBytes& out)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (IsKeptInUrl(u)) {
            out.append(char(u));
        } else if (u == ' ') {
            out.append('+');
        } else {
            const char32_t code = CodePointAt(text, i);
            if (code == char32_t(-1))
                return false;
            PutCodePoint(out, code);
        }
    }
    return true;
}

// The text with each blank a "+".
QString BlanksAsPlus(const QString& text)
{
    QString out(text.size(), Qt::Uninitialized);
    std::replace_copy(text.begin(), text.end(), out.begin(), QChar(u' '), QChar(u'+'));
    return out;
}

} // namespace

QString URLEncodeSafe(const QString& text)
{
    // Every component writes a handful of texts this way, most of them empty
    // or holding only kept characters and blanks: those are their own coding
    // but for the blanks.
    qsizetype first = 0;
    bool blanks = false;
    for (; first < text.size(); ++first) {
        const char16_t u = text[first].unicode();
        if (u == ' ')
            blanks = true;
        else if (!IsKeptInUrl(u))
            break;
    }
    if (text.isEmpty())
        return QStringLiteral(""); // never null, as the coding of nothing always was
    if (first == text.size())
        return blanks ? BlanksAsPlus(text) : text;
    // A text that has no UTF-8 (a lone surrogate) is stored as it is.
    TUrlBytes out;
    if (!AppendUrlCoded(text, out))
        return text;
    return QString::fromLatin1(out.constData(), out.size());
}

bool URLEncodeSafeBytes(QStringView text, TUrlBytes& out)
{
    out.clear();
    if (!AppendUrlCoded(text, out)) {
        out.clear();
        return false;
    }
    out.append('\0');
    return true;
}

QString URLDecodeSafe(const QString& text)
{
    // ASCII without "%" decodes to itself with each "+" a space; most stored
    // texts are like that (a font's display name has its spaces as "+"), and
    // the full decoding costs several conversions. Most stored texts a
    // component reads are empty.
    if (text.isEmpty())
        return text;
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](QChar c) { return c.unicode() < 0x80 && c != QLatin1Char('%'); });
    if (plain)
        return text.contains(QLatin1Char('+')) ? QString(text).replace(QLatin1Char('+'), QLatin1Char(' ')) : text;
    // Qt passes a malformed "%" sequence through; here the text stays as it is.
    if (HasMalformedPercent(text))
        return text;
    QByteArray bytes = text.toUtf8();
    bytes.replace('+', ' ');
    const QByteArray out = QByteArray::fromPercentEncoding(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = decoder.decode(out);
    if (decoder.hasError())
        return text;
    return decoded;
}

QString TrimControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}
