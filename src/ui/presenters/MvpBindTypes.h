#pragma once
// The small types shared by presenters and views.
#include <functional>

class QWidget;

namespace Mvp {

// The key events a presenter is asked about before the view handles them.
enum class TMVPKeyType { ktHardwareBack };

// Makes a view; the view widget must implement IMvpView.
using TViewClass = std::function<QWidget*()>;

template <class TView>
TViewClass ViewClassOf()
{
    return [] { return static_cast<QWidget*>(new TView()); };
}

} // namespace Mvp
