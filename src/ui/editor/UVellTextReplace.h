#pragma once
// Replacing a text in the texts of text components: on the page on the
// canvas (through its live components) and in stored pages and masters
// (through their XML), loaded or not. Replacements bypass the undo history;
// every page or master that changed is marked modified, so that the next
// save writes it whether it is loaded or not.
#include <QString>

class TVellAbstractDocument;
class TVellAbstractNode;
class TVellAbstractPage;
class TVellGroup;
class TVellPageWorker;
namespace pugi {
class xml_node;
}

struct TTextReplaceResult {
    int Replacements = 0; // occurrences replaced
    int Pages = 0; // pages and masters changed
    bool Locked = false; // the current page may not be edited by this user

    TTextReplaceResult& operator+=(const TTextReplaceResult& other)
    {
        Replacements += other.Replacements;
        Pages += other.Pages;
        return *this;
    }
};

class TVellTextReplace {
public:
    // find must not be empty; the comparison is case-sensitive.
    TVellTextReplace(QString find, QString replaceWith);

    // Occurrences of find in text, counted without overlap from the left
    // (as QString::replace consumes them).
    static int CountOccurrences(const QString& text, const QString& find);
    // A node may be edited: a master, a page of a personal project, or a
    // team page this user has locked for editing.
    static bool IsEditable(const TVellAbstractNode& node);

    // The current page with the masters it places.
    TTextReplaceResult ReplaceOnCurrentPage(TVellPageWorker& worker) const;
    // The current page, then every other page and master that may be edited.
    TTextReplaceResult ReplaceInAllPages(TVellPageWorker& worker) const;

    // The live components below group, recursively (masters included).
    int ReplaceInGroup(TVellGroup& group) const;
    // A page or master not on the canvas, through its stored XML; marks it
    // modified when anything changed. Pages counts 1 then.
    TTextReplaceResult ReplaceInStoredPage(TVellAbstractPage& page) const;

private:
    int ReplaceInLivePage(TVellPageWorker& worker) const;
    // The stored components' texts; answers how many it replaced.
    int ReplaceInStoredControls(pugi::xml_node controls) const;

    QString FFind;
    QString FReplaceWith;
};
