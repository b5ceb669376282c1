#pragma once
// The main window's row: the left panel, the work area and the right panel,
// each side panel with its splitter between it and the work area. A panel
// keeps its width while it is hidden; its splitter then stays at the
// window's edge, folded, with the arrow pointing inwards, so that a click on
// its grip or a drag out of it brings the panel back.
#include <QWidget>

#include <functional>

class TQXSplitter;

class TMainSideLayout : public QWidget {
public:
    static constexpr int LeftMinWidth = 210;
    static constexpr int LeftMaxWidth = 400;
    static constexpr int RightMinWidth = 100;
    static constexpr int RightMaxWidth = 600;
    static constexpr int SplitterWidth = 5;

    explicit TMainSideLayout(QWidget* parent);

    // The three children, in their row order; each becomes the layout's own.
    void SetPanels(QWidget& left, QWidget& work, QWidget& right);
    TQXSplitter& LeftSplitter() const { return *FLeftSplitter; }
    TQXSplitter& RightSplitter() const { return *FRightSplitter; }
    // The width the panel has, shown now or when shown next.
    void SetPanelWidth(QWidget& panel, int width);
    void Relayout();

    // A click on a splitter's grip (or a double click on the splitter): the
    // panel is to be folded or unfolded.
    std::function<void(bool left)> OnFoldToggle;
    // A drag started out of a folded splitter: the panel is to be shown; the
    // drag then gives its width.
    std::function<void(bool left)> OnUnfold;
    // Either splitter was dragged.
    std::function<void()> OnChange;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQXSplitter* MakeSplitter(bool left);
    void Watch(QWidget& child);

    QWidget* FLeft = nullptr;
    QWidget* FWork = nullptr;
    QWidget* FRight = nullptr;
    TQXSplitter* FLeftSplitter = nullptr;
    TQXSplitter* FRightSplitter = nullptr;
};
