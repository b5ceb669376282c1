#pragma once
// The picker's hex edit: up to six hexadecimal digits of red, green and blue.
// Enter, or leaving the edit after typing, reports the colour as final; every
// other key reports it as a preview.
#include "ui/controls/UColorBoxEvents.h"

#include <QLineEdit>

class TColorEdit : public QLineEdit {
public:
    explicit TColorEdit(QWidget* parent = nullptr);

    // The typed colour, red-low (see ParseHexColor).
    quint32 HexColor() const;
    // Shows the colour's red, green and blue as six upper-case digits.
    void SetHexColor(Fmx::TAlphaColor color);
    // While it is set the edit has the focus; the picker ignores swatch hovers.
    bool IsEditting() const { return FIsEditting; }

    // "abc" reads as "aabbcc", four or five digits are padded with "00"
    // after the first four, fewer than three give black; red-low.
    static quint32 ParseHexColor(const QString& text);

    TColorChangeEvent OnColorChanged;
    TColorChangeEvent OnTestColorChanged;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Report(const TColorChangeEvent& event);

    bool FIsEditting = false;
    // Typed since the last final report: leaving an untouched edit commits
    // nothing.
    bool FTyped = false;
};
