// Copy, cut and paste on the canvas (within a page, between pages and between
// two projects), the format painter, and master instances: building them
// from their master, making and dissolving them, and editing a shared one.
#include "UndoTestHarness.h"
#include "ui/editor/UCanvasClipboard.h"
#include "common/ModifiedMarkAccess.h"

#include "ui/controls/QxComsTestSupport.h"
#include "base/utils/UClipboardText.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/components/core/UComSheetPacker.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellMaster.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTextComponent.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

QString Attr(const QString& xml, const QString& name)
{
    pugi::xml_document doc;
    doc.load_string(xml.toUtf8().constData());
    return QString::fromUtf8(doc.document_element().attribute(name.toUtf8().constData()).value());
}

QString MasterInstance(const QString& id, const QString& masterID, int x, int y, int z,
                       const QString& children = QString())
{
    return QStringLiteral("<control controlID=\"%1\" controlTypeID=\"Master\" masterID=\"%2\" x=\"%3\" y=\"%4\" "
                          "w=\"1\" h=\"1\" zOrder=\"%5\"><groupChildrenDescriptors>%6</groupChildrenDescriptors>"
                          "</control>")
        .arg(id, masterID)
        .arg(x)
        .arg(y)
        .arg(z)
        .arg(children);
}

// A master page whose content is one button in a 300 x 40 frame.
TVellMasterPage* AddButtonMaster(TMemoryDocument& doc, const QString& title, int width = 300)
{
    TVellMasterPage* master = doc.AddMaster(title);
    master->MasterDocument()->LoadFromXml(
        QStringLiteral("<control controlID=\"MC\" controlTypeID=\"Master\" x=\"0\" y=\"0\" w=\"%1\" h=\"40\" "
                       "zOrder=\"0\"><groupChildrenDescriptors>%2</groupChildrenDescriptors></control>")
            .arg(width)
            .arg(Ctl("Button", "MB", 5, 5, 50, 20, 0)));
    return master;
}

QList<TVellMasterPage*> MastersOf(TMemoryDocument& doc)
{
    QList<TVellMasterPage*> masters;
    for (TVellAbstractNode* node : doc.MasterModule()->NodeItems())
        masters << dynamic_cast<TVellMasterPage*>(node);
    return masters;
}

class ClipboardTest : public ::testing::Test {
protected:
    void TearDown() override { SetClipboardText(QString()); }

    static void Select(TRealHarness& h, const QStringList& ids)
    {
        TVellGroup* active = h.Active();
        active->SelNone(false);
        for (const QString& id : ids)
            active->AddComToSelItems(active->GetComByID(id, false));
        active->SelCurrentItems();
    }
    static int Steps(TRealHarness& h) { return h.Manager().CurrentPage()->Header(); }
    static QStringList Ids(TVellGroup* group)
    {
        QStringList ids;
        for (TVellComponent* com : group->Items())
            ids << com->ID();
        return ids;
    }
    static QList<TVellComponent*> Paste(TRealHarness& h)
    {
        QList<TVellComponent*> pasted;
        h.W.Clipboard().PasteComFromClipboard(&pasted, true, QPointF());
        return pasted;
    }

    TRealHarness H;
    TVellPageWorker& W = H.W;
};

} // namespace

// A paste gets new IDs for every component, nested ones included, lands six
// pixels further on the page it came from, and is one step that undo takes
// back to the page exactly as it was.
TEST_F(ClipboardTest, PasteWithinThePageIsOneStepWithFreshIds)
{
    H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) +
                    Ctl("__group__", "G", 100, 100, 90, 90, 1,
                        Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Button", "G2", 50, 50, 40, 40, 1))));
    Select(H, {"A", "G"});
    ASSERT_TRUE(W.Clipboard().CopyComToClipboard());
    const QString before = H.PageXml();
    SetModifiedMark(H.Page, false);

    const QList<TVellComponent*> pasted = Paste(H);
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(Steps(H), 1);
    EXPECT_TRUE(H.Page->IsModified());
    EXPECT_EQ(H.Active()->SelItems(), pasted);
    QStringList all;
    QList<TVellComponent*> every;
    H.Root()->GetAllChildComs(every);
    for (TVellComponent* com : every)
        all << com->ID();
    EXPECT_EQ(all.size(), 8);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 8) << "every ID once: " << all.join(',').toStdString();
    EXPECT_EQ(pasted[0]->Position(), QPointF(16, 16));
    EXPECT_EQ(Paste(H).first()->Position(), QPointF(22, 22)) << "each repeat steps on";

    H.Manager().Undo();
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
    H.Manager().Redo();
    EXPECT_EQ(H.Root()->Items().size(), 4);
}

// Cut is a copy and a deletion in one step; what was cut pastes back with a
// new identity.
TEST_F(ClipboardTest, CutRemovesTheSelectionAsOneStepAndPastesBack)
{
    H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 40, 50, 20, 1)));
    const QString before = H.PageXml();
    Select(H, {"A"});
    ASSERT_TRUE(W.Clipboard().CutComToClipboard());
    EXPECT_EQ(Ids(H.Root()), QStringList{"B"});
    EXPECT_EQ(Steps(H), 1);

    const QList<TVellComponent*> pasted = Paste(H);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_NE(pasted[0]->ID(), "A");
    EXPECT_EQ(pasted[0]->TypeID(), "Button");
    EXPECT_EQ(Steps(H), 2);
    H.Manager().Undo();
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());

    Select(H, {});
    EXPECT_FALSE(W.Clipboard().CutComToClipboard()) << "nothing selected";
    EXPECT_EQ(H.Root()->Items().size(), 2);
}

// Interactions of the copies aim at the copies, not at the originals.
TEST_F(ClipboardTest, ReferencesBetweenPastedComponentsFollowTheirNewIds)
{
    const QString interaction =
        "<interactiveData><entry title=\"E\"><events title=\"\"><event eventType=\"atClick\" isChecked=\"True\">"
        "<behaviour title=\"\" isChecked=\"True\" isWait=\"False\" isLoop=\"False\" execMode=\"emParallel\">"
        "<target targetID=\"T\" isChecked=\"True\" isAutoRecovery=\"True\" isLoop=\"False\" execMode=\"emSequence\"/>"
        "</behaviour></event></events></entry></interactiveData>";
    H.Load(Controls(QStringLiteral("<control controlID=\"S\" controlTypeID=\"Button\" x=\"0\" y=\"0\" w=\"50\" "
                                   "h=\"20\" zOrder=\"0\">%1</control>")
                        .arg(interaction) +
                    Ctl("Button", "T", 100, 0, 50, 20, 1)));
    Select(H, {"S", "T"});
    ASSERT_TRUE(W.Clipboard().CopyComToClipboard());
    const QList<TVellComponent*> pasted = Paste(H);
    ASSERT_EQ(pasted.size(), 2);
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("control");
    pasted[0]->ComPropertyToXML(element);
    const pugi::xml_node target = element.select_node(".//target").node();
    ASSERT_TRUE(target) << TFakeGroupWorker::Text(element).toStdString();
    EXPECT_EQ(QString::fromUtf8(target.attribute("targetID").value()), pasted[1]->ID());
}

// Text that is not a well-formed sheet of copied components pastes nothing
// and leaves the page, its selection and its history untouched.
TEST_F(ClipboardTest, MalformedSheetsChangeNothing)
{
    H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0)));
    const QString sheetName = ComsSheetElementName;
    const QString cases[] = {
        "",
        "just words",
        "<controls>" + Ctl("Button", "X", 0, 0, 10, 10, 0) + "</controls>",
        "<" + sheetName + "><control controlID=\"X\" controlTypeID=\"Button\"",
        "<" + sheetName + "><notAControl/></" + sheetName + ">",
        "<" + sheetName + "></" + sheetName + ">",
    };
    Select(H, {"A"});
    const QString before = H.PageXml();
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        W.Clipboard().PasteComSheet(text, nullptr, true, QPointF());
        SetClipboardText(text);
        EXPECT_TRUE(Paste(H).isEmpty());
        EXPECT_EQ(H.PageXml(), before);
        EXPECT_EQ(H.Selected(), "A");
        EXPECT_EQ(Steps(H), 0);
        EXPECT_FALSE(H.SpecialModified());
    }
}

// Pasted onto another page of the project, components keep their place.
TEST_F(ClipboardTest, PasteOnAnotherPageKeepsThePlace)
{
    H.Load(Controls(Ctl("Button", "A", 30, 40, 50, 20, 0)));
    Select(H, {"A"});
    ASSERT_TRUE(W.Clipboard().CopyComToClipboard());
    H.Page = H.Doc.AddPage(H.Doc.MainModule(), "Q");
    H.Load(Controls(Ctl("Button", "A", 200, 200, 50, 20, 0)));
    const QList<TVellComponent*> pasted = Paste(H);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0]->Position(), QPointF(30, 40));
    EXPECT_NE(pasted[0]->ID(), "A");
    EXPECT_EQ(Steps(H), 1);
}

// Between two projects the sheet brings the masters and images its
// components use: the other project gets the master once, however often it
// is pasted, and the image file is back in the image cache even when it had
// gone.
TEST_F(ClipboardTest, PasteIntoAnotherProjectCarriesMastersAndImages)
{
    TVellMasterPage* master = AddButtonMaster(H.Doc, "Header");
    const QByteArray png = "not really a png, but bytes with a key";
    // Named as the program names its cache files: the digest in upper case.
    const QString key = QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex().toUpper()) + ".png";
    const QString cached = TVellDocument::ImageCachePath(key);
    QFile::remove(cached);
    {
        QFile file(cached);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }
    H.Load(Controls(MasterInstance("I", master->ID(), 10, 10, 0) +
                    QStringLiteral("<control controlID=\"P\" controlTypeID=\"Image\" x=\"0\" y=\"100\" w=\"40\" "
                                   "h=\"40\" zOrder=\"1\"><URL>%1</URL></control>")
                        .arg(cached)));
    Select(H, {"I", "P"});
    ASSERT_TRUE(W.Clipboard().CopyComToClipboard());
    ASSERT_TRUE(QFile::remove(cached));

    TRealHarness other;
    other.Load(Controls(QString()));
    QList<TVellComponent*> pasted = Paste(other);
    ASSERT_EQ(pasted.size(), 2);
    ASSERT_EQ(MastersOf(other.Doc).size(), 1);
    TVellMasterPage* copy = MastersOf(other.Doc).first();
    EXPECT_EQ(copy->Title(), "Header");
    auto* instance = AsVellGroup(pasted[0]);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->MasterID(), copy->ID());
    EXPECT_EQ(instance->Items().size(), 1);
    EXPECT_EQ(QString::fromUtf8(copy->MasterDocument()->MasterCtrlData().select_node(".//control").node()
                                    .attribute("controlTypeID").value()),
              "Button");
    ASSERT_TRUE(QFile::exists(cached));
    QFile file(cached);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);

    Paste(other);
    EXPECT_EQ(MastersOf(other.Doc).size(), 1) << "the second paste reuses the copied master";
    // Saved and read again, the page holds what was pasted.
    const QStringList pastedIds = Ids(other.Root());
    other.W.Session().SavePageComsData(true);
    ASSERT_TRUE(other.W.Session().Reload());
    EXPECT_EQ(Ids(other.Root()), pastedIds);
    EXPECT_EQ(AsVellGroup(other.Root()->Items().first())->MasterID(), copy->ID());
    EXPECT_EQ(AsVellGroup(other.Root()->Items().first())->Items().size(), 1);
}

// A carried image whose bytes do not match its key is not written.
TEST_F(ClipboardTest, CarriedImagesMustMatchTheirKey)
{
    H.Load(Controls(QString()));
    const QString key = QString(32, 'a') + ".png";
    QFile::remove(TVellDocument::ImageCachePath(key));
    const QString sheet = "<" + ComsSheetElementName + " pageID=\"elsewhere\">" +
                          Ctl("Button", "X", 0, 0, 10, 10, 0) + "<carriedImage key=\"" + key + "\">" +
                          QString::fromLatin1(QByteArray("forged").toBase64()) + "</carriedImage></" +
                          ComsSheetElementName + ">";
    W.Clipboard().PasteComSheet(sheet, nullptr, true, QPointF());
    EXPECT_EQ(H.Root()->Items().size(), 1);
    EXPECT_FALSE(QFile::exists(TVellDocument::ImageCachePath(key)));
}

// The picture of the selection covers the shown selected components only
// and leaves the selection as it was.
TEST_F(ClipboardTest, SelectionPictureLeavesOutHiddenComponents)
{
    H.Load(Controls(Ctl("Shape", "S", 10, 10, 50, 30, 0) + Ctl("Shape", "H", 200, 200, 80, 80, 1)));
    H.Com("H")->SetIsShow(false);
    Select(H, {"S", "H"});
    const QImage picture = W.Clipboard().SelectionPicture();
    EXPECT_EQ(picture.size(), QSize(50, 30));
    EXPECT_EQ(H.Selected(), "S,H");
    Select(H, {"H"});
    EXPECT_TRUE(W.Clipboard().SelectionPicture().isNull());
    EXPECT_FALSE(W.Clipboard().CopyComBitmapToClipoard(false));
}

// ---- Format painter.

TEST_F(ClipboardTest, FormatPainterCopiesTheSourcesStyleAsOneStep)
{
    TPropMap::Refill(); // the table of style properties, as the language load fills it
    H.Load(Controls(Ctl("Shape", "S", 0, 0, 50, 50, 0) + Ctl("Shape", "T", 100, 0, 50, 50, 1) +
                    Ctl("Shape", "U", 200, 0, 50, 50, 2)));
    TVellComponent* s = H.Com("S");
    s->SetComponentPropValue("Color", QVariant(quint32(0xFF112233)));
    s->SetComponentPropValue("BorderColor", QVariant(quint32(0xFF445566)));
    const QString before = H.PageXml();
    ASSERT_NE(s->GetComponentPropValue("Color"), H.Com("T")->GetComponentPropValue("Color"));

    Select(H, {"S"});
    ASSERT_TRUE(W.Clipboard().CopyComToClipboard());
    EXPECT_EQ(W.Clipboard().CurrentSourceStyleCom(), s);
    Select(H, {"S", "T", "U"});
    const QString sourceXml = TFakeGroupWorker::Text(s->XmlNode());
    SetModifiedMark(H.Page, false);
    W.Clipboard().PasteComStyleFromCurrent();
    EXPECT_EQ(Steps(H), 1);
    EXPECT_TRUE(H.Page->IsModified());
    for (const char* id : {"T", "U"}) {
        EXPECT_EQ(H.Com(id)->GetComponentPropValue("Color"), s->GetComponentPropValue("Color")) << id;
        EXPECT_EQ(H.Com(id)->GetComponentPropValue("BorderColor"), s->GetComponentPropValue("BorderColor")) << id;
        EXPECT_EQ(H.Com(id)->X(), id == QStringLiteral("T") ? 100 : 200) << "geometry is no style";
    }
    EXPECT_EQ(TFakeGroupWorker::Text(s->XmlNode()), sourceXml) << "the source is left alone";
    EXPECT_EQ(H.Selected(), "S,T,U");
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());

    // Nothing differs any more after a second application: no empty step.
    H.Manager().Redo();
    W.Clipboard().PasteComStyleFromCurrent();
    EXPECT_EQ(Steps(H), 1);
}

TEST_F(ClipboardTest, FormatPainterNeedsASingleLiveSource)
{
    H.Load(Controls(Ctl("Shape", "S", 0, 0, 50, 50, 0) + Ctl("Shape", "T", 100, 0, 50, 50, 1)));
    H.Com("S")->SetComponentPropValue("Color", QVariant(quint32(0xFF112233)));
    Select(H, {"S", "T"});
    ASSERT_TRUE(W.Clipboard().CopyComToClipboard());
    EXPECT_EQ(W.Clipboard().CurrentSourceStyleCom(), nullptr) << "a multiple selection is no source";
    W.Clipboard().PasteComStyleFromCurrent();
    EXPECT_EQ(Steps(H), 0);

    Select(H, {"S"});
    ASSERT_TRUE(W.Clipboard().CopyComToClipboard());
    H.Active()->DeleteSelComs(false);
    EXPECT_EQ(W.Clipboard().CurrentSourceStyleCom(), nullptr) << "a deleted source is forgotten";
    Select(H, {"T"});
    W.Clipboard().PasteComStyleFromCurrent();
    EXPECT_EQ(Steps(H), 0);
}

// ---- Master instances.

// An instance shows its master's current content (not what the page
// stored), counts its members, and takes the master's size capped at 6000.
TEST_F(ClipboardTest, MasterInstancesAreBuiltFromTheirMaster)
{
    struct Case {
        int MasterWidth;
        float InstanceWidth;
    };
    for (const Case c : {Case{300, 300}, Case{5999, 5999}, Case{8000, 6000}}) {
        SCOPED_TRACE(c.MasterWidth);
        TRealHarness h;
        TVellMasterPage* master = AddButtonMaster(h.Doc, "Header", c.MasterWidth);
        h.Load(Controls(MasterInstance("I", master->ID(), 10, 10, 0, Ctl("Label", "STALE", 0, 0, 9, 9, 0))));
        auto* instance = dynamic_cast<TVellMaster*>(h.Com("I"));
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->MasterName(), "Header");
        EXPECT_EQ(instance->Width(), c.InstanceWidth);
        EXPECT_EQ(instance->Height(), 40);
        ASSERT_EQ(instance->Items().size(), 1);
        EXPECT_EQ(instance->Items().first()->TypeID(), "Button");
        EXPECT_NE(instance->Items().first()->ID(), "MB") << "members get fresh IDs";
        EXPECT_EQ(h.Root()->GetComCount(), 2);
    }
}

// An instance whose master is gone keeps what it stored; reading the page
// adds nothing to the project and asks nothing.
TEST_F(ClipboardTest, AnInstanceWithoutItsMasterKeepsItsOwnContent)
{
    H.Load(Controls(MasterInstance("I", "GONE", 10, 10, 0, Ctl("Label", "KEPT", 0, 0, 9, 9, 0))));
    auto* instance = AsVellGroup(H.Com("I"));
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->Items().size(), 1);
    EXPECT_EQ(instance->Items().first()->TypeID(), "Label");
    EXPECT_TRUE(MastersOf(H.Doc).isEmpty());
    EXPECT_TRUE(H.AlertService.Messages.isEmpty());
    EXPECT_TRUE(H.AlertService.PromptAgains.isEmpty());
    W.Session().SavePageComsData(true);
    ASSERT_TRUE(W.Session().Reload());
    EXPECT_EQ(AsVellGroup(H.Com("I"))->Items().size(), 1);
    EXPECT_EQ(AsVellGroup(H.Com("I"))->MasterID(), "GONE");
}

// Making a master and dissolving it are one step each, and undo gives the
// page back exactly; saved and read again, the instance shows its master.
TEST_F(ClipboardTest, MakingAndDissolvingAMasterAreStepsThatSurviveSaving)
{
    H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 40, 50, 20, 1)));
    const QString before = H.PageXml();
    Select(H, {"A", "B"});
    ASSERT_NE(W.Master(true, QString()), nullptr);
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml().toStdString(), before.toStdString());
    H.Manager().Redo();
    TVellGroup* made = AsVellGroup(H.Root()->Items().first());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<TVellMaster*>(made), nullptr);
    ASSERT_EQ(MastersOf(H.Doc).size(), 1);
    const QString masterID = MastersOf(H.Doc).first()->ID();
    EXPECT_EQ(made->MasterID(), masterID);
    EXPECT_EQ(Steps(H), 1);

    W.Session().SavePageComsData(true);
    ASSERT_TRUE(W.Session().Reload());
    auto* instance = AsVellGroup(H.Root()->Items().first());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->MasterID(), masterID);
    EXPECT_EQ(instance->Items().size(), 2);
    EXPECT_EQ(instance->BoundsRect(), QRectF(10, 10, 140, 50));

    Select(H, {instance->ID()});
    const QString withMaster = H.PageXml();
    W.UnMaster(true, true, nullptr);
    EXPECT_EQ(H.Root()->Items().size(), 2);
    EXPECT_EQ(H.Root()->Items().first()->Position(), QPointF(10, 10));
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml().toStdString(), withMaster.toStdString());
}

// Entering a master that other pages use asks first; cancelling keeps the
// user out, and at most three other pages are named.
TEST_F(ClipboardTest, EditingASharedMasterAsksFirst)
{
    QxComsTest::LoadEnglishTexts();
    AppOption()->IsPromptUpdateMaster = true;
    TVellMasterPage* master = AddButtonMaster(H.Doc, "Header");
    H.Load(Controls(MasterInstance("I", master->ID(), 10, 10, 0)));
    TVellGroup* instance = H.GroupOf("I");

    master->AddPageReference(H.Page->ID(), 1);
    W.EditGroup(instance, false, nullptr);
    EXPECT_TRUE(H.AlertService.PromptAgains.isEmpty()) << "only this page uses it";
    W.EndEditGroup(instance, false, false);

    QStringList others;
    for (const char* title : {"P2", "P3", "P4", "P5"}) {
        TVellPage* page = H.Doc.AddPage(H.Doc.MainModule(), title);
        master->AddPageReference(page->ID(), 1);
        SetModifiedMark(page, false);
        others << page->ID();
    }
    H.AlertService.PromptAgainAnswers.push_back({mrCancel, true});
    W.EditGroup(instance, false, nullptr);
    ASSERT_EQ(H.AlertService.PromptAgains.size(), 1);
    EXPECT_EQ(W.ActiveGroup(), H.Root()) << "cancelled: not entered";
    const QString text = H.AlertService.PromptAgains[0].Text;
    EXPECT_TRUE(text.endsWith("\r\n...")) << text.toStdString();
    EXPECT_LE(text.count("\r\n"), 5) << text.toStdString();

    // Agreed with the box ticked: entered, and the option remembers.
    H.AlertService.PromptAgainAnswers.push_back({mrOk, false});
    W.EditGroup(instance, false, nullptr);
    EXPECT_EQ(W.ActiveGroup(), instance);
    EXPECT_FALSE(AppOption()->IsPromptUpdateMaster);

    // Leaving the edited master writes it back and marks its users.
    instance->Items().first()->SetPoisition(20, 15);
    W.EndEditGroup(instance, false, false);
    const pugi::xml_node button = master->MasterDocument()->MasterCtrlData().select_node(".//control").node();
    EXPECT_STREQ(button.attribute("x").value(), "20");
    EXPECT_TRUE(master->IsModified());
    for (const QString& id : others)
        EXPECT_TRUE(H.Doc.FindPageByID(id)->IsModified());

    // With the option off nobody is asked.
    W.EditGroup(instance, false, nullptr);
    EXPECT_EQ(H.AlertService.PromptAgains.size(), 2);
    AppOption()->IsPromptUpdateMaster = true;
}

// The page's texts in stacking order, nested groups entered; hidden ones
// (also inside a hidden group) and those outside the rectangle only when
// asked for.
TEST_F(ClipboardTest, TextsOfThePage)
{
    H.Load(Controls(QString()));
    EXPECT_EQ(W.GetComsText(true, true, QRectF()), "") << "a page without text components";
    H.Load(Controls(Ctl("Label", "L1", 0, 0, 50, 20, 0) + Ctl("Button", "B", 0, 100, 50, 20, 1) +
                    Ctl("__group__", "G", 200, 0, 100, 100, 2,
                        Ctl("Label", "L2", 0, 0, 50, 20, 0) + Ctl("Label", "L3", 0, 50, 50, 20, 1))));
    auto text = [this](const char* id) { return dynamic_cast<TVellTextComponent*>(H.Com(id)); };
    ASSERT_NE(text("L1"), nullptr);
    text("L1")->SetMultiLineText("one");
    text("L2")->SetMultiLineText("two");
    text("L3")->SetMultiLineText("three");
    ASSERT_TRUE(!text("B") || text("B")->Text().isEmpty()) << "a button without text adds nothing";
    EXPECT_EQ(W.GetComsText(true, false, QRectF()), "one\r\ntwo\r\nthree");
    H.Com("L1")->SetIsShow(false);
    EXPECT_EQ(W.GetComsText(true, false, QRectF()), "two\r\nthree");
    EXPECT_EQ(W.GetComsText(true, true, QRectF()), "one\r\ntwo\r\nthree");
    const QRectF right = H.Com("L2")->AbsoluteRect();
    EXPECT_EQ(W.GetComsText(false, true, right), "two");
    // A hidden group hides the texts it holds.
    H.Com("G")->SetIsShow(false);
    EXPECT_EQ(W.GetComsText(true, false, QRectF()), "");
    EXPECT_EQ(W.GetComsText(true, true, QRectF()), "one\r\ntwo\r\nthree");
}

// A library icon goes to the components that carry icons, as one step, and
// the library hears of its use once.
TEST_F(ClipboardTest, LibraryIconsAreOneStepOnTheComponentsThatCarryIcons)
{
    TSvgAssetData glyph("FontAwesome", 61441, "/icons/heart.svg");
    TIconAssetData bitmap;
    bitmap.ID = "B1";
    bitmap.URL = "/icons/star.png";
    struct Case {
        const char* Name;
        const IIconAssetData* Icon;
        const ISvgAssetData* Svg;
        const char* Prop;
        QString Value;
    };
    const Case cases[] = {{"glyph", nullptr, &glyph, "SvgData", "FontAwesome#61441#/icons/heart.svg"},
                          {"bitmap", &bitmap, nullptr, "IconData", "B1#/icons/star.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        H.Load(Controls(Ctl("Icon", "I1", 0, 0, 30, 30, 0) + Ctl("Icon", "I2", 50, 0, 30, 30, 1) +
                        Ctl("Button", "B", 100, 0, 50, 20, 2)));
        int used = 0;
        const int steps = Steps(H);
        W.Clipboard().SetComsIconAsset(c.Icon, c.Svg, {H.Com("I1"), H.Com("I2"), H.Com("B")}, [&used] { ++used; });
        EXPECT_EQ(used, 1);
        EXPECT_EQ(Steps(H), steps + 1);
        for (const char* id : {"I1", "I2"})
            EXPECT_EQ(H.Com(id)->GetComponentPropValue(c.Prop).toString(), c.Value) << id;

        W.Clipboard().SetComsIconAsset(c.Icon, c.Svg, {H.Com("B")}, [&used] { ++used; });
        EXPECT_EQ(used, 1) << "nothing carries an icon";
    }
}

// Entering an instance whose master is gone offers to make the master again
// from the instance; declining changes nothing, agreeing adds one master page
// that shows the instance's content and that the instance then points at.
TEST_F(ClipboardTest, EnteringAnInstanceWithoutItsMasterOffersToMakeItAgain)
{
    QxComsTest::LoadEnglishTexts();
    H.Load(Controls(MasterInstance("I", "GONE", 10, 10, 0, Ctl("Label", "KEPT", 0, 0, 9, 9, 0))));
    SetModifiedMark(H.Page, false);
    TVellGroup* instance = H.GroupOf("I");

    H.AlertService.MessageAnswers.push_back(mrNo);
    W.EditGroup(instance, false, nullptr);
    ASSERT_EQ(H.AlertService.Messages.size(), 1);
    EXPECT_EQ(W.ActiveGroup(), instance) << "declining still lets the user in";
    EXPECT_TRUE(MastersOf(H.Doc).isEmpty());
    EXPECT_EQ(instance->MasterID(), "GONE");
    EXPECT_FALSE(H.Page->IsModified());
    W.EndEditGroup(instance, false, false);

    H.AlertService.MessageAnswers.push_back(mrYes);
    W.EditGroup(instance, false, nullptr);
    ASSERT_EQ(H.AlertService.Messages.size(), 2);
    ASSERT_EQ(MastersOf(H.Doc).size(), 1);
    TVellMasterPage* master = MastersOf(H.Doc).first();
    EXPECT_EQ(instance->MasterID(), master->ID());
    EXPECT_TRUE(master->IsModified());
    EXPECT_TRUE(H.Page->IsModified());
    const pugi::xml_node label = master->MasterDocument()->MasterCtrlData().select_node(".//control").node();
    EXPECT_STREQ(label.attribute("controlTypeID").value(), "Label");
    W.EndEditGroup(instance, false, false);

    // Found now: entering again asks nothing more.
    W.EditGroup(instance, false, nullptr);
    EXPECT_EQ(H.AlertService.Messages.size(), 2);
    EXPECT_EQ(MastersOf(H.Doc).size(), 1);
}

namespace {

// Records what the worker hands over for clearing interaction targets.
class TRecordingWorker : public TVellPageWorker {
public:
    using TVellPageWorker::TVellPageWorker;
    void ClearInvalidInteractiveTarget(const QList<TVellComponent*>& coms) override
    {
        for (TVellComponent* com : coms)
            Cleared << com->TypeID();
    }
    QStringList Cleared;
};

} // namespace

// The components a master instance builds from its master are gathered while
// the page is read and handed over once for clearing interaction targets that
// point off the page; nothing is kept afterwards.
TEST_F(ClipboardTest, MembersBuiltFromMastersAreCheckedOnceAfterReading)
{
    TVellMasterPage* master = AddButtonMaster(H.Doc, "Header");
    TRecordingWorker worker(TRealHarness::Params());
    QBuffer buffer;
    buffer.setData(("<vellup version=\"5.0\" minAllowVersion=\"5.0\" measureW=\"800\" measureH=\"600\">" +
                    Controls(MasterInstance("I", master->ID(), 10, 10, 0) + Ctl("Label", "L", 0, 100, 40, 20, 1)) +
                    "</vellup>")
                       .toUtf8());
    buffer.open(QIODevice::ReadOnly);
    H.Page->PageDocument()->LoadFromStream(buffer);
    ASSERT_TRUE(worker.Session().LoadPage(H.Page, false, false));
    EXPECT_EQ(worker.Cleared, QStringList{"Button"}) << "only the master's members";
    EXPECT_TRUE(worker.AllMasterChildItems().isEmpty());
    static_cast<IVellGroupPageWorker&>(worker).CacheAllMasterChildItems({worker.RootGroup()->GetComByID("L", true)});
    EXPECT_TRUE(worker.AllMasterChildItems().isEmpty()) << "kept only while a page is read";
}
