/*
 * Stacks a title bar over a container and keeps both as wide as the drawer. The title widget's
 * current height is the one record of the title height, and LayoutParts gives the container
 * whatever remains below it. The content sits in the container's layout and follows its size.
 */
#include "ui/controls/TVellDrawerItem.h"

#include <QImage>
#include <QVBoxLayout>

namespace {

constexpr int InitialTitleHeight = 20;

} // namespace

TVellDrawerItem::TVellDrawerItem(QWidget* parent)
    : QWidget(parent)
    , FDrawerTitle(new TVellDrawerTitle(this))
    , FContentContainer(new QWidget(this))
{
    auto* layout = new QVBoxLayout(FContentContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FDrawerTitle->resize(width(), InitialTitleHeight);
    resize(width(), InitialTitleHeight);
    // Called directly because a widget not yet shown gets its resize event later.
    LayoutParts();
}

void TVellDrawerItem::SetTitleText(const QString& value)
{
    if (value != FDrawerTitle->TitleText())
        FDrawerTitle->SetTitleText(value);
}

void TVellDrawerItem::SetTitleHeight(qreal value)
{
    FDrawerTitle->resize(width(), qRound(value));
    // Shrinks the whole drawer to its title, even an open one; the owner has to lay it out again
    // to bring the content back.
    resize(width(), qRound(value));
    LayoutParts();
}

void TVellDrawerItem::SetContentTargetCtrl(QWidget* value)
{
    if (FContentTargetCtrl == value)
        return;
    if (FContentTargetCtrl) {
        FContentContainer->layout()->removeWidget(FContentTargetCtrl);
        // Detaching also hides the old content and leaves its deletion to the caller.
        FContentTargetCtrl->setParent(nullptr);
    }
    FContentTargetCtrl = value;
    if (value) {
        // The layout makes the content a child of the container, so it is destroyed with the
        // drawer unless it is replaced first.
        FContentContainer->layout()->addWidget(value);
        value->show();
    }
}

void TVellDrawerItem::LayoutParts()
{
    const int titleHeight = FDrawerTitle->height();
    FDrawerTitle->setGeometry(0, 0, width(), titleHeight);
    // The clamp keeps the height from going negative when the drawer is lower than its title.
    FContentContainer->setGeometry(0, titleHeight, width(), qMax(0, height() - titleHeight));
}

void TVellDrawerItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutParts();
}

QImage TVellDrawerItem::MakeScreenshotWithNotScenceScale()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage TVellDrawerItem::MakeScreenshotScaleSize(const QSize& size)
{
    return MakeScreenshotWithNotScenceScale().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
