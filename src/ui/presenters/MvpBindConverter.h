#pragma once
// Converts a bound value between the presenter's form and the view's form.
#include <QVariant>

namespace Mvp {

class TConverterValue {
public:
    virtual ~TConverterValue() = default;
    // Presenter to view.
    virtual QVariant Convert(const QVariant& value) = 0;
    // View to presenter.
    virtual QVariant ConvertBack(const QVariant& value) = 0;
};

} // namespace Mvp
