/*
 * Puts a shown main window around each test and clears it away again. The members come first: they
 * save the message texts and create the scripted alerts and dialogs, so these exist before the
 * constructor's body loads the English texts, registers a fresh project manager factory and builds
 * the window. On the way out the window goes before the factory, and the saved texts return last.
 */
#pragma once
// The main window as the program builds it, with its own panels and
// backups that always succeed; texts, dialogs and alerts answered by the test.
#include "Libs/QxComs/QxComsTestSupport.h"
#include "Libs/QxComs/TScriptedAlertService.h"
#include "PCommon/Language/UMessageID.h"
#include "PCommon/Pages/UHistoryProjectManager.h"
#include "PCommon/Pages/UProjectManagerFactory.h"
#include "common/TestSupport.h"
#include "panels/UVellProjectTree.h"
#include "shell/FormMain.h"
#include "shell/UMainPanelFactory.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

class TRealWindowTest : public ::testing::Test {
protected:
    explicit TRealWindowTest(QSize size)
    {
        QxComsTest::LoadEnglishTexts();
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        HistoryProjectManager().CleanAll();
        window = std::make_unique<TFrm_Main>(std::make_shared<TMainPanelFactory>());
        AnswerDialogsWithOk(*window);
        // Handed over before a test creates its first project.
        window->SetManagerSetup([](TProjectManager& manager) {
            manager.SetBackupManagerFactory([](TProjectManager&) { return std::make_unique<TYesBackups>(); });
        });
        window->resize(size);
        window->show();
    }
    ~TRealWindowTest() override
    {
        window.reset();
        TProjectManagerFactory::FreeCurrentFactory();
    }

    TVellProjectTree* Tree() const
    {
        // Null until a project exists, so tests trigger Act_ProjectNew first.
        return window->ProjectManager() ? dynamic_cast<TVellProjectTree*>(window->ProjectManager()->Display())
                                        : nullptr;
    }

    // Must stay the first member: it copies the texts before they are replaced and, destroyed
    // last, puts them back.
    struct TEnglishTexts {
        TEnglishTexts() : Saved(MessageTexts) {}
        ~TEnglishTexts() { MessageTexts = Saved; }
        TVellMessageStrs Saved;
    } texts;
    QString folder = TestSupport::NewTempFolder();
    QxComsTest::TScriptedAlertService alerts;
    TScriptedFileDialogs fileDialogs;
    TScriptedFileDialogs::TDialog& openDialog = fileDialogs.Open;
    TScriptedFileDialogs::TDialog& saveDialog = fileDialogs.Save;
    std::unique_ptr<TFrm_Main> window;
};
