#pragma once
// Small value types shared by the control tree, its layout and its host.
#include <QFlags>
#include <QRectF>

namespace Fmx {

// How a control is placed inside its parent when the parent lays out.
enum class TAlignLayout {
    None,
    Top,
    Left,
    Right,
    Bottom,
    MostTop,
    MostBottom,
    MostLeft,
    MostRight,
    Client,
    Contents,
    Center,
    VertCenter,
    HorzCenter,
    Horizontal,
    Vertical,
    Scale,
    Fit,
    FitLeft,
    FitRight
};

// Four side distances: margins outside a control, padding inside it.
struct TBounds {
    qreal Left = 0;
    qreal Top = 0;
    qreal Right = 0;
    qreal Bottom = 0;

    constexpr TBounds() = default;
    constexpr explicit TBounds(qreal all) : Left(all), Top(all), Right(all), Bottom(all) {}
    constexpr TBounds(qreal left, qreal top, qreal right, qreal bottom)
        : Left(left), Top(top), Right(right), Bottom(bottom) {}

    // The rectangle with every side moved inwards by its distance.
    QRectF PaddingRect(const QRectF& r) const { return r.adjusted(Left, Top, -Right, -Bottom); }
    // The rectangle with every side moved outwards by its distance.
    QRectF MarginRect(const QRectF& r) const { return r.adjusted(-Left, -Top, Right, Bottom); }
    qreal Width() const { return Left + Right; }
    qreal Height() const { return Top + Bottom; }
    bool IsEmpty() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }

    friend bool operator==(const TBounds&, const TBounds&) = default;
};

enum class TMouseButton { Left, Right, Middle };

enum class TShiftStateFlag : unsigned {
    Shift = 0x01,
    Alt = 0x02,
    Ctrl = 0x04,
    Left = 0x08,
    Right = 0x10,
    Middle = 0x20,
    Double = 0x40
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// Pointer shapes a control may ask for. Default means "the parent's cursor".
enum class TCursor {
    Default,
    None,
    Arrow,
    Cross,
    IBeam,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    SizeAll,
    UpArrow,
    HourGlass,
    Drag,
    NoDrop,
    HSplit,
    VSplit,
    MultiDrag,
    AppStart,
    Help,
    HandPoint,
    No
};

} // namespace Fmx
