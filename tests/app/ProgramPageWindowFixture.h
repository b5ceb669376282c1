#pragma once
// The program's window for a signed-in user (cloud and team glue) on a new
// project whose pages have a chosen platform and size, filled as a user
// fills a page; real mouse, wheel and keys on the canvas's host widget.
#include "KindPageWindowTest.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupIntf.h"
#include "platform/widgethost/TControlHost.h"
#include "ui/editor/UPageSelection.h"
#include "ui/editor/UVellPageWorkScrollArea.h"

#include "ProgramWindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

class TProgramPageWindowTest : public TPageWindowTestOn<TProgramWindowTest> {
protected:
    using TPageWindowTestOn::TPageWindowTestOn;

    TVellPageWorkScrollArea& Area() const { return *window->WorkScrollArea(); }
    QWidget& Host() const { return *Area().Host(); }

    // Thirty components of ten kinds in rows from a point of the page.
    void FillRows(QPointF from, int count = 30)
    {
        static const char* const kinds[] = {"Button", "Label",    "TextArea",    "Shape", "Image",
                                            "TextInput", "CheckBox", "RadioButton", "Icon", "Circle"};
        for (int i = 0; i < count; ++i)
            Drop(kinds[i % 10], from + QPointF((i % 5) * 130, (i / 5) * 80));
        Root().SelNone(true);
        QApplication::processEvents();
    }
    // A point of a canvas control in the host's pixels.
    static QPoint OnHost(const Fmx::TControl& control, QPointF local)
    {
        return control.LocalToAbsolute(local).toPoint();
    }
    QPoint OnHost(const TVellComponent& com) const { return OnHost(com, com.LocalRect().center()); }
    void Click(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(&Host(), Qt::LeftButton, keys, at);
        QApplication::processEvents();
    }
    // Enters the groups around the component, as double clicks do, and
    // selects it there.
    void SelectInside(TVellComponent& com)
    {
        Root().SelNone(false);
        QList<TVellGroup*> around;
        for (IVellGroup* g = com.ParentGroup(); g && &g->GroupCom() != &Root(); g = g->GroupCom().ParentGroup())
            around.prepend(AsVellGroup(&g->GroupCom()));
        for (TVellGroup* group : around)
            Worker().Selection().Enter(*group);
        com.ParentGroup()->SelOneItem(&com);
        QApplication::processEvents();
    }
    void DoubleClick(QPoint at)
    {
        QTest::mouseClick(&Host(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(&Host(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // A turn of the wheel over a point of the canvas (host pixels), passed
    // up the widgets until one takes it, as Qt does with the desktop's own
    // wheel events (a synthetic one would stop at the first widget).
    void Wheel(QPoint at, int delta, Qt::KeyboardModifiers keys = {})
    {
        const QPoint global = Host().mapToGlobal(at);
        for (QWidget* w = &Host(); w; w = w->parentWidget()) {
            QWheelEvent wheel(w->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                              Qt::NoScrollPhase, false);
            wheel.setAccepted(false);
            QApplication::sendEvent(w, &wheel);
            if (wheel.isAccepted())
                return;
        }
    }
    QImage Shot() const
    {
        QApplication::processEvents();
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A rectangle of the canvas (host pixels) in the window's shot.
    QRect InShot(const QRectF& onHost) const
    {
        const QPoint origin = Host().mapTo(window.get(), QPoint());
        return onHost.toAlignedRect().translated(origin);
    }
};
