/*
 * Decodes and encodes text, cuts it into lines and collects key and value pairs from them.
 * TProperties sends a stream through DecodeTextBytes, SplitTextLines and ParseLine into its hash;
 * LoadFromText joins that path after the decoding. Loading never clears the hash, so later texts
 * add to earlier ones or override them.
 */
#include "base/core/FileReader.h"

#include <QStringDecoder>
#include <QStringEncoder>

std::optional<TTextEncoding> DetectByteOrderMark(const QByteArray& bytes, int* markLength)
{
    struct TMark {
        const char* bytes;
        int length;
        TTextEncoding encoding;
    };
    // No mark is the start of another, so their order does not matter.
    static const TMark marks[] = {
        {"\xEF\xBB\xBF", 3, TTextEncoding::Utf8WithBom()},
        {"\xFF\xFE", 2, TTextEncoding::Utf16LE()},
        {"\xFE\xFF", 2, TTextEncoding::Utf16BE()},
    };
    for (const TMark& mark : marks) {
        if (bytes.startsWith(QByteArrayView(mark.bytes, mark.length))) {
            if (markLength)
                *markLength = mark.length;
            return mark.encoding;
        }
    }
    // Set to zero here so that a caller can cut the mark off without testing the result first.
    if (markLength)
        *markLength = 0;
    return std::nullopt;
}

QString DecodeTextBytes(const QByteArray& bytes, const TTextEncoding& fallback, TTextEncoding* used)
{
    int markLength = 0;
    const TTextEncoding encoding = DetectByteOrderMark(bytes, &markLength).value_or(fallback);
    if (used)
        *used = encoding;
    // The mark is cut off below, so the flag stops the decoder from dropping a second U+FEFF that
    // belongs to the text.
    QStringDecoder decoder(encoding.Codec, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes).sliced(markLength));
}

QByteArray EncodeTextBytes(const QString& text, const TTextEncoding& encoding)
{
    QStringEncoder::Flags flags = QStringConverter::Flag::Default;
    if (encoding.WithBom)
        flags |= QStringConverter::Flag::WriteBom;
    QStringEncoder encoder(encoding.Codec, flags);
    return encoder.encode(text);
}

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one break. In "a\r\nb\n" the CR at 1 moves i to 2 and start to 3; the LF
        // at 4 sets start to 5, the size, so the lines are "a" and "b".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    // Text with nothing to trim is returned as it is, without a new string; text of blanks alone
    // gives an empty one.
    return (first == 0 && last == text.size()) ? text : text.mid(first, last - first);
}

void TProperties::LoadFromStream(QIODevice& stream)
{
    LoadFromText(DecodeTextBytes(stream.readAll(), FDefaultEncoding));
}

void TProperties::LoadFromText(const QString& text)
{
    for (const QString& line : SplitTextLines(text))
        ParseLine(line);
}

void TProperties::ParseLine(const QString& line)
{
    // Tested before any trimming, so " ;a=1" is no comment and stores the key ";a".
    if (line.startsWith(u';'))
        return;
    const qsizetype separator = line.indexOf(u'=');
    if (separator < 0)
        return;
    const QString key = TrimBlanksAndControls(line.left(separator));
    if (key.isEmpty())
        return;
    // Only the first "=" separates: "a = b=c" stores "b=c" under "a".
    FHashMap.insert(key, TrimBlanksAndControls(line.mid(separator + 1)));
}
