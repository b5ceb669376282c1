#pragma once
// What the page editor's in-place text editor needs of a component whose
// text can be typed: where to open, which text, and under which property
// name the edit goes into the undo history.
#include <QPointF>
#include <QString>

class IComTextInputer {
public:
    virtual ~IComTextInputer() = default;
    // The editor then uses its multi-line memo, else its one-line edit.
    virtual bool IsMultiLine() const = 0;
    // In component coordinates.
    virtual QPointF GetInputPos() const = 0;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& value) = 0;
    // "MultilineText" or "Text" (or the kind's own, e.g. "Caption").
    virtual QString GetTextPropName() const = 0;
    // True: a double-click opens the component's group instead.
    virtual bool IsTextInputIgnored() const = 0;
    // Whether the point (component coordinates) lies in the editable text.
    virtual bool CanInputAt(float x, float y) const = 0;
};
