/*
 * Writes a page tree as plain text, CSV, HTML, Markdown or XML, and saves such a text to a file.
 * BuildText picks the builder; each builder starts with the root and goes down through
 * WrittenChildren, which holds the one rule for what is left out. Titles pass through the escape
 * function of their format before they join the markup. SaveText then brings all line ends to one
 * form and writes UTF-8. An empty text is the shared sign for nothing to export.
 */
#include "model/mindmap/UPageTreeTextExport.h"

#include "base/core/Logger.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractNode.h"
#include "model/document/UVellModules.h"
#include "platform/rtl/TSafeFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace UPageTreeTextExport {

namespace {

const QString CRLF = QStringLiteral("\r\n");

bool IsTeamOpen(const TVellAbstractNode& node)
{
    IVellNodeDocument* doc = node.Document();
    return doc && doc->IsTeamProject();
}

// A deleted node of a team project is left out even when hidden nodes are asked for.
bool IsWritten(const TVellAbstractNode& node, const TTextOptions& options)
{
    return !(IsTeamOpen(node) && node.IsDeleted()) && (options.IsShowHideNode || node.IsShowNode());
}

bool IsModule(const TVellAbstractNode& node)
{
    return dynamic_cast<const TVellModule*>(&node) != nullptr;
}

// The title with its outline number; folders (the main module too) in
// brackets. escape applies to the title, never to the brackets.
QString Caption(const TVellAbstractNode& node, const std::function<QString(const QString&)>& escape)
{
    // Only the title goes through escape, so the Markdown caption of a folder keeps plain brackets
    // around an escaped title.
    const QString title = escape(node.TitleWithIndex());
    return IsModule(node) ? "[" + title + "]" : title;
}

// CSV fields are escaped whole, brackets and all.
QString Same(const QString& text)
{
    return text;
}

// Covers the ASCII controls and DEL; characters from 0x80 on pass.
bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Line breaks and tabs kept, or made blanks where they would break the
// lines or the indentation; every other control character dropped.
QString WithoutControls(const QString& text, bool breaksAsBlanks)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (!IsControl(c)) {
            result += c;
        } else if (c == '\r' || c == '\n' || c == '\t') {
            // Each character is replaced on its own, so a CR LF pair leaves two blanks.
            result += breaksAsBlanks ? QChar(' ') : c;
        }
    }
    return result;
}

// The written children of node, in order.
std::vector<const TVellAbstractNode*> WrittenChildren(const TVellAbstractNode& node, const TTextOptions& options)
{
    std::vector<const TVellAbstractNode*> result;
    // The root gets this check as well. The builders write its caption regardless, so a root that
    // is not written yields its own line and nothing below it.
    if (!IsWritten(node, options)) {
        return result;
    }
    for (const TVellAbstractNode* child : node.NodeItems()) {
        if (IsWritten(*child, options)) {
            result.push_back(child);
        }
    }
    return result;
}

// Pre-order over the written nodes below root (root excluded).
void WalkWritten(const TVellAbstractNode& node, const TTextOptions& options,
                 const std::function<void(const TVellAbstractNode&)>& proc)
{
    // A node that is left out takes its whole branch with it, since the walk never enters it.
    for (const TVellAbstractNode* child : WrittenChildren(node, options)) {
        proc(*child);
        WalkWritten(*child, options, proc);
    }
}

QString Tabs(int count)
{
    // A negative count gives no tabs, which lets callers subtract from a level without checking.
    return QString(std::max(0, count), QChar('\t'));
}

QString BuildPlain(const TVellAbstractNode& root, const TTextOptions& options)
{
    QString text = Caption(root, EscapePlainText) + CRLF;
    WalkWritten(root, options, [&](const TVellAbstractNode& node) {
        // The indent follows the level in the document, not the depth below root. A node at level
        // 3 gets three tabs even when the export starts at level 2.
        text += Tabs(node.Level()) + Caption(node, EscapePlainText) + CRLF;
    });
    return text;
}

QString BuildMarkDown(const TVellAbstractNode& root, const TTextOptions& options)
{
    QString text = "## " + Caption(root, EscapeMarkDownText) + CRLF;
    WalkWritten(root, options, [&](const TVellAbstractNode& node) {
        text += Tabs(node.Level() - 1) + "- " + Caption(node, EscapeMarkDownText) + CRLF;
    });
    return text;
}

// One row per leaf: a node continues its parent's row when it is the first
// written child, else starts a new row; its column is its depth below the
// root. Rows after the first are padded to the deepest column, counted in
// fields, so a comma inside a title never shifts the columns.
QString BuildCsv(const TVellAbstractNode& root, const TTextOptions& options)
{
    // For pages R with children A and B, where A has A1 and A2, the rows are "R,A,A1", ",,A2" and
    // ",B,". The last one is filled up to three fields because A1 reached column 2.
    std::vector<QStringList> rows{{Caption(root, Same)}};
    int maxColumn = 0;
    std::function<void(const TVellAbstractNode&)> walk = [&](const TVellAbstractNode& parent) {
        const auto children = WrittenChildren(parent, options);
        for (size_t i = 0; i < children.size(); ++i) {
            const int column = children[i]->Level() - root.Level();
            if (i > 0) {
                rows.emplace_back();
            }
            // Taken after emplace_back, which may move the rows. The recursion below can add rows
            // too, so the reference must not be used after it.
            QStringList& row = rows.back();
            while (row.size() < column) {
                row << QString();
            }
            row << Caption(*children[i], Same);
            maxColumn = std::max(maxColumn, column);
            walk(*children[i]);
        }
    };
    walk(root);
    QString text;
    for (size_t r = 0; r < rows.size(); ++r) {
        QStringList fields = rows[r];
        while (r > 0 && fields.size() < maxColumn + 1) {
            fields << QString();
        }
        // Escaping waits until the rows are complete, so columns are counted in fields and not in
        // commas.
        for (QString& field : fields) {
            field = EscapeCsvField(field);
        }
        text += fields.join(',') + CRLF;
    }
    return text;
}

QString BuildHtml(const TVellAbstractNode& root, const TTextOptions& options)
{
    // Uses the bare title, without outline number or folder brackets, for both the page title and
    // the heading.
    const QString title = EscapeHtmlText(root.Title());
    QString text =
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                       "\"http://www.w3.org/TR/html4/loose.dtd\">\r\n<head>\r\n<title>") +
        title +
        QStringLiteral("</title>\r\n<style type=\"text/css\">\r\n"
                       "li { list-style: none;  margin: 0; }\r\n"
                       "p { margin: 0; }\r\n"
                       "span.l { color: red; font-weight: bold; }\r\n"
                       "a.mapnode:link {text-decoration: none; color: black; }\r\n"
                       "a.mapnode:visited {text-decoration: none; color: black; }\r\n"
                       "a.mapnode:active {text-decoration: none; color: black; }\r\n"
                       "a.mapnode:hover {text-decoration: none; color: black; background: #eeeee0; }\r\n"
                       "</style>\r\n"
                       "<!-- ^ Position is not set to relative / absolute here because of Mozilla -->\r\n"
                       "</head>\r\n");
    text += "<body><p>" + title + "\r\n<ul>\r\n";
    std::function<void(const TVellAbstractNode&)> items = [&](const TVellAbstractNode& parent) {
        for (const TVellAbstractNode* node : WrittenChildren(parent, options)) {
            const QString indent = Tabs(node->Level());
            const QString caption = Caption(*node, EscapeHtmlText);
            // Looks at the document's children, not the written ones, so a node whose children are
            // all left out still opens and closes a list.
            if (node->NodeItems().isEmpty()) {
                text += indent + "<li>" + caption + "</li>" + CRLF;
                continue;
            }
            // The nested list stays inside its item, so the li is closed only after the children
            // are done.
            text += indent + "<li>" + caption + CRLF + indent + "\t<ul>" + CRLF;
            items(*node);
            text += indent + "\t</ul>" + CRLF + indent + "</li>" + CRLF;
        }
    };
    items(root);
    text += "\r\n</ul>\r\n</body>\r\n</html>";
    return text;
}

QString BuildXml(const TVellAbstractNode& root, const TTextOptions& options)
{
    QString text = "<?xml version=\"1.0\" ?>\r\n<Project Title=\"" + Caption(root, EscapeXmlText) + "\">" + CRLF;
    std::function<void(const TVellAbstractNode&)> elements = [&](const TVellAbstractNode& parent) {
        for (const TVellAbstractNode* node : WrittenChildren(parent, options)) {
            const QString indent = Tabs(node->Level());
            const QString element = IsModule(*node) ? QStringLiteral("Folder") : QStringLiteral("Page");
            // One flag decides both the form of the start tag and whether an end tag follows; the
            // two must agree or the XML is not well-formed. Children that are all left out give an
            // element with nothing but a line break inside.
            const bool hasChildren = !node->NodeItems().isEmpty();
            text += indent + "<" + element + " Title=\"" + Caption(*node, EscapeXmlText) +
                    (hasChildren ? "\">" : "\"/>") + CRLF;
            if (hasChildren) {
                elements(*node);
                text += indent + "</" + element + ">" + CRLF;
            }
        }
    };
    elements(root);
    return text + "</Project>";
}

} // namespace

// A null root and an unknown kind both give an empty text, which SaveText reports as nothing to
// export.
QString BuildText(TTextKind kind, const TVellAbstractNode* root, const TTextOptions& options)
{
    if (!root) {
        return {};
    }
    switch (kind) {
    case TTextKind::etText:
        return BuildPlain(*root, options);
    case TTextKind::etCsv:
        return BuildCsv(*root, options);
    case TTextKind::etHtml:
        return BuildHtml(*root, options);
    case TTextKind::etMarkDown:
        return BuildMarkDown(*root, options);
    case TTextKind::etXML:
        return BuildXml(*root, options);
    }
    return {};
}

QString FileExtension(TTextKind kind)
{
    // Indexed by the enumerator's value, so the order has to follow TTextKind. A new kind needs an
    // entry here and a case in BuildText.
    static const char* const extensions[] = {"txt", "csv", "html", "md", "xml"};
    return QString::fromLatin1(extensions[int(kind)]);
}

QString EscapePlainText(const QString& text)
{
    // Breaks and tabs become blanks because the format relies on one line per node and on leading
    // tabs for depth.
    return WithoutControls(text, true);
}

QString EscapeCsvField(const QString& text)
{
    // Controls go first, otherwise a dropped character in front could hide a formula sign from the
    // next test. Line breaks stay, as a quoted field may hold them.
    QString field = WithoutControls(text, false);
    // A leading formula character would make a spreadsheet run the cell.
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.front())) {
        // The title "-5,3" becomes '-5,3 and is then quoted for its comma. A folder's caption
        // begins with a bracket, so it never gets the apostrophe.
        field.prepend('\'');
    }
    static const QRegularExpression needsQuotes(QStringLiteral("[,\"\r\n]"));
    if (field.contains(needsQuotes)) {
        // Inner quotes are doubled before the outer pair is added, or that pair would be doubled
        // too.
        field.replace('"', QStringLiteral("\"\""));
        field = '"' + field + '"';
    }
    return field;
}

QString EscapeHtmlText(const QString& text)
{
    QString result;
    // Works on whole code points, not UTF-16 units: U+1F600 is one value here and comes out as
    // &#128512;. From 128 on everything is written as a number, which leaves the result pure
    // ASCII.
    const QList<uint> codePoints = WithoutControls(text, false).toUcs4();
    for (uint code : codePoints) {
        switch (code) {
        case '&':
            result += QStringLiteral("&amp;");
            break;
        case '<':
            result += QStringLiteral("&lt;");
            break;
        case '>':
            result += QStringLiteral("&gt;");
            break;
        case '"':
            result += QStringLiteral("&quot;");
            break;
        case '\'':
            result += QStringLiteral("&#39;");
            break;
        default:
            // One reference per character: a pair of surrogate references
            // would not name a character in any browser.
            if (code >= 128) {
                result += "&#" + QString::number(code) + ";";
            } else {
                result += QChar(code);
            }
        }
    }
    return result;
}

QString EscapeXmlText(const QString& text)
{
    // What XML 1.0 cannot hold at all: the other controls, and U+FFFE and
    // U+FFFF (a lone surrogate has already become U+FFFD).
    QList<uint> codePoints = WithoutControls(text, false).toUcs4();
    codePoints.removeIf([](uint code) { return code == 0xFFFE || code == 0xFFFF; });
    QString result = QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), codePoints.size());
    // The ampersand has to be first. Later it would also hit the references just inserted and turn
    // &lt; into &amp;lt;.
    result.replace('&', QStringLiteral("&amp;"));
    result.replace('<', QStringLiteral("&lt;"));
    result.replace('>', QStringLiteral("&gt;"));
    result.replace('"', QStringLiteral("&quot;"));
    result.replace('\'', QStringLiteral("&apos;"));
    return result;
}

QString EscapeMarkDownText(const QString& text)
{
    static const QString specials = QStringLiteral("\\`*_[]<>#|~");
    // A title is one list item: a list mark at its start would open a list
    // inside it, and an entity would show as the character it names.
    static const QRegularExpression listMark(QStringLiteral("^(\\s*(?:\\d{1,9})?)([-+.)])(?=\\s|$)"));
    static const QRegularExpression entity(QStringLiteral("&(?=#?[A-Za-z0-9]+;)"));
    const QString clean = WithoutControls(text, true);
    QString result;
    for (QChar c : clean) {
        if (specials.contains(c)) {
            result += '\\';
        }
        result += c;
    }
    // Comes after the character loop, which would otherwise escape the backslash added here. "R&D"
    // stays as it is, while "&copy;" gets its backslash.
    result.replace(entity, QStringLiteral("\\&"));
    const QRegularExpressionMatch mark = listMark.match(result);
    // A bullet has nothing but blanks before its mark, a number has digits. "- x" becomes "\- x"
    // and "1. Intro" becomes "1\. Intro", but "-5" is left alone because no blank follows the
    // sign. An asterisk needs no case here, the loop has escaped it.
    const bool bullet = mark.hasMatch() && mark.captured(1).trimmed().isEmpty() && QStringLiteral("-+").contains(mark.captured(2));
    const bool number = mark.hasMatch() && !mark.captured(1).trimmed().isEmpty() && QStringLiteral(".)").contains(mark.captured(2));
    if (bullet || number) {
        // The match was made on result itself and nothing has changed since, so the position still
        // fits.
        result.insert(mark.capturedStart(2), '\\');
    }
    return result;
}

QString ProposedFileName(const QString& projectName, const QString& extension)
{
    QString name = projectName;
    for (QChar& c : name) {
        // Replaces control characters and those Windows forbids in file names: "a/b:c" turns into
        // "a_b_c". Replacing comes before trimming and the empty test, so a name of slashes alone
        // keeps its underscores.
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c)) {
            c = '_';
        }
    }
    name = name.trimmed();
    // Blanks alone, "." and ".." would not name a file, so a fixed name steps in.
    if (name.isEmpty() || name == "." || name == "..") {
        name = QStringLiteral("Project");
    }
    return name + "." + extension;
}

QString NothingToExportText()
{
    return MessageText(TVellMessageID::msgExportTreeNothingSelected);
}

TExportOutcome SaveText(const QString& text, const QString& fileName)
{
    if (text.isEmpty()) {
        return {false, NothingToExportText()};
    }
    // The pair stands first in the pattern; otherwise CR LF would count as two breaks and leave a
    // blank line after each line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // A text ending with a line break has no further line.
    if (text.endsWith('\n') || text.endsWith('\r')) {
        // Splitting "a\r\n" gives "a" and an empty string; without this the file would end with an
        // extra blank line.
        lines.removeLast();
    }
    // The UTF-8 byte order mark, by which programs recognise the encoding.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        // The last line gets its CR LF too, even if the text had none. Breaks inside a quoted CSV
        // field have been split as well and come out as CR LF.
        bytes += line.toUtf8() + "\r\n";
    }
    QString error;
    if (!Rtl::WriteFileSafely(fileName, bytes, &error)) {
        // The writer's text (English, with the system's words) is for the log.
        TLogger::GetInstance()->Warn(QStringLiteral("Tree text export: %1").arg(error));
        return {false, MessageFormat(TVellMessageID::msgExportTreeFileNotWritten, {QDir::toNativeSeparators(fileName)})};
    }
    return {true, {}};
}

} // namespace UPageTreeTextExport
