// A project written by another program (tools/write_every_kind_project.py,
// which makes each kind's element from the documented field lists, not from
// our writer): every registered kind with values other than its defaults.
// Opened with File > Open, every page shown on the canvas, saved with Save As
// and compared element by element with what the file said. The table below
// names each change reading and writing may make, with why; any other change
// is a fault. Shown and saved a second time, the archive's pages are the
// same bytes as after the first save.
#include "RealWindowFixture.h"

#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"
#include "ui/editor/UVellPageWorker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <sstream>

namespace ForeignWriterTest {

using TEntries = std::map<QString, QByteArray>;

// The pages and masters of an archive, by entry name.
TEntries PageEntries(const QString& file)
{
    // Keyed by entry name, so two archives can be matched without regard to the order of their
    // entries; a name that came up twice would keep the later bytes.
    TEntries entries;
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmRead);
    // Entries with other endings are passed over, so what the test compares, and the count of
    // entries it checks, covers the .vbx files alone.
    for (int i = 0; i < zip.FileCount(); ++i)
        if (const QString name = zip.GetFileName(i); name.endsWith(QLatin1String(".vbx")))
            entries[name] = zip.Read(i);
    // The archive is closed before returning because the test next has the program open the same
    // file.
    zip.Close();
    return entries;
}

// One change between the element read and the element written: the kind
// of the "control" it belongs to and the path below that element.
struct TDifference {
    // Nested kinds carry their whole chain, as in "CompositeComboBox/List". A control missing or
    // added at the top level of a page is filed under "page".
    QString Kind;
    // "@w" is an attribute of the control itself, "/color" a child element, "/name@attr" an
    // attribute of a child, and "/control" a whole control made or dropped.
    QString Path;
    QString Read;
    QString Written;
    QString Describe() const { return QStringLiteral("%1 %2: \"%3\" -> \"%4\"").arg(Kind, Path, Read, Written); }
};

QString Name(pugi::xml_node node)
{
    return QString::fromUtf8(node.name());
}

// Turns a node and all below it into one string, so that nested values can be compared, and
// reported, as a whole.
QString Markup(pugi::xml_node node)
{
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, so how a writer laid out its file makes no
    // difference. The order of attributes and children inside the node still does.
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// Appends one difference for each attribute that was changed, dropped or added. With read w="80"
// and written w="96" on a Label it appends {"Label", "@w", "80", "96"}.
void CompareAttributes(const QString& kind, const QString& path, pugi::xml_node read, pugi::xml_node written,
                       QList<TDifference>& out)
{
    // The presence test comes first because pugixml gives "" as the value of a missing attribute;
    // without it, dropping an empty attribute would go unnoticed.
    for (pugi::xml_attribute a : read.attributes())
        if (!written.attribute(a.name()) || std::strcmp(a.value(), written.attribute(a.name()).value()) != 0)
            out.append({kind, path + "@" + a.name(), a.value(),
                        written.attribute(a.name()) ? written.attribute(a.name()).value() : "<none>"});
    // Attributes on both sides were settled by the first pass, so this one looks only for those
    // the program added.
    for (pugi::xml_attribute a : written.attributes())
        if (!read.attribute(a.name()))
            out.append({kind, path + "@" + a.name(), "<none>", a.value()});
}

// Declared ahead because the two functions call each other: a list compares its controls, and a
// control that is a group compares its list of children.
void CompareControls(const QString& parent, pugi::xml_node read, pugi::xml_node written, QList<TDifference>& out);

// The controls inside a container element, matched by their ids; a control
// the program made or dropped is named by its kind. A control inside a
// group is named by the group's kind and its own ("CompositeComboBox/List").
void CompareControlLists(const QString& kind, pugi::xml_node read, pugi::xml_node written, QList<TDifference>& out)
{
    // Top-level controls get no prefix, so a page's label is plain "Label". Deeper down the prefix
    // grows with each level: the list of "CompositeComboBox" passes on "CompositeComboBox/", and a
    // part of it becomes "CompositeComboBox/Button".
    const QString parent = kind == QLatin1String("page") ? QString() : kind + QLatin1Char('/');
    // Works as a list of what is still unmatched: each control found from the read side is taken
    // out, and the remainder are controls the program added.
    std::map<std::string, pugi::xml_node> writtenById;
    for (pugi::xml_node c : written.children("control"))
        writtenById[c.attribute("controlID").value()] = c;
    // Matching by id means a mere change of sequence in the file is not reported here; a changed
    // stacking order shows up through the zOrder attribute instead.
    for (pugi::xml_node c : read.children("control")) {
        const auto it = writtenById.find(c.attribute("controlID").value());
        if (it == writtenById.end()) {
            out.append({kind, "/control", c.attribute("controlTypeID").value(), "<none>"});
            continue;
        }
        CompareControls(parent, c, it->second, out);
        // Taken out only after the comparison, which still needs the iterator's node. It also
        // means one written control can answer for one read control only.
        writtenById.erase(it);
    }
    // These had no partner in the file that was read. The kind is the container's, and the type of
    // the new control goes into the Written field.
    for (const auto& [id, c] : writtenById)
        out.append({kind, "/control", "<none>", c.attribute("controlTypeID").value()});
}

// A control's attributes and child elements, each child matched by its name
// (the writers need not agree on the order of the values).
void CompareControls(const QString& parent, pugi::xml_node read, pugi::xml_node written, QList<TDifference>& out)
{
    // The type is taken from the read side; should the program write another type under the same
    // id, that appears as a changed "@controlTypeID".
    const QString kind = parent + QString::fromUtf8(read.attribute("controlTypeID").value());
    CompareAttributes(kind, QString(), read, written, out);
    // emplace keeps the first child of a name, and a match removes it below, so a second read
    // child of that name would be reported as not written.
    std::map<QString, pugi::xml_node> writtenByName;
    for (pugi::xml_node c : written.children())
        if (c.type() == pugi::node_element)
            writtenByName.emplace(Name(c), c);
    // Text directly inside the control is skipped; only elements hold values that are compared.
    for (pugi::xml_node c : read.children()) {
        if (c.type() != pugi::node_element)
            continue;
        const auto it = writtenByName.find(Name(c));
        if (it == writtenByName.end()) {
            out.append({kind, "/" + Name(c), Markup(c), "<none>"});
            continue;
        }
        // The order of the cases matters. A group's children are matched one by one through their
        // ids. Another value with nested elements on either side is compared as a single markup
        // string, so one changed cell reports the whole "/cells". A plain value is compared by its
        // text, and where the texts agree, by its attributes.
        if (Name(c) == QLatin1String("groupChildrenDescriptors"))
            CompareControlLists(kind, c, it->second, out);
        else if (c.first_child().type() == pugi::node_element || it->second.first_child().type() == pugi::node_element)
            (Markup(c) != Markup(it->second) ? out.append({kind, "/" + Name(c), Markup(c), Markup(it->second)})
                                             : void());
        else if (QString::fromUtf8(c.text().get()) != QString::fromUtf8(it->second.text().get()))
            out.append({kind, "/" + Name(c), c.text().get(), it->second.text().get()});
        else
            CompareAttributes(kind, "/" + Name(c), c, it->second, out);
        // What stays in the map after the loop are the elements only the program wrote.
        writtenByName.erase(it);
    }
    // Reported with full markup, which is why the table's Written column spells out elements such
    // as "<selectedIndex>-1</selectedIndex>".
    for (const auto& [name, c] : writtenByName)
        out.append({kind, "/" + name, "<none>", Markup(c)});
}

// Parses both versions of one page and returns the changes between their controls, in the order
// they were found; an empty list means none.
QList<TDifference> Differences(const QByteArray& read, const QByteArray& written)
{
    pugi::xml_document a, b;
    // pugixml's default parsing drops text made only of white space. The comparison relies on it:
    // in an indented file, the first child of a nested value is then its first element and not a
    // line break.
    a.load_buffer(read.constData(), size_t(read.size()));
    b.load_buffer(written.constData(), size_t(written.size()));
    QList<TDifference> out;
    // The kind "page" starts the recursion and is what makes the top-level controls go without a
    // prefix.
    CompareControlLists(QStringLiteral("page"), a.document_element().child("controls"),
                        b.document_element().child("controls"), out);
    return out;
}

// The changes reading and writing a page may make, each with why. Read and
// Written, when given, are the only values the change may have.
struct TNormalisation {
    const char* Kind; // a type id, "group/part" inside a group, or "*" for every kind
    const char* Path; // nullptr for every path
    const char* Read;
    const char* Written;
    // For the reader of the table; the matching does not look at it.
    const char* Why;
};

const char* const Any = nullptr;
// Must stay the same text the comparing functions put in for an absent value, or the rows using it
// would stop matching.
const char* const None = "<none>";

// A change is allowed as soon as one row fits, so the order of rows has no effect. Kinds are
// compared with their full chain: the "Label" rows do not cover a label inside a panel, whose kind
// is "Panel/Label", while "*" rows reach every depth. No row fits kind "page" with path
// "/control", so a top-level control lost or added always counts as unlisted.
const TNormalisation Normalisations[] = {
    // Every page.
    {"*", "@zOrder", Any, Any, "pop-up kinds are kept above the others, which close up below them"},
    {"*", "/selectedIndex", None, "<selectedIndex>-1</selectedIndex>",
     "a text without items selects none, which differs from the default 0"},
    {"*", "/groupChildrenDescriptors", None, "<groupChildrenDescriptors/>",
     "a group always writes its children's element, empty when it has none"},
    {"*", "/lineSpacing", None, Any, "the measured line spacing is written for other readers and never read"},
    {"*", "/itemRect", None, Any, "the items' areas are written for other readers, as measured when last drawn"},
    // Kinds that size themselves when shown.
    {"Label", "@w", Any, Any, "sized to its text"},
    {"Label", "@h", Any, Any, "sized to its text"},
    {"Link", "@w", Any, Any, "sized to its text"},
    {"Link", "@h", Any, Any, "sized to its text"},
    {"LinkBar", "@w", Any, Any, "sized to its links"},
    {"LinkBar", "@h", Any, Any, "sized to its links"},
    {"BreadCrumbs", "@w", Any, Any, "sized to its items"},
    {"BreadCrumbs", "@h", Any, Any, "sized to its items"},
    {"CheckBox", "@h", Any, Any, "as high as its three lines of text"},
    {"CheckBoxGroup", "@h", Any, Any, "as high as its items"},
    {"RadioButtonGroup", "@h", Any, Any, "as high as its items"},
    {"Menu", "@h", Any, Any, "as high as its items"},
    {"Form", "@h", Any, Any, "as high as its rows"},
    {"SiteMap", "@w", Any, Any, "sized to its tree"},
    {"SiteMap", "@h", Any, Any, "sized to its tree"},
    {"IconLabel", "@w", Any, Any, "sized to its icon and text"},
    {"IconLabel", "@h", Any, Any, "sized to its icon and text"},
    {"IconButton", "@w", Any, Any, "its size is the icon's size plus its frame"},
    {"IconButton", "@h", Any, Any, "its size is the icon's size plus its frame"},
    {"PageControlEx", "@w", Any, Any, "as wide as its dots and gaps"},
    {"PageControlEx", "@h", Any, Any, "as high as its dots"},
    {"ComboBox", "@h", Any, Any, "an unfolded combo box is as high as its base and its list"},
    {"ComboBox", "/baseHeight", Any, Any, "the base is the height the combo box had folded"},
    // Kinds shown on the canvas as a marker of their own size.
    {"AlertWindow", "@w", Any, "46", "a pop-up is placed as its marker"},
    {"AlertWindow", "@h", Any, "46", "a pop-up is placed as its marker"},
    {"HoverPanel", "@w", Any, "46", "a pop-up is placed as its marker"},
    {"HoverPanel", "@h", Any, "46", "a pop-up is placed as its marker"},
    {"PopupMenu", "@w", Any, "46", "a pop-up is placed as its marker"},
    {"PopupMenu", "@h", Any, "46", "a pop-up is placed as its marker"},
    {"PopupPanel", "@w", Any, "46", "a pop-up is placed as its marker"},
    {"PopupPanel", "@h", Any, "46", "a pop-up is placed as its marker"},
    {"SlidingDrawer", "@w", Any, "46", "a pop-up is placed as its marker"},
    {"SlidingDrawer", "@h", Any, "46", "a pop-up is placed as its marker"},
    {"Timer", "@w", Any, "46", "an invisible kind is placed as its marker"},
    {"Timer", "@h", Any, "46", "an invisible kind is placed as its marker"},
    // Lines stored without their points.
    {"Line", "@x", Any, Any, "a line without points is made at its centre"},
    {"Line", "@y", Any, Any, "a line without points is made at its centre"},
    {"Line", "@w", Any, "12", "a line is as large as its points and their margin"},
    {"Line", "@h", Any, "12", "a line is as large as its points and their margin"},
    {"Line", "/startPoint", None, "<startPoint>(6,6)</startPoint>", "the points are always written"},
    {"Line", "/endPoint", None, "<endPoint>(6,6)</endPoint>", "the points are always written"},
    {"Line", "/controlPoint", None, "<controlPoint>(6,6)</controlPoint>", "the points are always written"},
    {"Arrow", "@x", Any, Any, "an arrow without points is made at its centre"},
    {"Arrow", "@y", Any, Any, "an arrow without points is made at its centre"},
    {"Arrow", "@w", Any, "12", "an arrow is as large as its points and their margin"},
    {"Arrow", "@h", Any, "12", "an arrow is as large as its points and their margin"},
    {"Arrow", "/startPoint", None, "<startPoint>(6,6)</startPoint>", "the points are always written"},
    {"Arrow", "/endPoint", None, "<endPoint>(6,6)</endPoint>", "the points are always written"},
    {"Arrow", "/controlPoint", None, "<controlPoint>(6,6)</controlPoint>", "the points are always written"},
    // Values a kind always writes or sets for itself.
    {"AlarmIcon", "/icon", None, "<icon ID=\"\"/>", "the icon element is always written"},
    {"IconButton", "/icon", None, "<icon ID=\"\"/>", "the icon element is always written"},
    {"IconLabel", "/icon", None, "<icon ID=\"\"/>", "the icon element is always written"},
    {"Icon", "/icon", None, "<icon><ID/><iconFontName/><iconCode>-1</iconCode></icon>",
     "the icon element is always written"},
    {"AvatarEx2", "/icon", None, "<icon><ID/><iconFontName/><iconCode>-1</iconCode></icon>",
     "the icon element is always written"},
    {"IconButton", "/buttonStyle", None, Any, "its style is written under the kind's own spelling"},
    {"AlarmIcon2", "/color", None, "<color>4284900966</color>", "the icon kinds take the icon colour as their colour"},
    {"IconButton2", "/color", None, "<color>4284900966</color>", "the icon kinds take the icon colour as their colour"},
    {"IconLabel2", "/color", None, "<color>4284900966</color>", "the icon kinds take the icon colour as their colour"},
    {"IconButtonCommon", "/color", None, "<color>4284900966</color>",
     "the icon kinds take the icon colour as their colour"},
    {"IconButtonCommon", Any, None, Any, "without a default entry of its own, every value is written"},
    {"HoverPanel", Any, None, Any, "without a default entry of its own, every pop-up value is written"},
    {"ImageBackground", "/borderVisible", "<borderVisible>True</borderVisible>", None,
     "an image background's border is always invisible"},
    {"Panel", "/thinkness", None, "<thinkness>1</thinkness>", "the border width is always written, so spelled"},
    {"DataGrid", "/columnRatio", None, Any, "the columns' shares of the last paint are written"},
    {"DataGrid", "/itemRect", None, Any, "the rows' rectangles of the last paint are written"},
    {"Repeater", "/dashMode", None, "<dashMode>SdSolid</dashMode>",
     "the default entry's \"sdSolid\" is not the written name \"SdSolid\""},
    {"Repeater", "/separatorDashMode", None, "<separatorDashMode>SdSolid</separatorDashMode>",
     "the default entry's \"sdSolid\" is not the written name \"SdSolid\""},
    {"ScrollViewContentPanel", "/caption", None, Any, "a part without a caption is captioned \"Unknown...\""},
    {"ImageSlider", "/groupChildrenDescriptors", None, Any, "a slider without panels makes its first panel"},
    {"StackPanel", "/groupChildrenDescriptors", None, Any, "a stack without panels makes its first panel"},
    {"Master", "/groupChildrenDescriptors", None, Any, "an instance holds a copy of its master's content"},
    {"Table", "/textVAlign", None, "<textVAlign>VaTop</textVAlign>", "a table's text stands at the top"},
    {"Table", "/cells", Any, Any, "a merged cell is written as its first position and the positions it freed"},
    // The combo box's parts follow the combo box.
    {"CompositeComboBox/TextInput", Any, Any, Any, "the input part takes the combo box's size, text and colours"},
    {"CompositeComboBox/Button", Any, Any, Any, "the button part is placed and drawn by the combo box"},
    {"CompositeComboBox/List", Any, Any, Any, "the list part hangs below the combo box, hidden until opened"},
};

bool Matches(const char* pattern, const QString& value)
{
    // An exact comparison, not a search: "46" accepts "46" and neither "146" nor "46.0".
    return !pattern || value == QLatin1String(pattern);
}

bool IsListed(const TDifference& d)
{
    // All four columns have to fit within the same row. A Timer whose "@w" goes from 80 to 46 is
    // listed; one going from 80 to 48 is not, since its row allows only "46" as the written value.
    for (const TNormalisation& n : Normalisations)
        if ((QLatin1String(n.Kind) == QLatin1String("*") || d.Kind == QLatin1String(n.Kind)) &&
            Matches(n.Path, d.Path) && Matches(n.Read, d.Read) && Matches(n.Written, d.Written))
            return true;
    return false;
}

// Drives the program as a user would, through shortcuts and the project tree, with the answers to
// the file dialogs set beforehand.
class MainWindowForeignWriterTest : public TRealWindowTest {
protected:
    MainWindowForeignWriterTest() : TRealWindowTest(QSize(1400, 900)) {}

    // Needs an open project, and is looked up on each call because opening a file can replace the
    // document.
    TVellDocument& Document() const { return *window->ProjectManager()->VellDocument(); }

    void Open(const QString& file)
    {
        // Set before the key is sent, since the dialog is answered while the command runs.
        openDialog.Answer = file;
        // Qt delivers a window's shortcuts only while that window is active, so it is activated
        // and the events are processed before the key press.
        window->activateWindow();
        QApplication::processEvents();
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
    }
    QString SaveAs(const QString& name)
    {
        // Given without an extension: "Saved" is expected to end up as "Saved.vd" in the test's
        // folder.
        saveDialog.Answer = folder + QLatin1Char('/') + name;
        window->activateWindow();
        QApplication::processEvents();
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        const QString file = saveDialog.Answer + QStringLiteral(".vd");
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function returning a QString.
        EXPECT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
        return file;
    }
    // Every page on the canvas in turn, drawn, as a user looks through them.
    void ShowEveryPage()
    {
        const QList<TVellPage*> pages = Document().GetAllPages();
        // Guards the loop below: with fewer pages loaded, kinds would go unshown without anything
        // else here noticing. The number has to follow the fixture when pages are added to it.
        ASSERT_EQ(pages.size(), 6);
        for (TVellPage* page : pages) {
            Tree()->OpenPage(page);
            ASSERT_EQ(window->PageWorker()->CurrentPage(), page) << qPrintable(page->Title());
            // Catches a page that opens but whose controls were not loaded.
            EXPECT_GE(window->PageWorker()->RootGroup()->Items().size(), 2) << qPrintable(page->Title());
            // Lets pending layout and paint events run before the grab, which then draws the
            // window. Several rows of the table depend on this drawing, such as the sizes kinds
            // take when shown.
            QApplication::processEvents();
            EXPECT_FALSE(window->grab().isNull());
        }
    }
};

TEST_F(MainWindowForeignWriterTest, EveryKindOfAnotherWriterIsSavedAsItWasRead)
{
    const QString file = folder + QStringLiteral("/Foreign.vd");
    // The test works on a copy, so the fixture itself is never opened by the program.
    ASSERT_TRUE(QFile::copy(TestSupport::FixturePath("archives/every-kind-foreign.vd"), file));
    // QFile::copy carries over the permissions of the source; a read-only fixture would otherwise
    // give a read-only project.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Taken before the program touches the file, as the reference for the comparison after the
    // first save.
    const TEntries written = PageEntries(file);
    QByteArray all;
    for (const auto& [name, bytes] : written)
        all += bytes;
    // Ties the fixture to the factory: a newly registered kind fails here until the fixture holds
    // an element of it.
    for (const TVellComKindEntry& kind : TVellFactory::KindTable())
        EXPECT_TRUE(all.contains("controlTypeID=\"" + kind.TypeID.toUtf8() + "\"")) << qPrintable(kind.TypeID);

    Open(file);
    ASSERT_NE(window->ProjectManager(), nullptr);
    ASSERT_EQ(window->ProjectManager()->FileName(), file);
    ShowEveryPage();
    const TEntries saved = PageEntries(SaveAs(QStringLiteral("Saved")));

    // Equal counts, together with each name being found below, prove that both archives hold the
    // same set of pages.
    ASSERT_EQ(saved.size(), written.size());
    QStringList unlisted;
    for (const auto& [name, bytes] : written) {
        ASSERT_EQ(saved.count(name), 1u) << qPrintable(name);
        // Listed changes are printed, so a run shows which rows are in use; the others are
        // gathered and reported together instead of stopping at the first.
        for (const TDifference& d : Differences(bytes, saved.at(name))) {
            if (IsListed(d))
                std::printf("normalised: %s\n", qPrintable(d.Describe()));
            else
                unlisted << d.Describe();
        }
    }
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.size() << " changes:\n" << unlisted.join('\n').toStdString();
    // Every font of the file is DejaVu Sans: a position a merged table cell
    // freed keeps the merged cell's font, not the system's.
    for (const auto& [name, bytes] : saved)
        EXPECT_FALSE(bytes.contains("family=\"Sans+Serif\"") || bytes.contains("family=\"Sans Serif\""))
            << qPrintable(name);
    // An empty value has one form, whether its page was shown or only loaded.
    const QRegularExpression emptyPair(QStringLiteral(R"(<([A-Za-z_][\w.-]*)(\s[^<>]*)?></\1>)"));
    // The closing name must repeat the opening one, so "<caption></caption>" is found and
    // "<caption/>" is not.
    for (const auto& [name, bytes] : saved)
        EXPECT_FALSE(emptyPair.match(QString::fromUtf8(bytes)).hasMatch())
            << qPrintable(name) << ": " << qPrintable(emptyPair.match(QString::fromUtf8(bytes)).captured(0));

    // The project is still open after Save As, so this shows and saves the same document again.
    ShowEveryPage();
    const TEntries again = PageEntries(SaveAs(QStringLiteral("Again")));
    // The table is not consulted this time: the first save already brought the values to their
    // normal form, so a further change means that saving does not settle.
    for (const auto& [name, bytes] : saved)
        for (const TDifference& d : Differences(bytes, again.at(name)))
            ADD_FAILURE() << qPrintable(name) << " changed on the second save: " << qPrintable(d.Describe());
    // Opening, showing and saving must all pass without a message; each one recorded during the
    // test is a failure of its own.
    for (const TAlertMessageRequest& alert : alerts.Messages)
        ADD_FAILURE() << "alert: " << qPrintable(alert.Text);
}

} // namespace ForeignWriterTest
