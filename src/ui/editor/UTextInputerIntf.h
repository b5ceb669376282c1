#pragma once
// The common face of the in-place text editor's one-line edit and its
// multi-line memo, so that the editor works with whichever one it shows.
#include <QString>

class ITextInputer {
public:
    virtual ~ITextInputer() = default;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& value) = 0;
    virtual void SetFocus() = 0;
    virtual void SelectAll() = 0;
};
