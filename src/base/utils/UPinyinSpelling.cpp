/*
 * Spells Chinese characters in pinyin and searches in the result. A character is turned into its
 * GBK code, and a table sorted by code gives the syllable. The search spells both text and query,
 * then accepts a hit only where a character of the original text begins.
 */
#include "base/utils/UPinyinSpelling.h"

#include <QStringEncoder>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

struct TSyllableStart {
    int FirstCode; // GBK code of the syllable's first character
    const char* Spelling;
};

// The level-1 characters are stored in the order of their syllables, so one
// row per syllable tells every character's spelling.
constexpr TSyllableStart PinyinSyllableStarts[] = {
#include "base/utils/UPinyinSyllables.inc"
};

// The code range of the level-1 characters; codes outside it have no spelling here.
constexpr int FirstLevel1Code = 0xB0A1;
constexpr int LastLevel1Code = 0xD7F9;

// Always the Chinese code page, whatever the user's locale.
QStringEncoder& GbkSpellingEncoder()
{
    // An encoder carries state from call to call, so each thread has its own.
    thread_local QStringEncoder encoder = [] {
        QStringEncoder gbk("GBK");
        return gbk.isValid() ? std::move(gbk) : QStringEncoder("GB18030");
    }();
    return encoder;
}

int SpellingGbkCode(QChar c)
{
    if (c.unicode() < 0x80 || c.isSurrogate())
        return 0;
    QStringEncoder& encoder = GbkSpellingEncoder();
    if (!encoder.isValid())
        return 0;
    // Clears the error that an earlier unencodable character may have left, which would otherwise
    // reject this one too.
    encoder.resetState();
    const QByteArray bytes = encoder.encode(QStringView(&c, 1));
    // GB18030 writes some characters as four bytes; only two-byte codes can be in the table.
    if (encoder.hasError() || bytes.size() != 2)
        return 0;
    // The casts keep bytes above 0x7F from turning negative: B0 A1 gives 176 * 256 + 161 = 45217.
    return quint8(bytes[0]) * 256 + quint8(bytes[1]);
}

// The spelling of text, with the places a match may start.
struct TSpelled {
    // MayStart has one entry for each QChar of Text. For "数据" they are "shuju" and true, false,
    // false, true, false.
    QString Text;
    std::vector<bool> MayStart;
};

TSpelled Spell(const QString& text)
{
    TSpelled spelled;
    spelled.Text.reserve(text.size() * 3);
    for (const QChar c : text) {
        const QString syllable = PinyinSyllableOf(c);
        spelled.MayStart.push_back(true);
        if (syllable.isEmpty()) {
            spelled.Text += c;
            continue;
        }
        spelled.Text += syllable;
        spelled.MayStart.insert(spelled.MayStart.end(), size_t(syllable.size() - 1), false);
    }
    return spelled;
}

} // namespace

QString PinyinSyllableOf(QChar c)
{
    const int code = SpellingGbkCode(c);
    // The second byte needs its own check, since GBK also places other characters between the
    // level-1 rows: 0xB140 lies within the range but is not level-1.
    if (code < FirstLevel1Code || code > LastLevel1Code || (code & 0xFF) < 0xA1 || (code & 0xFF) > 0xFE)
        return {};
    // Finds the first row that starts after the code; the row before it covers the character. This
    // relies on rows in ascending order of FirstCode.
    const auto after = std::upper_bound(std::begin(PinyinSyllableStarts), std::end(PinyinSyllableStarts), code,
                                        [](int wanted, const TSyllableStart& row) { return wanted < row.FirstCode; });
    if (after == std::begin(PinyinSyllableStarts))
        return {};
    return QString::fromLatin1(std::prev(after)->Spelling);
}

QString TextToPinyinSpelling(const QString& text)
{
    return Spell(text).Text;
}

bool PinyinSpellingContains(const QString& text, const QString& query)
{
    const QString wanted = TextToPinyinSpelling(query);
    if (wanted.isEmpty())
        return true;
    const TSpelled spelled = Spell(text);
    // In "shuju", "ju" is found at 3 and accepted, while "hu" at 1 is inside a syllable and
    // refused. Moving on by one place keeps overlapping hits in reach.
    for (qsizetype from = spelled.Text.indexOf(wanted, 0, Qt::CaseInsensitive); from >= 0;
         from = spelled.Text.indexOf(wanted, from + 1, Qt::CaseInsensitive)) {
        if (spelled.MayStart[size_t(from)])
            return true;
    }
    return false;
}
