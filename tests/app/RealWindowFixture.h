#pragma once
// The main window as the program builds it, with its own panels and
// backups that always succeed; texts, dialogs and alerts answered by the test.
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TScriptedAlertService.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/UHistoryProjectManager.h"
#include "model/document/UProjectManagerFactory.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UVellPageWorker.h"
#include "common/TestSupport.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "ui/panels/UVellProjectTree.h"
#include "app/FormMain.h"
#include "app/UMainPanelFactory.h"

#include "ShellTestSupport.h"
#include "common/InteractionsRegistration.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPoint>
#include <QPointF>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

class TRealWindowTest : public ::testing::Test {
protected:
    explicit TRealWindowTest(QSize size)
    {
        interactionsBefore = InteractionsFactory() != nullptr;
        QxComsTest::LoadEnglishTexts();
        // The property rows keep the titles of the last language announced.
        TPropMap::Refill();
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        HistoryProjectManager().CleanAll();
        // The property area remembers the tab last chosen for the whole
        // program; each window starts on the tab a new user sees.
        AppOption()->Properties()->RestoreDefaultOption({});
        window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        AnswerDialogsWithOk(*window);
        window->SetManagerSetup([](TProjectManager& manager) {
            manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
        });
        window->resize(size);
        window->show();
        ReleaseHeldButtons(size);
    }
    ~TRealWindowTest() override
    {
        window.reset();
        TProjectManagerFactory::FreeCurrentFactory();
        // A test that registers the interactions leaves the next one as it
        // found it: components made with them have links, which changes what
        // some commands do (a component with one link becomes a plain picture).
        if (!interactionsBefore && InteractionsFactory())
            UnregisterInteractions();
    }

    // Closes the window before the test's end (a fixture that needs it gone
    // first); a window base with more around it closes that too.
    void CloseWindow() { window.reset(); }

    // A button an earlier test pressed and never released stays down for the
    // whole program: every later move is then a drag, and no widget hears
    // the pointer enter or leave. Released on this window before the test.
    void ReleaseHeldButtons(QSize size)
    {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held & button)
                QTest::mouseRelease(window->windowHandle(), button, {}, QPoint(size.width() - 1, size.height() - 1));
    }

    TVellProjectTree* Tree() const
    {
        return window->ProjectManager() ? dynamic_cast<TVellProjectTree*>(window->ProjectManager()->Display())
                                        : nullptr;
    }
    // The tree's current page renamed as the user does it: F2, the whole
    // title replaced by typing, Return.
    void RenameInTree(const QString& title)
    {
        Tree()->setFocus();
        QTest::keyClick(Tree(), Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, Tree());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, title);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Fills a page with the components of a page file of tests/fixtures
    // (by default the buttons B1, B2 and the group G1 between them).
    static void LoadFixturePage(TVellPage& page, const QString& fixture = QStringLiteral("editor/three_coms_page.xml"))
    {
        QFile file(TestSupport::FixturePath(fixture));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(fixture);
        QBuffer buffer;
        buffer.setData(file.readAll());
        buffer.open(QIODevice::ReadOnly);
        page.PageDocument()->LoadFromStream(buffer);
    }
    // A new project with a page of that title holding the fixture page's
    // components, opened on the canvas.
    TVellPage* OpenFixturePage(const QString& title,
                               const QString& fixture = QStringLiteral("editor/three_coms_page.xml"))
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* page = document.AddPage(document.MainModule(), title);
        LoadFixturePage(*page, fixture);
        Tree()->LoadProject(true);
        Tree()->OpenPage(page);
        EXPECT_EQ(window->PageWorker()->CurrentPage(), page);
        return page;
    }

    // A page as a user fills it: a few dozen components of mixed kinds in
    // rows, the later ones above the earlier where they overlap.
    QList<TVellComponent*> FillMixedPage(int count = 30)
    {
        static const QStringList kinds = {"Button",    "Label",    "TextArea",    "Shape", "Image",
                                          "TextInput", "CheckBox", "RadioButton", "Icon",  "Line"};
        QList<TVellComponent*> made;
        for (int i = 0; i < count; ++i) {
            const QPointF at(8 + (i % 5) * 70, 8 + (i / 5) * 100);
            if (TVellComponent* com = window->InsertComAtContentPoint(kinds.at(i % kinds.size()), at))
                made << com;
        }
        EXPECT_EQ(made.size(), count);
        return made;
    }
    // Where a point of a component (its middle by default) shows in the
    // main window.
    QPoint FormPointOfCom(const TVellComponent& com, std::optional<QPointF> local = std::nullopt) const
    {
        return window->mapFromGlobal(com.LocalToScreen(local.value_or(com.LocalRect().center()))).toPoint();
    }

    struct TEnglishTexts {
        TEnglishTexts() : Saved(MessageTexts) {}
        // The property rows keep their titles until told of a language:
        // a test that switched languages must not leave them to the next.
        ~TEnglishTexts()
        {
            MessageTexts = Saved;
            TPropMap::Refill();
        }
        TVellMessageStrs Saved;
    } texts;
    QString folder = TestSupport::NewTempFolder();
    QxComsTest::TScriptedAlertService alerts;
    TScriptedFileDialogs fileDialogs;
    TScriptedFileDialogs::TDialog& openDialog = fileDialogs.Open;
    TScriptedFileDialogs::TDialog& saveDialog = fileDialogs.Save;
    std::unique_ptr<TFrm_Main> window;
    bool interactionsBefore = false;
};
