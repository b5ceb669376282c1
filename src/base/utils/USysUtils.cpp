/*
 * Gathers small stateless helpers: loading compiled-in resources, telling image types apart,
 * checking names, splitting text, and describing the system. The resource loaders build their path
 * with ResourcePathOf; an image that fails to load comes back null, while a stream that fails to
 * open raises an error. SplitText picks one of two local splitters by its mode, and
 * TextToPinyinInitials sends one character at a time through a GBK encoder and a table of code
 * ranges. The only data kept between calls are the compiled file-name patterns.
 */
#include "base/utils/USysUtils.h"

#include "base/core/Error.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QSysInfo>
#include <QVersionNumber>

#include <array>

// ---- Built-in resources ----

QString ResourcePathOf(const QString& key)
{
    return QStringLiteral(":/") + key;
}

QImage LoadBitmapFromResourceKey(const QString& key)
{
    // QImage may be decoded on any thread, so no hand-over to the main thread
    // is needed.
    QImage image;
    // An empty key would name the resource root ":/", so it is refused before loading is tried.
    if (key.isEmpty() || !image.load(ResourcePathOf(key)))
        return {};
    // Whatever the stored format was, callers get premultiplied ARGB, so they can work on the
    // pixels without checking the format.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString ResourceKeyFromPath(const QString& path)
{
    QString key = path;
    // The doubled separators must go first, so that a pair becomes one "_" and not two. For
    // example "img//a (1).png" turns into "img_a (1).png" here and into "img_a__1_.png" after the
    // loop.
    key.replace(QLatin1String("//"), QLatin1String("_"));
    key.replace(QLatin1String("\\\\"), QLatin1String("_"));
    for (const QChar c : {QChar(' '), QChar('('), QChar(')'), QChar('\\'), QChar('/')})
        key.replace(c, QLatin1Char('_'));
    return key;
}

QImage LoadBitmapFromResourcePath(const QString& path)
{
    return LoadBitmapFromResourceKey(ResourceKeyFromPath(path));
}

std::unique_ptr<QIODevice> CreateRCDataStream(const QString& key)
{
    // The stream has no parent and belongs to the caller. When opening fails, the throw below
    // destroys the file object on the way out.
    auto file = std::make_unique<QFile>(ResourcePathOf(key));
    if (key.isEmpty() || !file->open(QIODevice::ReadOnly))
        throw EPlainError(QStringLiteral("Resource %1 not found.").arg(key));
    return file;
}

int DetectImageFileType(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return iftUnknown;
    const QByteArray head = file.read(2);
    if (head.size() < 2)
        return iftUnknown;
    // The first byte goes into the high half: "B" (0x42) and "M" (0x4D) give 0x424D. The quint8
    // casts matter where char is signed, as 0xFF would otherwise extend to a negative number and
    // spoil the code.
    const quint16 code = quint16(quint8(head[0]) << 8 | quint8(head[1]));
    switch (code) {
    case 0x424D: return iftBitmap; // "BM"
    case 0xFFD8: return iftJpeg;
    case 0x4749: return iftGif;    // "GI"
    case 0x0A05: return iftPcx;
    case 0x8950: return iftPng;
    default: return iftUnknown;
    }
}

// ---- Names, paths and texts ----

QString PlatformIdentifier()
{
    return QStringLiteral("windows");
}

QString InvalidFileNamePattern(bool withDot)
{
    // The raw strings keep the doubled backslash, which the expression reads as one literal
    // backslash. Inside the class "?", "*", "|" and "." stand for themselves.
    return withDot ? QStringLiteral(R"([\\/:?*"<>|.])") : QStringLiteral(R"([\\/:?*"<>|])");
}

QString RemoveInvalidFileNameChars(const QString& text)
{
    // The pattern with the dot is used, so an extension loses its separator too: "a.b:c" becomes
    // "abc".
    static const QRegularExpression pattern(InvalidFileNamePattern(true));
    return QString(text).remove(pattern);
}

bool IsValidFileName(const QString& name, bool withDot)
{
    // A dot at either end is refused in both modes; withDot decides about the dots between. "a.b"
    // passes with false and fails with true.
    if (name.startsWith('.') || name.endsWith('.'))
        return false;
    static const QRegularExpression withDotPattern(InvalidFileNamePattern(true));
    static const QRegularExpression plainPattern(InvalidFileNamePattern(false));
    return !name.contains(withDot ? withDotPattern : plainPattern);
}

namespace {

// A quoted item from the opening quote at pos: doubled quotes stand for one,
// the item ends after the closing quote (or at the end of the text).
QString ExtractQuoted(const QString& text, qsizetype& pos)
{
    QString item;
    // pos moves past the opening quote here and is left just behind the closing one on return,
    // where the caller looks for its delimiter.
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == '"') {
            ++pos;
            // A second quote directly behind the first is an escaped one: it falls through and is
            // added to the item. So "a""b" within quotes reads as a"b.
            if (pos >= text.size() || text[pos] != '"')
                return item;
        }
        item += text[pos++];
    }
    return item;
}

// Strict delimited splitting: only the delimiter splits, a quote opens a
// grouped item, and a trailing delimiter leaves an empty last item.
QStringList SplitDelimited(const QString& text, QChar delimiter)
{
    QStringList items;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // A quote groups only at the start of an item; later in an unquoted item it is an ordinary
        // character.
        if (text[pos] == '"') {
            items << ExtractQuoted(text, pos);
        } else {
            const qsizetype start = pos;
            while (pos < text.size() && text[pos] != delimiter)
                ++pos;
            items << text.mid(start, pos - start);
        }
        // Stepping over the delimiter also guarantees progress when the item before it was empty.
        // "a,,b," gives "a", "", "b" and, by the check for a final delimiter, a last "". An empty
        // text gives no items at all.
        if (pos < text.size() && text[pos] == delimiter) {
            if (pos + 1 == text.size())
                items << QString();
            ++pos;
        }
    }
    return items;
}

QStringList SplitLines(const QString& text)
{
    QStringList items;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // LF ends a line and the CR before it is dropped, so CR LF counts as one break. A CR that
        // is the very last character ends a line as well.
        if (c == '\n' || (c == '\r' && i == text.size() - 1)) {
            items << line;
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A final line without a break is still added, while a break at the end adds no empty item:
    // "a\n" gives just "a".
    if (!line.isEmpty())
        items << line;
    return items;
}

// Both bounds are inclusive, and a code is the first GBK byte times 256 plus the second. The bytes
// B0 A1 give 176 * 256 + 161 = 45217, the start of "A". The table has no I, U or V, as no pinyin
// syllable begins with them.
struct TPinyinRange {
    int First;
    int Last;
    char Initial;
};

// GBK codes of the level-1 Chinese characters, which are ordered by pinyin.
constexpr std::array<TPinyinRange, 23> PinyinRanges = {{
    {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'},
    {46826, 47009, 'E'}, {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'},
    {48119, 49061, 'J'}, {49062, 49323, 'K'}, {49324, 49895, 'L'}, {49896, 50370, 'M'},
    {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'}, {50906, 51386, 'Q'},
    {51387, 51445, 'R'}, {51446, 52217, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
    {52980, 53640, 'X'}, {53689, 54480, 'Y'}, {54481, 55289, 'Z'},
}};

QChar InitialByCode(QStringEncoder& encoder, QChar c)
{
    // ASCII needs no lookup, and half of a surrogate pair cannot be encoded alone.
    if (c.unicode() < 0x80 || c.isSurrogate())
        return c;
    // The encoder is shared by all characters of a text, so an error left by the previous one must
    // be cleared before hasError is asked again.
    encoder.resetState();
    const QByteArray bytes = encoder.encode(QStringView(&c, 1));
    // The ranges cover two-byte codes only; GB18030 may answer with four bytes for a character
    // outside GBK, which then stays as it is.
    if (encoder.hasError() || bytes.size() != 2)
        return c;
    const int code = quint8(bytes[0]) * 256 + quint8(bytes[1]);
    for (const TPinyinRange& range : PinyinRanges)
        if (code >= range.First && code <= range.Last)
            return QChar::fromLatin1(range.Initial);
    // Codes in no range end here, such as those between the X and Y ranges (53641 to 53688) or
    // above 55289.
    return c;
}

QStringEncoder ChineseEncoder()
{
    // Always the Chinese code page, whatever the user's locale.
    QStringEncoder encoder("GBK");
    // GB18030 extends GBK and keeps its two-byte codes, so the table still fits. The result may be
    // invalid too, which the caller has to check.
    if (!encoder.isValid())
        encoder = QStringEncoder("GB18030");
    return encoder;
}

} // namespace

void SplitText(QStringList& list, int mode, const QString& text)
{
    // Clearing comes before the mode is checked, so an unknown mode leaves an empty list behind
    // when it raises.
    list.clear();
    switch (mode) {
    case 0:
        list = SplitLines(text);
        break;
    case 1:
        list = SplitDelimited(text, QLatin1Char(','));
        // An empty text gives no items and skips the second split. A single quoted item is split
        // again with the same result, since its quotes still group it.
        if (list.size() == 1)
            list = SplitDelimited(text, QChar(0xFF0C));
        break;
    default:
        throw EPlainError(QStringLiteral("Delimite mode error."));
    }
}

QString TextToPinyinInitials(const QString& text)
{
    QStringEncoder encoder = ChineseEncoder();
    // Without a Chinese codec the text is returned unchanged, so a search by initials finds less
    // but does not fail.
    if (!encoder.isValid())
        return text;
    QString result = text;
    // Replacement is one code unit for one, so length and positions stay those of the input: "中a"
    // has the code 54992 for its first character and becomes "Za".
    for (QChar& c : result)
        c = InitialByCode(encoder, c);
    return result;
}

// ---- Desktop services ----

QString GetSystemFontFamily()
{
    if (!qGuiApp)
        throw EPlainError(QStringLiteral("Can not support the SystemFontService."));
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// ---- Operating system and dates ----

namespace {

QString ArchitectureName()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        return QStringLiteral("IntelX64");
    if (arch == QLatin1String("i386"))
        return QStringLiteral("IntelX86");
    return QStringLiteral("UNKNOWN OS architecture");
}

QString PlatformName()
{
    const QString kernel = QSysInfo::kernelType();
    if (kernel == QLatin1String("winnt"))
        return QStringLiteral("Windows");
    if (kernel == QLatin1String("darwin"))
        return QStringLiteral("MacOS");
    if (kernel == QLatin1String("linux"))
        return QStringLiteral("Linux");
    return QStringLiteral("UNKNOWN OS Platform");
}

} // namespace

QString GetOSInfoText()
{
    const QString crlf = QStringLiteral("\r\n");
    // Parsing stops at the first part that is no number. "10.0.22631" gives major 10, minor 0 and
    // build 22631; a missing part reads as 0.
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    // The three values go into one arg call, so a "%1" inside a value is not itself replaced.
    const QString description = QStringLiteral("%1 (kernel %2, %3)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture());
    QString text = description + crlf;
    text += QStringLiteral("Architecture: ") + ArchitectureName() + crlf;
    text += QStringLiteral("Platform: ") + PlatformName() + crlf;
    text += QStringLiteral("Build: ") + QString::number(kernel.microVersion()) + crlf;
    text += QStringLiteral("Major: ") + QString::number(kernel.majorVersion()) + crlf;
    text += QStringLiteral("Minor: ") + QString::number(kernel.minorVersion()) + crlf;
    text += QStringLiteral("Name: ") + QSysInfo::prettyProductName() + crlf;
    text += QStringLiteral("Service Pack - Major: 0") + crlf;
    text += QStringLiteral("Service Pack - Minor: 0") + crlf;
    return text;
}

QDateTime ISO8601ToUTC(const QString& text)
{
    // A stated offset is taken into account: 10:00:00+08:00 becomes 02:00:00 UTC.
    const QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    return value.isValid() ? value.toUTC() : QDateTime();
}

