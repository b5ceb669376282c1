#pragma once
// The picture page of the auto-fill panel: one entry per picture category.
#include "ui/editor/FrameAutoFitCategory.h"

#include <QList>

#include <memory>

class QScrollArea;
class TAutoFitCategoryItem;
class TAutoFitCategorySet;

class TFrame_AutoFitImage : public TFrame_AutoFitCategory {
public:
    TFrame_AutoFitImage(QWidget* parent, std::shared_ptr<const TAutoFitCategorySet> categories);

    const QList<TAutoFitCategoryItem*>& CategoryItems() const { return FCategoryItems; }
    QScrollArea* ScrollBox = nullptr;

private:
    QList<TAutoFitCategoryItem*> FCategoryItems;
};
