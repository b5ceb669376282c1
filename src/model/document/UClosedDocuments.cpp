#include "model/document/UClosedDocuments.h"

#include "model/document/UVellDocument.h"
#include "platform/rtl/TScheduler.h"

TClosedDocuments& TClosedDocuments::Instance()
{
    static TClosedDocuments closed;
    return closed;
}

TClosedDocuments::~TClosedDocuments()
{
    FreeAll();
}

void TClosedDocuments::SetAside(std::unique_ptr<TVellDocument> document, std::unique_ptr<QByteArray> bytes)
{
    if (!document && !bytes)
        return;
    FWaiting.emplace_back(std::move(document), std::move(bytes));
    Rtl::TScheduler& scheduler = Rtl::TScheduler::Instance();
    if (!scheduler.IsPending(FFreeCall))
        FFreeCall = scheduler.CallLater(0, [] { Instance().FreeAll(); });
}

void TClosedDocuments::FreeAll()
{
    // Taken out first: a document's end may close another one.
    std::vector<std::pair<std::unique_ptr<TVellDocument>, std::unique_ptr<QByteArray>>> waiting;
    waiting.swap(FWaiting);
    // Documents first: their entries may point into the archive bytes.
    for (auto& entry : waiting)
        entry.first.reset();
}
