// A project written by another program (tools/write_every_kind_project.py,
// which makes each kind's element from the documented field lists, not from
// our writer): every registered kind with values other than its defaults.
// Opened with File > Open, every page shown on the canvas, saved with Save As
// and compared element by element with what the file said. The table below
// names each change reading and writing may make, with why; any other change
// is a fault. Shown and saved a second time, the archive's pages are the
// same bytes as after the first save.
//
// Not finished: the table below still lists only the label's auto size. The
// first run after the writer's own mistakes were mended (single-precision
// values in the format's 15-digit form, the alarm icon's "Size", the table's
// grid) left 279 changes, none on the second save and no alert: z-order
// (pop-up kinds move to the top, 80), selectedIndex -1 added to text kinds
// (38), empty groupChildrenDescriptors (28), sizes of self-sizing kinds and of
// lines written without points (48), lineSpacing added (9), the composite
// combo box's parts, values written back by group kinds (HoverPanel,
// IconButtonCommon), and values dropped: ImageBackground borderVisible,
// PointyButton direction, Tabs indicatorPercentWidth. A merged table cell is
// read as one position (stored spans are not restored), and the position it
// freed gets a cell in the system font rather than the table's.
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
    TEntries entries;
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmRead);
    for (int i = 0; i < zip.FileCount(); ++i)
        if (const QString name = zip.GetFileName(i); name.endsWith(QLatin1String(".vbx")))
            entries[name] = zip.Read(i);
    zip.Close();
    return entries;
}

// One change between the element read and the element written: the kind
// of the "control" it belongs to and the path below that element.
struct TDifference {
    QString Kind;
    QString Path;
    QString Read;
    QString Written;
    QString Describe() const { return QStringLiteral("%1 %2: \"%3\" -> \"%4\"").arg(Kind, Path, Read, Written); }
};

QString Name(pugi::xml_node node)
{
    return QString::fromUtf8(node.name());
}

QString Markup(pugi::xml_node node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

void CompareAttributes(const QString& kind, const QString& path, pugi::xml_node read, pugi::xml_node written,
                       QList<TDifference>& out)
{
    for (pugi::xml_attribute a : read.attributes())
        if (!written.attribute(a.name()) || std::strcmp(a.value(), written.attribute(a.name()).value()) != 0)
            out.append({kind, path + "@" + a.name(), a.value(),
                        written.attribute(a.name()) ? written.attribute(a.name()).value() : "<none>"});
    for (pugi::xml_attribute a : written.attributes())
        if (!read.attribute(a.name()))
            out.append({kind, path + "@" + a.name(), "<none>", a.value()});
}

void CompareControls(pugi::xml_node read, pugi::xml_node written, QList<TDifference>& out);

// The controls inside a container element, matched by their ids; a control
// the program made or dropped is named by its kind.
void CompareControlLists(const QString& kind, pugi::xml_node read, pugi::xml_node written, QList<TDifference>& out)
{
    std::map<std::string, pugi::xml_node> writtenById;
    for (pugi::xml_node c : written.children("control"))
        writtenById[c.attribute("controlID").value()] = c;
    for (pugi::xml_node c : read.children("control")) {
        const auto it = writtenById.find(c.attribute("controlID").value());
        if (it == writtenById.end()) {
            out.append({kind, "/control", c.attribute("controlTypeID").value(), "<none>"});
            continue;
        }
        CompareControls(c, it->second, out);
        writtenById.erase(it);
    }
    for (const auto& [id, c] : writtenById)
        out.append({kind, "/control", "<none>", c.attribute("controlTypeID").value()});
}

// A control's attributes and child elements, each child matched by its name
// (the writers need not agree on the order of the values).
void CompareControls(pugi::xml_node read, pugi::xml_node written, QList<TDifference>& out)
{
    const QString kind = QString::fromUtf8(read.attribute("controlTypeID").value());
    CompareAttributes(kind, QString(), read, written, out);
    std::map<QString, pugi::xml_node> writtenByName;
    for (pugi::xml_node c : written.children())
        if (c.type() == pugi::node_element)
            writtenByName.emplace(Name(c), c);
    for (pugi::xml_node c : read.children()) {
        if (c.type() != pugi::node_element)
            continue;
        const auto it = writtenByName.find(Name(c));
        if (it == writtenByName.end()) {
            out.append({kind, "/" + Name(c), Markup(c), "<none>"});
            continue;
        }
        if (Name(c) == QLatin1String("groupChildrenDescriptors"))
            CompareControlLists(kind, c, it->second, out);
        else if (c.first_child().type() == pugi::node_element || it->second.first_child().type() == pugi::node_element)
            (Markup(c) != Markup(it->second) ? out.append({kind, "/" + Name(c), Markup(c), Markup(it->second)})
                                             : void());
        else if (QString::fromUtf8(c.text().get()) != QString::fromUtf8(it->second.text().get()))
            out.append({kind, "/" + Name(c), c.text().get(), it->second.text().get()});
        else
            CompareAttributes(kind, "/" + Name(c), c, it->second, out);
        writtenByName.erase(it);
    }
    for (const auto& [name, c] : writtenByName)
        out.append({kind, "/" + name, "<none>", Markup(c)});
}

QList<TDifference> Differences(const QByteArray& read, const QByteArray& written)
{
    pugi::xml_document a, b;
    a.load_buffer(read.constData(), size_t(read.size()));
    b.load_buffer(written.constData(), size_t(written.size()));
    QList<TDifference> out;
    CompareControlLists(QStringLiteral("page"), a.document_element().child("controls"),
                        b.document_element().child("controls"), out);
    return out;
}

// The changes reading and writing a page may make, each with why.
struct TNormalisation {
    const char* Kind; // a type id, or "*" for every kind
    const char* Path;
    const char* Why;
};

const TNormalisation Normalisations[] = {
    {"Label", "@w", "sized to its text when shown"},
    {"Label", "@h", "sized to its text when shown"},
};

bool IsListed(const TDifference& d)
{
    for (const TNormalisation& n : Normalisations)
        if ((QLatin1String(n.Kind) == QLatin1String("*") || d.Kind == QLatin1String(n.Kind)) &&
            d.Path == QLatin1String(n.Path))
            return true;
    return false;
}

class MainWindowForeignWriterTest : public TRealWindowTest {
protected:
    MainWindowForeignWriterTest() : TRealWindowTest(QSize(1400, 900)) {}

    TVellDocument& Document() const { return *window->ProjectManager()->VellDocument(); }

    void Open(const QString& file)
    {
        openDialog.Answer = file;
        window->activateWindow();
        QApplication::processEvents();
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
    }
    QString SaveAs(const QString& name)
    {
        saveDialog.Answer = folder + QLatin1Char('/') + name;
        window->activateWindow();
        QApplication::processEvents();
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        const QString file = saveDialog.Answer + QStringLiteral(".vd");
        EXPECT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
        return file;
    }
    // Every page on the canvas in turn, drawn, as a user looks through them.
    void ShowEveryPage()
    {
        const QList<TVellPage*> pages = Document().GetAllPages();
        ASSERT_EQ(pages.size(), 6);
        for (TVellPage* page : pages) {
            Tree()->OpenPage(page);
            ASSERT_EQ(window->PageWorker()->CurrentPage(), page) << qPrintable(page->Title());
            EXPECT_GE(window->PageWorker()->RootGroup()->Items().size(), 2) << qPrintable(page->Title());
            QApplication::processEvents();
            EXPECT_FALSE(window->grab().isNull());
        }
    }
};

TEST_F(MainWindowForeignWriterTest, EveryKindOfAnotherWriterIsSavedAsItWasRead)
{
    const QString file = folder + QStringLiteral("/Foreign.vd");
    ASSERT_TRUE(QFile::copy(TestSupport::FixturePath("archives/every-kind-foreign.vd"), file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const TEntries written = PageEntries(file);
    QByteArray all;
    for (const auto& [name, bytes] : written)
        all += bytes;
    for (const TVellComKindEntry& kind : TVellFactory::KindTable())
        EXPECT_TRUE(all.contains("controlTypeID=\"" + kind.TypeID.toUtf8() + "\"")) << qPrintable(kind.TypeID);

    Open(file);
    ASSERT_NE(window->ProjectManager(), nullptr);
    ASSERT_EQ(window->ProjectManager()->FileName(), file);
    ShowEveryPage();
    const TEntries saved = PageEntries(SaveAs(QStringLiteral("Saved")));

    ASSERT_EQ(saved.size(), written.size());
    QStringList unlisted;
    for (const auto& [name, bytes] : written) {
        ASSERT_EQ(saved.count(name), 1u) << qPrintable(name);
        for (const TDifference& d : Differences(bytes, saved.at(name))) {
            if (IsListed(d))
                std::printf("normalised: %s\n", qPrintable(d.Describe()));
            else
                unlisted << d.Describe();
        }
    }
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.size() << " changes:\n" << unlisted.join('\n').toStdString();
    // An empty value has one form, whether its page was shown or only loaded.
    const QRegularExpression emptyPair(QStringLiteral(R"(<([A-Za-z_][\w.-]*)(\s[^<>]*)?></\1>)"));
    for (const auto& [name, bytes] : saved)
        EXPECT_FALSE(emptyPair.match(QString::fromUtf8(bytes)).hasMatch())
            << qPrintable(name) << ": " << qPrintable(emptyPair.match(QString::fromUtf8(bytes)).captured(0));

    ShowEveryPage();
    const TEntries again = PageEntries(SaveAs(QStringLiteral("Again")));
    for (const auto& [name, bytes] : saved)
        for (const TDifference& d : Differences(bytes, again.at(name)))
            ADD_FAILURE() << qPrintable(name) << " changed on the second save: " << qPrintable(d.Describe());
    for (const TAlertMessageRequest& alert : alerts.Messages)
        ADD_FAILURE() << "alert: " << qPrintable(alert.Text);
}

} // namespace ForeignWriterTest
