#pragma once
// The real main window running a one-page prototype: a project of a given
// kind and screen, a page written from XML, F5 and the run's clock under the
// test's hand.
#include "RealWindowFixture.h"

#include "platform/rtl/TScheduler.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/preview/PreviewPageXml.h"
#include "app/UMainRunMode.h"

#include "MainWindowProbe.h"
#include "model/interactions/RunTimePage.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

template <class TWindowBase>
class TRunWindowTestOn : public TWindowBase {
protected:
    using TWindowBase::window;
    using TWindowBase::Tree;

    TRunWindowTestOn() : TWindowBase(QSize(1200, 900)) { RegisterInteractions(); }
    ~TRunWindowTestOn() override
    {
        this->CloseWindow();
        GetInteractiveManager().Reset();
    }

    // A new project whose first page holds the controls, open on the
    // canvas; its second page ("Other") holds otherControls. "@other" in
    // either stands for the second page's ID, "@first" for the first's.
    TVellPage* OpenPage(TVellPlatform platform, QSize screen, QSize pageSize, const QString& controls,
                        const QString& otherControls = {})
    {
        TVellProjectParams params;
        params.VellPlatform = platform;
        params.FDefaultPageSize = screen;
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.GetFirstPage();
        Other = document.AddPage(document.MainModule(), "Other");
        // Leaving a page writes the canvas into it: each page is written
        // while the other one is shown.
        const auto ids = [&](QString xml) {
            return xml.replace(QStringLiteral("@other"), Other->ID()).replace(QStringLiteral("@first"), page->ID());
        };
        Tree()->LoadProject(true);
        Tree()->OpenPage(Other);
        PreviewTest::WritePage(page, pageSize, ids(controls));
        Tree()->OpenPage(page);
        PreviewTest::WritePage(Other, pageSize, ids(otherControls));
        EXPECT_EQ(Worker().CurrentPage(), page);
        window->activateWindow();
        QApplication::processEvents();
        return page;
    }
    // An interaction of the component on its event, targeting another
    // component (or itself) with one command.
    static void AddInteraction(TVellComponent& com, const char* event, const QString& targetID,
                               std::unique_ptr<TInteractiveCommand> command)
    {
        auto& entries = dynamic_cast<TInteractiveEntries&>(*com.InteractiveEntries());
        TInteractiveRecord record;
        entries.Entry(0)->CreateNewTarget(QLatin1String(event), targetID, record, true);
        record.Target.get()->CommandItems.Add(std::move(command));
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TMainRunMode& RunMode() const { return *TMainWindowProbe::RunMode(*window); }
    TVellComponent* Com(const QString& id) const { return Worker().RootGroup()->GetComByID(id, true); }
    QWidget* Host() const { return window->WorkScrollArea()->Host(); }
    void Key(int key)
    {
        window->activateWindow();
        QTest::keyClick(window->WorkScrollArea()->viewport(), Qt::Key(key));
    }
    void StartRun()
    {
        Key(Qt::Key_F5);
        Wait(TMainRunMode::StartDelayMs);
        ASSERT_TRUE(Worker().GetIsPreview());
    }
    // Leaves the run; the next one may start at once.
    void EndRun()
    {
        Key(Qt::Key_Escape);
        Wait(TMainRunMode::FreeDelayMs);
        Wait(TMainRunMode::RestartLockMs);
    }
    void Wait(int ms)
    {
        clock.Advance(ms);
        QApplication::processEvents();
    }
    // Where a point of a component (its local units) shows on the host.
    QPoint OnHost(const TVellComponent& com, QPointF local) const
    {
        return Host()->mapFromGlobal(com.LocalToScreen(local).toPoint());
    }
    void ClickAt(const TVellComponent& com, QPointF local)
    {
        QTest::mouseClick(Host(), Qt::LeftButton, {}, OnHost(com, local));
    }
    // The pointer as the window receives it, at points of the window.
    void Drag(QPoint from, QPoint to)
    {
        QWindow* screen = window->windowHandle();
        QTest::mouseMove(screen, from);
        QTest::mousePress(screen, Qt::LeftButton, {}, from);
        const int steps = 5;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(screen, from + (to - from) * i / steps);
        QTest::mouseRelease(screen, Qt::LeftButton, {}, to);
    }
    void WheelAt(QPoint at, int delta)
    {
        QWindow* screen = window->windowHandle();
        QTest::mouseMove(screen, at);
        QWheelEvent event(at, screen->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(screen, &event);
    }

    Rtl::TManualClockScope clock;
    TVellPage* Other = nullptr;
};

// The bare window (TRealWindowTest) or the one the program builds for a
// signed-in user (TProgramWindowTest) as the base.
using TRunWindowTest = TRunWindowTestOn<TRealWindowTest>;
