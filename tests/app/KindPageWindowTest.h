#pragma once
// The real main window on a new project with pages of a chosen platform and
// size: the fixture of the tests that drop kinds onto a page and look at them
// through the window. The window base says how the window is built: bare
// (TRealWindowTest) or as the program builds it, signed in with its cloud and
// team glue (TProgramWindowTest).
#include "RealWindowFixture.h"

#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include <QApplication>

template <class TWindowBase>
class TPageWindowTestOn : public TWindowBase {
protected:
    TPageWindowTestOn(QSize windowSize, QSize pageSize, TVellPlatform platform = TVellPlatform::MtDesktop)
        : TWindowBase(windowSize)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = pageSize;
        this->window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        this->window->activateWindow();
        QApplication::processEvents();
    }

    TVellPageWorker& Worker() const { return *this->window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }

    // A kind dropped from the library at a point of the page.
    TVellComponent* Drop(const char* kind, QPointF at)
    {
        TVellComponent* com = this->window->InsertComAtContentPoint(QString::fromLatin1(kind), at);
        EXPECT_NE(com, nullptr) << kind;
        return com;
    }
    // A local point of a component in the window's pixels.
    QPoint InWindow(TVellComponent& com, QPointF local) const
    {
        const QPointF host = com.LocalToAbsolute(local);
        auto* area = this->window->WorkScrollArea();
        return area->mapTo(this->window.get(), area->HostToArea(host).toPoint());
    }
};

using TKindPageWindowTest = TPageWindowTestOn<TRealWindowTest>;
