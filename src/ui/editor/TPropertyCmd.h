#pragma once
// Property values changed on existing components: taking the step back sets
// the old values again, making it again the new ones.
#include "model/history/TCommandBase.h"

#include <QList>
#include <QVariant>

#include <utility>

class TPropertyCmd : public TCommandBase {
public:
    struct TPropEntry {
        QString CtrlName;
        QString PropName;
        QVariant Value;
        QVariant OldValue;
        // Both values are held as compressed text (long texts such as
        // point lists stay small for the life of the step).
        bool IsCompress = false;
    };

    // Select the changed components after each step; the style copy turns
    // it off so that the selection stays on the format painter's source.
    bool IsAutoSelected = true;

    // The number of components.
    int Count() const override { return int(FPropContent.size()); }
    bool HasChange() const override;
    void Execute() override { Apply(true); }
    void UnExecute() override { Apply(false); }

    // Nothing for a null component, nor for equal values when isCompareEqual.
    // A component and property already held keep their first entry.
    void AddPropValue(TVellComponent* com, const QString& propName, const QVariant& oldValue,
                      const QVariant& newValue, bool isCompress, bool isCompareEqual);

private:
    void Apply(bool useOld);
    static void SetValue(TVellComponent& com, const TPropEntry& entry, bool useOld);

    // In the order the components were added, so that steps replay the same
    // way every time.
    QList<std::pair<QString, QList<TPropEntry>>> FPropContent;
};

// Values a component lowers to fit a smaller size (its corner radius). A
// size step records them beside the size, so that undo gives them back.
using TSizeBoundValues = QList<std::pair<QString, QVariant>>;
TSizeBoundValues SizeBoundValuesOf(TVellComponent* com);
// Adds, after the size entries, each of before's values that the step changed.
void AddSizeBoundChanges(TPropertyCmd& command, TVellComponent* com, const TSizeBoundValues& before);

