#pragma once
// A label that can act as a hyperlink: hand cursor, underline and link colour
// while the pointer is over it, and a click released over it.
#include "platform/fmx/TBrush.h"

#include <QLabel>
#include <QString>

#include <functional>

class TQxlabel : public QLabel {
public:
    explicit TQxlabel(const QString& text, QWidget* parent = nullptr);

    // Told when the left button is released over the label.
    std::function<void()> OnClick;

    bool IsLink() const { return FIsLink; }
    void SetIsLink(bool value);
    bool IsUnderLineAlways() const { return FIsUnderLineAlways; }
    void SetIsUnderLineAlways(bool value);
    // Stored only; takes effect at the next change of the look.
    Fmx::TAlphaColor LinkColor() const { return FLinkColor; }
    void SetLinkColor(Fmx::TAlphaColor value) { FLinkColor = value; }
    Fmx::TAlphaColor FontNormalColor() const { return FFontNormalColor; }
    void SetFontNormalColor(Fmx::TAlphaColor value);
    bool IsHovered() const { return FIsHovered; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateLook();
    void SetFontColor(Fmx::TAlphaColor color);

    bool FIsLink = false;
    bool FIsUnderLineAlways = false;
    bool FIsHovered = false;
    Fmx::TAlphaColor FFontNormalColor = 0xFF000000;
    Fmx::TAlphaColor FLinkColor = 0xFFEB6840;
};
