/*
 * Builds random pseudo-text from the bottom up: letter pairs make words, words make sentences,
 * sentences make paragraphs, and the request's length range decides how much is kept. Every choice
 * goes through the one random source, so a source that repeats its numbers repeats the text. An
 * empty result is a normal outcome of a draw, so the upper levels draw again, up to a fixed number
 * of tries.
 */
#include "ui/editor/UAutoFitPlaceholderText.h"

#include <QStringList>

#include <algorithm>

namespace {

// Letters only; words take a letter and the one after it, so the pairs
// sound like some language without being one.
const QString PlaceholderSource = QStringLiteral(
    "morningtrainsleavethevalleyearlywhilethebakersopentheirshuttersandthe"
    "riverfogliftsslowlyfromthestonebridgechildrenrunalongthecanalwithkites"
    "madeofpaperandstringthemarketfillswithapplespearsandwarmbreadatnoonthe"
    "townhallclockstrikestwelveandeveryonestopstolistenasthebellsrollover"
    "theroofsinthequietafternoonpaintersmixtheircoloursbeneathwideumbrellas"
    "fishermenmendnetsonthepierandtravellersaskforthewaytotheoldlighthouse"
    "byeveninglampsglowinthewindowsmusicdriftsoutofthesmallcafesandthestars"
    "appearoneafteranotheroverthehillswherethewindturnsthemillsallnightlong");
// A run of tries after which a paragraph may stay empty.
constexpr int PlaceholderMaxDraws = 64;

} // namespace

TAutoFitPlaceholderText::TAutoFitPlaceholderText(TRandom random) : FRandom(std::move(random)) {}

// Words have at least one letter: an empty word would leave two blanks
// side by side in its sentence.
QString TAutoFitPlaceholderText::Word(bool capitalised)
{
    const QString& source = PlaceholderSource;
    // The drawn 1 to 14 is a minimum: letters arrive in pairs, so length 3 ends at 4 letters, and
    // 15 is the longest possible word.
    const int length = 1 + FRandom(14);
    QString word;
    while (word.size() < length) {
        const int at = FRandom(int(source.size()));
        const QChar letter = source.at(at);
        word += word.isEmpty() && capitalised ? letter.toUpper() : letter;
        // The last letter of the source has no successor, so drawing it adds a single letter.
        if (at < source.size() - 1)
            word += source.at(at + 1);
    }
    return word;
}

QString TAutoFitPlaceholderText::Sentence(bool& capitalised)
{
    // Gives 2 to 10 words.
    const int count = FRandom(9) + 1 + 1;
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << Word(i == 0 && capitalised);
    static const QString marks = QStringLiteral("?;,.!");
    const QChar mark = marks.at(FRandom(int(marks.size())));
    // The flag is read for the first word above and now set for the next sentence, so the caller
    // must pass the same variable on. After "," or ";" the next sentence starts in lower case.
    capitalised = mark == QLatin1Char('.') || mark == QLatin1Char('?') || mark == QLatin1Char('!');
    return words.join(QLatin1Char(' ')) + mark + QLatin1Char(' ');
}

QString TAutoFitPlaceholderText::Paragraph(std::optional<int> maxLength)
{
    // Zero sentences is a possible draw and gives an empty paragraph, which callers must expect.
    const int count = FRandom(10);
    QString text;
    bool capitalised = true;
    for (int i = 0; i < count; ++i)
        text += Sentence(capitalised);
    if (maxLength && text.size() > *maxLength) {
        text.truncate(std::max(0, *maxLength));
        // Dropping everything from the last blank avoids ending in a cut word; a piece without a
        // blank stays as it is.
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
        if (blank >= 0)
            text.truncate(blank);
    }
    text = text.trimmed();
    // The indent comes after the cut, so the result can be four characters longer than maxLength;
    // callers trim or cut again.
    return text.isEmpty() ? text : QStringLiteral("    ") + text;
}

QString TAutoFitPlaceholderText::Paragraphs(int length)
{
    int count = FRandom(5) + 1;
    QString text;
    // An empty paragraph uses up a draw but not the count, and the draw limit ends the loop if the
    // random source keeps giving empty ones.
    for (int draws = 0; count > 0 && text.size() < length && draws < PlaceholderMaxDraws; ++draws) {
        const QString paragraph = Paragraph(std::nullopt);
        if (paragraph.isEmpty())
            continue;
        text += paragraph;
        --count;
    }
    text = text.trimmed();
    if (text.size() > length)
        text = text.left(length).trimmed();
    return text;
}

QString TAutoFitPlaceholderText::Text(int minLength, int maxLength, bool multiText)
{
    int length = minLength;
    // The upper bound is excluded: 5 and 8 give 5, 6 or 7. Equal bounds skip the draw, which keeps
    // the argument of FRandom above zero.
    if (minLength < maxLength)
        length = minLength + FRandom(maxLength - minLength);
    else if (minLength > maxLength)
        length = maxLength + FRandom(minLength - maxLength);
    QString text;
    if (multiText) {
        text = Paragraphs(length);
        for (int draws = 0; text.size() < length && draws < PlaceholderMaxDraws; ++draws)
            text += Paragraphs(length - int(text.size()));
        text = text.trimmed();
    } else {
        for (int draws = 0; text.isEmpty() && length > 0 && draws < PlaceholderMaxDraws; ++draws)
            text = Paragraph(length).trimmed();
    }
    // Takes effect when minLength is above maxLength: 20 and 10 draw 10 to 19, and the text is
    // then cut to 10. A negative maxLength must become 0 because left() returns the whole string
    // for a negative count.
    if (text.size() > maxLength)
        text = text.left(std::max(0, maxLength)).trimmed();
    return text;
}
