#pragma once
// What the request layer needs from layers above it: the logged-in user's
// token, the busy indicator and a toast. The program installs the real ones
// (user manager, UI toolkit); tests install fakes. Main thread only.
#include <QString>

#include <functional>

namespace Rtl {
class TFreeNotifier;
}

// The token of the logged-in user; empty when nobody is logged in.
using TUserTokenProvider = std::function<QString()>;
void SetUserTokenProvider(TUserTokenProvider provider);
QString UserToken();

class IBusyIndicator {
public:
    virtual ~IBusyIndicator() = default;
    // owner is the object a call is made for (a form or control); nullptr means
    // the active window.
    virtual void ShowOn(Rtl::TFreeNotifier* owner) = 0;
    virtual void Hide() = 0;
};
// The caller keeps the indicator alive; nullptr removes it.
void SetBusyIndicator(IBusyIndicator* indicator);
IBusyIndicator* BusyIndicator();

// A short non-modal message; without a handler the text goes to the log.
using TToastHandler = std::function<void(const QString& text)>;
void SetToastHandler(TToastHandler handler);
void ShowToast(const QString& text);
