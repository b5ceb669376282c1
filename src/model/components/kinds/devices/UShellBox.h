#pragma once
// The frame of a device drawn around a screen area: phones and tablets of
// both systems, upright or sideways, realistic or wireframe. Hosts put the
// page content into ScreenRect.
#include "base/utils/USysUtils.h"
#include "base/options/UPlotvaneOptionsTypes.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"

#include <QRectF>
#include <QSizeF>

#include <functional>

enum class TShellType { stAndroid, stIOS, stTablet, stIPad };
using UPlotvaneOptionsTypes::TShellStyle;
// How the artwork scales with the control.
enum class TScreenBorderStretchMode { bmDifferent, bmEquality, bmFiexd, bmEqualityMin };

class TShellBox : public Fmx::TControl {
public:
    using TNotifyEvent = std::function<void(TShellBox* sender)>;

    TShellBox();

    // The upright artwork size of a device; other values leave size alone.
    static void ShellScreenSize(TShellType shellType, QSizeF& size);
    // The frame size that holds content of the given size, and where the
    // content goes in it.
    static QSizeF CalculateSizeByContentSize(const QSizeF& contentSize, QRectF& screenRect, TShellType shellType,
                                             TDirection direction, bool showStatusBar,
                                             TScreenBorderStretchMode stretchMode);

    // The screen area in local coordinates, as of the last paint.
    const QRectF& ScreenRect() const { return FScreenRect; }

    Fmx::TAlphaColor ShellBorderColor() const { return FShellBorderColor; }
    void SetShellBorderColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor ShellBackground() const { return FShellBackground; }
    // Also picks the button colour that stands out on it.
    void SetShellBackground(Fmx::TAlphaColor value);
    Fmx::TAlphaColor ButtonColor() const { return FButtonColor; }
    Fmx::TAlphaColor ScreenColor() const { return FScreenColor; }
    void SetScreenColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor ScreenBorderColor() const { return FScreenBorderColor; }
    void SetScreenBorderColor(Fmx::TAlphaColor value);
    bool ScreenBorderVisible() const { return FScreenBorderVisible; }
    void SetScreenBorderVisible(bool value);
    TDirection Direction() const { return FDirection; }
    void SetDirection(TDirection value);
    bool ShowStatusBar() const { return FShowStatusBar; }
    void SetShowStatusBar(bool value);
    TShellType ShellType() const { return FShellType; }
    void SetShellType(TShellType value);
    TShellStyle ShellStyle() const { return FShellStyle; }
    void SetShellStyle(TShellStyle value);
    bool ShowVolumnButtons() const { return FShowVolumnButtons; }
    void SetShowVolumnButtons(bool value);
    TScreenBorderStretchMode ScreenBorderStretchMode() const { return FScreenBorderStretchMode; }
    void SetScreenBorderStretchMode(TScreenBorderStretchMode value);
    const TNotifyEvent& OnContentPainting() const { return FOnContentPainting; }
    void SetOnContentPainting(TNotifyEvent value) { FOnContentPainting = std::move(value); }

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    // Volume buttons stand outside the frame.
    qreal UpdateRectMargin() const override { return 5; }

private:
    struct TPaintScales;

    template <class T>
    void Store(T& field, T value);
    TPaintScales Scales() const;
    void PaintBody(Fmx::TCanvas& canvas, const TPaintScales& s, const QRectF& screen);
    void PaintDetails(Fmx::TCanvas& canvas, const TPaintScales& s, const QRectF& screen);
    void PaintHomeButton(Fmx::TCanvas& canvas, const QPointF& centre, float diameter);
    void PaintSoftKeys(Fmx::TCanvas& canvas, const QRectF& band);
    void PaintButtonShape(Fmx::TCanvas& canvas, const QPainterPath& path);
    void PaintStatusBar(Fmx::TCanvas& canvas, float scale);
    void PaintVolumeButtons(Fmx::TCanvas& canvas, const TPaintScales& s);

    QRectF FScreenRect;
    Fmx::TAlphaColor FShellBorderColor = 0xFF999999;
    Fmx::TAlphaColor FShellBackground = 0xFFF8F9F9;
    Fmx::TAlphaColor FButtonColor = 0xFF5A5E5F;
    Fmx::TBrush FFill{Fmx::TBrushKind::Solid, 0xFF000000};
    Fmx::TStrokeBrush FStroke{Fmx::TBrushKind::Solid, 0xFF000000};
    TDirection FDirection = TDirection::SmHori;
    Fmx::TAlphaColor FScreenColor = 0xFFFFFFFF;
    Fmx::TAlphaColor FScreenBorderColor = 0xFF353636;
    bool FShowStatusBar = true;
    TShellType FShellType = TShellType::stAndroid;
    TNotifyEvent FOnContentPainting;
    TScreenBorderStretchMode FScreenBorderStretchMode = TScreenBorderStretchMode::bmDifferent;
    bool FShowVolumnButtons = false;
    bool FScreenBorderVisible = true;
    TShellStyle FShellStyle = TShellStyle::sSimulation;
};
