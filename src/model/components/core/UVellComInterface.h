#pragma once
// Interfaces that component kinds implement and other code asks for with a
// dynamic_cast (the kinds' capabilities).
#include "model/components/core/UVellTableTypes.h"
#include "model/components/core/UVellTypes.h"

#include <QString>
#include <QStringList>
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
// The editing overlay selects, resizes, inserts and deletes through it.
class ITable {
public:
    virtual ~ITable() = default;
    // Clears the content of the selected cells; true when any was cleared.
    virtual bool ClearSelectedCells() = 0;

    virtual QList<float> RowHeights() const = 0;
    virtual QList<float> ColumnWidths() const = 0;
    // At the selected rows (columns) and the given one; false when nothing
    // changed. Each clears the selection.
    virtual bool InsertRow(int rowIndex, UVellTable::TTableInsertMode mode) = 0;
    virtual bool InsertCol(int colIndex, UVellTable::TTableInsertMode mode) = 0;
    // The selected rows (columns) when the given one is among them, else it
    // alone; the last row (column) stays.
    virtual bool DeleteRow(int rowIndex) = 0;
    virtual bool DeleteCol(int colIndex) = 0;
    // Cells are never merged: does nothing.
    virtual void ComboCell() = 0;
    virtual bool ChangeRowHeight(int rowIndex, float newHeight) = 0;
    virtual bool ChangeColWidth(int colIndex, float newWidth) = 0;
    virtual bool AdjustRowByText(int rowIndex) = 0;

    virtual bool SelectRangeByMove(float x, float y, UVellTable::TTableSelectType type) = 0;
    virtual void SelectAll() = 0;
    virtual void SelectRow(int rowIndex, UVellTable::TTableSelectMode mode) = 0;
    virtual void SelectCol(int colIndex, UVellTable::TTableSelectMode mode) = 0;
    // At a point of the table (component coordinates).
    virtual void SelectCell(float x, float y, UVellTable::TTableSelectMode mode) = 0;
    // Ends a drag selection.
    virtual void MoveOver() = 0;
    virtual void ClearSelected() = 0;
    virtual QList<int> SelectedRowIndexes() const = 0;
    virtual QList<int> SelectedColIndexes() const = 0;
    // The rows (columns) the selection touches.
    virtual QList<int> LightedRowIndexes() const = 0;
    virtual QList<int> LightedColIndexes() const = 0;
    virtual bool IsSelectedAll() const = 0;
    virtual QList<QRectF> SelectedMuitRects() const = 0;
    virtual QRectF SelectedRangeRect() const = 0;
    // The overlay attached to the table (null detaches).
    virtual void SetTableEditor(ITableEditor* editor) = 0;
    virtual ITableEditor* GetEditor() const = 0;
    // The whole table model as text, and restoring it: what an undo step of
    // a table edit keeps.
    virtual QString TableContent() const = 0;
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
    // Every property taking a value may change, so that the step recording
    // the fill gives all of them back.
    virtual QStringList FitChangedPropNames() const { return {FitPropName()}; }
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
    // Every property a fill or a clear may change, so that the step
    // recording it gives all of them back.
    virtual QStringList FillChangedPropNames() const = 0;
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
