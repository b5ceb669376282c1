/*
 * Places three widgets and two splitters in one row by hand, without a QLayout. Resizing, a
 * splitter change, SetPanelWidth and a child being shown or hidden all end in Relayout, which
 * reads the side panels' current widths and gives the work area what remains. SetPanels must run
 * before a splitter is dragged open, because that path dereferences the panels.
 */
#include "app/UMainSideLayout.h"

#include "platform/fmx/TControlTypes.h"
#include "ui/controls/TQXSplitter.h"

#include <QEvent>
#include <QResizeEvent>

namespace {

using A = Fmx::TAlignLayout;

// The splitter counts the room of every sibling docked beside its panel.
void MarkDocked(QWidget& widget, A side)
{
    widget.setProperty("Align", int(side));
}

} // namespace

TMainSideLayout::TMainSideLayout(QWidget* parent)
    : QWidget(parent)
    , FLeftSplitter(MakeSplitter(true))
    , FRightSplitter(MakeSplitter(false))
{
}

TQXSplitter* TMainSideLayout::MakeSplitter(bool left)
{
    auto* splitter = new TQXSplitter(this);
    splitter->setObjectName(left ? QStringLiteral("Splitter_Left") : QStringLiteral("Splitter_Right"));
    splitter->SetAlign(left ? A::Left : A::Right);
    MarkDocked(*splitter, left ? A::Left : A::Right);
    splitter->resize(SplitterWidth, splitter->height());
    splitter->SetFillColor(0xFFEEEEEE);
    splitter->SetMinSize(left ? LeftMinWidth : RightMinWidth);
    splitter->SetMaxSize(left ? LeftMaxWidth : RightMaxWidth);
    splitter->SetOnDblClick([this, left](QObject*) {
        if (OnFoldToggle)
            OnFoldToggle(left);
    });
    // The order matters: a width that OnUnfold gives the panel is overwritten by the 0 set after
    // it.
    splitter->SetOnUnfold([this, left](QObject*) {
        if (OnUnfold)
            OnUnfold(left);
        // The drag opens the panel from nothing.
        SetPanelWidth(left ? *FLeft : *FRight, 0);
    });
    splitter->SetOnChange([this](QObject*) {
        Relayout();
        if (OnChange)
            OnChange();
    });
    Watch(*splitter);
    return splitter;
}

void TMainSideLayout::SetPanels(QWidget& left, QWidget& work, QWidget& right)
{
    FLeft = &left;
    FWork = &work;
    FRight = &right;
    for (QWidget* child : {FLeft, FWork, FRight}) {
        child->setParent(this);
        Watch(*child);
    }
    MarkDocked(left, A::Left);
    MarkDocked(right, A::Right);
    // Drawn over the panels' edges when they overlap on a narrow window.
    FLeftSplitter->raise();
    FRightSplitter->raise();
    Relayout();
}

void TMainSideLayout::Watch(QWidget& child)
{
    child.installEventFilter(this);
}

void TMainSideLayout::SetPanelWidth(QWidget& panel, int width)
{
    panel.resize(width, panel.height());
    Relayout();
}

// Works inwards from both edges. At width 1000, with panels of 210 and 100 and both splitters
// shown, the work area runs from 215 to 895 and is 680 wide. At width 300 its right end falls to
// 195, and qMax turns the resulting -20 into 0.
void TMainSideLayout::Relayout()
{
    // SetPanels sets all three pointers before it calls this, so one test covers FLeft and FRight
    // too.
    if (!FWork)
        return;
    const int h = height();
    int left = 0;
    if (!FLeft->isHidden()) {
        FLeft->setGeometry(0, 0, FLeft->width(), h);
        left = FLeft->width();
    }
    if (!FLeftSplitter->isHidden()) {
        FLeftSplitter->setGeometry(left, 0, SplitterWidth, h);
        left += SplitterWidth;
    }
    int right = width();
    if (!FRight->isHidden()) {
        right -= FRight->width();
        FRight->setGeometry(right, 0, FRight->width(), h);
    }
    if (!FRightSplitter->isHidden()) {
        right -= SplitterWidth;
        FRightSplitter->setGeometry(right, 0, SplitterWidth, h);
    }
    FWork->setGeometry(left, 0, qMax(0, right - left), h);
}

void TMainSideLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

// A panel or splitter hidden or shown (by the side-bar button, run mode or
// a fold) gives its room to the work area or takes it back.
bool TMainSideLayout::eventFilter(QObject* watched, QEvent* event)
{
    // These events tell of a child's own showing or hiding, even while the window itself is not on
    // screen. They are only watched here and still reach the child.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        Relayout();
    return QWidget::eventFilter(watched, event);
}
