/*
 * Checks how the model's value types turn into stored text and back, and how ranges, undo values
 * and project parameters behave. For enumerations Qt's meta-object is the reference: the templates
 * walk the keys of a QMetaEnum, pass names and values through EnumToText and EnumFromText and
 * compare the outcome with its answer. The other tests compare with literal results. A text that
 * is refused has to leave the target as it was.
 */
#include "model/components/core/UVellTypes.h"

#include "base/core/Error.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace {

// The unusual spellings are expected letter for letter because the names themselves are stored:
// respelling an enumerator changes the text written for it, and text stored under the former name
// is no longer found.
TEST(VellTypes, StoredEnumerationNamesKeepTheirSpelling)
{
    EXPECT_EQ(EnumToText(TCheckBoxCheckeState::HalfCheacked), "HalfCheacked");
    EXPECT_EQ(EnumToText(TAutoFitPeopleNameType::ptFamale), "ptFamale");
    EXPECT_EQ(EnumToText(TPopupPanelCloseByClickMode::cmClickOutSizeArea), "cmClickOutSizeArea");
    EXPECT_EQ(EnumToText(TVellComsClassify::McExtention), "McExtention");
    EXPECT_EQ(EnumToText(TProjectCloseTrigger::_ctLogout), "_ctLogout");
    EXPECT_EQ(QString(QMetaEnum::fromType<TPopupPositoinScreenMode>().enumName()), "TPopupPositoinScreenMode");
    // Starts from another value than the one read, so a lookup that answers true without writing
    // is noticed.
    TVellPlatform platform = TVellPlatform::MtMobile;
    EXPECT_TRUE(EnumFromText(QStringLiteral("MtCustom"), platform));
    EXPECT_EQ(platform, TVellPlatform::MtCustom);
    EXPECT_FALSE(EnumFromText(QStringLiteral("MtTablet"), platform));
    EXPECT_EQ(platform, TVellPlatform::MtCustom);
}

// What the meta-object itself makes of a stored name: the reference the
// quicker lookup must agree with on every text.
template <class E>
std::optional<int> MetaValueOf(const QString& text)
{
    // keyToValue gives -1 for an unknown key, which could also be a real value, so ok decides
    // whether there is a result.
    bool ok = false;
    // Trimming comes before the conversion to Latin-1, since a blank such as U+2003 has no Latin-1
    // form and could not be recognised afterwards. The bytes go in as a C string, so the
    // meta-object reads up to the first zero: MsDisabled followed by a zero and "tail" counts as
    // MsDisabled.
    const int value = QMetaEnum::fromType<E>().keyToValue(text.trimmed().toLatin1().constData(), &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

template <class E>
void ExpectReadAsMetaObjectReadsIt(const QString& text)
{
    // The last key's value is the starting point, to be found again untouched when the text is
    // refused.
    const E before = E(QMetaEnum::fromType<E>().value(QMetaEnum::fromType<E>().keyCount() - 1));
    E value = before;
    const bool read = EnumFromText(text, value);
    const std::optional<int> want = MetaValueOf<E>(text);
    EXPECT_EQ(read, want.has_value()) << text.toStdString();
    EXPECT_EQ(int(value), want ? *want : int(before)) << text.toStdString();
}

template <class E>
void ExpectEveryNameBothWays()
{
    // Needs an enumeration with distinct values. EnumToText gives one name per value, so with two
    // keys of the same value the name comparison would fail for one of them.
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    for (int i = 0; i < meta.keyCount(); ++i) {
        const QString name = EnumToText(E(meta.value(i)));
        EXPECT_EQ(name, QLatin1String(meta.key(i)));
        // Starts from the next key's value, wrapping at the end: with three keys, key 2 starts
        // from the value of key 0. A read that reports success without writing therefore fails
        // below.
        E value = E(meta.value((i + 1) % meta.keyCount()));
        EXPECT_TRUE(EnumFromText(name, value)) << meta.key(i);
        EXPECT_EQ(int(value), meta.value(i)) << meta.key(i);
    }
}

TEST(VellTypes, EnumerationNamesReadBothWaysAndAsTheMetaObjectReadsThem)
{
    ExpectEveryNameBothWays<TVellComStatus2>();
    ExpectEveryNameBothWays<TVellComAssistActionKind>();
    ExpectEveryNameBothWays<TVellPlatform>();
    ExpectEveryNameBothWays<TProjectCloseTrigger>();
    ExpectEveryNameBothWays<TVellStrokeDash>();
    // Unknown, near-miss, padded, scoped and non-ASCII texts: each is read
    // (or refused, leaving the value) exactly as the meta-object says.
    const QString texts[] = {QString(), QStringLiteral(" "), QStringLiteral("MsDisabled"),
                             QStringLiteral("  MsDisabled\t\n"), QStringLiteral("msdisabled"),
                             QStringLiteral("MsDisable"), QStringLiteral("MsDisabledX"),
                             QStringLiteral("UVellTypes::MsDisabled"), QStringLiteral("TVellComStatus2::MsDisabled"),
                             QStringLiteral("Other::MsDisabled"), QStringLiteral(":MsDisabled"),
                             QStringLiteral("Ms:Disabled"), QStringLiteral("::MsDisabled"),
                             QStringView(u"Ms\u00e9Disabled").toString(), QStringView(u"MsDisabled\u2003").toString(),
                             QStringLiteral("1"), QString::fromUtf16(u"MsDisabled\0tail", 15),
                             QStringView(u"\u00a0MsDisabled").toString(), QStringView(u"MsDisabled\u0085").toString(),
                             QStringLiteral("\tMsDisabled"), QStringLiteral("MsDisabled\x7f"), QStringLiteral("\t \n")};
    for (const QString& text : texts)
        ExpectReadAsMetaObjectReadsIt<TVellComStatus2>(text);
    TVellComStatus2 status = TVellComStatus2::MsDisabled;
    EXPECT_FALSE(EnumFromText(QStringLiteral("MsEnabledd"), status));
    EXPECT_EQ(status, TVellComStatus2::MsDisabled);
    EXPECT_TRUE(EnumFromText(QStringLiteral(" MsEnabled "), status));
    EXPECT_EQ(status, TVellComStatus2::MsEnabled);
}

// Every value, values between and beyond them: the text is the one the
// meta-object gives (null outside the enumeration), as the names are stored.
template <class E>
void ExpectEveryValueNamedAsTheMetaObjectNamesIt()
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    std::vector<int> values = {-1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Each value brings its two neighbours, which covers gaps as well as both ends: keys 0, 1 and
    // 3 give -1 to 4, where 2 and 4 have no name. Repeated values do no harm, but a key at either
    // limit of int would overflow here.
    for (int i = 0; i < meta.keyCount(); ++i)
        values.insert(values.end(), {meta.value(i) - 1, meta.value(i), meta.value(i) + 1});
    for (const int value : values) {
        // valueToKey returns a null pointer for a value without a key, and fromLatin1 makes a null
        // string of it, so want is null exactly where there is no name.
        const QString want = QString::fromLatin1(meta.valueToKey(value));
        const QString text = EnumToText(E(value));
        EXPECT_EQ(text, want) << meta.enumName() << " " << value;
        // QString compares a null string and an empty one as equal, so nullness needs a check of
        // its own.
        EXPECT_EQ(text.isNull(), want.isNull()) << meta.enumName() << " " << value;
    }
}

template <class... E>
void ExpectEveryValueOfEachNamedAsTheMetaObjectNamesIt()
{
    (ExpectEveryValueNamedAsTheMetaObjectNamesIt<E>(), ...);
}

TEST(VellTypes, EveryEnumerationValueIsWrittenAsTheMetaObjectNamesIt)
{
    ExpectEveryValueOfEachNamedAsTheMetaObjectNamesIt<TSyncState, TPageProp, TAutoFitTextDataType, TAutoFitPeopleNameType, TCheckBoxCheckeState, TRepeatLayout, TShapeBorderMode, TTriangleType, TEditInputModel, TTreeIconStyle, TVellComAssistActionKind, TPopupPanelCloseByClickMode, TPopupPanelPositionPolicy, TPopupPositoinScreenMode, TPopupPositoinComMode, TDrawerSlideDirecton, TModeGroupEditMode, TBitmapType, TVellInteractionType, TVellMobileType, TVellComStatus, TVellComStatus1, TVellComStatus2, THoriDirection, TVertDirection, THoriAlign, TVertAlign, TButtonStatus, TVellStrokeDash, TVellYesAndNo, TVellComsClassify, TVellScreenOrientation, TInternalLayout, TStackPanelAniType, TImageFitMode, TVellContentLayout, TVellTextDirection, TVellIconLabelDirection, TVellKeyboardType, TImageCarouselFitMode, TVellPageControlShape, THoriTabBarTabStyle, TVellAvatarStyle, TVellAvatarShapeStyle, TVellAvatarColorStyle, TGroupType, TLockType, TGaperDownMode, TGaperMode, TProjectCloseTrigger, TTableSelectMode, TTableSelectType, TTableInsertMode, TComSizeMode, TVellLinkType>();
    // The same text on every call, and one the caller may change freely.
    QString first = EnumToText(TVellStrokeDash(0));
    // If the append reached storage shared with EnumToText, the next call would return the name
    // with an x already on it, and the x added below would make two.
    first += QStringLiteral("x");
    EXPECT_EQ(EnumToText(TVellStrokeDash(0)) + QStringLiteral("x"), first);
}

TEST(VellTypes, SetsAreStoredAsBracketedNameLists)
{
    // The members are given in another order than the expected text, which shows that the stored
    // order comes from the set and not from the caller.
    const TShapeBorderModes all{TShapeBorderMode::bmBottom, TShapeBorderMode::bmLeft, TShapeBorderMode::bmRight,
                                TShapeBorderMode::bmTop};
    EXPECT_EQ(EnumSetToText(all), "[bmLeft,bmTop,bmRight,bmBottom]");
    EXPECT_EQ(EnumSetToText(TShapeBorderModes()), "[]");
    TShapeBorderModes read;
    ASSERT_TRUE(EnumSetFromText(QStringLiteral("[bmTop,bmBottom]"), read));
    EXPECT_EQ(read, (TShapeBorderModes{TShapeBorderMode::bmTop, TShapeBorderMode::bmBottom}));
    // One unknown name refuses the whole list. Had the known part been taken over, read would now
    // hold bmTop alone.
    EXPECT_FALSE(EnumSetFromText(QStringLiteral("[bmTop,bmMiddle]"), read));
    EXPECT_EQ(read, (TShapeBorderModes{TShapeBorderMode::bmTop, TShapeBorderMode::bmBottom}));
}

TEST(VellTypes, AlignmentsAndTextSizes)
{
    EXPECT_EQ(HoriAlignToTextAlign(THoriAlign::HaLeft), Fmx::TTextAlign::Leading);
    EXPECT_EQ(HoriAlignToTextAlign(THoriAlign::HaCenter), Fmx::TTextAlign::Center);
    EXPECT_EQ(HoriAlignToTextAlign(THoriAlign::HaRight), Fmx::TTextAlign::Trailing);
    EXPECT_EQ(VertAlignToTextAlign(TVertAlign::VaMiddle), Fmx::TTextAlign::Center);
    EXPECT_EQ(VertAlignToTextAlign(TVertAlign::VaBottom), Fmx::TTextAlign::Trailing);
    EXPECT_EQ(StrokeDashToFmx(TVellStrokeDash::SdDashDot), Fmx::TStrokeDash::DashDot);
}

TEST(VellTypes, ExcludedFontFamiliesIgnoreCase)
{
    EXPECT_TRUE(IsExcludedFontFamily(QStringLiteral("KXFREEICON")));
    EXPECT_TRUE(IsExcludedFontFamily(QStringLiteral("kxiconfontb")));
    EXPECT_FALSE(IsExcludedFontFamily(QStringLiteral("DejaVu Sans")));
    // The whole name is compared: one extra letter makes it another family.
    EXPECT_FALSE(IsExcludedFontFamily(QStringLiteral("kxFreeIcons")));
}

TEST(VellTypes, RangeNeverClampsAndCarriesItsValueForUndo)
{
    // The value 20 lies above the maximum of 10 and is kept, so code that uses a range has to
    // expect values outside its bounds.
    TRange range(20, 0, 10, 1);
    EXPECT_EQ(range.Value(), 20);
    QVariant value;
    range.ToValue(value);
    EXPECT_DOUBLE_EQ(value.toDouble(), 20);
    range.ParseValue(QVariant(QStringLiteral("7.5")));
    EXPECT_EQ(range.Value(), 7.5f);
    range.ParseValue(QVariant(-3));
    EXPECT_EQ(range.Value(), -3.f);
    // A text that is no number throws and leaves the value alone: the copy made below still gets
    // -3.
    EXPECT_THROW(range.ParseValue(QVariant(QStringLiteral("abc"))), EConvertError);
    TRange copy;
    copy.CopyFrom(&range);
    copy.CopyFrom(nullptr);
    EXPECT_EQ(copy.Max(), 10);
    EXPECT_EQ(copy.Value(), -3.f);
}

TEST(VellTypes, UndoValueCollectsValues)
{
    IUndoValuePtr undo = std::make_shared<TUndoValueImpl>();
    undo->SetPropName(QStringLiteral("Width"));
    undo->AddValue(10);
    undo->AddValue(20);
    EXPECT_EQ(undo->GetPropName(), "Width");
    EXPECT_EQ(undo->GetValues(), (QList<QVariant>{10, 20}));
}

TVellProjectParams Params(TVellPlatform platform, int w, int h,
                          TVellScreenOrientation orientation = TVellScreenOrientation::MoPortrait)
{
    // Fields not set here keep their defaults, so two results differ at most in platform, size and
    // orientation.
    TVellProjectParams p;
    p.VellPlatform = platform;
    p.FDefaultPageSize = QSize(w, h);
    p.ScreenOrientation = orientation;
    return p;
}

// The order of the two arguments matters. A desktop first argument accepts a web page of another
// size, while a web first argument needs equal sizes: 1200 by 800 does not fit a desktop of 1200
// by 801. Mobile and web do not fit in either order, even at the same size.
TEST(VellTypes, ProjectParamsFit)
{
    using P = TVellPlatform;
    const auto landscape = TVellScreenOrientation::MoLandscape;
    struct Case {
        const char* name;
        TVellProjectParams a, b;
        bool fit;
    };
    // Between mobile projects a change of orientation swaps the sides: portrait 375 by 667 fits
    // landscape 667 by 375, but not landscape 375 by 667.
    const Case cases[] = {
        {"portrait and landscape mobile turned", Params(P::MtMobile, 375, 667), Params(P::MtMobile, 667, 375, landscape), true},
        {"landscape mobile not turned", Params(P::MtMobile, 375, 667), Params(P::MtMobile, 375, 667, landscape), false},
        {"same mobile", Params(P::MtMobile, 375, 667), Params(P::MtPad, 375, 667), true},
        {"mobile and web", Params(P::MtMobile, 375, 667), Params(P::MtWeb, 375, 667), false},
        {"web and mobile", Params(P::MtWeb, 375, 667), Params(P::MtMobile, 375, 667), false},
        {"desktop a fits any size", Params(P::MtDesktop, 1, 2), Params(P::MtWeb, 1200, 800), true},
        {"web sizes differ", Params(P::MtWeb, 1200, 800), Params(P::MtDesktop, 1200, 801), false},
        {"web sizes equal", Params(P::MtWeb, 1200, 800), Params(P::MtBlank, 1200, 800), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectParamsFit(c.a, c.b), c.fit) << c.name;
}

TEST(VellTypes, ProjectParamsCopyAndPlatform)
{
    TVellProjectParams a = Params(TVellPlatform::MtWeb, 1200, 800);
    a.FProjectTitle = QStringLiteral("One");
    a.FDefaultFontFamily = QStringLiteral("Sans");
    a.FMobileType = TVellMobileType::mmtIOS;
    TVellProjectParams dest;
    // The destination gets texts of its own first, so the checks can tell a field that is left
    // alone from one that is cleared.
    dest.FDefaultFontFamily = QStringLiteral("Kept");
    dest.FProjectTitle = QStringLiteral("Kept title");
    // Page size and platform are taken over. Title, default font family and mobile type stay as
    // the destination had them, though the source has all three set.
    AssignProjectParams(dest, a);
    EXPECT_EQ(dest.FDefaultPageSize, QSize(1200, 800));
    EXPECT_EQ(dest.VellPlatform, TVellPlatform::MtWeb);
    EXPECT_EQ(dest.FDefaultFontFamily, "Kept");
    EXPECT_EQ(dest.FProjectTitle, "Kept title");
    EXPECT_EQ(dest.FMobileType, TVellMobileType::mmtNone);

    a.VellPlatform = TVellPlatform::MtPad;
    EXPECT_TRUE(IsMobileOrPadProject(a));
}

} // namespace
