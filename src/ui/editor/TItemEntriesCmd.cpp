/*
 * Keeps all interaction entries of a component as packed XML, once from before an edit and once
 * from after it, and imports one of the two to go back or forth. The constructor has to run before
 * the edit and TakeAfter after it. Both export in the same way, so comparing the packed bytes is
 * enough to see a change.
 */
#include "ui/editor/TItemEntriesCmd.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "ui/editor/TComponentCommandBase.h"

#include <pugixml.hpp>

#include <sstream>

namespace {

const char* const EntriesElement = "interactiveData";

} // namespace

TItemEntriesCmd::TItemEntriesCmd(TVellComponent& com)
    : FKey(ComKey(com)), FBefore(TComponentCommandBase::Pack(EntriesXml(com)))
{
}

bool TItemEntriesCmd::TakeAfter(TVellComponent& com)
{
    FAfter = TComponentCommandBase::Pack(EntriesXml(com));
    return FAfter != FBefore;
}

QString TItemEntriesCmd::EntriesXml(TVellComponent& com)
{
    const IVellInteractiveEntries* entries = com.InteractiveEntries();
    if (!entries)
        return {};
    pugi::xml_document document;
    entries->ExportXml(document.append_child(EntriesElement), com.ID());
    std::ostringstream text;
    document.save(text, "", pugi::format_raw);
    return QString::fromStdString(text.str());
}

void TItemEntriesCmd::Apply(const QByteArray& packed)
{
    TVellComponent* com = FindComByKey(FKey);
    IVellInteractiveEntries* entries = com ? com->InteractiveEntries() : nullptr;
    if (!entries)
        return;
    pugi::xml_document document;
    const std::string text = TComponentCommandBase::Unpack(packed).toStdString();
    // Parsing comes before the import, so text that does not parse leaves the component's entries
    // as they are.
    if (!document.load_string(text.c_str()))
        return;
    entries->ImportXml(document.child(EntriesElement), com->ID());
    com->Repaint();
}
