#pragma once
// The first widget below root of a class that declares no Q_OBJECT of its
// own: findChild would take any widget of the nearest Qt base class for it.
#include <QList>
#include <QWidget>

namespace TestSupport {

template <class T>
T* FindWidget(const QWidget& root)
{
    for (QWidget* widget : root.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(widget))
            return found;
    return nullptr;
}

} // namespace TestSupport
