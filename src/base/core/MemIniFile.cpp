/*
 * Holds an ini file in memory as an ordered list of sections, each a list of text lines.
 * TCusIniFile converts integers, booleans, floats and times to and from text on top of ReadString
 * and WriteString, which TMemoryIniFile supplies. Loading runs from file to stream to decoded
 * lines to SetStrings, and saving takes the reverse path through GetStrings. Lookups use two
 * lazily built indexes, one over the sections and one inside each section, which must be updated
 * or invalidated whenever positions change. Where names repeat, the first one counts.
 */
#include "base/core/MemIniFile.h"

#include "base/core/SystemUtils.h"
#include "platform/rtl/TSafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <limits>

namespace {

const QChar SectionNameSeparator = u'\\';

QString FoldKey(const QString& name, bool caseSensitive)
{
    return caseSensitive ? name : name.toCaseFolded();
}

bool IsDigitOfBase(QChar c, int base)
{
    if (c >= u'0' && c <= u'9')
        return true;
    return base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
}

// Decimal within the 32-bit range, or "$" and up to eight hexadecimal digits
// taken as the 32-bit pattern ("$FFFFFFFF" is -1), each with an optional sign.
std::optional<int32_t> ParseIniInteger(QString text)
{
    // "0x1F" becomes "$1F" and takes the hexadecimal path. Only a prefix at the very start is
    // rewritten, so "-0x1F" is refused later at its "x".
    if (text.size() > 2 && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text.replace(0, 2, QStringLiteral("$"));
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const int base = (i < text.size() && text[i] == u'$') ? 16 : 10;
    if (base == 16)
        ++i;
    const QString digits = text.mid(i);
    if (digits.isEmpty() || (base == 16 && digits.size() > 8))
        return std::nullopt;
    // Checked by hand because toLongLong would itself accept a sign or blanks, letting a text such
    // as "--5" through.
    for (const QChar c : digits) {
        if (!IsDigitOfBase(c, base))
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16) {
        const auto pattern = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        // Negated as unsigned, where wrapping is defined: "-$FFFFFFFF" gives 1, and "-$80000000"
        // stays the smallest int32_t instead of overflowing.
        return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(pattern)) : pattern;
    }
    // The sign is applied in 64 bits before the range check, so "-2147483648" is accepted while
    // "2147483648" is not.
    const qlonglong value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

const QString TimeFormat = QStringLiteral("HH:mm:ss");

// Tries the fixed formats first and the system locale last; the first valid result wins. "7:30"
// matches the third format and gives 07:30:00. An invalid QTime tells the caller that nothing
// matched.
QTime ParseIniTime(const QString& text)
{
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm:ss.zzz"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    // Texts written by hand in the user's own format.
    const QLocale locale = QLocale::system();
    for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QTime time = locale.toTime(text, type);
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------- TCusIniFile

int32_t TCusIniFile::ReadInteger(const QString& section, const QString& ident, int32_t defaultValue) const
{
    // A missing key reads as empty text, which does not parse, so missing, empty and malformed
    // values all give defaultValue.
    return ParseIniInteger(ReadString(section, ident, QString())).value_or(defaultValue);
}

void TCusIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value)
{
    WriteString(section, ident, QString::number(value));
}

bool TCusIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    // Any non-zero integer is true, "-1" included. A word such as "true" is no integer and gives
    // defaultValue.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCusIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCusIniFile::ReadFloat(const QString& section, const QString& name, double defaultValue) const
{
    const QString text = ReadString(section, name, QString());
    if (text.isEmpty())
        return defaultValue;
    return TextToFloatDefInvariant(text, defaultValue);
}

QTime TCusIniFile::ReadTime(const QString& section, const QString& name, const QTime& defaultValue) const
{
    const QTime time = ParseIniTime(ReadString(section, name, QString()));
    return time.isValid() ? time : defaultValue;
}

void TCusIniFile::WriteFloat(const QString& section, const QString& name, double value)
{
    WriteString(section, name, FloatToTextInvariant(value));
}

void TCusIniFile::WriteTime(const QString& section, const QString& name, const QTime& value)
{
    // TimeFormat has whole seconds only, so milliseconds are lost on writing.
    WriteString(section, name, value.toString(TimeFormat));
}

// Lists the full names of sections starting with prefix, "ab" for "a" as well. Unlike the
// one-argument ReadSections, it adds to strings without clearing it.
void TCusIniFile::ReadSections(const QString& prefix, QStringList& strings) const
{
    ListSections(prefix, strings, false, false);
}

void TCusIniFile::ReadSubSections(const QString& section, QStringList& strings, bool recurse) const
{
    ListSections(section, strings, recurse, true);
}

// With sections "a", "a\b", "a\b\c" and "ab", asking for the sub-sections of "a" gives "b", or "b"
// and "b\c" with recurse. With an empty prefix and no recurse, the names without a separator are
// listed.
void TCusIniFile::ListSections(const QString& prefix, QStringList& strings, bool recurse, bool subSectionsOnly) const
{
    QStringList all;
    ReadSections(all);
    QStringList found;
    for (const QString& name : std::as_const(all)) {
        QString rest = name;
        if (!prefix.isEmpty()) {
            if (!name.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            if (subSectionsOnly) {
                // "ab" is no sub-section of "a"; only "a\b" is.
                if (name.size() <= prefix.size() + 1 || name[prefix.size()] != SectionNameSeparator)
                    continue;
                rest = name.mid(prefix.size() + 1);
            }
        }
        if (subSectionsOnly && !recurse && rest.contains(SectionNameSeparator))
            continue;
        found << rest;
    }
    strings << found;
}

// Searches the listed names without regard to case, whereas TMemoryIniFile::ValueExists follows
// FCaseSensitive and uses the index.
bool TCusIniFile::ValueExists(const QString& section, const QString& ident) const
{
    QStringList names;
    ReadSection(section, names);
    return names.contains(ident, Qt::CaseInsensitive);
}

void TCusIniFile::SaveToStream(QIODevice& stream)
{
    WriteToStream(stream);
}

void TCusIniFile::LoadFromStream(QIODevice& stream)
{
    ReadFromStream(stream);
}

void TCusIniFile::SaveToFile(const QString& fileName)
{
    // The whole content is built in memory first, so an exception while producing it leaves the
    // file on disk untouched.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    QString error;
    if (!Rtl::WriteFileSafely(fileName, buffer.data(), &error))
        throw EKarvexError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, error));
}

void TCusIniFile::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    // A directory fails this test too and is reported as a missing file.
    if (!QFileInfo(file).isFile())
        throw EFileNotFoundError(QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw EKarvexError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    QBuffer buffer;
    // The data must be set before the buffer is opened, because QBuffer ignores setData while
    // open.
    buffer.setData(file.readAll());
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

// ---------------------------------------------------------------- TSection

// A section's "name=value" lines (lines without "=" kept as they are) with a
// lazily built index from folded name to the first line of that name.
class TMemoryIniFile::TSection {
public:
    explicit TSection(const QString& name) : Name(name) {}

    // The name ends at the first "=": "a=b=c" gives "a". A line without "=" gives an empty name,
    // as "=x" does, so callers test for "=" themselves.
    static QString NameOf(const QString& line)
    {
        const qsizetype separator = line.indexOf(u'=');
        return separator < 0 ? QString() : line.left(separator);
    }

    // Returns -1 when the name is absent. The keys are folded as caseSensitive says at the time
    // the index is built, so later calls must pass the same value until it is rebuilt.
    int IndexOfName(const QString& name, bool caseSensitive) const
    {
        if (!FIndexValid) {
            FIndex.clear();
            // From the end, so that the first line of a name wins.
            for (int i = static_cast<int>(Lines.size()) - 1; i >= 0; --i) {
                if (Lines[i].contains(u'='))
                    FIndex[FoldKey(NameOf(Lines[i]), caseSensitive)] = i;
            }
            FIndexValid = true;
        }
        return FIndex.value(FoldKey(name, caseSensitive), -1);
    }

    void Append(const QString& line, bool caseSensitive)
    {
        Lines << line;
        if (FIndexValid && line.contains(u'=')) {
            const QString key = FoldKey(NameOf(line), caseSensitive);
            // An earlier line of the same name keeps its entry. With no valid index nothing is
            // added, as the next lookup builds it from Lines.
            if (!FIndex.contains(key))
                FIndex.insert(key, static_cast<int>(Lines.size() - 1));
        }
    }

    void RemoveAt(int index)
    {
        Lines.removeAt(index);
        // Later lines have moved up by one, and another line of the removed name may now be the
        // first.
        FIndexValid = false;
    }

    QString Name;
    // Open to the owner, which may replace a line in place only if its name still folds to the
    // same key; otherwise FIndex would point at the wrong line.
    QStringList Lines;

private:
    mutable QHash<QString, int> FIndex;
    mutable bool FIndexValid = false;
};

// ---------------------------------------------------------------- TMemoryIniFile

TMemoryIniFile::TMemoryIniFile() = default;

TMemoryIniFile::TMemoryIniFile(const TTextEncoding& encoding)
    : FEncoding(encoding)
{
}

// Defined here because destroying the owned sections needs the complete TSection, which is only
// declared in full above.
TMemoryIniFile::~TMemoryIniFile() = default;

QString TMemoryIniFile::Key(const QString& name) const
{
    return FoldKey(name, FCaseSensitive);
}

void TMemoryIniFile::InvalidateIndex() const
{
    FSectionIndexValid = false;
}

// Returns null for an unknown section. The index is filled from the end, so that of two sections
// with one name the first is found.
TMemoryIniFile::TSection* TMemoryIniFile::FindSection(const QString& name) const
{
    if (!FSectionIndexValid) {
        FSectionIndex.clear();
        for (int i = static_cast<int>(FSections.size()) - 1; i >= 0; --i)
            FSectionIndex[Key(FSections[i]->Name)] = i;
        FSectionIndexValid = true;
    }
    const int index = FSectionIndex.value(Key(name), -1);
    return index < 0 ? nullptr : FSections[index].get();
}

// Does not look for an existing section: a repeated header makes a second one, which is written
// out again but not reached by name. The reference stays valid as FSections grows, since each
// section has its own heap object.
TMemoryIniFile::TSection& TMemoryIniFile::AddSection(const QString& name)
{
    FSections.push_back(std::make_unique<TSection>(name));
    if (FSectionIndexValid) {
        const QString key = Key(name);
        if (!FSectionIndex.contains(key))
            FSectionIndex.insert(key, static_cast<int>(FSections.size() - 1));
    }
    return *FSections.back();
}

void TMemoryIniFile::Clear()
{
    FSections.clear();
    FSectionIndex.clear();
    // An empty index is correct for an empty list, and while it is valid AddSection keeps it up to
    // date.
    FSectionIndexValid = true;
}

QString TMemoryIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    const TSection* s = FindSection(section);
    if (!s)
        return defaultValue;
    const int index = s->IndexOfName(ident, FCaseSensitive);
    if (index < 0)
        return defaultValue;
    const QString& line = s->Lines[index];
    // Only the first "=" separates, so "a=b=c" gives "b=c". A line "a=" gives an empty text and
    // not defaultValue.
    return line.mid(line.indexOf(u'=') + 1);
}

void TMemoryIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    TSection* s = FindSection(section);
    if (!s)
        s = &AddSection(section);
    // The new line carries the same folded name as the one it replaces, so the section's index
    // stays valid and the line keeps its place.
    const QString line = ident + u'=' + value;
    const int index = s->IndexOfName(ident, FCaseSensitive);
    if (index >= 0)
        s->Lines[index] = line;
    else
        s->Append(line, FCaseSensitive);
}

void TMemoryIniFile::ReadSection(const QString& section, QStringList& strings) const
{
    strings.clear();
    const TSection* s = FindSection(section);
    if (!s)
        return;
    // Names come in line order, and a repeated name is listed each time; lines without "=" are
    // left out.
    for (const QString& line : s->Lines) {
        if (line.contains(u'='))
            strings << TSection::NameOf(line);
    }
}

void TMemoryIniFile::ReadSections(QStringList& strings) const
{
    strings.clear();
    for (const auto& section : FSections)
        strings << section->Name;
}

void TMemoryIniFile::ReadSectionValues(const QString& section, QStringList& strings) const
{
    strings.clear();
    if (const TSection* s = FindSection(section))
        strings = s->Lines;
}

void TMemoryIniFile::EraseSection(const QString& section)
{
    const TSection* s = FindSection(section);
    if (!s)
        return;
    for (auto it = FSections.begin(); it != FSections.end(); ++it) {
        if (it->get() == s) {
            FSections.erase(it);
            // erase has invalidated the iterator, so the loop must not go on to advance it.
            break;
        }
    }
    // The sections behind the erased one have shifted, and a later one of the same name can now be
    // found.
    InvalidateIndex();
}

void TMemoryIniFile::DeleteKey(const QString& section, const QString& ident)
{
    TSection* s = FindSection(section);
    if (!s)
        return;
    const int index = s->IndexOfName(ident, FCaseSensitive);
    // Removes one line only; if the name is repeated, the next line of that name then supplies the
    // value.
    if (index >= 0)
        s->RemoveAt(index);
}

bool TMemoryIniFile::ValueExists(const QString& section, const QString& ident) const
{
    const TSection* s = FindSection(section);
    return s && s->IndexOfName(ident, FCaseSensitive) >= 0;
}

void TMemoryIniFile::GetStrings(QStringList& list) const
{
    for (const auto& section : FSections) {
        list << u'[' + section->Name + u']';
        list << section->Lines;
        // The blank line parts the sections in the file and is skipped again by SetStrings.
        list << QString();
    }
}

// Replaces the whole content. Comments, blank lines and lines before the first header are dropped,
// so a load and save does not keep them. "[ Main ]" followed by " a = 1 " becomes section "Main"
// with the line "a=1".
void TMemoryIniFile::SetStrings(const QStringList& list)
{
    Clear();
    TSection* current = nullptr;
    for (const QString& rawLine : list) {
        const QString line = TrimBlanksAndControls(rawLine);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // The line must also end in "]": "[Main] ; note" is no header and goes into the current
        // section as a plain line.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = &AddSection(TrimBlanksAndControls(line.mid(1, line.size() - 2)));
            continue;
        }
        if (!current)
            continue;
        const qsizetype separator = line.indexOf(u'=');
        if (separator < 0)
            current->Append(line, FCaseSensitive);
        else
            current->Append(TrimBlanksAndControls(line.left(separator)) + u'=' +
                                TrimBlanksAndControls(line.mid(separator + 1)),
                            FCaseSensitive);
    }
}

void TMemoryIniFile::WriteToStream(QIODevice& stream)
{
    QStringList lines;
    GetStrings(lines);
    QString text;
    for (const QString& line : std::as_const(lines))
        text += line + u'\n';
    // Without an encoding, given at construction or remembered from a load, the text is written as
    // UTF-8.
    stream.write(EncodeTextBytes(text, FEncoding.value_or(TTextEncoding::Utf8())));
}

void TMemoryIniFile::ReadFromStream(QIODevice& stream)
{
    const QByteArray bytes = stream.readAll();
    QString text;
    if (FEncoding) {
        // A set encoding stays; only its own mark is skipped.
        int markLength = 0;
        const std::optional<TTextEncoding> mark = DetectByteOrderMark(bytes, &markLength);
        const bool ownMark = mark && mark->Codec == FEncoding->Codec;
        // With this flag Qt converts a leading mark to a character instead of dropping it, so
        // ownMark alone decides what is skipped; a UTF-8 mark under a UTF-8 setting removes three
        // bytes.
        QStringDecoder decoder(FEncoding->Codec, QStringConverter::Flag::ConvertInitialBom);
        text = decoder.decode(QByteArrayView(bytes).sliced(ownMark ? markLength : 0));
    } else {
        TTextEncoding used;
        text = DecodeTextBytes(bytes, TTextEncoding::Utf8(), &used);
        // The encoding found is remembered, so the next save writes it and the next load on this
        // object takes the fixed branch above.
        FEncoding = used;
    }
    SetStrings(SplitTextLines(text));
}
