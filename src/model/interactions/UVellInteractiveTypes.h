#pragma once
// The vocabulary of interactions: execution modes, easing kinds, the
// enumerations command parameters carry as ordinals, and the hot-spot area of
// an interaction entry or a page link. Value names are stored in page files.
#include "model/components/core/UVellInteractionIntf.h"

#include <QObject>
#include <pugixml.hpp>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class TVellComponent;

namespace UVellInteractiveTypes {
Q_NAMESPACE
enum class TInteractiveExecuteMode { emSequence, emParallel };
Q_ENUM_NS(TInteractiveExecuteMode)
enum class TAniInterpolationType { aiNone, aiLinear, aiAccelerative, aiBack, aiElastic, aiBounce };
Q_ENUM_NS(TAniInterpolationType)
enum class TInteractiveWorkStateType { wsNone, wsRunning };
Q_ENUM_NS(TInteractiveWorkStateType)
enum class TComandPopupPanelState { stPopup, stClose, stPopupClose };
Q_ENUM_NS(TComandPopupPanelState)
enum class TCommandVisibility { vbShow, vbHide, vbToggle };
Q_ENUM_NS(TCommandVisibility)
enum class TCommandMoveMode { mmMoveBy, mmMoveTo, mmMovePlaceHori, mmMovePlaceVert };
Q_ENUM_NS(TCommandMoveMode)
enum class TCommandResizeDirection {
    rdTopLeft, rdTopRight, rdBottomLeft, rdBottomRight, rdCenter, rdLeft, rdRight, rdTop, rdBottom
};
Q_ENUM_NS(TCommandResizeDirection)
enum class TCommandScaleDirection {
    smCenter, smTopLeft, smTopRight, smBottomLeft, smBottomRight, smLeft, smRight, smTop, smBottom, smCustom
};
Q_ENUM_NS(TCommandScaleDirection)
enum class TCommandRotateDirection { rmClockwise, rmCounterClockwise };
Q_ENUM_NS(TCommandRotateDirection)
enum class TScrollPosition { spTop, spCenter, spBottom };
Q_ENUM_NS(TScrollPosition)
enum class TPopupPanelAniType { dnNone, dnFade, dnZoomIn };
Q_ENUM_NS(TPopupPanelAniType)
enum class TPopupPanelAniType_Mobile {
    aniNone, aniFade, aniZoomIn, aniMoveUp, aniMoveDown, aniMoveLeft, aniMoveRight, aniExpandDown, aniExpandRight
};
Q_ENUM_NS(TPopupPanelAniType_Mobile)
} // namespace UVellInteractiveTypes

using UVellInteractiveTypes::TAniInterpolationType;
using UVellInteractiveTypes::TComandPopupPanelState;
using UVellInteractiveTypes::TCommandMoveMode;
using UVellInteractiveTypes::TCommandResizeDirection;
using UVellInteractiveTypes::TCommandRotateDirection;
using UVellInteractiveTypes::TCommandScaleDirection;
using UVellInteractiveTypes::TCommandVisibility;
using UVellInteractiveTypes::TInteractiveExecuteMode;
using UVellInteractiveTypes::TInteractiveWorkStateType;
using UVellInteractiveTypes::TPopupPanelAniType;
using UVellInteractiveTypes::TPopupPanelAniType_Mobile;
using UVellInteractiveTypes::TScrollPosition;

// The hot-spot area of an entry or a link, in the component's local
// coordinates.
class TVellLinkArea {
public:
    // A fresh braced GUID, a rectangle shape and an all-zero rectangle.
    TVellLinkArea();

    QString ID;
    TVellLinkAreaShape Shape = TVellLinkAreaShape::StRectangle;
    QRectF Coords;
    QString Alt;

    void Assign(const TVellLinkArea& source);
    bool IsEmptyRect() const;
    // Single-precision sides, as the files keep them.
    void SetCoords(const QRectF& rect);
    // The "area" element: appended to parent, and read from the element.
    void WriteElement(pugi::xml_node parent) const;
    void ReadElement(pugi::xml_node node);
};

// "(left,top,right,bottom)", each side the shortest text that reads back as
// the same 32-bit float.
QString LinkAreaCoordsToText(const QRectF& rect);
// Any text that is not four numbers in brackets gives the all-zero rectangle.
QRectF TextToLinkAreaCoords(const QString& text);
// The shortest decimal text of a float or double, "." as separator.
QString ShortestFloatText(float value);
QString ShortestDoubleText(double value);

// A component reference kept by a run-time field: turns null once the
// component is freed.
class TComRef {
public:
    TComRef() = default;
    TComRef(TVellComponent* com);
    // Inline: animation frames ask it for every running animation.
    TVellComponent* get() const { return FLife.expired() ? nullptr : FCom; }
    bool operator==(const TComRef& other) const { return get() == other.get(); }

private:
    TVellComponent* FCom = nullptr;
    std::weak_ptr<const void> FLife;
};
