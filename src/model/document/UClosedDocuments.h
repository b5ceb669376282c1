#pragma once
// Closed projects wait here and are freed on the event loop's next turn, so
// that opening another project shows its first page without first waiting
// for the thousands of nodes and entries of the last one to be freed. A
// document set aside is cut off from everything that may die before it.
// Main thread only.
#include <QByteArray>

#include <memory>
#include <utility>
#include <vector>

class TVellDocument;

class TClosedDocuments {
public:
    static TClosedDocuments& Instance();
    // Frees whatever is still waiting.
    ~TClosedDocuments();

    // Takes the document and the archive bytes it was read from; both are
    // freed on the event loop's next turn (or by FreeAll, whichever is first).
    void SetAside(std::unique_ptr<TVellDocument> document, std::unique_ptr<QByteArray> bytes);
    // Frees every document waiting now; the program calls it before it ends.
    void FreeAll();
    int Count() const { return int(FWaiting.size()); }

private:
    TClosedDocuments() = default;

    std::vector<std::pair<std::unique_ptr<TVellDocument>, std::unique_ptr<QByteArray>>> FWaiting;
    quint64 FFreeCall = 0;
};
