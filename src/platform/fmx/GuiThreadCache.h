#pragma once

#include <QCoreApplication>
#include <QThread>

namespace Fmx {

// A cache the GUI thread keeps for itself: made on first use and freed with
// the application, because what it holds refers to the application's fonts
// and must not outlive them. Other threads get none and work without.
template <class T>
T* GuiThreadCache()
{
    static T* instance = nullptr;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    if (!instance) {
        instance = new T;
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }
    return instance;
}

} // namespace Fmx
