#pragma once
// The page histories the editor keeps for a document. The document holds
// them, so that every save of the document, whoever asks for it, moves their
// saved steps together with the pages' modified marks.
class IDocumentHistories {
public:
    virtual ~IDocumentHistories() = default;
    // The file now holds every page as it is: each history's current step
    // becomes its saved step.
    virtual void MarkAllSaved() = 0;
};
