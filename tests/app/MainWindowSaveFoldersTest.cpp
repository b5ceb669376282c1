// Where the save dialogs open for a signed-in user: a new project's save,
// Print to PDF and Export project tree start in the user's documents folder,
// or in the home folder when there is none, never in the folder the program
// happened to be started from.
#include "ProgramWindowFixture.h"

#include "ui/export/FormPrinter.h"
#include "ui/controls/QxModalWatch.h"
#include "ui/export/UFunctionModules.h"
#include "ui/mindmap/FormExportTree.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

class MainWindowSaveFoldersTest : public TProgramWindowTest {
protected:
    MainWindowSaveFoldersTest() : TProgramWindowTest(QSize(1200, 760)) {}

    // The folder the save dialog was opened in; empty when it was given a
    // bare name and would open wherever the program runs.
    QString AskedFolder() const
    {
        const QString proposed = saveDialog.Proposed;
        return QFileInfo(proposed).isAbsolute() ? QFileInfo(proposed).absolutePath() : QString();
    }

    QString SaveOfANewProject()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        QApplication::processEvents();
        saveDialog.Answer.clear();
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        return AskedFolder();
    }
    // The print dialog's printer set to a PDF file (the last entry) with the
    // End key, then OK.
    QString PrintToPdf()
    {
        FunctionModules().SetPrintFileName(QString());
        QxComsTest::AnswerModal<TPrintForm>([](TPrintForm& form) {
            form.cmb_Printer->setFocus();
            QTest::keyClick(form.cmb_Printer, Qt::Key_End);
            QTest::mouseClick(form.ButtonOK(), Qt::LeftButton);
        });
        window->Action(QStringLiteral("Act_PrintCurrentPage"))->trigger();
        QApplication::processEvents();
        return AskedFolder();
    }
    QString ExportProjectTree()
    {
        window->SetDialogRunner([](QDialog& dialog) {
            if (auto* tree = dynamic_cast<TFrm_ExportTree*>(&dialog)) {
                tree->show();
                QTest::mouseClick(tree->ExportButton(), Qt::LeftButton);
            }
            return int(QDialog::Rejected);
        });
        window->ActionListUpdate();
        window->Action(QStringLiteral("Act_ExportTree"))->trigger();
        AnswerDialogsWithOk(*window);
        return AskedFolder();
    }
};

} // namespace

TEST_F(MainWindowSaveFoldersTest, SaveDialogsOpenInTheDocumentsFolderOrElseTheHomeFolder)
{
    const QByteArray oldHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
    for (const bool hasDocuments : {false, true}) {
        SCOPED_TRACE(hasDocuments ? "a documents folder" : "no documents folder");
        const QString home = TestSupport::NewTempFolder();
        qputenv("HOME", home.toLocal8Bit());
        if (hasDocuments)
            ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("Documents")));
        const QString expected = QDir::cleanPath(hasDocuments ? home + QStringLiteral("/Documents") : home);
        ASSERT_NE(QDir::currentPath(), expected) << "the program runs from elsewhere";

        saveDialog.Shown = 0;
        EXPECT_EQ(SaveOfANewProject(), expected) << qPrintable(saveDialog.Proposed);
        ASSERT_EQ(saveDialog.Shown, 1);
        EXPECT_EQ(PrintToPdf(), expected) << qPrintable(saveDialog.Proposed);
        ASSERT_EQ(saveDialog.Shown, 2);
        EXPECT_EQ(ExportProjectTree(), expected) << qPrintable(saveDialog.Proposed);
        ASSERT_EQ(saveDialog.Shown, 3);
    }
}
