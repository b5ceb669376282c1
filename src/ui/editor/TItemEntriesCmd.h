#pragma once
// Every interaction entry of one component replaced at once: a text edit of
// a kind that keeps an entry per item drops the entries of the items it
// removes, and taking the edit back must bring them back with their events.
#include "model/history/TCommandBase.h"

#include <QByteArray>

class TItemEntriesCmd : public TCommandBase {
public:
    // The component's entries as they are, to be compared after the edit.
    explicit TItemEntriesCmd(TVellComponent& com);
    // Takes the entries as they are now as the new ones; false when the edit
    // left them as they were (the command is then not worth keeping).
    bool TakeAfter(TVellComponent& com);

    int Count() const override { return 1; }
    void Execute() override { Apply(FBefore); }
    void UnExecute() override { Apply(FAfter); }

    // The component's "interactiveData" element as text; empty without
    // entries.
    static QString EntriesXml(TVellComponent& com);

private:
    void Apply(const QByteArray& packed);

    QString FKey;
    QByteArray FBefore;
    QByteArray FAfter;
};
