#pragma once
// The overlay over the one selected table: a bar of row numbers at its left
// and of column letters above it, a select-all corner, buttons that append a
// row or a column, separators in the bars that size rows and columns, a
// context menu per header, and the cell selection by click, Shift, Ctrl and
// drag over the table itself. Every edit it makes is one undo step that
// keeps the whole table.
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellComInterface.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QMenu;
class TVellComponent;
class TVellPageWorker;

class TTableEditor : public Fmx::TControl, public ITableEditor {
public:
    static constexpr qreal RowBarWidth = 40;
    static constexpr qreal ColBarHeight = 20;
    static constexpr qreal BarGap = 8;
    static constexpr qreal ButtonSize = 16;
    static constexpr qreal MinSize = 20;
    static constexpr qreal PopupBtnSize = 8;
    // How long a separator is held before its guide line shows.
    static constexpr int SeparatorGuideDelay = 200;

    enum class TEditAction { eaSelRow, eaSelColumn, eaSelAll, eaPrependRow, eaAppendRow, eaPrepend3Rows,
                             eaAppend3Rows, eaRemoveRow, eaPrependColumn, eaAppendColumn, eaPrepend3Columns,
                             eaAppend3Columns, eaRemoveColumn, eaNone };
    // What lies under a point of the overlay.
    enum class TPart { None, Table, GlobalBtn, AppendRowBtn, AppendColBtn, RowItem, ColItem, RowSeparator,
                       ColSeparator, RowPopupBtn, ColPopupBtn };
    struct THit {
        TPart Part = TPart::None;
        int Index = -1;
    };

    explicit TTableEditor(TVellPageWorker& worker);
    ~TTableEditor() override;

    // Follows the selection: the table when it is the one selected component,
    // else nothing (hidden).
    void Follow(TVellComponent* single);
    TVellComponent* MasterCom() const { return FMasterCom; }

    // ITableEditor.
    void Refresh() override;
    void Unbundling() override;

    // Runs an action on a row or column as the buttons and menus do; raises
    // EPlainError for an action outside the table.
    void ExecuteAction(TEditAction action, int index, UVellTable::TTableSelectMode mode);
    THit HitAt(const QPointF& local) const;
    // The rectangles of the parts (local coordinates).
    QRectF GlobalBtnRect() const;
    QRectF AppendRowBtnRect() const;
    QRectF AppendColBtnRect() const;
    QRectF RowItemRect(int index) const;
    QRectF ColItemRect(int index) const;
    // The menu triangle of the one selected row (column); empty when not
    // exactly one is selected.
    QRectF RowPopupBtnRect() const;
    QRectF ColPopupBtnRect() const;
    // Whether the guide line of a held separator shows.
    bool GuideShown() const { return FGuideShown; }
    // Clears the text of the selected cells as one undo step; false when no
    // cell is selected (the key then deletes the table itself).
    bool ClearSelectedCells();
    // The open context menu, if any (for its owner and tests).
    QMenu* ContextMenu() const { return FMenu.get(); }

    bool PointInObjectLocal(qreal x, qreal y) const override;
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void DblClick() override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    void DoMouseLeave() override;
    qreal UpdateRectMargin() const override { return 60; }

private:
    enum class TDrag { None, Cells, Rows, Cols, RowSeparator, ColSeparator };
    ITable* Table() const;
    void Layout();
    // Runs a table edit as one undo step; true when the table changed.
    bool RecordTableEdit(const std::function<bool()>& edit);
    void PressHeader(const THit& hit, Fmx::TMouseButton button, UVellTable::TTableSelectMode mode, QPointF local);
    void OpenMenu(bool rows, int index, QPointF local);
    void StepSeparator(QPointF local);
    void StopSeparator();
    void Hover(const THit& hit);
    int SingleSelected(bool rows) const;
    void PaintBars(Fmx::TCanvas& canvas);
    void PaintSelection(Fmx::TCanvas& canvas);
    void PaintPopupBtns(Fmx::TCanvas& canvas);
    void PaintGuide(Fmx::TCanvas& canvas);

    TVellPageWorker& FWorker;
    TVellComponent* FMasterCom = nullptr;
    QList<float> FRowHeights;
    QList<float> FColWidths;
    qreal FEditorWidth = 0;
    qreal FEditorHeight = 0;
    TDrag FDrag = TDrag::None;
    QPointF FDownPos;
    bool FMoved = false;
    int FSeparator = -1;
    qreal FSeparatorStart = 0;
    qreal FSeparatorSize = 0;
    std::unique_ptr<QMenu> FMenu;
    THit FHover;
    bool FGuideShown = false;
    QTimer FSeparatorTimer;
};
