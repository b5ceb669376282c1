/*
 * Drives the export dialog through its widgets and checks the preview, the files it writes and the
 * options it keeps. The fixture builds a small project, shows the dialog on it, and replaces
 * message boxes and the file dialog with objects that record calls and give prepared answers. A
 * test sets the answer first, then picks a kind in the list, clicks the export button and reads
 * the file back. The message texts and the export options outlive a test, so the texts are
 * restored in TearDown and the tests put back options that SetUp does not set. The stored options
 * must be set before a dialog is constructed, because its constructor reads them.
 */
#include "ui/mindmap/FormExportTree.h"

#include "base/core/FileUtils.h"
#include "ui/controls/TScriptedAlertService.h"
#include "ui/controls/TColorEdit.h"
#include "ui/controls/TQxComboColorBox.h"
#include "base/utils/UFileDialogService.h"
#include "base/options/UOptionSectionsGeneral.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Takes the place of the system's file dialog for as long as it lives: the constructor registers
// it and the destructor takes it out. It notes what the export dialog proposed and returns Answer.
class TDialogFiles : public IFileDialogService {
public:
    TDialogFiles() { SetFileDialogService(this); }
    ~TDialogFiles() override { SetFileDialogService(nullptr); }
    QString GetOpenFileName(const QString&) override { return {}; }
    QString GetSaveFileName(const QString& proposedName, const QString& filter) override
    {
        Proposed << proposedName;
        Filters << filter;
        return Answer;
    }
    // Empty by default, which the caller sees as a cancelled dialog.
    QString Answer;
    QStringList Proposed, Filters;
};

// The dialog is the last of the members the tests use, so it is destroyed before the document and
// the two services it works with.
class ExportTreeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MessageTexts is shared by the whole program. The copy lets TearDown undo the English
        // texts below, which the checks compare word for word.
        FSavedTexts = MessageTexts;
        const QList<QPair<TVellMessageID, const char*>> texts = {
            {TVellMessageID::msgExportTreeKind_TreeView, "Tree View"},
            {TVellMessageID::msgExportTreeKind_MindMap, "Mind Map"},
            {TVellMessageID::msgExportTreeKind_Text, "Text"},
            {TVellMessageID::msgExportTreeKind_Csv, "CSV"},
            {TVellMessageID::msgExportTreeKind_Html, "HTML"},
            {TVellMessageID::msgExportTreeKind_MarkDown, "MarkDown"},
            {TVellMessageID::msgExportTreeKind_XML, "XML"},
            {TVellMessageID::msgExportTreeCsvCanUseExcelOpen, "Can open with Excel"},
            {TVellMessageID::msgExportCompleted, "Export completed."},
            {TVellMessageID::msgSaveFileFail, "Failed to save file."},
            {TVellMessageID::msgFile, "File"},
            {TVellMessageID::msgExportHtmlFileExistToReplace, "A file named \"%s\" already exists."},
        };
        for (const auto& [id, text] : texts) {
            MessageTexts[MessageIndex(id)] = QString::fromUtf8(text);
        }
        // Has to come before the dialog is made. With both open-after options off, an export in a
        // test opens neither the file nor its folder.
        TExportData& stored = *AppOption()->ExportData();
        stored.TreeExportScope = UPlotvaneOptionsTypes::TProjectTreeScope::esWhole;
        stored.IsTreeAfterOpenFile = false;
        stored.IsTreeAfterOpenFolder = false;
        doc.MainModule()->SetTitle("Shop");
        home = doc.AddModule(doc.MainModule(), "Home");
        doc.AddPage(home, "Login");
        doc.AddPage(home, "Cart");
        doc.AddPage(doc.MainModule(), "About");
        // Adds four folders of five pages, Screen 1.1 to Screen 4.5. With Login, Cart and About
        // the project has 23 pages.
        for (int f = 1; f <= 4; ++f) {
            TVellAbstractNode* folder = doc.AddModule(doc.MainModule(), QString("Area %1").arg(f));
            for (int p = 1; p <= 5; ++p) {
                doc.AddPage(folder, QString("Screen %1.%2").arg(f).arg(p));
            }
        }
        owned = std::make_unique<TFrm_ExportTree>();
        // The selection is handed over as a function, so a test can change the selected member
        // after the dialog is shown and the dialog reads the new value.
        owned->SetProject(doc, "My:Shop", [this] { return selected; });
        owned->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owned.get()));
    }
    void TearDown() override { MessageTexts = FSavedTexts; }

    QxComsTest::TScriptedAlertService alerts;
    TDialogFiles files;
    TMemoryDocument doc;
    TVellAbstractNode* home = nullptr;
    TVellAbstractNode* selected = nullptr;
    std::unique_ptr<TFrm_ExportTree> owned;

private:
    TVellMessageStrs FSavedTexts;
};

} // namespace

// One dialog exports three kinds in a row, so the later steps also check that changing the kind
// replaces the preview and the file format. The alerts add up over the steps.
TEST_F(ExportTreeDialogTest, PreviewsAndExportsEveryKind)
{
    TFrm_ExportTree& dialog = *owned;
    QTemporaryDir dir;
    // The tree view first, with its size in the info line.
    EXPECT_EQ(dialog.Kind(), TExportKind::etTreeViewImage);
    const QSizeF size = dialog.Diagram().ContentSize();
    // The label rounds the size while the picture cuts it off: a content 640.6 wide would read 641
    // here and give a file 640 pixels wide below.
    EXPECT_EQ(dialog.findChild<QLabel*>("Lab_DemoInfo")->text(), QString("Tree View (%1 * %2)").arg(qRound(size.width())).arg(qRound(size.height())));
    const QImage shot = dialog.grab().toImage();
    // Saves a picture of the dialog for a person to look at, only when the variable names a
    // folder; no check depends on it.
    if (qEnvironmentVariableIsSet("PLV_SCREENSHOTS")) {
        shot.save(qEnvironmentVariable("PLV_SCREENSHOTS") + "/export-tree.png");
    }
    files.Answer = dir.filePath("tree.png");
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    // In the user's documents folder; no ":" in a file name.
    EXPECT_EQ(files.Proposed.value(0), QDir(DocumentsFolder()).filePath("My_Shop.png"));
    // value(0) gives an empty string when no file was asked for, so the check fails where an index
    // would run past the end of the list.
    EXPECT_EQ(files.Filters.value(0), "PNG File (*.png)");
    EXPECT_EQ(QImage(files.Answer).size(), QSize(int(size.width()), int(size.height())));

    // The CSV kind: the hint, the text, the file with a byte-order mark.
    dialog.KindList()->setCurrentRow(int(TExportKind::etCsv));
    EXPECT_EQ(dialog.findChild<QLabel*>("Lab_DemoInfo")->text(), "CSV (Can open with Excel)");
    // A folder's title stands only on its first line, so Cart follows two empty cells. The preview
    // ends its lines with \n, the file with \r\n.
    EXPECT_TRUE(dialog.findChild<QPlainTextEdit*>()->toPlainText().startsWith("[Shop],[Home],Login\n,,Cart\n"));
    files.Answer = dir.filePath("tree.csv");
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    QFile csv(files.Answer);
    // Opened without the text flag, so the \r\n is read as it is stored.
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("\xEF\xBB\xBF[Shop],[Home],Login\r\n"));
    // One message from the tree view's export and one from this one.
    ASSERT_EQ(alerts.Messages.size(), 2);
    EXPECT_EQ(alerts.Messages[1].Text, "Export completed.");

    // The mind-map picture with the black theme and no background.
    dialog.KindList()->setCurrentRow(int(TExportKind::etMindMapImage));
    dialog.ThemeBox()->setCurrentIndex(5);
    dialog.ShowBackgroundBox()->setChecked(false);
    files.Answer = dir.filePath("map.png");
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    const QImage map(files.Answer);
    ASSERT_FALSE(map.isNull());
    // The corner lies outside the nodes, so with the background off it has to be fully
    // transparent.
    EXPECT_EQ(qAlpha(map.pixel(0, 0)), 0);
    const UVellDiagram::TMapNode* root = dialog.Diagram().RootNode();
    // The node's coordinates are used directly as pixels of the picture. The point is 3 pixels in
    // from the left edge at half height, so it falls on the box's fill and not on its outline.
    const QRgb inRoot = map.pixel(int(root->X + 3), int(root->Y + root->Height / 2));
    EXPECT_LT(qRed(inRoot), 0xA0); // dark grey box
}

// The picture's background takes the colour chosen in the box, at once in
// the preview and in the file; the box is off while no background is shown,
// and the colour is the next dialog's.
TEST_F(ExportTreeDialogTest, ThePictureTakesTheChosenBackgroundColour)
{
    TFrm_ExportTree& dialog = *owned;
    QTemporaryDir dir;
    // The colour box can be used only while the background is shown, so this comes before the
    // click on it.
    dialog.ShowBackgroundBox()->setChecked(true);
    TQxComboColorBox* box = dialog.BackgroundColorBox();
    ASSERT_TRUE(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    ASSERT_TRUE(box->IsDropDownVisible());
    // Selects the old value first, so that the typed digits replace it and are not added to it.
    box->ColorEdit()->selectAll();
    QTest::keyClicks(box->ColorEdit(), QStringLiteral("FFE4B5"));
    QTest::keyClick(box->ColorEdit(), Qt::Key_Return);
    // Lets events that are still queued reach the dialog before the exports.
    QCoreApplication::processEvents();
    box->Close(false);

    for (const TExportKind kind : {TExportKind::etTreeViewImage, TExportKind::etMindMapImage}) {
        dialog.KindList()->setCurrentRow(int(kind));
        // The kind's number in the name keeps the two pictures apart, so the second check cannot
        // read the first file.
        files.Answer = dir.filePath(QStringLiteral("tree%1.png").arg(int(kind)));
        QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
        const QImage picture(files.Answer);
        ASSERT_FALSE(picture.isNull());
        // qRgb gives an alpha of 0xFF, so this checks that the background is opaque as well as its
        // colour.
        EXPECT_EQ(picture.pixel(0, 0), qRgb(0xFF, 0xE4, 0xB5)) << int(kind);
    }
    EXPECT_TRUE(box->isEnabled());
    dialog.ShowBackgroundBox()->setChecked(false);
    EXPECT_FALSE(box->isEnabled()) << "no colour to choose for a transparent picture";
    // Closing without accepting still stores the choices. The colour is kept with its alpha in
    // front: FFE4B5 becomes 0xFFFFE4B5.
    dialog.reject();
    EXPECT_EQ(AppOption()->ExportData()->TreeBackgroundColor, 0xFFFFE4B5u);
    TFrm_ExportTree second;
    EXPECT_EQ(second.BackgroundColorBox()->Color(), 0xFFFFE4B5u);
    // SetUp does not set these two options, so they are put back here for the tests that follow.
    AppOption()->ExportData()->TreeBackgroundColor = 0xFFFFFFFF;
    AppOption()->ExportData()->IsTreeShowBackgrondColor = true;
}

TEST_F(ExportTreeDialogTest, AnEmptySelectionWritesNothingAndChoicesAreKept)
{
    TFrm_ExportTree& dialog = *owned;
    // Rows of the kind list are in the order of TExportKind, so the enum's value is the row to
    // select.
    dialog.KindList()->setCurrentRow(int(TExportKind::etText));
    dialog.SelectionScope()->setChecked(true); // nothing selected in the project tree
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>()->toPlainText(), "");
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    EXPECT_TRUE(files.Proposed.isEmpty()); // not even asked for a file
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text, UPageTreeTextExport::NothingToExportText());

    // With Home selected, its subtree at absolute levels.
    selected = home;
    // Changing the selected member sends the dialog no signal; choosing another kind makes it
    // build the preview again with the new selection.
    dialog.KindList()->setCurrentRow(int(TExportKind::etMarkDown));
    // Home is the first line exported but keeps its depth under Shop, which gives it two hash
    // signs and not one.
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>()->toPlainText(), "## [Home]\n\t- Login\n\t- Cart\n") << "the preview shows the lines";
    dialog.GradientBox()->setChecked(false);
    dialog.reject();
    EXPECT_EQ(AppOption()->ExportData()->TreeExportScope, UPlotvaneOptionsTypes::TProjectTreeScope::esSelNodes);
    EXPECT_FALSE(AppOption()->ExportData()->IsTreeGradient);
    // Undoes what reject has just stored, so that other tests find the usual values.
    AppOption()->ExportData()->IsTreeGradient = true;
    AppOption()->ExportData()->TreeExportScope = UPlotvaneOptionsTypes::TProjectTreeScope::esWhole;

    // A second dialog starts from the stored scope, at the tree view.
    AppOption()->ExportData()->TreeExportScope = UPlotvaneOptionsTypes::TProjectTreeScope::esSelNodes;
    TFrm_ExportTree second;
    EXPECT_TRUE(second.SelectionScope()->isChecked());
    // The scope is remembered between dialogs but the kind is not: the first dialog was left at
    // MarkDown.
    EXPECT_EQ(second.Kind(), TExportKind::etTreeViewImage);
    AppOption()->ExportData()->TreeExportScope = UPlotvaneOptionsTypes::TProjectTreeScope::esWhole;
}

// The answer stays empty, so each export stops at the file dialog. Only the filter it was given
// matters here.
TEST_F(ExportTreeDialogTest, TheSaveDialogListsTheFilesOfEachKind)
{
    TFrm_ExportTree& dialog = *owned;
    const QList<QPair<TExportKind, QString>> kinds = {
        {TExportKind::etTreeViewImage, "*.png"}, {TExportKind::etMindMapImage, "*.png"}, {TExportKind::etText, "*.txt"},
        {TExportKind::etCsv, "*.csv"},           {TExportKind::etHtml, "*.html"},        {TExportKind::etMarkDown, "*.md"},
        {TExportKind::etXML, "*.xml"}};
    for (const auto& [kind, pattern] : kinds) {
        SCOPED_TRACE(pattern.toStdString());
        // Emptied in each round, so that the first entry below belongs to the kind just chosen.
        files.Filters.clear();
        dialog.KindList()->setCurrentRow(int(kind));
        QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton); // cancelled: no file
        ASSERT_EQ(files.Filters.size(), 1);
        // The list of the save dialog shows what its file model lets through.
        QFileDialog save;
        // Only Qt's own dialog has a QFileSystemModel among its children; with the native one the
        // search below finds nothing.
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.setNameFilter(files.Filters[0]);
        const auto* model = save.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // Qt takes the pattern from between the brackets, so "PNG File (*.png)" has to come out as
        // *.png and nothing else. A filter text in another form would leave the user with an empty
        // list.
        EXPECT_EQ(model->nameFilters(), QStringList{pattern});
    }
    EXPECT_TRUE(alerts.Messages.isEmpty());
}

TEST_F(ExportTreeDialogTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    TFrm_ExportTree& dialog = *owned;
    dialog.KindList()->setCurrentRow(int(TExportKind::etText));
    QTemporaryDir dir;
    const QString path = dir.filePath("pages.txt");
    // Opens the file anew at each call, so it sees what is on disk then. A file that cannot be
    // opened reads as empty, which matches neither expected content.
    const auto contents = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        // The inner block closes the file, and so writes it out, before the dialog works with the
        // same path.
        QFile mine(path);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("my notes");
    }
    // Named with and without the extension the dialog adds: asked both times.
    for (const QString& answer : {path, dir.filePath("pages")}) {
        files.Answer = answer;
        alerts.Messages.clear();
        // Set anew in each round together with the cleared messages, so that a count of one means
        // the question was asked and nothing else was shown.
        alerts.MessageAnswers = {mrNo};
        QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
        ASSERT_EQ(alerts.Messages.size(), 1);
        EXPECT_EQ(alerts.Messages[0].Text, "A file named \"pages.txt\" already exists.");
        // After a No the old content must be untouched, not merely the export message missing.
        EXPECT_EQ(contents(), "my notes");
    }
    alerts.Messages.clear();
    alerts.MessageAnswers = {mrYes};
    // Answer still holds the last name from the loop, the one without an extension. Reading
    // pages.txt afterwards shows that the extension was added for the write as well as for the
    // question.
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.Messages.size(), 2);
    EXPECT_EQ(alerts.Messages[1].Text, "Export completed.");
    EXPECT_TRUE(contents().startsWith("\xEF\xBB\xBF[Shop]"));
}
