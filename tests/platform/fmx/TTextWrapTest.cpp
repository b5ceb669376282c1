// Breaking paragraphs into lines: the lines themselves, and that a long
// paragraph laid out a window at a time breaks exactly where one layout of
// the whole paragraph does.
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TTextWrap.h"

#include <QFontMetricsF>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QTextOption>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Fmx;

namespace {

QFont TestFont()
{
    TFont font;
    font.Size = 14;
    return font.ToQFont();
}

qreal Advance(const QString& text)
{
    return QFontMetricsF(TestFont(), TextLayoutDevice()).horizontalAdvance(text);
}

// The lines as the canvas gets them: a paragraph that fits stays whole, a
// wider one is broken.
std::vector<QString> Wrap(const QString& paragraph, qreal width)
{
    if (Advance(paragraph) <= width)
        return {paragraph};
    std::vector<QString> lines;
    TTextWrap::BreakParagraph(paragraph, TestFont(), width, lines);
    return lines;
}

// The reference: Qt's layout over the whole paragraph at once, with the
// same one-pixel allowance and trimmed trailing blanks.
std::vector<QString> WholeLayoutLines(const QString& paragraph, qreal width)
{
    if (Advance(paragraph) <= width)
        return {paragraph};
    QTextLayout layout(paragraph, TestFont(), TextLayoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QString> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width + 1);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        lines.push_back(text);
    }
    layout.endLayout();
    return lines;
}

// Words of 1 to 12 letters, some long ones, double blanks, punctuation,
// accents written as combining marks and characters beyond the BMP.
QString LongProse(int length)
{
    QRandomGenerator random(39);
    const QString pieces[] = {QStringLiteral(", "), QStringLiteral(". "), QStringLiteral("  "), QStringLiteral(" ")};
    QString text;
    while (text.size() < length) {
        const int letters = random.bounded(100) < 3 ? 40 : 1 + random.bounded(12);
        for (int i = 0; i < letters; ++i)
            text += QChar(u'a' + random.bounded(26));
        if (random.bounded(20) == 0)
            text += QStringLiteral("e\u0301");
        if (random.bounded(40) == 0)
            text += QString::fromUcs4(U"\U0001D49C");
        text += pieces[random.bounded(4)];
    }
    return text.left(length).trimmed();
}

} // namespace

TEST(TTextWrap, BreaksAtWordsAndInsideWordsWiderThanTheLine)
{
    struct TCase {
        const char* Text;
        const char* WidthOf; // the width is this text's advance
        std::vector<QString> Lines;
    };
    const TCase cases[] = {
        {"alpha beta gamma", "alpha beta gamma", {"alpha beta gamma"}},
        {"alpha beta gamma", "alpha beta", {"alpha beta", "gamma"}},
        {"one two three four", "one two", {"one two", "three", "four"}},
        {"alpha    beta", "alpha", {"alpha", "beta"}},
        {"", "x", {""}},
        {"abcdefghijkl", "abcd", {"abcd", "efgh", "ijkl"}},
        {"ab abcdefghijkl", "abcd", {"ab", "abcd", "efgh", "ijkl"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Wrap(QString::fromUtf8(c.Text), Advance(QString::fromUtf8(c.WidthOf))), c.Lines);
    }
}

TEST(TTextWrap, LongParagraphsBreakWhereOneWholeLayoutBreaks)
{
    const QString prose = LongProse(3 * TTextWrap::WholeLayoutLimit + 123);
    const QString word = QString(3 * TTextWrap::WholeLayoutLimit, QLatin1Char('m')) + QStringLiteral("i j");
    for (const qreal width : {37.0, 200.0, 513.5}) {
        SCOPED_TRACE(width);
        const std::vector<QString> proseLines = Wrap(prose, width);
        EXPECT_GT(proseLines.size(), 20u);
        EXPECT_EQ(proseLines, WholeLayoutLines(prose, width));
        const std::vector<QString> wordLines = Wrap(word, width);
        EXPECT_EQ(wordLines, WholeLayoutLines(word, width));
        for (const QString& line : wordLines)
            EXPECT_LE(Advance(line), width + 1) << line.size();
    }
}
