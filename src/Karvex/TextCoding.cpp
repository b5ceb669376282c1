/*
 * Makes random strings and GUID text, reads length-prefixed strings and codes text for URLs. The
 * URL functions work on UTF-8 bytes and are all or nothing: input that cannot be converted comes
 * back unchanged, with no sign of the failure to the caller.
 */
#include "Karvex/TextCoding.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUuid>

namespace {

const char kRandomAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz123456789";
// Leaves out the closing NUL, so that bounded() below never picks it.
constexpr int kRandomAlphabetLength = sizeof(kRandomAlphabet) - 1;

bool IsKeptUrlByte(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // Plus and percent are not in the list: they have a meaning in the coded text and must be
    // escaped to survive decoding.
    switch (c) {
    case '!': case '$': case '\'': case '(': case ')': case '*':
    case '-': case '.': case '_': case '@':
        return true;
    default:
        return false;
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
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

QString NewGUIDText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString ShortStringToText(const QByteArray& shortString)
{
    if (shortString.isEmpty())
        return QString();
    // The first byte holds the length. It is read unsigned, so 200 does not turn negative, and is
    // cut to the bytes present: a length of 10 with 3 bytes following gives 3.
    const int length = qMin(int(quint8(shortString.at(0))), int(shortString.size()) - 1);
    return QString::fromLatin1(shortString.constData() + 1, length);
}

QString URLEncodeSafe(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    // Text with an unpaired surrogate has no valid UTF-8 form.
    if (encoder.hasError())
        return text;
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    // Room for the worst case, where each byte becomes three. "a b+é" becomes "a+b%2B%C3%A9".
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (IsKeptUrlByte(c)) {
            out.append(c);
        } else if (c == ' ') {
            out.append('+');
        } else {
            const auto b = quint8(c);
            out.append('%');
            out.append(kHex[b >> 4]);
            out.append(kHex[b & 0x0F]);
        }
    }
    return QString::fromLatin1(out);
}

QString URLDecodeSafe(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '+') {
            out.append(' ');
        } else if (c == '%') {
            // A percent sign needs two bytes after it; "100%" therefore returns as it came.
            if (i + 2 >= bytes.size())
                return text;
            const int high = HexValue(bytes.at(i + 1));
            const int low = HexValue(bytes.at(i + 2));
            if (high < 0 || low < 0)
                return text;
            out.append(char(high * 16 + low));
            // Steps over the two hex digits; the loop itself steps over the percent sign.
            i += 2;
        } else {
            out.append(c);
        }
    }
    // Bytes are decoded only once all are collected, as one character may span several escapes.
    // The BOM flag keeps a leading byte order mark as a character instead of dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = decoder.decode(out);
    if (decoder.hasError())
        return text;
    return decoded;
}
