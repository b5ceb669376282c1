/*
 * Compares a quick measure of single-line text with the canvas's own measure, first directly and
 * then through the controls that show text. A shared table says for each text whether the quick
 * measure may answer or must return nothing. The first test runs the table over several fonts and
 * asks for exact equality. The second sets the same texts on labels and check boxes and works out
 * their expected sizes from the canvas alone, so it holds whichever way a control measures.
 */
#include "KindTestSupport.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/buttons/UVellComExtsCheckBox.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/core/UVellOneLineText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KindTest;

namespace {

struct TTextCase {
    const char* Name;
    QString Text;
    bool Plain; // measured by the metrics alone
};

// The list is built on the first call and shared by both tests, so a case added here is checked in
// the fonts, the labels and the check boxes.
const QList<TTextCase>& TextCases()
{
    // Characters beyond the first plane take two UTF-16 units in a QString. The emoji are such
    // pairs and still plain, while the last case is a right-to-left pair, so looking at single
    // units is not enough to tell them apart.
    static const QList<TTextCase> cases = {
        {"one line", QStringLiteral("Item 42"), true},
        {"kerned pairs", QStringLiteral("AVAV To Wa LT"), true},
        {"blanks at both ends", QStringLiteral("  padded   "), true},
        {"accents", QStringLiteral("Ünïcödé ÄÖÜ ß"), true},
        {"combining mark", QStringLiteral("e\u0301te\u0301"), true},
        {"ideographs", QStringLiteral("中文标签"), true},
        {"emoji", QStringLiteral("ok \U0001F600 \U0001F44D\U0001F3FD"), true},
        {"no-break space", QStringLiteral("10\u00A0kg"), true},
        {"empty", QString(), false},
        {"several lines", QStringLiteral("first\nsecond line\r\nthird"), false},
        {"tab", QStringLiteral("a\tb"), false},
        {"right to left", QStringLiteral("abc שלום"), false},
        {"arabic digits", QStringLiteral("\u0661\u0662"), false},
        {"line separator", QStringLiteral("a\u2028b"), false},
        {"soft hyphen", QStringLiteral("hy\u00ADphen"), false},
        {"right to left beyond the first plane", QStringLiteral("ok \U0001E922\U0001E923"), false},
    };
    return cases;
}

// The fonts differ in style, size, weight and family. One has a fractional size, and one names a
// family that has to be substituted.
QList<Fmx::TFont> Fonts()
{
    const Fmx::TFont plain{.Family = QStringLiteral("DejaVu Sans"), .Size = 12};
    Fmx::TFont boldItalic = plain;
    boldItalic.Style = Fmx::TFontStyles(Fmx::TFontStyle::Bold) | Fmx::TFontStyle::Italic;
    Fmx::TFont large = plain;
    large.Size = 48;
    Fmx::TFont serif{.Family = QStringLiteral("DejaVu Serif"), .Size = 9.5f, .Weight = 300};
    Fmx::TFont missing{.Family = QStringLiteral("No Such Family"), .Size = 14};
    return {plain, boldItalic, large, serif, missing};
}

} // namespace

// A plain line measured by the metrics has the canvas's width and line
// height exactly; anything else is left to the canvas.
TEST(OneLineText, APlainLineHasTheCanvasMeasureToTheLastBit)
{
    // Each font follows another one way round and then the other, so no
    // answer comes from the font measured before.
    QList<Fmx::TFont> fonts = Fonts();
    // The size is read once, before the list grows, so the body sees 4 down to 0 and the five
    // fonts become ten.
    for (qsizetype i = fonts.size(); i-- > 0;)
        fonts.append(fonts.at(i));
    for (const Fmx::TFont& font : fonts)
        for (const TTextCase& c : TextCases()) {
            SCOPED_TRACE(font.Family.toStdString() + " " + std::to_string(font.Size) + ": " + c.Name);
            const std::optional<QSizeF> line = TVellOneLineText::SizeOf(font, c.Text);
            // Having no value is a required answer for the texts marked false, not a failure of
            // the measure.
            ASSERT_EQ(c.Plain, line.has_value());
            if (line) {
                // QSizeF holds doubles, so the width is narrowed to float before the exact
                // comparison.
                EXPECT_EQ(Fmx::TCanvas::TextWidth(font, c.Text), float(line->width()));
                EXPECT_EQ(TextBlockHeight(font, c.Text), float(line->height()));
            }
        }
}

// What the user sees: labels and check boxes take the size the canvas's
// measure gives, for every text.
TEST(OneLineText, LabelsAndCheckBoxesFitTheCanvasMeasure)
{
    TKindPage page;
    for (const int size : {12, 36})
        for (const TTextCase& c : TextCases()) {
            SCOPED_TRACE(std::to_string(size) + ": " + c.Name);
            auto* label = page.New<TVellLabel>("Label");
            label->SetTextSize(size);
            label->SetTextFontStyles(TFontStyle::fsBold);
            // An empty text is replaced by one blank for the label; the check box below does get
            // the empty text.
            label->SetText(c.Text.isEmpty() ? QStringLiteral(" ") : c.Text);
            const Fmx::TFont font = label->TextFont();
            EXPECT_EQ(QSizeF(PaddedTextWidth(font, label->Text()), std::ceil(TextBlockHeight(font, label->Text()))),
                      label->Size());

            auto* box = page.New<TVellCheckBox>("CheckBox");
            box->SetTextSize(size);
            // Taken after the text size is set but before the text changes, because this size is
            // the lower limit in the expected values: a short text must not make the box smaller.
            const QSizeF before(box->Width(), box->Height());
            box->SetText(c.Text);
            if (c.Text.isEmpty())
                continue;
            // Size() of a check box is the range for its mark, not the control's size, which is
            // why width and height are read separately here.
            const float mark = box->Size()->Value();
            const float tw = Fmx::TCanvas::TextWidth(box->TextFont(), c.Text);
            const float th = TextBlockHeight(box->TextFont(), c.Text);
            // For example, a mark of 12, a gap of 4 and a text 50 wide need 66, which counts only
            // if the box was narrower before.
            EXPECT_EQ(QSizeF(std::max<qreal>(before.width(), mark + box->Gap()->Value() + tw),
                             std::max<qreal>({before.height(), th, mark})),
                      QSizeF(box->Width(), box->Height()));
        }
}
