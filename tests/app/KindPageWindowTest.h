#pragma once
// The real main window on a new desktop project with pages of a chosen size:
// the fixture of the tests that drop kinds onto a page and look at them
// through the window.
#include "RealWindowFixture.h"

#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"

#include <QApplication>

class TKindPageWindowTest : public TRealWindowTest {
protected:
    TKindPageWindowTest(QSize windowSize, QSize pageSize, TVellPlatform platform = TVellPlatform::MtDesktop)
        : TRealWindowTest(windowSize)
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = pageSize;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        window->activateWindow();
        QApplication::processEvents();
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }

    // A kind dropped from the library at a point of the page.
    TVellComponent* Drop(const char* kind, QPointF at)
    {
        TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(kind), at);
        EXPECT_NE(com, nullptr) << kind;
        return com;
    }
    // A local point of a component in the window's pixels.
    QPoint InWindow(TVellComponent& com, QPointF local) const
    {
        const QPointF host = com.LocalToAbsolute(local);
        return window->WorkScrollArea()->mapTo(window.get(), window->WorkScrollArea()->HostToArea(host).toPoint());
    }
};
