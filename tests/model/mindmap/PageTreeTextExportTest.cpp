/*
 * Compares the exports of a small document tree with the exact text expected in plain text,
 * Markdown, CSV, XML and HTML. BuildText turns a root node and its subtree into one string
 * according to a kind and options, the escape functions adapt a title to its format, and SaveText
 * writes the finished string and reports the outcome. The tests follow that path: whole trees
 * first, then hidden nodes and numbered titles, then escaping, and last the file on disk.
 */
#include "model/mindmap/UPageTreeTextExport.h"

#include "base/texts/UMessageID.h"
#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace UPageTreeTextExport;

namespace {

// Shop holds the folder Home (pages Login and Cart) and the page About.
class TShopDocument {
public:
    // Nodes are added in the order in which the exports must list them.
    TShopDocument()
    {
        doc.MainModule()->SetTitle("Shop");
        home = doc.AddModule(doc.MainModule(), "Home");
        login = doc.AddPage(home, "Login");
        cart = doc.AddPage(home, "Cart");
        about = doc.AddPage(doc.MainModule(), "About");
    }
    TMemoryDocument doc;
    TVellAbstractNode* home;
    TVellAbstractNode* login;
    TVellAbstractNode* cart;
    TVellAbstractNode* about;
};

// Joins without a final line break, so a closing empty string in the list is what asks for one.
// The XML and HTML lists have none and end at their last tag.
QString Lines(const QStringList& lines)
{
    return lines.join("\r\n");
}

} // namespace

TEST(PageTreeTextExportTest, ShopInEveryKind)
{
    TShopDocument shop;
    const QString htmlBody = Lines({"<body><p>Shop", "<ul>", "\t<li>[Home]", "\t\t<ul>", "\t\t<li>Login</li>",
                                    "\t\t<li>Cart</li>", "\t\t</ul>", "\t</li>", "\t<li>About</li>", "", "</ul>",
                                    "</body>", "</html>"});
    struct TRow {
        TTextKind Kind;
        const TVellAbstractNode* Root;
        QString Expected;
    };
    const TVellAbstractNode* main = shop.doc.MainModule();
    // In CSV each leaf is a row and each level a column. A folder's name stands only in the row of
    // its first page, so Cart's row is ,,Cart, and About on level 1 gets one more comma to fill
    // three columns. In text the tabs give the level, so Login keeps two tabs even when Home is
    // the root.
    const TRow rows[] = {
        {TTextKind::etText, main, Lines({"[Shop]", "\t[Home]", "\t\tLogin", "\t\tCart", "\tAbout", ""})},
        {TTextKind::etMarkDown, main, Lines({"## [Shop]", "- [Home]", "\t- Login", "\t- Cart", "- About", ""})},
        {TTextKind::etCsv, main, Lines({"[Shop],[Home],Login", ",,Cart", ",About,", ""})},
        {TTextKind::etXML, main,
         Lines({"<?xml version=\"1.0\" ?>", "<Project Title=\"[Shop]\">", "\t<Folder Title=\"[Home]\">",
                "\t\t<Page Title=\"Login\"/>", "\t\t<Page Title=\"Cart\"/>", "\t</Folder>", "\t<Page Title=\"About\"/>",
                "</Project>"})},
        // The subtree of Home keeps absolute levels, except in CSV.
        {TTextKind::etText, shop.home, Lines({"[Home]", "\t\tLogin", "\t\tCart", ""})},
        {TTextKind::etMarkDown, shop.home, Lines({"## [Home]", "\t- Login", "\t- Cart", ""})},
        {TTextKind::etCsv, shop.home, Lines({"[Home],Login", ",Cart", ""})},
        // A root without children.
        {TTextKind::etText, shop.about, "About\r\n"},
        {TTextKind::etCsv, shop.about, "About\r\n"},
        {TTextKind::etXML, shop.about, Lines({"<?xml version=\"1.0\" ?>", "<Project Title=\"About\">", "</Project>"})},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(FileExtension(row.Kind).toStdString() + " of " + row.Root->Title().toStdString());
        EXPECT_EQ(BuildText(row.Kind, row.Root, {}), row.Expected);
    }
    const QString html = BuildText(TTextKind::etHtml, main, {});
    EXPECT_TRUE(html.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""));
    EXPECT_TRUE(html.contains("<title>Shop</title>\r\n"));
    EXPECT_TRUE(html.contains("li { list-style: none;  margin: 0; }\r\n"));
    EXPECT_TRUE(html.endsWith("</head>\r\n" + htmlBody)) << html.toStdString();
}

TEST(PageTreeTextExportTest, HiddenNodesIndexTitlesAndEmptyFolders)
{
    TShopDocument shop;
    // Only Home is marked hidden. Login and Cart keep their own flag, so they are missing below
    // because the whole subtree is skipped.
    shop.home->SetIsShowNode(false);
    TTextOptions hideHidden;
    hideHidden.IsShowHideNode = false;
    // The hidden folder and its pages are left out; shown, everything is in.
    EXPECT_EQ(BuildText(TTextKind::etText, shop.doc.MainModule(), hideHidden), Lines({"[Shop]", "\tAbout", ""}));
    // The root's own line is written even when it is hidden.
    EXPECT_EQ(BuildText(TTextKind::etText, shop.home, hideHidden), "[Home]\r\n");

    shop.home->SetIsShowNode(true);
    shop.login->SetIsShowNode(false);
    shop.cart->SetIsShowNode(false);
    // A folder whose children are all hidden: empty nested list, start and
    // end tag, a finished CSV row.
    const QString html = BuildText(TTextKind::etHtml, shop.doc.MainModule(), hideHidden);
    EXPECT_TRUE(html.contains("\t<li>[Home]\r\n\t\t<ul>\r\n\t\t</ul>\r\n\t</li>\r\n"));
    const QString xml = BuildText(TTextKind::etXML, shop.doc.MainModule(), hideHidden);
    EXPECT_TRUE(xml.contains("\t<Folder Title=\"[Home]\">\r\n\t</Folder>\r\n"));
    // Hidden pages do not count for the width either: the deepest shown node is on level 1, so the
    // rows have two columns, not three.
    EXPECT_EQ(BuildText(TTextKind::etCsv, shop.doc.MainModule(), hideHidden), Lines({"[Shop],[Home]", ",About", ""}));

    ASSERT_TRUE(shop.doc.SetShowIndexTitle(true));
    // Numbers are set node by node once index titles are switched on. The main module is not in
    // the list and stays without one.
    for (TVellAbstractNode* node : {shop.home, shop.login, shop.cart, shop.about}) {
        node->SetTitleIndex();
    }
    // Login and Cart are still hidden here and are listed because the default options include
    // hidden nodes. A folder's number goes inside the brackets.
    EXPECT_EQ(BuildText(TTextKind::etText, shop.doc.MainModule(), {}),
              Lines({"[Shop]", "\t[1 Home]", "\t\t1.1 Login", "\t\t1.2 Cart", "\t2 About", ""}));
    // The HTML title and first paragraph never carry the number.
    EXPECT_TRUE(BuildText(TTextKind::etHtml, shop.doc.MainModule(), {}).contains("<body><p>Shop\r\n"));
}

TEST(PageTreeTextExportTest, TitlesAreEscapedForEachFormat)
{
    struct TRow {
        const char* Name;
        QString Title;
        QString Text, Csv, Html, Xml, MarkDown;
    };
    // One code point but two UTF-16 units in a QString. HTML must write a single reference,
    // 0x1F600 = 128512, not one for each half.
    const QString astral = QString::fromUcs4(U"\U0001F600");
    const QString zh = QString::fromUtf8("页面");
    // CSV quotes a field holding a comma, a quote or a line break and doubles its quotes. A field
    // starting with =, @, - or + gets an apostrophe, inside the quotes if there are any, so that a
    // spreadsheet takes it as text. Markdown escapes marks such as * anywhere, but -, + and 1.
    // only at the start, and & only where an entity would begin. The control character literal is
    // split because \x01b would be read as one escape.
    const TRow rows[] = {
        {"less than", "a<b", "a<b", "a<b", "a&lt;b", "a&lt;b", "a\\<b"},
        {"ampersand", "R&D", "R&D", "R&D", "R&amp;D", "R&amp;D", "R&D"},
        {"quote", "say \"hi\"", "say \"hi\"", "\"say \"\"hi\"\"\"", "say &quot;hi&quot;", "say &quot;hi&quot;",
         "say \"hi\""},
        {"comma", "a,b", "a,b", "\"a,b\"", "a,b", "a,b", "a,b"},
        // The plain text and Markdown are the tree in their lines and tabs.
        {"line break", "a\nb", "a b", "\"a\nb\"", "a\nb", "a\nb", "a b"},
        {"line break before a list mark", "a\n- b\tc", "a - b c", "\"a\n- b\tc\"", "a\n- b\tc", "a\n- b\tc",
         "a - b c"},
        {"formula", "=1+2", "=1+2", "'=1+2", "=1+2", "=1+2", "=1+2"},
        {"formula with comma", "@a,b", "@a,b", "\"'@a,b\"", "@a,b", "@a,b", "@a,b"},
        {"markdown marks", "*a*_[b]`#", "*a*_[b]`#", "*a*_[b]`#", "*a*_[b]`#", "*a*_[b]`#", "\\*a\\*\\_\\[b\\]\\`\\#"},
        // A title is one list item, never a list of its own.
        {"bullet mark", "- a", "- a", "'- a", "- a", "- a", "\\- a"},
        {"plus mark", "+ a", "+ a", "'+ a", "+ a", "+ a", "\\+ a"},
        {"number mark", "1. a", "1. a", "1. a", "1. a", "1. a", "1\\. a"},
        {"number mark with parenthesis", "12) a", "12) a", "12) a", "12) a", "12) a", "12\\) a"},
        {"marks inside stay", "a - 1. b", "a - 1. b", "a - 1. b", "a - 1. b", "a - 1. b", "a - 1. b"},
        {"entity", "&amp; &#38;", "&amp; &#38;", "&amp; &#38;", "&amp;amp; &amp;#38;", "&amp;amp; &amp;#38;",
         "\\&amp; &\\#38;"},
        // Control characters: no format can hold them.
        {"control character", QStringLiteral("a\x01" "b\x7F"), "ab", "ab", "ab", "ab", "ab"},
        {"no character", QStringLiteral("a\uFFFFb"), QStringLiteral("a\uFFFFb"), QStringLiteral("a\uFFFFb"), "a&#65535;b",
         "ab", QStringLiteral("a\uFFFFb")},
        {"chinese", zh, zh, zh, "&#39029;&#38754;", zh, zh},
        {"outside the basic plane", astral, astral, astral, "&#128512;", astral, astral},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(EscapePlainText(row.Title), row.Text);
        EXPECT_EQ(EscapeCsvField(row.Title), row.Csv);
        EXPECT_EQ(EscapeHtmlText(row.Title), row.Html);
        EXPECT_EQ(EscapeXmlText(row.Title), row.Xml);
        EXPECT_EQ(EscapeMarkDownText(row.Title), row.MarkDown);
    }
    // Whatever a title holds, the XML file is well formed and gives the
    // titles back.
    {
        TShopDocument odd;
        // XML 1.0 allows neither U+0001 nor U+FFFF, not even as a reference, so both are dropped.
        // The angle brackets are escaped and come back when parsed.
        odd.about->SetTitle(QStringLiteral("a\x01" "<b>\uFFFF"));
        pugi::xml_document xml;
        const QByteArray bytes = BuildText(TTextKind::etXML, odd.doc.MainModule(), {}).toUtf8();
        ASSERT_TRUE(xml.load_buffer(bytes.constData(), size_t(bytes.size())));
        // The path matches About alone, since Login and Cart stand under Folder.
        EXPECT_STREQ(xml.select_node("/Project/Page").node().attribute("Title").value(), "a<b>");
    }
    // In a document: a comma in a title is one field, the rows stay padded
    // by fields; XML attributes stay well formed.
    TShopDocument shop;
    shop.about->SetTitle("A, \"B\"");
    // About's row is padded with one comma after the closing quote. Counting commas in the written
    // text would take the one in the title for a separator and leave the row short.
    EXPECT_EQ(BuildText(TTextKind::etCsv, shop.doc.MainModule(), {}),
              Lines({"[Shop],[Home],Login", ",,Cart", ",\"A, \"\"B\"\"\",", ""}));
    EXPECT_TRUE(BuildText(TTextKind::etXML, shop.doc.MainModule(), {}).contains("<Page Title=\"A, &quot;B&quot;\"/>"));
}

TEST(PageTreeTextExportTest, SavingWritesBomAndCrLfAndNothingForAnEmptySelection)
{
    QTemporaryDir dir;
    TShopDocument shop;
    const QString fileName = dir.filePath("Shop.xml");
    const TExportOutcome written = SaveText(BuildText(TTextKind::etXML, shop.doc.MainModule(), {}), fileName);
    ASSERT_TRUE(written.Written) << written.Message.toStdString();
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" ?>\r\n"));
    // BuildText ends the XML right after this tag, so the last line break comes from SaveText.
    EXPECT_TRUE(bytes.endsWith("</Project>\r\n"));
    // A file opened in text mode on Windows would turn each \n into \r\n and give \r\r\n here.
    EXPECT_FALSE(bytes.contains("\r\r"));

    // No export root: no file, and the user is told.
    const QString emptyName = dir.filePath("Nothing.txt");
    // A null root is valid input for BuildText; SaveText then refuses the result instead of
    // leaving an empty file.
    const TExportOutcome empty = SaveText(BuildText(TTextKind::etText, nullptr, {}), emptyName);
    EXPECT_FALSE(empty.Written);
    EXPECT_EQ(empty.Message, NothingToExportText());
    EXPECT_FALSE(QFile::exists(emptyName));

    // Proposed names hold no character a file name may not have.
    EXPECT_EQ(ProposedFileName("Shop", "xml"), "Shop.xml");
    // Each forbidden character becomes its own underscore, so * and ? at the end give two.
    EXPECT_EQ(ProposedFileName("a/b:c*?", "csv"), "a_b_c__.csv");
    EXPECT_EQ(ProposedFileName(" ", "md"), "Project.md");

    // A folder that cannot be written: an error naming the file, no file.
    const TVellMessageStrs saved = MessageTexts;
    MessageTexts[MessageIndex(TVellMessageID::msgExportTreeFileNotWritten)] = "The file %s could not be written.";
    // The folders in this path do not exist and SaveText does not create them, so the file cannot
    // be opened.
    const QString unwritable = dir.filePath("missing/folder/x.txt");
    const TExportOutcome failed = SaveText("x", unwritable);
    MessageTexts = saved;
    EXPECT_FALSE(failed.Written);
    EXPECT_EQ(failed.Message, "The file " + QDir::toNativeSeparators(unwritable) + " could not be written.");
    EXPECT_FALSE(QFile::exists(unwritable));
}
