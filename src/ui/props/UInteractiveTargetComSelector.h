#pragma once
// Completes a request to make a component the target of an interaction of
// another (a dropped link point or a pick in the target picker): the
// settings dialog chooses the event and the command, the target may refuse,
// and the command with its parameter is added as one step. A content panel
// already targeted with the command under the event only takes the
// parameter.
#include "model/components/core/UVellInteractionIntf.h"
#include "ui/editor/UInteractiveEdits.h"

#include <QString>
#include <QVariant>

#include <functional>

class QDialog;
class TInteractiveEntry;
class TVellPageWorker;

class TInteractiveTargetComSelector {
public:
    explicit TInteractiveTargetComSelector(TVellPageWorker* worker);

    // Runs a dialog modally and answers its result; tests replace it.
    std::function<int(QDialog& dialog)> RunDialog;
    // Shows a refusal; tests replace it.
    std::function<void(const QString& text)> ShowRefusal;

    // True when an interaction was added or updated (one step recorded);
    // result is then the new position.
    bool Done(TVellComponent* source, TInteractiveEntry* entry, TInteractiveRecord& result, const QVariant& value,
              const QString& paramName, const QString& newTargetID);

private:
    bool Reuse(TVellComponent& source, int entryIndex, const QString& eventType, TVellComponent& target,
               const QString& cmdName, const QString& paramName, const QVariant& value, TInteractiveRecord& result);

    TVellPageWorker* FPageWorker;
    TInteractiveEdits FEdits;
};
