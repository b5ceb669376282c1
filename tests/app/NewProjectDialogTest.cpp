// The new-project dialog: what each choice hands over, the sizes it keeps
// per platform, the team project's name, and its template view.
#include "ui/controls/QxComsTestSupport.h"
#include "ui/controls/TQxSpinBox.h"
#include "ui/controls/TScriptedAlertService.h"
#include "ui/controls/UClickLabel.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "common/TestSupport.h"
#include "app/FormNewProject.h"
#include "ui/templates/UPlatformItemGroup.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

// Drives a dialog that is never shown: tests click its platform tiles, set its boxes and combo
// rows, call its handlers or end it through done, then read ProjectParams, result or the widgets.
// The sizes it remembers live in the program-wide options, so one dialog can leave a value for the
// next, and the fixture clears them before each test. Template tests hand the dialog a fake
// catalogue, which keeps the callbacks of a download so that the test itself decides when it
// progresses or fails. Warnings land in the scripted alert service instead of a box that would
// wait for a click.
class NewProjectDialogTest : public ::testing::Test {
protected:
    NewProjectDialogTest()
    {
        QxComsTest::LoadEnglishTexts();
        // Zero stands for nothing stored, so a dialog falls back to its built-in sizes, such as
        // 360 x 640 for a custom phone. Without this, sizes kept by an earlier test in the same
        // process would show up in the boxes.
        for (QSize* size : {&Sizes().MobileDefaultSize, &Sizes().PadDefaultSize, &Sizes().WebDefaultSize,
                            &Sizes().CustomDefaultSize})
            *size = QSize(0, 0);
    }
    ~NewProjectDialogTest() override { MessageTexts = FSaved; }

    // As the dialog's buttons and keys close it.
    static void Close(TFrm_NewProject& dialog, int result) { static_cast<QDialog&>(dialog).done(result); }
    // Hands out the live options, not a copy: what a test clears here is what the dialog reads and
    // writes.
    static TProjectData& Sizes() { return *AppOption()->Project(); }
    static void Choose(TFrm_NewProject& dialog, TVellPlatform platform)
    {
        // A click on the tile takes the path a user takes, so the dialog also stores the size of
        // the platform it leaves and reloads the boxes.
        dialog.PlatformGroup->Tiles()[dialog.PlatformGroup->IndexOf(platform)]->click();
    }
    static QSize Boxes(const TFrm_NewProject& dialog)
    {
        return QSize(int(dialog.Num_Width->value()), int(dialog.Num_Height->value()));
    }

    // Initialised before the constructor's body runs, so it holds the texts as they were before
    // the English ones are loaded; the destructor puts them back.
    TVellMessageStrs FSaved = MessageTexts;
    QxComsTest::TScriptedAlertService alerts;
};

TEST_F(NewProjectDialogTest, EachPlatformHandsOverItsPageSizeOrientationAndDevice)
{
    struct TCase {
        const char* Name;
        TVellPlatform Platform;
        int SizeRow; // -1: the boxes
        bool Landscape;
        // An empty initialiser gives a QSize of -1 x -1, which is not valid, so the boxes are left
        // untouched for that case.
        QSize Typed;
        QSize Size;
        TVellMobileType Device;
    };
    // Typed sizes may be corrected on the way out. A portrait phone typed as 800 x 400 comes back
    // as 400 x 800, and a web page 420 wide is raised to 500, while 3000 passes unchanged. Desktop
    // and white board return their fixed sizes whatever the boxes say.
    const TCase cases[] = {
        {"iPad Pro on its side", TVellPlatform::MtPad, 1, true, {}, {1366, 1024}, TVellMobileType::mmtPad},
        {"first phone size", TVellPlatform::MtMobile, 0, false, {}, {375, 667}, TVellMobileType::mmtIOS},
        {"custom phone typed wider than high", TVellPlatform::MtMobile, 5, false, {800, 400}, {400, 800}, TVellMobileType::mmtAndroid},
        {"narrow web page", TVellPlatform::MtWeb, -1, false, {420, 900}, {500, 900}, TVellMobileType::mmtNone},
        {"widest web page", TVellPlatform::MtWeb, -1, false, {3000, 900}, {3000, 900}, TVellMobileType::mmtNone},
        {"desktop ignores the boxes", TVellPlatform::MtDesktop, -1, false, {1234, 999}, {800, 600}, TVellMobileType::mmtNone},
        {"white board ignores the boxes", TVellPlatform::MtBlank, -1, false, {1234, 999}, {6000, 6000}, TVellMobileType::mmtNone},
        {"custom page", TVellPlatform::MtCustom, -1, false, {1024, 300}, {1024, 300}, TVellMobileType::mmtNone},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFrm_NewProject dialog;
        // The platform comes first because the rows of the size list depend on it: row 1 is the
        // iPad Pro only once the tablet is chosen.
        Choose(dialog, c.Platform);
        if (c.SizeRow >= 0)
            dialog.Cmb_MobilePageSize->setCurrentIndex(c.SizeRow);
        if (c.Typed.isValid()) {
            dialog.Num_Width->setValue(c.Typed.width());
            dialog.Num_Height->setValue(c.Typed.height());
        }
        dialog.Chk_landscape->setChecked(c.Landscape);
        const TVellProjectParams params = dialog.ProjectParams();
        EXPECT_EQ(params.VellPlatform, c.Platform);
        EXPECT_EQ(params.FDefaultPageSize, c.Size);
        EXPECT_EQ(params.FMobileType, c.Device);
        EXPECT_EQ(params.ScreenOrientation,
                  c.Landscape ? TVellScreenOrientation::MoLandscape : TVellScreenOrientation::MoPortrait);
        EXPECT_EQ(params.PageRatio, c.Platform == TVellPlatform::MtMobile ? 16.0f / 9.0f : 0.0f);
    }
}

TEST_F(NewProjectDialogTest, OnlyPhonesAndTabletsOfferPresetsOrientationAndOtherSizes)
{
    // One dialog goes through all six platforms, so each step also shows that what the previous
    // platform revealed is hidden again.
    TFrm_NewProject dialog;
    const struct {
        TVellPlatform Platform;
        bool Presets, SizeRow, Boxes, Templates;
    } expected[] = {
        {TVellPlatform::MtMobile, true, true, false, true}, {TVellPlatform::MtPad, true, true, false, true},
        {TVellPlatform::MtWeb, false, true, true, true},     {TVellPlatform::MtDesktop, false, false, false, true},
        {TVellPlatform::MtBlank, false, false, false, false}, {TVellPlatform::MtCustom, false, true, true, false},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(int(e.Platform));
        Choose(dialog, e.Platform);
        // Asks isHidden and not isVisible: in a window that was never shown every child is
        // invisible, while isHidden tells only whether the widget itself was hidden.
        EXPECT_EQ(!dialog.Cmb_MobilePageSize->isHidden(), e.Presets);
        EXPECT_EQ(!dialog.Lay_screenO->isHidden(), e.Presets);
        EXPECT_EQ(!dialog.Lab_MoreAppSize->isHidden(), e.Presets);
        EXPECT_EQ(!dialog.Lay_PageSize->isHidden(), e.SizeRow);
        EXPECT_EQ(!dialog.Lay_WidthHeight->isHidden(), e.Boxes);
        EXPECT_EQ(!dialog.Btn_Cancel->isHidden(), e.Templates);
    }
}

TEST_F(NewProjectDialogTest, SizesAreKeptPerPlatformForTheNextDialog)
{
    {
        TFrm_NewProject dialog;
        // A new dialog starts on the phone, so no tile is clicked here; row 5 is the custom size,
        // the one that uses the boxes.
        dialog.Cmb_MobilePageSize->setCurrentIndex(5);
        EXPECT_EQ(Boxes(dialog), QSize(360, 640)) << "nothing stored yet";
        dialog.Num_Width->setValue(400);
        dialog.Num_Height->setValue(800);
        // Leaving the phone stores 400 x 800 at once, before the dialog is closed. The web size
        // typed below is stored only by the mrOk that ends the dialog.
        Choose(dialog, TVellPlatform::MtWeb);
        EXPECT_EQ(Boxes(dialog), QSize(1100, 6000));
        dialog.Num_Width->setValue(1280);
        Close(dialog, mrOk);
    }
    EXPECT_EQ(AppOption()->Project()->MobileDefaultSize, QSize(400, 800)) << "kept when leaving the phone";
    EXPECT_EQ(AppOption()->Project()->WebDefaultSize, QSize(1280, 6000)) << "kept by Create";
    TFrm_NewProject next;
    next.Cmb_MobilePageSize->setCurrentIndex(5);
    EXPECT_EQ(Boxes(next), QSize(400, 800));
    Choose(next, TVellPlatform::MtWeb);
    EXPECT_EQ(Boxes(next), QSize(1280, 6000));
}

TEST_F(NewProjectDialogTest, CancelKeepsNoSizeAndOtherSizesLeaveTheDeviceAlone)
{
    {
        TFrm_NewProject dialog;
        Choose(dialog, TVellPlatform::MtCustom);
        dialog.Num_Width->setValue(900);
        Close(dialog, mrCancel);
    }
    EXPECT_EQ(AppOption()->Project()->CustomDefaultSize, QSize(0, 0));
    TFrm_NewProject dialog;
    dialog.Cmb_MobilePageSize->setCurrentIndex(2); // iPhone X
    dialog.ChooseMoreSize(0);
    EXPECT_EQ(Boxes(dialog), QSize(1024, 1280));
    // Row 2 set the device, and taking another size changes only the boxes. Going to the custom
    // row instead would give mmtAndroid, as in the table of the first test.
    EXPECT_EQ(dialog.ProjectParams().FMobileType, TVellMobileType::mmtIOS);
    EXPECT_EQ(dialog.Pop_MoreSize->actions().size(), 13);
    EXPECT_EQ(dialog.Pop_MoreSize->actions().at(12)->text(), "320 x 480");
}

TEST_F(NewProjectDialogTest, ATeamProjectNeedsAValidNameAndGetsItTrimmed)
{
    TFrm_NewProject dialog;
    dialog.SetNewProjectType(TVellProjectType::ptTeamProject);
    EXPECT_EQ(dialog.Title(), "New team project");
    EXPECT_FALSE(dialog.Lay_Title->isHidden());
    for (const char* bad : {".hidden", "a/b", "end.", "  "}) {
        SCOPED_TRACE(bad);
        dialog.Edt_Title->setText(QString::fromLatin1(bad));
        Close(dialog, mrOk);
        // A refused name keeps done from ending the dialog, so the result stays at the 0 it was
        // built with. The same dialog then accepts a good name, so a refusal leaves nothing behind
        // that blocks it.
        EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
        EXPECT_FALSE(dialog.Lab_NameWarning->isHidden());
    }
    dialog.Edt_Title->setText("  Shop app  ");
    Close(dialog, mrOk);
    EXPECT_EQ(dialog.result(), mrOk);
    EXPECT_EQ(dialog.ProjectParams().FProjectTitle, "Shop app");
}

// A catalogue whose templates and downloads the test decides.
class TFakeCatalogue : public ITemplateCatalogue {
public:
    // Stands for a download that never moves by itself: the test calls Progress and Done by hand,
    // and Cancel only raises a flag, without calling Done.
    struct TDownload : ITemplateDownload {
        void Cancel() override { Cancelled = true; }
        bool Cancelled = false;
        TProgress Progress;
        TDone Done;
    };
    QList<TTemplateEntry> Templates;
    QList<TTemplateCategoryEntry> Categories;
    // The latest download, null until the dialog asks for one, which is how a test sees that a
    // local file needed none.
    std::shared_ptr<TDownload> Running;

    QList<TTemplateEntry> TemplateList() const override { return Templates; }
    QList<TTemplateCategoryEntry> ProjectCategoryList() const override { return Categories; }
    // Drops the callback, so no refresh ever arrives and the lists stay as the test filled them.
    void RequestProjectTemplates(std::function<void()>) override {}
    std::shared_ptr<ITemplateDownload> Download(const TTemplateEntry&, TProgress progress, TDone done) override
    {
        Running = std::make_shared<TDownload>();
        Running->Progress = std::move(progress);
        Running->Done = std::move(done);
        return Running;
    }
};

// The default versions are the highest that TemplateMatches accepts in the table below. Platform
// and LocalFile keep their defaults, so the entry counts as a phone template that has to be
// downloaded.
TTemplateEntry PhoneTemplate(const QString& title, int category, const QString& projectVersion = "2.9",
                             const QString& pageVersion = "5.0")
{
    TTemplateEntry entry;
    entry.Title = title;
    entry.CategoryID = category;
    entry.ProjectVersion = projectVersion;
    entry.PageVersion = pageVersion;
    return entry;
}

TEST_F(NewProjectDialogTest, TemplatesNewerThanTheProgramReadsAreNotListedVersionsAsNumbers)
{
    // Compared part by part as numbers: 2.10 is newer than 2.9 although it sorts before it as
    // text, 5.00 equals 5.0, and a bare 4 is below 5.0. Either version being too new is enough to
    // leave the template out.
    const struct {
        const char* Project;
        const char* Page;
        bool Listed;
    } cases[] = {{"2.9", "5.0", true}, {"2.8.1", "4", true}, {"3.0", "5.0", false},
                 {"2.9", "5.1", false}, {"2.10", "5.0", false}, {"2.9", "5.00", true}};
    for (const auto& c : cases)
        EXPECT_EQ(TFrm_NewProject::TemplateMatches(PhoneTemplate("T", 1, c.Project, c.Page), TVellPlatform::MtMobile, false, -2),
                  c.Listed)
            << c.Project << " / " << c.Page;
    // From here each call differs from an accepted one in a single respect. The -2 lets category 1
    // through, while asking for category 2 refuses it.
    TTemplateEntry tablet = PhoneTemplate("T", 1);
    tablet.Platform = TVellPlatform::MtPad;
    EXPECT_FALSE(TFrm_NewProject::TemplateMatches(tablet, TVellPlatform::MtMobile, false, -2));
    EXPECT_FALSE(TFrm_NewProject::TemplateMatches(PhoneTemplate("T", 1), TVellPlatform::MtMobile, true, -2));
    EXPECT_FALSE(TFrm_NewProject::TemplateMatches(PhoneTemplate("T", 1), TVellPlatform::MtMobile, false, 2));
}

TEST_F(NewProjectDialogTest, TheTemplateViewStartsWithBlankAndListsOnlyCategoriesInUse)
{
    auto catalogue = std::make_shared<TFakeCatalogue>();
    catalogue->Templates = {PhoneTemplate("Shop", 1), PhoneTemplate("Chat", 2)};
    catalogue->Categories = {{1, "Commerce"}, {2, "Social"}, {3, "Games"}};
    TFrm_NewProject dialog(catalogue);
    dialog.ToggleView();
    ASSERT_TRUE(dialog.IsTemplateView());
    EXPECT_EQ(dialog.Title(), "New project - Template");
    EXPECT_EQ(dialog.Btn_Cancel->text(), "Back");
    // Games has no template, so it gets no row; the list below likewise holds Blank and the two
    // templates.
    ASSERT_EQ(dialog.Cmb_Category->count(), 3) << "All, Commerce, Social";
    EXPECT_EQ(dialog.Cmb_Category->itemText(0), "All");
    ASSERT_EQ(dialog.Lst_Template->count(), 3);
    EXPECT_EQ(dialog.Lst_Template->item(0)->text(), "Blank");
    EXPECT_EQ(dialog.Lst_Template->currentRow(), 0);

    dialog.Cmb_Category->setCurrentIndex(2);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it to have the list filtered.
    Q_EMIT dialog.Cmb_Category->activated(2);
    ASSERT_EQ(dialog.Lst_Template->count(), 2);
    EXPECT_EQ(dialog.Lst_Template->item(1)->text(), "Chat");
    // Out of the view and in again: Blank must be back at the top and selected.
    dialog.ToggleView();
    dialog.ToggleView();
    EXPECT_EQ(dialog.Lst_Template->item(0)->text(), "Blank");
    EXPECT_EQ(dialog.Lst_Template->currentRow(), 0);
    dialog.CreateClick();
    EXPECT_EQ(dialog.result(), mrOk) << "Blank creates an empty project";
}

TEST_F(NewProjectDialogTest, ADownloadedTemplateOpensAndClosingCancelsARunningDownload)
{
    const QString file = TestSupport::NewTempFolder() + "/Shop.vd";
    TestSupport::WriteAll(file, "template");
    auto catalogue = std::make_shared<TFakeCatalogue>();
    TTemplateEntry local = PhoneTemplate("Local", 1);
    local.LocalFile = file;
    catalogue->Templates = {local, PhoneTemplate("Remote", 1)};
    {
        TFrm_NewProject dialog(catalogue);
        dialog.ToggleView();
        // Row 0 is Blank, so Local is row 1 and Remote is row 2.
        dialog.Lst_Template->setCurrentRow(1);
        dialog.CreateClick();
        EXPECT_EQ(dialog.result(), TFrm_NewProject::mrOpenTemplate);
        EXPECT_EQ(dialog.FilePath(), file);
        EXPECT_EQ(catalogue->Running, nullptr) << "nothing to download";
    }
    // Declared outside the block so that the flag can still be read after the dialog is destroyed.
    std::shared_ptr<TFakeCatalogue::TDownload> download;
    {
        TFrm_NewProject dialog(catalogue);
        dialog.ToggleView();
        dialog.Lst_Template->setCurrentRow(2);
        dialog.CreateClick();
        download = catalogue->Running;
        ASSERT_NE(download, nullptr);
        EXPECT_TRUE(dialog.IsDownloading());
        // The template area is locked while the download runs; the next test shows it unlocked
        // again after a failure.
        EXPECT_FALSE(dialog.Lay_Template->isEnabled());
        download->Progress(40);
        Close(dialog, mrCancel);
        EXPECT_TRUE(download->Cancelled);
    }
    EXPECT_TRUE(download->Cancelled);
}

TEST_F(NewProjectDialogTest, AFailedDownloadSaysWhyAndLeavesTheViewUsable)
{
    auto catalogue = std::make_shared<TFakeCatalogue>();
    catalogue->Templates = {PhoneTemplate("Remote", 1)};
    TFrm_NewProject dialog(catalogue);
    dialog.ToggleView();
    dialog.Lst_Template->setCurrentRow(1);
    dialog.CreateClick();
    // A code other than 0 with a message and no file path reports the failure. The catalogue still
    // holds the download, so the callback stays alive while it runs even if the dialog lets go of
    // its own reference.
    catalogue->Running->Done(7, "The template is gone", QString());
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text, "The template is gone");
    EXPECT_TRUE(dialog.Lay_Template->isEnabled());
    EXPECT_FALSE(dialog.IsDownloading());
    // Still 0: the failure did not close the dialog, so the user can pick another template.
    EXPECT_EQ(dialog.result(), 0);
}

} // namespace
