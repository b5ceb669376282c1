/*
 * Checks how typed numbers are corrected, first in TNumberModel alone and then in the line edit
 * and the combo box built around such a model. A text passes through Verify, which accepts it,
 * clamps it to the bounds, or falls back to the remembered old text or the default; an accepted
 * text becomes the next old text. In the controls, Return or SetText starts that path, and the
 * change handler reports the result. Key, focus and wheel events are sent straight to widgets that
 * are not shown, so their effects are there at once.
 */
#include "ui/controls/QxNumbers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QTest>
#include <QWheelEvent>

namespace {

using T = TNumberValueType;

// One row of the table: the model's settings, the text accepted before, the input, and what Verify
// must leave behind. The bounds are integers for the Float type too.
struct TVerifyCase {
    const char* name;
    T type;
    int min, max, def;
    bool allowEmpty;
    const char* oldText;
    const char* input;
    const char* expectText;
    bool expectValid;
    const char* expectOldText;
};

class NumberModelVerify : public testing::TestWithParam<TVerifyCase> {};

TEST_P(NumberModelVerify, CorrectsTextAndRemembersAcceptedValue)
{
    const TVerifyCase& c = GetParam();
    TNumberModel model;
    model.SetNumberType(c.type);
    model.SetMinValue(c.min);
    model.SetMaxValue(c.max);
    model.SetDefaultValue(c.def);
    model.SetIsAllowEmpty(c.allowEmpty);
    model.SetOldText(QString::fromLatin1(c.oldText));
    int verified = 0;
    // Starts as the opposite of the expected result, so a handler that did not run cannot pass.
    bool reported = !c.expectValid;
    model.SetOnVerify([&](TNumberModel* sender, bool isValid) {
        EXPECT_EQ(sender, &model);
        reported = isValid;
        ++verified;
    });
    EXPECT_EQ(model.Verify(QString::fromLatin1(c.input)), c.expectValid);
    EXPECT_EQ(model.Text(), QString::fromLatin1(c.expectText));
    EXPECT_EQ(model.OldText(), QString::fromLatin1(c.expectOldText));
    EXPECT_EQ(verified, 1);
    EXPECT_EQ(reported, c.expectValid);
}

// A clamped input counts as invalid and leaves the old text alone: 150 becomes 100 while 50 stays
// remembered. A lone minus or "1.2.3" is replaced by the old text and counts as valid. Equal
// bounds switch clamping off, which lets 99999 through. With no old text yet, even 42 is reported
// invalid, and the default 3 becomes the old text.
INSTANTIATE_TEST_SUITE_P(Cases, NumberModelVerify, testing::Values(
    TVerifyCase{"AboveRange", T::Integer, 0, 100, 0, false, "50", "150", "100", false, "50"},
    TVerifyCase{"InRange", T::Integer, 0, 100, 0, false, "50", "70", "70", true, "70"},
    TVerifyCase{"BelowRange", T::Integer, 0, 100, 0, false, "50", "-5", "0", false, "50"},
    TVerifyCase{"LoneMinusFallsBack", T::Integer, 0, 100, 0, false, "50", "-", "50", true, "50"},
    TVerifyCase{"EqualBoundsDoNotClamp", T::Integer, 0, 0, 0, false, "5", "99999", "99999", true, "99999"},
    TVerifyCase{"EmptyGivesDefault", T::Integer, 0, 100, 7, false, "50", "", "7", false, "50"},
    TVerifyCase{"FirstVerificationIsInvalid", T::Integer, 0, 100, 3, false, "", "42", "42", false, "3"},
    TVerifyCase{"FloatInRange", T::Float, 0, 10, 0, false, "1", "2.5", "2.5", true, "2.5"},
    TVerifyCase{"FloatSmallStep", T::Float, 0, 10, 0, false, "1", "0.1", "0.1", true, "0.1"},
    TVerifyCase{"FloatClampedToIntegerBound", T::Float, 0, 10, 0, false, "1", "12.75", "10", false, "1"},
    TVerifyCase{"FloatNegativeBound", T::Float, -5, 5, 0, false, "0", "-7.25", "-5", false, "0"},
    TVerifyCase{"FloatUnparsableFallsBack", T::Float, 0, 10, 0, false, "1.5", "1.2.3", "1.5", true, "1.5"}),
    [](const testing::TestParamInfo<TVerifyCase>& info) { return std::string(info.param.name); });

TEST(NumberModelTest, EmptyAllowedKeepsLastValue)
{
    TNumberModel model;
    model.SetMinValue(0);
    model.SetMaxValue(100);
    model.SetIsAllowEmpty(true);
    model.SetOldText(QStringLiteral("10"));
    model.Verify(QStringLiteral("60"));
    // The empty input is accepted, yet the model keeps 60 as text and value; it is not blanked.
    EXPECT_TRUE(model.Verify(QString()));
    EXPECT_EQ(model.Text(), QStringLiteral("60"));
    EXPECT_EQ(model.Value(), 60);
}

TEST(NumberModelTest, ValueFallsBackThroughOldTextToDefault)
{
    TNumberModel model;
    model.SetDefaultValue(9);
    EXPECT_EQ(model.Value(), 9);
    model.SetOldText(QStringLiteral("4"));
    EXPECT_EQ(model.Value(), 4);
    model.SetNumberType(T::Float);
    model.Verify(QStringLiteral("2.25"));
    // Value() tries the text, then the old text, then the default. The accepted 2.25 has also
    // replaced the old text 4, so 9 is all that remains.
    EXPECT_EQ(model.Value(), 9) << "neither text is an integer text";
    EXPECT_EQ(model.Text(), QStringLiteral("2.25"));
}

// Runs the widget's focus handlers without moving the real focus, which would need a shown, active
// window.
void SendFocus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

TEST(NumberEditTest, TypingAboveRangeShowsMaximumOnReturn)
{
    TNumberEdit edit;
    int changes = 0;
    edit.SetOnChange([&](QObject* sender) {
        EXPECT_EQ(sender, &edit);
        ++changes;
    });
    // Entering the field comes first, as it would for a user; it is also the moment when the
    // control remembers its text.
    SendFocus(&edit, QEvent::FocusIn);
    QTest::keyClicks(&edit, QStringLiteral("150"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QStringLiteral("100"));
    EXPECT_EQ(edit.Value(), 100);
    EXPECT_EQ(changes, 1);

    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("50"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QStringLiteral("50"));
    EXPECT_EQ(edit.NumberModel().OldText(), QStringLiteral("50"));

    // A lone minus passes the character filter while typing and is dealt with on Return, by going
    // back to the 50 accepted before.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("-"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QStringLiteral("50"));
}

// The character set is worked out when the number type is set. A new minimum of -10 therefore adds
// the minus sign only after SetNumberType is called again, even with the same type. The two
// controls also start differently: the line edit allows a minus, the combo box does not.
TEST(NumberEditTest, AllowedCharactersFollowNumberTypeAndMinimum)
{
    TNumberEdit edit;
    TNumberComboEdit combo;
    EXPECT_EQ(edit.AllowedChars(), QStringLiteral("-0123456789"));
    EXPECT_EQ(combo.AllowedChars(), QStringLiteral("0123456789"));
    edit.SetNumberType(T::Float);
    combo.SetNumberType(T::Float);
    EXPECT_EQ(edit.AllowedChars(), QStringLiteral(".0123456789"));
    EXPECT_EQ(combo.AllowedChars(), QStringLiteral(".0123456789"));
    edit.SetMinValue(-10);
    combo.SetMinValue(-10);
    EXPECT_EQ(edit.AllowedChars(), QStringLiteral(".0123456789")) << "a later minimum changes nothing";
    edit.SetNumberType(T::Float);
    combo.SetNumberType(T::Integer);
    EXPECT_EQ(edit.AllowedChars(), QStringLiteral("-.0123456789"));
    EXPECT_EQ(combo.AllowedChars(), QStringLiteral("-0123456789"));

    TNumberEdit digits;
    digits.SetAllowedChars(QStringLiteral("0123456789"));
    // Characters outside the set are dropped one by one, and the digits around them stay: "1a-2.3"
    // leaves "123".
    QTest::keyClicks(&digits, QStringLiteral("1a-2.3"));
    EXPECT_EQ(digits.text(), QStringLiteral("123"));
}

TEST(NumberEditTest, FloatIsReadWithDotWhateverTheLocale)
{
    const QLocale saved;
    // In German the dot separates groups of thousands, so a parse that followed the locale would
    // not read 2.5 here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TNumberEdit edit;
    edit.SetNumberType(T::Float);
    edit.SetMaxValue(10);
    edit.SetText(QStringLiteral("2.5"));
    // The default locale belongs to the whole process and has to be put back for the tests that
    // follow.
    QLocale::setDefault(saved);
    EXPECT_EQ(edit.text(), QStringLiteral("2.5"));
    edit.SetText(QStringLiteral("12.5"));
    EXPECT_EQ(edit.text(), QStringLiteral("10"));
}

TEST(NumberEditTest, EmptyTextShowsDefaultUnlessAllowed)
{
    TNumberEdit edit;
    edit.SetDefaultValue(5);
    edit.SetText(QStringLiteral("40"));
    edit.SetText(QString());
    EXPECT_EQ(edit.text(), QStringLiteral("5"));

    TNumberEdit lenient;
    lenient.SetIsAllowEmpty(true);
    lenient.SetText(QStringLiteral("40"));
    lenient.SetText(QString());
    // The field shows nothing while Value() still gives 40, so an empty field does not mean an
    // absent value.
    EXPECT_EQ(lenient.text(), QString());
    EXPECT_EQ(lenient.Value(), 40);
}

TEST(NumberEditTest, LeavingWithoutAcceptExitDoesNotNotify)
{
    TNumberEdit edit;
    int changes = 0;
    edit.SetOnChange([&](QObject*) { ++changes; });
    edit.setText(QStringLiteral("30"));
    SendFocus(&edit, QEvent::FocusIn);
    EXPECT_EQ(edit.NumberModel().OldText(), QStringLiteral("30"));
    SendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(changes, 1);

    // With this off, leaving the field sets the change handler aside, so the count stays at 1. The
    // next FocusIn restores it, and Return brings the count to 2.
    edit.SetIsAcceptExit(false);
    SendFocus(&edit, QEvent::FocusIn);
    SendFocus(&edit, QEvent::FocusOut);
    EXPECT_EQ(changes, 1);
    // The parked handler comes back on the next visit.
    SendFocus(&edit, QEvent::FocusIn);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(changes, 2);
}

// Turns the wheel by delta in Qt's eighths of a degree, where 120 is one notch of a usual mouse.
void Wheel(QWidget* widget, int delta)
{
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

TEST(NumberEditTest, ComboWheelStaysWithinPresets)
{
    TNumberComboEdit combo;
    combo.addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")});
    combo.setCurrentIndex(0);
    // A positive delta moves on to the next preset, the reverse of a plain QComboBox. Hence -120
    // at index 0 has nowhere to go, and the third of the three notches below is held at index 2
    // without wrapping round.
    Wheel(&combo, -120);
    EXPECT_EQ(combo.currentIndex(), 0);
    Wheel(&combo, 120);
    Wheel(&combo, 120);
    Wheel(&combo, 120);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.OldValue(), 1000000000);
}

TEST(NumberEditTest, ComboCorrectsTypedTextOnReturn)
{
    TNumberComboEdit combo;
    combo.addItems({QStringLiteral("10"), QStringLiteral("20")});
    int changes = 0;
    combo.SetOnChange([&](QObject* sender) {
        // The sender is the combo box, although the keys go to its inner line edit.
        EXPECT_EQ(sender, &combo);
        ++changes;
    });
    // Removes any preset text so that exactly "250" is verified.
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("250"));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.Text(), QStringLiteral("100"));
    EXPECT_EQ(combo.Value(), 100);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo.count(), 2) << "typed values are not added as presets";
}

} // namespace
