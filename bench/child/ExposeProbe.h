#pragma once
// Tells the start-up benchmark that a program's window shows: once the
// first exposure of the wanted top-level window has been handled (and so
// painted), "shown" goes to standard output and the given action runs.
// Both programs the benchmark starts use it, so that both are timed to the
// same moment; waiting with QTest's polling would add its sleeps instead.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <utility>

class TExposeProbe : public QObject {
public:
    TExposeProbe(std::function<bool(QWidget&)> wanted, std::function<void(QWidget&)> then)
        : FWanted(std::move(wanted)), FThen(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (FDone || event->type() != QEvent::Expose)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isExposed())
            return false;
        QWidget* widget = WidgetOf(*window);
        if (!widget || !FWanted(*widget))
            return false;
        FDone = true;
        // Runs once this exposure, with its painting, is through.
        QTimer::singleShot(0, this, [this, widget] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            FThen(*widget);
        });
        return false;
    }

private:
    static QWidget* WidgetOf(const QWindow& window)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == &window)
                return top;
        return nullptr;
    }

    std::function<bool(QWidget&)> FWanted;
    std::function<void(QWidget&)> FThen;
    bool FDone = false;
};

