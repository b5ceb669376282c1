/*
 * Checks and escapes the strings the package is built from; the functions keep no state between
 * calls. Some refuse bad input (IsValidScriptID, IsSafeEntryName) and leave the consequence to the
 * caller, while the others turn input into something usable. ScriptElement inserts its arguments
 * as they are, so a caller must check the ID and escape the text beforehand.
 */
#include "model/htmlexport/UHtmlPackageText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// IDs the player gives its own data blocks.
bool IsReservedID(const QString& id)
{
    return id == QLatin1String("main") || id.startsWith(QLatin1String("plv-"));
}

} // namespace

bool THtmlPackageText::IsValidScriptID(const QString& id)
{
    // No quote or angle bracket is in the set, so an ID cannot close the quoted attribute
    // ScriptElement puts it in.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_{}-]{1,64}$"));
    return pattern.match(id).hasMatch() && !IsReservedID(id);
}

QString THtmlPackageText::EscapeScriptText(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        // Backslashes of the text are doubled so that they can be told from the inserted ones:
        // C:\a</b becomes C:\\a<\/b.
        if (c == QLatin1Char('\\')) {
            result += QStringLiteral("\\\\");
        } else {
            result += c;
            // "<\/" and "<\!": no end tag, no comment opening.
            if (c == QLatin1Char('<') && (next == QLatin1Char('/') || next == QLatin1Char('!')))
                result += QLatin1Char('\\');
        }
    }
    return result;
}

QByteArray THtmlPackageText::ScriptSafeJson(const QByteArray& json)
{
    QByteArray result;
    result.reserve(json.size());
    for (const char c : json) {
        if (c == '<')
            result += "\\u003c";
        else if (c == '>')
            result += "\\u003e";
        else if (c == '&')
            result += "\\u0026";
        else
            result += c;
    }
    return result;
}

QString THtmlPackageText::ScriptElement(const QString& id, const QString& type, const QString& escapedText)
{
    // One arg call with all three values fills the places in a single pass. Chained calls would
    // also replace a "%2" that happens to stand in a page's text.
    return QStringLiteral("<script id='%1' type='%2'>%3</script>\n").arg(id, type, escapedText);
}

QString THtmlPackageText::SafeFileName(const QString& title, const QString& fallback)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar c : title) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c))
            name += QLatin1Char('_');
        else
            name += c;
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // The cut comes before the trailing dots are removed, because it may itself leave a dot at the
    // end. The title " ..a/b. " goes through " ..a_b. ", "..a_b." and "a_b." to "a_b"; "..." ends
    // as the fallback.
    name = name.left(80).trimmed();
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.isEmpty() ? fallback : name;
}

bool THtmlPackageText::IsSafeEntryName(const QString& name)
{
    // A colon in second place is refused as a drive prefix, as in "C:x".
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // "a/" splits into "a" and an empty last part and passes; "a//b" has its empty part in the
        // middle and is refused.
        const QString& part = parts.at(i);
        // A folder entry ends with "/", which leaves one empty last part.
        if (part.isEmpty() && i + 1 == parts.size() && i > 0)
            continue;
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}
