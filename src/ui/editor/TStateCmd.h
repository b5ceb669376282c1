#pragma once
// States given to existing components: taking the step back puts each
// component's state list as it was, making it again as it became. The lists
// are held as plain values, since the components themselves are re-created
// between steps.
#include "model/history/TCommandBase.h"

#include <QList>
#include <QVariant>

#include <utility>

class TStateCmd : public TCommandBase {
public:
    struct TStateValue {
        QString PropName;
        QString StateType;
        bool IsChecked = false;
        QVariant Value;
        QVariant OldValue;
        bool operator==(const TStateValue&) const = default;
    };
    using TStateValues = QList<TStateValue>;

    int Count() const override { return int(FEntries.size()); }
    bool HasChange() const override;
    void Execute() override { Apply(true); }
    void UnExecute() override { Apply(false); }
    // Call before and after the component's states change.
    void NoteBefore(TVellComponent& com);
    void NoteAfter(TVellComponent& com);

    static TStateValues StatesOf(const TVellComponent& com);
    static void SetStates(TVellComponent& com, const TStateValues& values);

private:
    struct TEntry {
        QString Key;
        TStateValues Before;
        TStateValues After;
    };
    void Apply(bool useBefore);
    QList<TEntry> FEntries;
};
