#pragma once
// Program-wide enumerations (their value names are stored in files), the fill
// value with its gradient and JSON text form, the two form-event messages, the
// current project type and the date-time format of stored time stamps.
#include "base/core/Types.h"
#include "base/utils/IUndoObject.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControlTypes.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TMessage.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

namespace UGlobalTypes {
Q_NAMESPACE

enum class TVellProjectType { ptPersonalProject, ptTeamProject };
Q_ENUM_NS(TVellProjectType)

enum class TVellLinkAnimateType {
    AmNone,
    AmPushLeft,
    AmPushRight,
    AmPushUp,
    AmPushDown,
    AmSlideLeft,
    AmSlideRight,
    AmSlideUp,
    AmSlideDown,
    AmFade,
    AmIris
};
Q_ENUM_NS(TVellLinkAnimateType)

enum class TImageSliderIndicatorType { SiRectangle, SiCircle, SiNumber };
Q_ENUM_NS(TImageSliderIndicatorType)

enum class TImageSliderIndicatorDirection { sidTop, sidBottom, sidLeft, sidRight };
Q_ENUM_NS(TImageSliderIndicatorDirection)

enum class TPopupAlign { PaNone, PaCenter, PaClient, PaLeft, PaRight, PaTop, PaBottom };
Q_ENUM_NS(TPopupAlign)

enum class TLibsExpandState { esNormal, esMin, esMax };
Q_ENUM_NS(TLibsExpandState)

enum class TLibType { LtCom, LtIcon, LtMaster, LtUserLibs };
Q_ENUM_NS(TLibType)

enum class TIconOwnerType { CtSystem, CtCustom };
Q_ENUM_NS(TIconOwnerType)

enum class TIconSortType { StNone, StTop, StMostTop };
Q_ENUM_NS(TIconSortType)

enum class TColorFillKind { ftSolid, ftGradient };
Q_ENUM_NS(TColorFillKind)

} // namespace UGlobalTypes

using UGlobalTypes::TColorFillKind;
using UGlobalTypes::TIconOwnerType;
using UGlobalTypes::TIconSortType;
using UGlobalTypes::TImageSliderIndicatorDirection;
using UGlobalTypes::TImageSliderIndicatorType;
using UGlobalTypes::TLibsExpandState;
using UGlobalTypes::TLibType;
using UGlobalTypes::TPopupAlign;
using UGlobalTypes::TVellLinkAnimateType;
using UGlobalTypes::TVellProjectType;
using TVellLinkAnimateTypes = TEnumSet<TVellLinkAnimateType>;

struct TFillGradient {
    Fmx::TAlphaColor Color = 0;
    Fmx::TAlphaColor Color1 = 0;
    float ColorRatio = 0;
    float ColorRatio1 = 0;
    qint32 Angle = 0;

    void Assign(const TFillGradient& source) { *this = source; }
};

// A fill: a solid colour or a gradient. UseGradient says whether the property
// holding the value offers gradients at all; it is not part of the value, so
// ParseValue leaves it alone.
class TColorValue : public Rtl::TFreeNotifier, public IUndoObject {
public:
    Fmx::TAlphaColor Color = 0;
    TColorFillKind FillKind = TColorFillKind::ftSolid;
    TFillGradient Gradient;
    bool UseGradient = false;

    TColorValue() = default;

    // The URL-encoded compact JSON text form.
    void ToValue(QVariant& value) const override;
    // Null changes nothing; text that is no JSON object raises EJsonError.
    void ParseValue(const QVariant& value) override;

    // Case-insensitive; anything unknown gives ftSolid.
    static TColorFillKind ColorFillKindFromName(const QString& name);
};

class TFormKeyDownMessage : public Rtl::TMessage {
public:
    TFormKeyDownMessage(quint16 key, QChar keyChar, Fmx::TShiftState shift)
        : Key(key), KeyChart(keyChar), Shift(shift) {}
    quint16 Key;
    QChar KeyChart;
    Fmx::TShiftState Shift;
};

class TFormMouseDownMessage : public Rtl::TMessage {
public:
    TFormMouseDownMessage(Fmx::TMouseButton button, Fmx::TShiftState shift, float x, float y)
        : Button(button), Shift(shift), X(x), Y(y) {}
    Fmx::TMouseButton Button;
    Fmx::TShiftState Shift;
    float X;
    float Y;
};

// The type of the project being worked on; ptPersonalProject at start.
TVellProjectType CurrentProjectType();
void SetCurrentProjectType(TVellProjectType type);

// The date-time format of stored time stamps and shown sync times: the pattern
// "yyyy-MM-dd hh:mm:ss", date separator "-", time separator ":".
struct TProgramDateTimeFormat {
    QString Pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QChar DateSeparator = QLatin1Char('-');
    QChar TimeSeparator = QLatin1Char(':');

    // The pattern, followed by one blank when the time of day is not midnight
    // (the form the stored files have always had).
    QString Format(const QDateTime& value) const;
    // Trailing blanks are ignored; an invalid QDateTime when the text does not
    // match.
    QDateTime Parse(const QString& text) const;
};
const TProgramDateTimeFormat& ProgramDateTimeFormat();
