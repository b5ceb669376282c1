#pragma once
// The page tree as text: indented plain text, comma-separated rows, an HTML
// list, a Markdown list or an XML outline, from an export root (the main
// module or the selected page or folder) down. Titles are escaped for each
// format, so a title can never break the file's structure or run as a
// formula in a spreadsheet.
#include <QString>

class TVellAbstractNode;

namespace UPageTreeTextExport {

enum class TTextKind { etText, etCsv, etHtml, etMarkDown, etXML };

struct TTextOptions {
    // Hidden pages and folders are written too.
    bool IsShowHideNode = true;
};

// The whole text, lines ended by CR LF; empty without a root.
QString BuildText(TTextKind kind, const TVellAbstractNode* root, const TTextOptions& options);
QString FileExtension(TTextKind kind);

// Every format drops the control characters it cannot hold; the plain text
// and Markdown, whose lines and indentation are the tree, turn line breaks
// and tabs into blanks.
QString EscapePlainText(const QString& text);
QString EscapeCsvField(const QString& text);
QString EscapeHtmlText(const QString& text);
QString EscapeXmlText(const QString& text);
QString EscapeMarkDownText(const QString& text);

// What an export reports to the user.
struct TExportOutcome {
    bool Written = false;
    QString Message;
};

// Writes text as UTF-8 with a byte-order mark, each line followed by CR LF,
// through the safe-write path. An empty text writes no file: the outcome
// says that nothing was exported.
TExportOutcome SaveText(const QString& text, const QString& fileName);

// The file name an export proposes: the project's name with the characters
// a file name may not hold replaced by "_", then the extension.
QString ProposedFileName(const QString& projectName, const QString& extension);

// The text shown when the export root is missing.
QString NothingToExportText();

} // namespace UPageTreeTextExport
