#include "model/components/core/UVellTextSizeMemo.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// A measure that tells the pairs apart and counts its calls: every field of
// the font, and the text, give another size.
int GMeasured = 0;

QSizeF FakeMeasure(const Fmx::TFont& font, const QString& text)
{
    ++GMeasured;
    const double family = double(qHash(font.Family) % 97);
    return {text.size() * 10.0 + font.Size + family, font.Style.toInt() * 100.0 + font.Weight + family};
}

QList<Fmx::TFont> FontsDifferingInEachField()
{
    const Fmx::TFont base{.Family = QStringLiteral("DejaVu Sans"), .Size = 12};
    Fmx::TFont family = base;
    family.Family = QStringLiteral("DejaVu Serif");
    Fmx::TFont size = base;
    size.Size = 13;
    Fmx::TFont style = base;
    style.Style = Fmx::TFontStyle::Italic;
    Fmx::TFont weight = base;
    weight.Weight = 700;
    return {base, family, size, style, weight};
}

} // namespace

// Each pair is measured once per thread, and every memo gets that pair's
// own size back, whichever memo asked first and whatever was asked between.
TEST(TextSizeMemo, EachPairIsMeasuredOnceAndAnsweredWithItsOwnSize)
{
    GMeasured = 0;
    const QList<Fmx::TFont> fonts = FontsDifferingInEachField();
    const QStringList texts = {QStringLiteral(""), QStringLiteral("Item 1"), QStringLiteral("Item 10")};
    TVellTextSizeMemo first, second;
    for (int round = 0; round < 2; ++round)
        for (const Fmx::TFont& font : fonts)
            for (const QString& text : texts) {
                EXPECT_EQ(FakeMeasure(font, text), first.SizeOf(font, text, &FakeMeasure));
                EXPECT_EQ(FakeMeasure(font, text), second.SizeOf(font, text, &FakeMeasure));
                EXPECT_EQ(FakeMeasure(font, text), TVellTextSizeMemo::SharedSizeOf(font, text, &FakeMeasure));
            }
    // Two rounds of 15 pairs, each checked with three direct calls.
    EXPECT_EQ(2 * 15 * 3 + 15, GMeasured) << "only the first asking of a pair measures";
}

// A thread's table starts afresh when full; what it answers stays right, and
// another measure keeps a table of its own.
TEST(TextSizeMemo, AFullTableStartsAfreshAndMeasuresKeepTheirOwn)
{
    const Fmx::TFont font{.Family = QStringLiteral("DejaVu Sans"), .Size = 12};
    const auto other = [](const Fmx::TFont&, const QString&) { return QSizeF(1, 1); };
    EXPECT_EQ(QSizeF(1, 1), TVellTextSizeMemo::SharedSizeOf(font, QStringLiteral("x"), other));
    GMeasured = 0;
    const int count = int(TVellTextSizeMemo::MaxSharedPairs) + 10;
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(FakeMeasure(font, QString::number(i)),
                  TVellTextSizeMemo::SharedSizeOf(font, QString::number(i), &FakeMeasure));
    EXPECT_EQ(2 * count, GMeasured);
    EXPECT_EQ(FakeMeasure(font, QStringLiteral("0")),
              TVellTextSizeMemo::SharedSizeOf(font, QStringLiteral("0"), &FakeMeasure));
    EXPECT_EQ(QSizeF(1, 1), TVellTextSizeMemo::SharedSizeOf(font, QStringLiteral("x"), other));
    EXPECT_EQ(FakeMeasure(font, QStringLiteral("x")),
              TVellTextSizeMemo::SharedSizeOf(font, QStringLiteral("x"), &FakeMeasure));
}
