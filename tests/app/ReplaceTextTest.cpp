// Replacing text from the main window: on the current page with the master
// it places, and in the whole project with pages that are not loaded; the
// next save writes every changed page, as reopening the file shows.
#include "RealWindowFixture.h"

#include "base/core/TextCoding.h"
#include "common/ModifiedMarkAccess.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/editor/UVellPageWorker.h"
#include "app/FormTextSearchAndReplace.h"

#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds a small project from XML strings, saves it, reopens it and drives the search-and-replace
// dialog against it. Each test calls OpenShop first, then Replace, and reads the outcome in two
// ways: LiveTexts asks the components on the canvas, Texts reads the XML stored in a page or
// master. Both tests then save, close and call Reopen, so the last checks see what reached the
// file. Pages are looked up by title through Find each time, because reopening loads the document
// anew and earlier pointers belong to the closed one.
class ReplaceTextTest : public TRealWindowTest {
protected:
    ReplaceTextTest() : TRealWindowTest(QSize(1000, 620)) {}

    // New content, marked modified so that the save writes it.
    static void Load(TVellAbstractPage& page, const QString& xml)
    {
        QBuffer buffer;
        buffer.setData(xml.toUtf8());
        buffer.open(QIODevice::ReadOnly);
        page.AbstractPageDocument()->LoadFromStream(buffer);
        SetModifiedMark(page, true);
    }

    // The text is stored URL-encoded, the form that Texts decodes again. All three values go into
    // one arg call, which fills the markers in a single pass; chained calls could take a percent
    // sequence inside the encoded text for a marker.
    static QString Control(const QString& id, const QString& type, const QString& text)
    {
        return QStringLiteral("<control controlID=\"%1\" controlTypeID=\"%2\" x=\"20\" y=\"20\" w=\"200\" h=\"30\" "
                              "zOrder=\"1\"><text>%3</text></control>")
            .arg(id, type, URLEncodeSafe(text));
    }

    static QString Page(const QString& controls)
    {
        return QStringLiteral("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"375\" measureH=\"667\" "
                              "defaultW=\"375\" defaultH=\"667\"><controls>%1</controls></vellup>")
            .arg(controls);
    }

    // The stored texts of a page or master, decoded, in document order.
    static QStringList Texts(TVellAbstractPage& page)
    {
        QStringList texts;
        ForEachXmlElement(page.AbstractPageDocument()->ControlsData(), "control", [&](pugi::xml_node control) {
            // Controls without a text child, such as the group around the footer's label, add
            // nothing, so positions in the result count texts, not controls.
            if (pugi::xml_node text = control.child("text"))
                texts << URLDecodeSafe(QString::fromUtf8(text.text().get()));
        });
        return texts;
    }

    TVellDocument& Document() const { return *window->ProjectManager()->VellDocument(); }

    // The walk does not stop at a match, so with duplicate titles the last one visited wins. An
    // unknown title gives null, and the tests dereference the result directly, so they must ask
    // for titles that OpenShop created.
    TVellAbstractPage* Find(const QString& title) const
    {
        TVellAbstractPage* found = nullptr;
        Document().TraverseAllNodes(
            [&](TVellAbstractNode* node) {
                if (node->Title() == title)
                    found = dynamic_cast<TVellAbstractPage*>(node);
            },
            {TNodeDataType::ndtPageData, TNodeDataType::ndtMasterPageData}, false);
        return found;
    }

    // A saved shop of two pages and a footer master that page "Start" places;
    // reopened, so that only the page on the canvas is loaded.
    void OpenShop()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = Document();
        // The master comes first because page "Start" refers to it by ID in its own XML.
        TVellMasterPage* footer = document.AddMaster(QStringLiteral("Footer"));
        Load(*footer,
             QStringLiteral("<master><controls><control controlID=\"M\" controlTypeID=\"__group__\">"
                            "<groupChildrenDescriptors>%1</groupChildrenDescriptors></control></controls></master>")
                 .arg(Control(QStringLiteral("F1"), QStringLiteral("Label"), QStringLiteral("shop hours"))));
        TVellPage* home = document.AddPage(document.MainModule(), QStringLiteral("Start"));
        // The arg call with the footer's ID binds to the last literal alone, so the encoded texts
        // of the two controls before it are not searched for markers.
        Load(*home,
             Page(Control(QStringLiteral("L1"), QStringLiteral("Label"), QStringLiteral("Welcome to the shop")) +
                  Control(QStringLiteral("B1"), QStringLiteral("Button"), QStringLiteral("Shop now")) +
                  QStringLiteral("<control controlID=\"MS\" controlTypeID=\"Master\" masterID=\"%1\" x=\"0\" y=\"600\" "
                                 "w=\"375\" h=\"60\" zOrder=\"3\"/>")
                      .arg(footer->ID())));
        TVellPage* second = document.AddPage(document.MainModule(), QStringLiteral("Second"));
        Load(*second,
             Page(Control(QStringLiteral("L2"), QStringLiteral("Label"), QStringLiteral("Welcome back to the shop, welcome"))));
        // The answer must be in place before the save action asks for a file name. It has no
        // extension; Reopen expects the saved file as Shop.vd.
        saveDialog.Answer = folder + QStringLiteral("/Shop");
        window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
        Reopen();
    }

    void Reopen()
    {
        window->DoOpenProjectFromFile(folder + QStringLiteral("/Shop.vd"), false);
        ASSERT_NE(window->ProjectManager(), nullptr);
        Tree()->OpenPage(dynamic_cast<TVellPage*>(Find(QStringLiteral("Start"))));
        ASSERT_EQ(window->PageWorker()->CurrentPage(), Find(QStringLiteral("Start")));
    }

    // Runs the dialog from the main window as the user would; returns the result line.
    QString Replace(const QString& find, const QString& with, bool allPages)
    {
        QString prompt;
        // The runner stands in for the user while ShowSearchReplace runs. It holds references to
        // this call's arguments and to prompt, so it is valid only until Replace returns.
        window->SetDialogRunner([&](QDialog& dialog) {
            auto& replace = dynamic_cast<TFrm_TextSearchAndReplace&>(dialog);
            EXPECT_FALSE(replace.Btn_Replace->isEnabled());
            EXPECT_EQ(replace.Txt_ReplactAlert->text(), QStringLiteral("Please note that the replacement can not be undone."));
            // Filling in the search text comes before the click: the button starts disabled, and
            // clicking a disabled button does nothing.
            replace.Edt_Find->setText(find);
            replace.Edt_Replace->setText(with);
            (allPages ? replace.RadioButton_AllProject : replace.RadioButton_CurrentPage)->setChecked(true);
            replace.Btn_Replace->click();
            EXPECT_FALSE(replace.Btn_Replace->isEnabled()) << "disabled until the next edit";
            prompt = replace.Txt_ReplacePrompt->text();
            // The click has already done the replacing, so leaving with cancel only ends the
            // dialog; prompt was copied out before that.
            return int(mrCancel);
        });
        window->ShowSearchReplace(true);
        return prompt;
    }

    QStringList LiveTexts() const
    {
        QStringList texts;
        for (TVellComponent* com : window->PageWorker()->RootGroup()->Items()) {
            // Components that are not text components, such as the placed master, are skipped; the
            // label and the button both count as text.
            if (auto* text = dynamic_cast<TVellTextComponent*>(com))
                texts << text->MultiLineText();
        }
        return texts;
    }
};

} // namespace

TEST_F(ReplaceTextTest, TheCurrentPageAndItsMasterChangeAndSurviveSavingAndReopening)
{
    OpenShop();
    EXPECT_FALSE(Find(QStringLiteral("Second"))->IsLoaded()) << "the fixture needs a page that is not loaded";

    const QString prompt = Replace(QStringLiteral("shop"), QStringLiteral("store"), false);
    EXPECT_TRUE(prompt.startsWith(QLatin1String("Made "))) << prompt.toStdString();
    // Read from the canvas, since this page is open there and its stored XML may still be older
    // than what is shown.
    EXPECT_EQ(LiveTexts(), (QStringList{QStringLiteral("Welcome to the store"), QStringLiteral("Shop now")}))
        << "case-sensitive: \"Shop\" stays";
    // The footer changes although only the current page was chosen, because "Start" places it. Its
    // modified mark matters as much as its text: the save goes by that mark.
    EXPECT_EQ(Texts(*Find(QStringLiteral("Footer"))), QStringList{QStringLiteral("store hours")});
    EXPECT_TRUE(Find(QStringLiteral("Footer"))->IsModified());

    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    Reopen();
    // Only the first two texts are compared, those of L1 and B1, so whatever the placed master may
    // store after them does not matter.
    EXPECT_EQ(Texts(*Find(QStringLiteral("Start"))).mid(0, 2),
              (QStringList{QStringLiteral("Welcome to the store"), QStringLiteral("Shop now")}))
        << Texts(*Find(QStringLiteral("Start"))).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Texts(*Find(QStringLiteral("Footer"))), QStringList{QStringLiteral("store hours")});
    EXPECT_EQ(Texts(*Find(QStringLiteral("Second"))), QStringList{QStringLiteral("Welcome back to the shop, welcome")})
        << "other pages are left alone";
}

TEST_F(ReplaceTextTest, AllPagesReachesUnloadedPagesAndCountsThem)
{
    OpenShop();
    ASSERT_FALSE(Find(QStringLiteral("Second"))->IsLoaded());

    // One match in "Welcome to the shop" and one in "Welcome back to the shop, welcome" make 2 in
    // 2 pages. The lower-case "welcome" does not match, and the footer's "shop hours" has no
    // match, so it is not counted.
    EXPECT_EQ(Replace(QStringLiteral("Welcome"), QStringLiteral("Hello"), true),
              QStringLiteral("Made 2 replacement(s) in 2 page(s) or master(s)."));
    EXPECT_TRUE(Find(QStringLiteral("Second"))->IsModified());
    // A search without a match reports so instead of counting zero. It runs before the save, so
    // the checks below also show that it left the earlier replacements in place.
    EXPECT_EQ(Replace(QStringLiteral("nowhere"), QStringLiteral("x"), true),
              QStringLiteral("Cannot find the text you're searching for."));

    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    window->Action(QStringLiteral("Act_ProjectClose"))->trigger();
    Reopen();
    EXPECT_EQ(Texts(*Find(QStringLiteral("Second"))), QStringList{QStringLiteral("Hello back to the shop, welcome")});
    // Taking the entry with value(0) yields an empty string if no text was stored, so the
    // comparison fails normally instead of reading past the end of the list.
    EXPECT_EQ(Texts(*Find(QStringLiteral("Start"))).value(0), QStringLiteral("Hello to the shop"));
}
