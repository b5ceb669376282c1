#pragma once
// The vocabulary the component model shares with the editor, the panels, the
// document model and the kinds. Enumeration value names are written into page
// and project files exactly as declared here, misspellings included.
#include "base/core/Types.h"
#include "base/utils/IUndoObject.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCanvas.h"
#include "platform/rtl/TMessage.h"
#include "platform/rtl/TPublished.h"
#include "base/options/UPlotvaneOptionsTypes.h"

#include <QList>
#include <QMetaEnum>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace UVellTypes {
Q_NAMESPACE

// Kinds the stored options share with the component model.
using UPlotvaneOptionsTypes::TPagePropsApplyRang;
using UPlotvaneOptionsTypes::TAutoFitType;
using UPlotvaneOptionsTypes::TMultiComAdjustBoundMode;
using UPlotvaneOptionsTypes::TAssetSortType;
using UPlotvaneOptionsTypes::TProjectTreeScope;
using UPlotvaneOptionsTypes::TShellOS;
using UPlotvaneOptionsTypes::TShellDrawMode;
using UPlotvaneOptionsTypes::TVellComPropPanelType;
using UPlotvaneOptionsTypes::TVellComponentSkinType;
using UPlotvaneOptionsTypes::TVellRulerMode;
using UPlotvaneOptionsTypes::TVellPlatform;
using UPlotvaneOptionsTypes::TFreezeState;


enum class TSyncState { SyFinish, SyPull, SyPush, SyChange, SyConflict, SyNone };
Q_ENUM_NS(TSyncState)
enum class TPageProp { PageSize, PageColor, FontSize, FontFamily };
Q_ENUM_NS(TPageProp)
enum class TAutoFitTextDataType { dtPeopleName, dtDates, dtEmail, dtText };
Q_ENUM_NS(TAutoFitTextDataType)
enum class TAutoFitPeopleNameType { ptMale, ptFamale, ptBoth };
Q_ENUM_NS(TAutoFitPeopleNameType)
enum class TCheckBoxCheckeState { Checked, NoChecked, HalfCheacked };
Q_ENUM_NS(TCheckBoxCheckeState)
enum class TRepeatLayout { rlTile, rlHori, rlVert };
Q_ENUM_NS(TRepeatLayout)
enum class TShapeBorderMode { bmLeft, bmTop, bmRight, bmBottom };
Q_ENUM_NS(TShapeBorderMode)
enum class TTriangleType { ttNormal, ttRightAngle, ttEquilateral };
Q_ENUM_NS(TTriangleType)
enum class TEditInputModel { emText, emPassword, emNumber };
Q_ENUM_NS(TEditInputModel)
enum class TTreeIconStyle { isSquare, isArrow };
Q_ENUM_NS(TTreeIconStyle)
enum class TVellComAssistActionKind {
    asList, asPlay, asAdd, asCrop, asBreak, asImg, asMultiImage, asColor,
    asRotation, asHFlip, asVFlip, asDelete, asUp, asDown, asLeft, asRight
};
Q_ENUM_NS(TVellComAssistActionKind)
enum class TPopupPanelCloseByClickMode { cmNone, cmClickOutSizeArea, cmClickAllArea };
Q_ENUM_NS(TPopupPanelCloseByClickMode)
enum class TPopupPanelPositionPolicy { ppFree, ppScreenFix, ppSourceCom };
Q_ENUM_NS(TPopupPanelPositionPolicy)
enum class TPopupPositoinScreenMode { psTop, psCenter, psBottom };
Q_ENUM_NS(TPopupPositoinScreenMode)
enum class TPopupPositoinComMode { pcTop, pcBottom, pcLeft, pcRight };
Q_ENUM_NS(TPopupPositoinComMode)
enum class TDrawerSlideDirecton { sdLeft, sdRight };
Q_ENUM_NS(TDrawerSlideDirecton)
enum class TModeGroupEditMode { emNormal, emCreateDeleteChildDeny, emDeleteLastChildDeny, emReadonly };
Q_ENUM_NS(TModeGroupEditMode)
enum class TBitmapType { BtPNG, BtJPG };
Q_ENUM_NS(TBitmapType)
enum class TVellInteractionType { itPageLink, itComInteraction };
Q_ENUM_NS(TVellInteractionType)
enum class TVellMobileType { mmtNone, mmtAndroid, mmtIOS, mmtPad, mmtTablet };
Q_ENUM_NS(TVellMobileType)
enum class TVellComStatus { MfEnabled, MfSelected, MfDisabled, MfSelectedAndDisabled };
Q_ENUM_NS(TVellComStatus)
enum class TVellComStatus1 { CsEnabled, CsInFocus, CsDisabled };
Q_ENUM_NS(TVellComStatus1)
enum class TVellComStatus2 { MsEnabled, MsDisabled };
Q_ENUM_NS(TVellComStatus2)
enum class THoriDirection { HdLeft, HdRight };
Q_ENUM_NS(THoriDirection)
enum class TVertDirection { VdTop, VdBottom };
Q_ENUM_NS(TVertDirection)
enum class THoriAlign { HaLeft, HaCenter, HaRight };
Q_ENUM_NS(THoriAlign)
enum class TVertAlign { VaTop, VaMiddle, VaBottom };
Q_ENUM_NS(TVertAlign)
enum class TButtonStatus { BsNormal, BsSelected, BsFocused };
Q_ENUM_NS(TButtonStatus)
enum class TVellStrokeDash { SdSolid, SdDash, SdDot, SdDashDot, SdDashDotDot };
Q_ENUM_NS(TVellStrokeDash)
enum class TVellYesAndNo { MBNone, MBYes, MBNo };
Q_ENUM_NS(TVellYesAndNo)
enum class TVellComsClassify { McBasic, McInteractive, McExtention, McLayout, McMobile, McStatic, McChart, McComment };
Q_ENUM_NS(TVellComsClassify)
enum class TVellScreenOrientation { MoPortrait, MoLandscape };
Q_ENUM_NS(TVellScreenOrientation)
enum class TInternalLayout { vertical, horizontal };
Q_ENUM_NS(TInternalLayout)
enum class TStackPanelAniType { spaNone, spaPush, spaSlide, spaFade };
Q_ENUM_NS(TStackPanelAniType)
enum class TImageFitMode { fmFit, fmFill, fmStretch, fmTile, fmCenter };
Q_ENUM_NS(TImageFitMode)
enum class TVellContentLayout { clRelatively, clAbsolute };
Q_ENUM_NS(TVellContentLayout)
enum class TVellTextDirection { tdLeft, tdRight };
Q_ENUM_NS(TVellTextDirection)
// The side of an icon its caption sits on.
enum class TVellIconLabelDirection { MiTextBottom, MiTextLeft, MiTextRight };
Q_ENUM_NS(TVellIconLabelDirection)
enum class TVellKeyboardType { ktNumber, ktLetter, ktGridNine };
Q_ENUM_NS(TVellKeyboardType)
enum class TImageCarouselFitMode { fmAutoFit, fmStretchFit };
Q_ENUM_NS(TImageCarouselFitMode)
enum class TVellPageControlShape { stRound, stSquare };
Q_ENUM_NS(TVellPageControlShape)
enum class THoriTabBarTabStyle { csSquare, csLean };
Q_ENUM_NS(THoriTabBarTabStyle)
enum class TVellAvatarStyle { Contact, Person, User, Profile, Doctor, Secret };
Q_ENUM_NS(TVellAvatarStyle)
enum class TVellAvatarShapeStyle { asRect, asCircle };
Q_ENUM_NS(TVellAvatarShapeStyle)
enum class TVellAvatarColorStyle { asNormal, asBlack, asGray };
Q_ENUM_NS(TVellAvatarColorStyle)
enum class TGroupType { GtGroup, GtUnGroup, GtEditGroup, GtUnEditGroup, GtMaster, GtUnMaster };
Q_ENUM_NS(TGroupType)
enum class TLockType { LtLock, LtUnLock };
Q_ENUM_NS(TLockType)
enum class TGaperDownMode { dpTop, dpLeft, dpRight, dpBottom };
Q_ENUM_NS(TGaperDownMode)
enum class TGaperMode { gmNone, gmHori, gmVert };
Q_ENUM_NS(TGaperMode)
enum class TProjectCloseTrigger { _ctCreateNew, _ctOpenFile, _ctCustom, _ctExit, _ctLogout };
Q_ENUM_NS(TProjectCloseTrigger)
enum class TTableSelectMode { tsmNormal, tsmCtrl, tsmShift };
Q_ENUM_NS(TTableSelectMode)
enum class TTableSelectType { tstCell, tstRow, tstCol, tstAll };
Q_ENUM_NS(TTableSelectType)
enum class TTableInsertMode { timBeforeOne, timAfterOne, timBeforeThree, timAfterThree };
Q_ENUM_NS(TTableInsertMode)

// The directions in which a component may be resized.
enum class TComSizeMode { SmHori, SmVert };
Q_ENUM_NS(TComSizeMode)

// What a component's page link does: go to a page, or show its content.
enum class TVellLinkType { ltPageLink, ltIncludePage };
Q_ENUM_NS(TVellLinkType)

} // namespace UVellTypes

using namespace UVellTypes;

using TPageProps = TEnumSet<TPageProp>;
using TAutoFitTypes = TEnumSet<TAutoFitType>;
using TShapeBorderModes = TEnumSet<TShapeBorderMode>;
using TVellComAssistActionKinds = TEnumSet<TVellComAssistActionKind>;
using TVellInteractionTypeSet = TEnumSet<TVellInteractionType>;
using TVellPlatforms = TEnumSet<TVellPlatform>;
using TComSizeModes = TEnumSet<TComSizeMode>;

// The stored text of a set: "[a,b]" with the value names in declaration order.
template <class E>
QString EnumSetToText(TEnumSet<E> set)
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    QStringList names;
    for (int i = 0; i < meta.keyCount(); ++i)
        if (set.Contains(E(meta.value(i))))
            names << QString::fromLatin1(meta.key(i));
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Reads "[a,b]" (brackets optional); false, with the set unchanged, when a
// name is no value of the enumeration.
template <class E>
bool EnumSetFromText(const QString& text, TEnumSet<E>& set)
{
    QString body = text.trimmed();
    if (body.startsWith(QLatin1Char('[')) && body.endsWith(QLatin1Char(']')))
        body = body.mid(1, body.size() - 2);
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    TEnumSet<E> result;
    for (const QString& part : body.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = meta.keyToValue(part.trimmed().toLatin1().constData(), &ok);
        if (!ok)
            return false;
        result.Include(E(value));
    }
    set = result;
    return true;
}

// The value names of one enumeration as texts, made once: every component
// writes several, and making a new text for each cost a part of every save.
class TEnumTextTable {
public:
    explicit TEnumTextTable(const QMetaEnum& meta);
    // The name QMetaEnum::valueToKey gives (the first of equal values); a
    // null text for a value outside the enumeration.
    const QString& TextOf(int value) const;

private:
    std::vector<std::pair<int, QString>> FTexts;
};

// The value name of an enumeration value ("" for a value outside it).
template <class E>
QString EnumToText(E value)
{
    // Built once, as in EnumFromText; the texts handed out are shared.
    static const TEnumTextTable texts(QMetaEnum::fromType<E>());
    return texts.TextOf(int(value));
}

// The value names of one enumeration, for reading stored names: every
// component reads several, and converting each text to bytes for the
// meta-object cost more than the rest of reading the value.
class TEnumNameTable {
public:
    explicit TEnumNameTable(const QMetaEnum& meta);
    // The value QMetaEnum::keyToValue gives for the text trimmed and in
    // Latin-1; false, with value unchanged, when it gives none.
    bool ValueOf(QStringView text, int& value) const;

private:
    struct TName {
        const char* Key;
        qsizetype Size;
        int Value;
    };
    QMetaEnum FMeta;
    std::vector<TName> FNames;
};

// The value of a name; false, with value unchanged, for a name that is none.
template <class E>
bool EnumFromText(const QString& text, E& value)
{
    // Built once: looking the enumeration up is a search of the meta-object.
    static const TEnumNameTable names(QMetaEnum::fromType<E>());
    int v = 0;
    if (!names.ValueOf(text, v))
        return false;
    value = E(v);
    return true;
}

// The value named by text; the enumeration's first value for an unknown name.
template <typename E>
E EnumOrFirst(const QString& text)
{
    E value = E(0);
    if (!EnumFromText(text, value))
        value = E(0);
    return value;
}

struct TTextStyles {
    QString FontFamily;
    qint32 FontSize = 0;
    Fmx::TAlphaColor FontColor = 0;
    Fmx::TTextAlign TextAlign = Fmx::TTextAlign::Leading;
    Fmx::TTextAlign TextVAlign = Fmx::TTextAlign::Leading;
    Fmx::TFontStyles FontStyles;
    qint32 FontWeight = 0;
    float Width = 0;
    float Height = 0;
};

struct TKeyValue {
    QString Key;
    QVariant Value;
};
TKeyValue MakeKeyValue(const QString& key, const QVariant& value);

struct TUndoKeyValue {
    QString PropName;
    QVariant Value;
};

struct TGuideLineValue {
    bool IsHori = false;
    bool IsLocked = false;
    float Value = 0;
};

struct TPageProperties {
    Fmx::TAlphaColor BackgroundColor = 0;
    QSize PageSize;
    qint32 FontSize = 0;
    QString FontFamily;
    QString Remark;
    bool IsCenterThemeWithPreview = false;
};

struct TVellProjectParams {
    QSize FDefaultPageSize{0, 0};
    QString FDefaultFontFamily;
    qint32 FDefaultFontSize = 0;
    Fmx::TAlphaColor FBackgroundColor = 0;
    TVellMobileType FMobileType = TVellMobileType::mmtNone;
    QString FProjectTitle;
    bool FIsShowIndexTitle = false;
    TVellPlatform VellPlatform = TVellPlatform::MtMobile;
    float PageRatio = 0;
    TVellScreenOrientation ScreenOrientation = TVellScreenOrientation::MoPortrait;
    QSizeF PageShellSize{0, 0};
};

struct THiddenEnumEntry {
    QString PropName;
    // Comma-separated ordinals of the values to hide, e.g. "2,1".
    QString Ids;
};

// Event types; the object that raises them owns the callback.
using TBoolChangeEvent = std::function<void(void* sender, bool value)>;
using TVellComPropChangeEvent = std::function<void(void* sender, const QStringList& propNames)>;
using TVellComPropVisibleChangeEvent =
    std::function<void(void* sender, const QString& propName, bool visible, bool isUpdateAtOnce)>;
using TVellComPropEnableChangeEvent = std::function<void(void* sender, const QString& propName, bool enable)>;
using TVellLibraryChangeEvent = std::function<void(int libType)>;
using TApplyPagePropertiesEvent =
    std::function<void(const TPageProperties& option, TPageProps props, bool isApplyToAll, bool& isSuccess)>;
using TDispatchHanderModeEvent = std::function<void(TComSizeMode mode)>;

class TPropNameValue {
public:
    TPropNameValue() = default;
    TPropNameValue(const QString& propName, const QVariant& value) : PropName(propName), Value(value) {}
    QString PropName;
    QVariant Value;
};

// The base of the value lists of the icon pickers; the property panel
// recognises it by class. Subclasses publish one enumeration or set property.
// The bitmaps are not owned by the list.
class TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
public:
    TIconEnum() = default;
    TIconEnum(const TIconEnum&) = delete;
    TIconEnum& operator=(const TIconEnum&) = delete;
    virtual ~TIconEnum() = default;

    // One bitmap per value, in value order: Icons when it was given, else
    // the resource manager's images of the names the subclass declared,
    // looked up now. Every text component holds such lists, but only the
    // property panel shows them.
    QList<const QImage*> IconImages() const;
    QList<const QImage*> Icons;

protected:
    // The names must outlive the list (a static array).
    explicit TIconEnum(std::span<const char* const> iconNames) : FIconNames(iconNames) {}

private:
    std::span<const char* const> FIconNames;
};

// A number with bounds and a step for the property panel's spin boxes. It
// never clamps: Value may lie outside Min..Max.
class TRange : public IUndoObject {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(float Value READ Value WRITE SetValue)
    Q_PROPERTY(float Min READ Min WRITE SetMin)
    Q_PROPERTY(float Max READ Max WRITE SetMax)
    Q_PROPERTY(float Frequency READ Frequency WRITE SetFrequency)
public:
    TRange() = default;
    TRange(float value, float min, float max, float frequency)
        : FMax(max), FMin(min), FFrequency(frequency), FValue(value) {}
    TRange(const TRange&) = delete;
    TRange& operator=(const TRange&) = delete;

    float Value() const { return FValue; }
    void SetValue(float v) { FValue = v; }
    float Min() const { return FMin; }
    void SetMin(float v) { FMin = v; }
    float Max() const { return FMax; }
    void SetMax(float v) { FMax = v; }
    float Frequency() const { return FFrequency; }
    void SetFrequency(float v) { FFrequency = v; }

    // A null source changes nothing.
    void CopyFrom(const TRange* source);
    void CopyFromNewDatas(float value, float min, float max, float frequency);

    void ToValue(QVariant& value) const override;
    void ParseValue(const QVariant& value) override;

private:
    float FMax = 0;
    float FMin = 0;
    float FFrequency = 0;
    float FValue = 0;
};

// The property name and the values of one property change, handed to undo.
class IUndoValue {
public:
    virtual ~IUndoValue() = default;
    virtual QString GetPropName() const = 0;
    virtual void SetPropName(const QString& propName) = 0;
    virtual QList<QVariant>& GetValues() = 0;
    virtual void AddValue(const QVariant& value) = 0;
};
using IUndoValuePtr = std::shared_ptr<IUndoValue>;

class TUndoValueImpl : public IUndoValue {
public:
    QString GetPropName() const override { return FPropName; }
    void SetPropName(const QString& propName) override { FPropName = propName; }
    QList<QVariant>& GetValues() override { return FValueList; }
    void AddValue(const QVariant& value) override { FValueList.append(value); }

private:
    QString FPropName;
    QList<QVariant> FValueList;
};

// Messages of the platform's message manager; receivers do not keep them.
class TOpenDemoProjectMessage : public Rtl::TMessage {};

class TVellPageLockedMessage : public Rtl::TMessage {
public:
    explicit TVellPageLockedMessage(bool isCanEdit) : FIsCanEdit(isCanEdit) {}
    bool IsCanEdit() const { return FIsCanEdit; }

private:
    bool FIsCanEdit;
};

class TVellEntryIndexChangedMessage : public Rtl::TMessage {
public:
    explicit TVellEntryIndexChangedMessage(qint32 entryIndex) : FEntryIndex(entryIndex) {}
    qint32 EntryIndex() const { return FEntryIndex; }

private:
    qint32 FEntryIndex;
};

class TVellTeamProjectRemovedMessage : public Rtl::TMessage {};

// The demo project: "Demo.vd" in the "demo" folder of the data folder.
QString DemoProjectFileName();
// The demo the program ships ("demo/Demo.vd" beside the program, or the file
// given) becomes the user's demo when the user has none yet; a demo the user
// has is never replaced. Whether the user's demo exists afterwards.
bool InstallShippedDemo(const QString& shipped = QString());
Fmx::TStrokeDash StrokeDashToFmx(TVellStrokeDash dash);
Fmx::TTextAlign HoriAlignToTextAlign(THoriAlign align);
Fmx::TTextAlign VertAlignToTextAlign(TVertAlign align);
// The icon-font families that font lists leave out (any letter case).
bool IsExcludedFontFamily(const QString& name);
template <class T>
bool HasMultilineTextProp(const T& control)
{
    return Rtl::HasPublishedProperty(control, QStringLiteral("MultilineText"));
}

void AssignProjectParams(TVellProjectParams& dest, const TVellProjectParams& source);
// Everything but the project title.
bool IsMobileOrPadProject(const TVellProjectParams& params);
QSize ProjectDefaultPageSize(const TVellProjectParams& params);
// Whether pages made for a fit a project with b.
bool ProjectParamsFit(const TVellProjectParams& a, const TVellProjectParams& b);
