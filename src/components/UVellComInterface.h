#pragma once
// Interfaces that component kinds implement and other code asks for with a
// dynamic_cast (the kinds' capabilities).
#include "components/UVellTypes.h"

#include <QString>
#include <QVariant>

// Comment kinds.
class ICommentCom {
public:
    virtual ~ICommentCom() = default;
};

// Kinds that always take mouse hits in run mode.
class IInnerInteractiveCom {
public:
    virtual ~IInnerInteractiveCom() = default;
};

// Kinds that show another page inside them; told once the component has been
// built from its XML.
class IIncludePage {
public:
    virtual ~IIncludePage() = default;
    virtual void AfterLoadFromXml() = 0;
};

// Composite kinds: panel-like groups whose children are their parts. They do
// not use states.
class ICompositeCom {
public:
    virtual ~ICompositeCom() = default;
    // Whether the parts may be edited on their own (nothing asks yet).
    virtual bool IsCanEditChildren() const = 0;
    // Whether a selection holding the component may become a pop-up panel.
    virtual bool IsCanTransToPopup() const = 0;
    // Whether a selection holding the component may become a master.
    virtual bool IsCanTransToMaster() const = 0;
};

// The table kind; a component offering it cannot become part of a repeater.
class ITable {
public:
    virtual ~ITable() = default;
    // Clears the content of the selected cells; true when any was cleared.
    virtual bool ClearSelectedCells() = 0;
};

struct TFitTextLength {
    qint32 MinLength = 0;
    qint32 MaxLength = 0;
};

// One auto-fill request.
struct TAutoFitParams {
    TAutoFitType FitType = TAutoFitType::ftText;
    TAutoFitTextDataType StringDataType = TAutoFitTextDataType::dtPeopleName;
    // The image folder's name.
    QString ImageCategory;
    // The people-name kind as an integer, or a date format text.
    QVariant AdditionalInfo;
    bool NeedMultiText = false;
    TFitTextLength TextLength;
};

// A component that auto-fill can fill with sample data.
class IAutoFitCom {
public:
    virtual ~IAutoFitCom() = default;
    // Takes a value (a variant holding a text).
    virtual void ApplyFitValue(const QVariant& value) = 0;
    virtual TAutoFitType FitType() const = 0;
    // The property the value goes into.
    virtual QString FitPropName() const = 0;
};

class IAutoFitTextCom {
public:
    virtual ~IAutoFitTextCom() = default;
    virtual bool NeedMultiText() const = 0;
};

// An input box: run mode builds its live edit box from these.
class IComEdit {
public:
    virtual ~IComEdit() = default;
    virtual QString PlaceHolder() const = 0;
    virtual TEditInputModel InputModel() const = 0;
};

// Kinds that fill themselves with a sample paragraph.
class ITextAutoFill {
public:
    virtual ~ITextAutoFill() = default;
    virtual void AutoFill() = 0;
    virtual void ClearFill() = 0;
};

// Where the editor must not place an item's link-drag button.
class IInvalidDragButtonOverRightRule {
public:
    virtual ~IInvalidDragButtonOverRightRule() = default;
    virtual bool IsInvalidDragButtonOverRight() const = 0;
};

class IInvalidDragButtonOverTopRule {
public:
    virtual ~IInvalidDragButtonOverTopRule() = default;
    virtual bool IsInvalidDragButtonOverTop() const = 0;
};

// Picture kinds: they show one picture file (their "URL" property) and can
// take its size.
class IImageFit {
public:
    virtual ~IImageFit() = default;
    virtual void FitToWidth() = 0;
    virtual void FitToHeight() = 0;
    // The component takes the picture's pixel size.
    virtual void ActualSize() = 0;
    // True while a picture is shown.
    virtual bool IsLoadImage() const = 0;
};
