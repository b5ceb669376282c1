#pragma once
// Names of components in the rows that list them (the target picker, the
// targets of an interaction). A new page soon holds two components named
// "Button": a row names the component's place as well whenever another
// component of the page carries the same name, so that the user can tell
// which one a row stands for.
#include <QHash>
#include <QString>

class TVellComponent;
class TVellGroup;

class TComRowNames {
public:
    // Counts the names of every component under the group, at any depth.
    explicit TComRowNames(const TVellGroup* root);

    // The component's caption, or its kind's name when it has none.
    static QString PlainName(const TVellComponent& com);
    // The plain name, followed by where the component sits on the page
    // when another component there has the same name; empty without one.
    QString RowName(const TVellComponent& com) const;
    // The kind and the place, for a row's hint.
    QString Hint(const TVellComponent& com) const;

private:
    void Count(const TVellGroup& group);
    QString PlaceText(const TVellComponent& com) const;

    const TVellGroup* FRoot = nullptr;

    QHash<QString, int> FNameCounts;
};
