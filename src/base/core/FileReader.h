#pragma once
// Text files of "key=value" lines, and the text decoding shared with the ini
// reader: a byte-order mark decides the encoding, else a default does.
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <optional>

// An encoding together with whether its byte-order mark is written.
struct TTextEncoding {
    QStringConverter::Encoding Codec = QStringConverter::Utf8;
    bool WithBom = false;

    static TTextEncoding Utf8() { return {QStringConverter::Utf8, false}; }
    static TTextEncoding Utf8WithBom() { return {QStringConverter::Utf8, true}; }
    static TTextEncoding Utf16LE() { return {QStringConverter::Utf16LE, true}; }
    static TTextEncoding Utf16BE() { return {QStringConverter::Utf16BE, true}; }

    friend bool operator==(const TTextEncoding&, const TTextEncoding&) = default;
};

// The encoding announced by a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark
// at the start of bytes, and the mark's length.
std::optional<TTextEncoding> DetectByteOrderMark(const QByteArray& bytes, int* markLength = nullptr);
// Decodes bytes: a byte-order mark decides the encoding; without one,
// fallback does. Bytes that are not valid in the encoding become U+FFFD.
QString DecodeTextBytes(const QByteArray& bytes, const TTextEncoding& fallback, TTextEncoding* used = nullptr);
// The text in the encoding, led by its byte-order mark when WithBom is set.
QByteArray EncodeTextBytes(const QString& text, const TTextEncoding& encoding);
// Lines broken at CR LF, CR or LF; a final line break opens no further line.
QStringList SplitTextLines(const QString& text);
// Removes blanks and control characters (everything up to U+0020) at both ends.
QString TrimBlanksAndControls(const QString& text);

// Keys and values of "key=value" lines: the first "=" separates, key and
// value are trimmed, a line starting with ";" is a comment, a line without a
// key is skipped, and a key given again takes the later value.
class TProperties {
public:
    // Reads from the current position to the end and adds to what is loaded.
    void LoadFromStream(QIODevice& stream);
    void LoadFromText(const QString& text);

    int Count() const { return static_cast<int>(FHashMap.size()); }
    // Empty when the key is absent.
    QString Values(const QString& name) const { return FHashMap.value(name); }

    // Used when the text carries no byte-order mark; UTF-8 at first.
    TTextEncoding DefaultEncoding() const { return FDefaultEncoding; }
    void SetDefaultEncoding(const TTextEncoding& encoding) { FDefaultEncoding = encoding; }

private:
    void ParseLine(const QString& line);

    QHash<QString, QString> FHashMap;
    TTextEncoding FDefaultEncoding = TTextEncoding::Utf8();
};
