#pragma once
// Changes of a cell's structure repeated in the other attached cells of the
// repeater: a group made or dissolved, a component put into the cell or
// into a group inside it. The edited cell's change is the one recorded;
// doing it again or taking it back repeats itself in the other cells, so
// the step stays one. Groups dissolved in the cells are remembered under
// their repeat ID, so that making them again by undo gives them back the
// IDs they had in every cell.
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

class TVellComponent;
class TVellGroup;
class TVellRepeater;
class TVellRepeaterItem;
class TRepeaterMirror;

class TRepeaterStructure {
public:
    TRepeaterStructure(TVellRepeater& repeater, TRepeaterMirror& mirror) : FRepeater(repeater), FMirror(mirror) {}

    // made was made of members in container, which lies in cell.
    void Grouped(TVellRepeaterItem& cell, TVellGroup& container, TVellGroup& made,
                 const QList<TVellComponent*>& members);
    // The group of that repeat ID was dissolved in cell; groupID was its ID.
    void Ungrouped(TVellRepeaterItem& cell, const QString& groupRepeatID, const QString& groupID);
    // made was put into container, which lies in cell. Every attached cell
    // gets a copy; else the copies made and made itself are taken out of
    // their groups and EPlainError raised, the page as it was before.
    void Created(TVellRepeaterItem& cell, TVellGroup& container, TVellComponent& made);

    // The components standing for com in the other attached cells of its
    // repeater (none outside a repeater or in a detached cell).
    static QList<TVellComponent*> Counterparts(TVellComponent& com);
    static QString CreateFailureText();

private:
    QString RememberedID(const TVellRepeaterItem& cell, const QString& repeatID) const;
    static QString CellKey(const TVellRepeaterItem& cell, const QString& repeatID);
    // A group made again takes back the frame it had, however far that
    // reached beyond its children.
    void RestoreBounds(const TVellRepeaterItem& cell, TVellGroup& group) const;

    TVellRepeater& FRepeater;
    TRepeaterMirror& FMirror;
    // Cell and repeat ID of a dissolved group to the ID it had.
    QHash<QString, QString> FDissolvedIDs;
    QHash<QString, QRectF> FDissolvedBounds;
    // ID of a dissolved group of the edited cell to its repeat ID.
    QHash<QString, QString> FDissolvedRepeatIDs;
};
