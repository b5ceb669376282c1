#pragma once
// A change to the project's page tree that undo takes back as a whole, such
// as the pages a page template added. The document's histories hold at most
// one: it is the newest step until any page's history takes or runs a step.
class TProjectStep {
public:
    virtual ~TProjectStep() = default;
    // Each answers false when the project no longer allows the step (run
    // mode holds it, or the pages were changed in between); the step is
    // then dropped and the project left as it is.
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
};
