/*
 * Swaps the complete attribute list of the page document's root node between two stored copies,
 * then has the page worker react to the restored frame.
 */
#include "ui/editor/TPageSizeCmd.h"

#include "base/core/Error.h"
#include "model/document/UVellPageDocument.h"
#include "ui/editor/UVellPageWorker.h"

TPageSizeCmd::TAttributes TPageSizeCmd::FrameAttributes(const TVellPageDocument& document)
{
    // Names and values are copied into byte arrays, as pugixml's pointers stay tied to the
    // document.
    TAttributes attributes;
    for (pugi::xml_attribute a : document.RootNode().attributes())
        attributes.append({QByteArray(a.name()), QByteArray(a.value())});
    return attributes;
}

void TPageSizeCmd::Apply(const TAttributes& attributes)
{
    auto* worker = dynamic_cast<TVellPageWorker*>(FPageWorker);
    TVellPageDocument* document = worker ? worker->CurrentPageDocument() : nullptr;
    if (!document)
        throw EKarvexError(QStringLiteral("The page of the step is not on the canvas."));
    pugi::xml_node root = document->RootNode();
    // Clearing first drops attributes that the stored list lacks and keeps the stored order.
    root.remove_attributes();
    for (const auto& [name, value] : attributes)
        root.append_attribute(name.constData()).set_value(value.constData());
    worker->PageFrameRestored();
}
