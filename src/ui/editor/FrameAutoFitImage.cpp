/*
 * Fills a scrolling column with one clickable entry per picture category and turns a click into an
 * auto-fill request. Each entry carries its category's ID, which the click handler puts into the
 * parameters. FireAutoFit in the base then adds the picture fill type and passes them to the
 * handler set on the page.
 */
#include "ui/editor/FrameAutoFitImage.h"

#include "ui/editor/UAutoFitCategoryItem.h"
#include "ui/editor/UAutoFitCategorySet.h"

#include <QScrollArea>
#include <QVBoxLayout>

TFrame_AutoFitImage::TFrame_AutoFitImage(QWidget* parent, std::shared_ptr<const TAutoFitCategorySet> categories)
    : TFrame_AutoFitCategory(parent, TAutoFitType::ftImage)
{
    setObjectName(QStringLiteral("Frame_AutoFitImage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(ScrollBox);
    auto* content = new QWidget(ScrollBox);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // Without a picture category the page stays empty but still works.
    if (const TImageResourceCategory* images = categories->ImageCategory())
        for (int i = 0; i < images->Count(); ++i) {
            const TImageResourceChildCategory& child = images->ImageItem(i);
            auto* item = new TAutoFitCategoryItem(content);
            item->setObjectName(QStringLiteral("Item_") + child.Category());
            item->SetText(child.Title());
            item->SetCategoryID(child.Category());
            // The ID is read from the clicked entry, so the handler does not hold on to the loop's
            // category.
            item->OnClick = [this](TAutoFitCategoryItem* sender) {
                TAutoFitParams params;
                params.ImageCategory = sender->CategoryID();
                FireAutoFit(params);
            };
            list->addWidget(item);
            FCategoryItems << item;
        }
    // The stretch takes the spare height, which keeps a short list at the top.
    list->addStretch();
    ScrollBox->setWidget(content);
}
