#pragma once
// The tooltip of run mode that shows a component's remark while the mouse
// rests on it: a yellow note below and to the right of the mouse, turned to
// the other side of the mouse where it would leave the view. A long remark
// is cut to the note's greatest height and ends with "...".
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TControl.h"

#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>

class TRemarkLayer : public Fmx::TControl {
public:
    static constexpr float MaxTextWidth = 370;
    static constexpr float MaxTextHeight = 360;
    static constexpr float MaxHeight = 400;
    // The note lies this far right of and below the layer's corner.
    static constexpr float Offset = 20;
    static constexpr float LastRowHeight = 24;

    TRemarkLayer();

    // Shows text with the layer's corner at (x, y) of the parent, turned to
    // the left of x or above y where it would leave the parent.
    void ShowLayer(const QString& text, float x, float y);
    // The note's text and size; a text it already shows is not measured
    // nor painted again.
    void SetNoteText(const QString& text);
    // Where ShowLayer would put the layer's corner for the mouse at (x, y).
    QPointF PlaceFor(float x, float y) const;
    void HideLayer() { SetVisible(false); }
    QString Text() const { return FText; }
    // "..." while the remark is cut, else empty.
    QString LastRowText() const { return FLastRowText; }

protected:
    void Paint(Fmx::TCanvas& canvas) override;

private:
    static Fmx::TFont NoteFont();

    // The note's size by text: the mouse crossing a page comes back over the
    // same components, and measuring wrapped text is the costly part.
    struct TMeasured {
        QSizeF Size;
        bool IsCut = false;
    };
    TMeasured Measure(const QString& text);

    QString FText;
    QString FLastRowText;
    QHash<QString, TMeasured> FMeasured;
};
