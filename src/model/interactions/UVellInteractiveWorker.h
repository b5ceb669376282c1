#pragma once
// Runs one started behaviour: its checked targets one after another or
// together, and reports once when all of them have finished.
#include "model/interactions/UVellInteractiveTargetWorker.h"

class TInteractiveWorker : public TInteractiveWorkBase {
public:
    explicit TInteractiveWorker(TVellComponent* source);
    ~TInteractiveWorker() override { NotifyFreeing(); }

    QString ID() const { return FID; }
    TVellComponent* Source() const { return FSource.get(); }
    TInteractiveBehaviour* Behaviour() const { return FBehaviour.get(); }
    const TOwningList<TInteractiveTargetWorker>& Items() const { return FItems; }
    // The source itself, or a running target aimed at the component.
    bool Occupies(const TVellComponent* com) const;

    void Start(TInteractiveBehaviour* behaviour);
    void Terminate();

private:
    void TargetFinished(bool isByTerminate);

    QString FID;
    TComRef FSource;
    TInteractiveRef<TInteractiveBehaviour> FBehaviour;
    TOwningList<TInteractiveTargetWorker> FItems;
    int FItemFinishCount = 0;
    bool FTerminating = false;
};
