#pragma once
// Some values make or drop a component's children when they change (a
// repeater's cells come and go with its layout and its size). A step that
// keeps only such a value would, taken back, make the dropped children again
// from the seed and lose what they held; a component that lost children to
// the change is recorded whole beside the step.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TCommandBase;
class TVellComponent;

class TWholeComponentNotes {
public:
    // Keeps the component as it is when a change of one of the names may
    // restructure it; a component already noted keeps its first note.
    void Note(TVellComponent& com, const QStringList& names);
    bool IsEmpty() const { return FBefore.isEmpty(); }
    // The step followed by each noted component that lost a child, as it was
    // and as it is now; the step alone when none did.
    std::unique_ptr<TCommandBase> Wrap(std::unique_ptr<TCommandBase> step) const;

private:
    struct TNote {
        TVellComponent* Com;
        QString Xml;
        QStringList ChildIDs;
    };
    QList<TNote> FBefore;
};
