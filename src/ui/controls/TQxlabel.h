#pragma once
// A label that can act as a hyperlink: hand cursor, underline and link colour
// while the pointer is over it.
#include "platform/fmx/TBrush.h"

#include <QLabel>

class TQxlabel : public QLabel {
public:
    explicit TQxlabel(QWidget* parent = nullptr);
    explicit TQxlabel(const QString& text, QWidget* parent = nullptr);

    bool IsLink() const { return FIsLink; }
    void SetIsLink(bool value);
    bool IsUnderLine() const { return FIsUnderLine; }
    void SetIsUnderLine(bool value);
    bool IsUnderLineAlways() const { return FIsUnderLineAlways; }
    void SetIsUnderLineAlways(bool value);
    bool IsShowLinkColor() const { return FIsShowLinkColor; }
    void SetIsShowLinkColor(bool value);
    // Stored only; takes effect at the next change of the look.
    Fmx::TAlphaColor LinkColor() const { return FLinkColor; }
    void SetLinkColor(Fmx::TAlphaColor value) { FLinkColor = value; }
    Fmx::TAlphaColor FontNormalColor() const { return FFontNormalColor; }
    void SetFontNormalColor(Fmx::TAlphaColor value);
    bool IsHovered() const { return FIsHovered; }

    Fmx::TAlphaColor FontColor() const;
    bool IsUnderlined() const { return font().underline(); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateLook();
    void SetFontColor(Fmx::TAlphaColor color);

    bool FIsLink = false;
    bool FIsUnderLineAlways = false;
    bool FIsHovered = false;
    Fmx::TAlphaColor FFontNormalColor = 0xFF000000;
    Fmx::TAlphaColor FLinkColor = 0xFFEB6840;
    bool FIsShowLinkColor = true;
    bool FIsUnderLine = true;
};
