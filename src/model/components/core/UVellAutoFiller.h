#pragma once
// Sample paragraphs for filling multi-line text components with
// placeholder text. The list is read once, from "paraDemo.dat" in the
// program's "dat" folder, one paragraph per line.
#include <QString>
#include <QStringList>

class TVellAutoFillTexter {
public:
    // One paragraph chosen at random, followed by CR LF; empty when there
    // are no paragraphs.
    static QString MakeText();

    // The list in use, read on first use; empty when the file is missing or
    // unreadable.
    static const QStringList& Paragraphs();
    // Replaces the list (tests, and a reload after an update).
    static void SetParagraphs(const QStringList& paragraphs);
    // Reads one paragraph per non-empty line; empty on any failure.
    static QStringList LoadParagraphs(const QString& fileName);
};
