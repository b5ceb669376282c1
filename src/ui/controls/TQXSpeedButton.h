#pragma once
// The flat image button of the program's own windows: one image centred in a
// square, an optional drop-down arrow, a faint highlight while hovered or
// pressed, and optional toggling, alone or exclusive among siblings that share
// a group number.
#include "ui/controls/QxTypes.h"
#include "platform/fmx/TBrush.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class TQXSpeedButton : public QWidget, public IPanelChild {
public:
    explicit TQXSpeedButton(QWidget* parent = nullptr);
    ~TQXSpeedButton() override;

    QMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(QMenu* value);
    const QImage& Bitmap() const { return FBitmap; }
    void SetBitmap(const QImage& value);
    // Its RGB tints the hover, press and checked highlight.
    Fmx::TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(Fmx::TAlphaColor value);
    bool ArrowVisible() const { return FArrowVisible; }
    void SetArrowVisible(bool value);
    bool BorderVisible() const { return FBorderVisible; }
    void SetBorderVisible(bool value);
    int BitmapSize() const { return FBitmapSize; }
    void SetBitmapSize(int value);
    bool CanChecked() const { return FCanChecked; }
    // Also clears the check, silently.
    void SetCanChecked(bool value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value) { FGroupIndex = value; }
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool value);
    float HoverAlpha() const { return FHoverAlpha; }
    void SetHoverAlpha(float value);
    // One-shot permission for a group member to uncheck this button.
    bool ForceFalseChecked() const { return FForceFalseChecked; }
    void SetForceFalseChecked(bool value) { FForceFalseChecked = value; }
    // Raised after every check request, also when the state stayed.
    void SetOnCheckChanged(TNotifyEvent value) { FOnCheckChanged = std::move(value); }
    bool HasOnCheckChanged() const { return bool(FOnCheckChanged); }


    // The fill drawn now, derived from the mouse and check state.
    Fmx::TAlphaColor DrawBackgroundColor() const { return FDrawBackgroundColor; }
    // Where the image lands (empty without an image).
    QRect BitmapRect() const;

    bool CanToggleCheck() const override { return FCanChecked && bool(FOnCheckChanged); }
    bool GetChecked() const override { return FIsChecked; }
    void SetChecked(bool value) override { SetIsChecked(value); }

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Fmx::TAlphaColor BackgroundWithAlpha(double alpha) const;
    Fmx::TAlphaColor RestingColor() const;
    void SetDrawColor(Fmx::TAlphaColor color);
    // Returns whether the state changed.
    bool ApplyCheck(bool value);
    void UncheckGroupSiblings();
    bool HasSiblingOfOtherGroup() const;
    void OpenDropDown();

    Fmx::TAlphaColor FBackgroundColor = 0xFF000000;
    Fmx::TAlphaColor FDrawBackgroundColor = 0x00000000;
    float FHoverAlpha = 0.1f;
    static constexpr Fmx::TAlphaColor KBorderColor = 0xFF909090;
    QPointer<QMenu> FDropDownMenu;
    QImage FBitmap;
    int FBitmapSize = 16;
    static constexpr Fmx::TAlphaColor KArrowColor = 0xFF41C7D6;
    bool FArrowVisible = false;
    bool FBorderVisible = false;
    bool FIsChecked = false;
    bool FCanChecked = false;
    int FGroupIndex = -1;
    bool FForceFalseChecked = false;
    TNotifyEvent FOnCheckChanged;
};
