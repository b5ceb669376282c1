#include "ui/presenters/ViewFrame.h"

#include <QLayout>
#include <QVBoxLayout>

TFrameView::TFrameView(QWidget* parent) : QFrame(parent) {}

void TFrameView::SetViewParent(QWidget* parent)
{
    if (parent == parentWidget())
        return;
    TakeOutOfLayout();
    const bool hidden = isHidden();
    setParent(parent);
    // setParent hides the widget; keep what the presenter chose.
    setVisible(!hidden);
    if (FAlign != Fmx::TAlignLayout::None)
        SetAlignLayout(FAlign);
}

void TFrameView::TakeOutOfLayout()
{
    if (QWidget* parent = parentWidget()) {
        if (QLayout* layout = parent->layout())
            layout->removeWidget(this);
    }
}

// Filling the parent is the one alignment the presenters use; the parent gets
// a margin-less layout when it has none, so the frame follows its size.
void TFrameView::SetAlignLayout(Fmx::TAlignLayout align)
{
    FAlign = align;
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    if (align == Fmx::TAlignLayout::None) {
        TakeOutOfLayout();
        return;
    }
    QLayout* layout = parent->layout();
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (layout->indexOf(this) < 0)
        layout->addWidget(this);
}
