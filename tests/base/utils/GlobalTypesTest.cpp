// The fill value's text form (it travels in undo records and property
// texts), the stored enumeration names and the time-stamp format.
#include "base/core/SystemUtils.h"
#include "base/utils/UGlobalTypes.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

namespace {

// 0.25 is exact in binary and 0.1 is not, so the pair shows whether a ratio is written in its
// short form and still reads back to the same float.
TFillGradient SampleGradient()
{
    TFillGradient g;
    g.Color = 0xFF000000;
    g.Color1 = 0xFFFF0000;
    g.ColorRatio = 0.25f;
    g.ColorRatio1 = 0.1f;
    g.Angle = -90;
    return g;
}

// Builds a fresh value per call, so a test can alter its own and compare it with an untouched one.
// UseGradient is set to true because a new value has false, which makes a change visible.
std::unique_ptr<TColorValue> SampleValue()
{
    auto value = std::make_unique<TColorValue>();
    value->Color = 0xFFFFFFFF;
    value->FillKind = TColorFillKind::ftGradient;
    value->Gradient = SampleGradient();
    value->UseGradient = true;
    return value;
}

// The fill itself: UseGradient belongs to the property, not the value.
bool SameFill(const TColorValue& a, const TColorValue& b)
{
    // The ratios are compared exactly on purpose: the text form has to bring back the same float,
    // not a near one.
    return a.Color == b.Color && a.FillKind == b.FillKind && a.Gradient.Color == b.Gradient.Color
        && a.Gradient.Color1 == b.Gradient.Color1 && a.Gradient.Angle == b.Gradient.Angle
        && a.Gradient.ColorRatio == b.Gradient.ColorRatio && a.Gradient.ColorRatio1 == b.Gradient.ColorRatio1;
}

TEST(TColorValue, WritesTheEncodedJsonText)
{
    QVariant stored;
    SampleValue()->ToValue(stored);
    // The JSON is percent-encoded, with names, digits, the dot and the minus sign left plain.
    // Colours are unsigned decimals, so 0xFF000000 appears as 4278190080, and the fill kind is
    // stored by name. Member order counts too, since the whole text is compared.
    EXPECT_EQ(stored.toString(),
              QStringLiteral("%7B%22color%22%3A4294967295%2C%22fillKind%22%3A%22ftGradient%22%2C%22gradient%22%3A%7B"
                             "%22color%22%3A4278190080%2C%22color1%22%3A4294901760%2C%22colorRatio%22%3A0.25%2C"
                             "%22colorRatio1%22%3A0.1%2C%22angle%22%3A-90%7D%2C%22useGradient%22%3Atrue%7D"));
}

TEST(TColorValue, ReadsBackEverythingButUseGradient)
{
    QVariant stored;
    const auto source = SampleValue();
    source->ToValue(stored);
    TColorValue target;
    target.ParseValue(stored);
    EXPECT_TRUE(SameFill(target, *source));
    EXPECT_EQ(target.Gradient.ColorRatio1, 0.1f);
    // The text carries useGradient as true, yet the reader leaves the target's own false alone.
    EXPECT_FALSE(target.UseGradient);
}

TEST(TColorValue, NullChangesNothingAndMissingMembersReadAsZero)
{
    auto value = SampleValue();
    // A null variant returns the value untouched, unlike an object with members left out, which
    // resets them.
    value->ParseValue(QVariant());
    EXPECT_TRUE(SameFill(*value, *SampleValue()));

    // Only the angle is given. The colours and ratios drop to zero and the fill kind to ftSolid
    // instead of keeping the sample's settings, while UseGradient keeps its true.
    value->ParseValue(URLEncodeSafe(QStringLiteral("{\"gradient\":{\"angle\":7}}")));
    EXPECT_EQ(value->Color, 0u);
    EXPECT_EQ(value->FillKind, TColorFillKind::ftSolid);
    EXPECT_EQ(value->Gradient.Color1, 0u);
    EXPECT_EQ(value->Gradient.ColorRatio, 0.f);
    EXPECT_EQ(value->Gradient.Angle, 7);
    EXPECT_TRUE(value->UseGradient);
}

TEST(TColorValue, ReaderIsLenient)
{
    TColorValue value;
    // Raw (not encoded) JSON, other letter case, colours beyond 32 bits.
    value.ParseValue(QStringLiteral("{\"COLOR\":4294967301,\"FillKind\":\"FTGRADIENT\",\"gradient\":{\"color\":-1}}"));
    // Colours keep their low 32 bits: 4294967301 is 2^32 + 5 and becomes 5, and -1 becomes
    // 0xFFFFFFFF.
    EXPECT_EQ(value.Color, 5u);
    EXPECT_EQ(value.FillKind, TColorFillKind::ftGradient);
    EXPECT_EQ(value.Gradient.Color, 0xFFFFFFFFu);
}

TEST(TColorValue, TextThatIsNoJsonObjectRaises)
{
    TColorValue value;
    EXPECT_THROW(value.ParseValue(QStringLiteral("not json")), EJsonError);
    // Valid JSON is not enough: an array at the top level raises the same error as plain text.
    EXPECT_THROW(value.ParseValue(URLEncodeSafe(QStringLiteral("[1]"))), EJsonError);
}

TEST(TColorValue, FillKindNames)
{
    // Names match in any letter case, and an empty or unknown name falls back to ftSolid without
    // an error.
    EXPECT_EQ(TColorValue::ColorFillKindFromName(QStringLiteral("ftGradient")), TColorFillKind::ftGradient);
    EXPECT_EQ(TColorValue::ColorFillKindFromName(QStringLiteral("FTgradient")), TColorFillKind::ftGradient);
    EXPECT_EQ(TColorValue::ColorFillKindFromName(QString()), TColorFillKind::ftSolid);
    EXPECT_EQ(TColorValue::ColorFillKindFromName(QStringLiteral("radial")), TColorFillKind::ftSolid);
}

// Looks the name up in Qt's meta-object data, so the enumeration must be registered there. A value
// without a key gives an empty string, which then fails the comparison.
template <class E>
QString NameOf(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(int(value)));
}

TEST(GlobalEnumerations, StoredNamesAndOrder)
{
    // Renaming an enumerator breaks these checks, and inserting one ahead of AmIris or PaBottom
    // shifts the numbers tested below.
    EXPECT_EQ(NameOf(TVellProjectType::ptTeamProject), QStringLiteral("ptTeamProject"));
    EXPECT_EQ(NameOf(TVellLinkAnimateType::AmIris), QStringLiteral("AmIris"));
    EXPECT_EQ(int(TVellLinkAnimateType::AmIris), 10);
    EXPECT_EQ(NameOf(TImageSliderIndicatorType::SiNumber), QStringLiteral("SiNumber"));
    EXPECT_EQ(NameOf(TImageSliderIndicatorDirection::sidRight), QStringLiteral("sidRight"));
    EXPECT_EQ(NameOf(TPopupAlign::PaBottom), QStringLiteral("PaBottom"));
    EXPECT_EQ(int(TPopupAlign::PaBottom), 6);
    EXPECT_EQ(NameOf(TLibsExpandState::esMax), QStringLiteral("esMax"));
    EXPECT_EQ(NameOf(TLibType::LtUserLibs), QStringLiteral("LtUserLibs"));
    EXPECT_EQ(NameOf(TIconOwnerType::CtCustom), QStringLiteral("CtCustom"));
    EXPECT_EQ(NameOf(TIconSortType::StMostTop), QStringLiteral("StMostTop"));
    EXPECT_EQ(NameOf(TColorFillKind::ftGradient), QStringLiteral("ftGradient"));
}

TEST(CurrentProjectType, StartsPersonal)
{
    // The type is state shared by the whole process, so the starting value has to be read before
    // the first set.
    EXPECT_EQ(CurrentProjectType(), TVellProjectType::ptPersonalProject);
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    EXPECT_EQ(CurrentProjectType(), TVellProjectType::ptTeamProject);
    // Puts the starting value back for tests that run later in the same process.
    SetCurrentProjectType(TVellProjectType::ptPersonalProject);
}

TEST(ProgramDateTimeFormat, TrailingBlankUnlessMidnight)
{
    const TProgramDateTimeFormat& format = ProgramDateTimeFormat();
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(13, 4, 5));
    const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
    EXPECT_EQ(format.Format(afternoon), QStringLiteral("2024-03-05 13:04:05 "));
    EXPECT_EQ(format.Format(midnight), QStringLiteral("2024-03-05 00:00:00"));
    // The reader accepts the trailing blank that Format adds, so both written forms read back to
    // the same moment.
    EXPECT_EQ(format.Parse(QStringLiteral("2024-03-05 13:04:05 ")), afternoon);
    EXPECT_EQ(format.Parse(format.Format(midnight)), midnight);
    // Text in another format gives an invalid date instead of raising.
    EXPECT_FALSE(format.Parse(QStringLiteral("05.03.2024")).isValid());
}

} // namespace
