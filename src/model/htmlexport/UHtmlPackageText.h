#pragma once
// The texts the HTML package is assembled from. Everything that comes from a
// project (page XML, IDs, titles, entry names) passes through here before it
// lands in the start page or becomes a file name, so that no project content
// can end a script element early or write outside the package.
#include <QByteArray>
#include <QString>

class THtmlPackageText {
public:
    // Page and master IDs become script element IDs: letters, digits, "-",
    // "_", "{" and "}", at most 64 characters, and never one of the IDs the
    // player keeps for itself.
    static bool IsValidScriptID(const QString& id);
    // The text of a data block inside a script element: each backslash is
    // doubled and each "<" that starts "</" or "<!" gets a backslash after
    // it, so that "</script>" and "<!--" cannot appear; the player undoes it
    // by dropping every backslash that escapes the character after it.
    static QString EscapeScriptText(const QString& text);
    // JSON text that can stand inside a script element: every "<", ">" and
    // "&" written as a \u escape, which any JSON reader reads back unchanged.
    static QByteArray ScriptSafeJson(const QByteArray& json);
    // One script element holding a data block.
    static QString ScriptElement(const QString& id, const QString& type, const QString& escapedText);
    // A file name made from a title: no "/", "\", control characters or
    // characters Windows refuses, no leading dots, at most 80 characters;
    // fallback when nothing is left.
    static QString SafeFileName(const QString& title, const QString& fallback);
    // An archive entry name that stays inside the folder it is unpacked
    // into: relative, "/"-separated, no "." or ".." part, no control
    // characters.
    static bool IsSafeEntryName(const QString& name);
};
