#include "model/document/UVellLostMasters.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "model/document/UVellAbstractPageDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"

#include <cstring>
#include <exception>
#include <sstream>

namespace {

void CollectContentNodes(TVellAbstractNode* root, QList<TVellAbstractPage*>& out)
{
    for (TVellAbstractNode* child : root->AllNodeItems()) {
        if (child->NodeDataType() == TNodeDataType::ndtPageData ||
            child->NodeDataType() == TNodeDataType::ndtMasterPageData)
            out.append(static_cast<TVellAbstractPage*>(child));
        CollectContentNodes(child, out);
    }
}

QString ElementText(pugi::xml_node element)
{
    std::ostringstream out;
    element.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

void WarnUnreadable(const TVellAbstractPage& page, const std::exception& error)
{
    // A damaged page is told about when it is shown; nothing to mend here.
    TLogger::GetInstance()->Warn("Lost masters: " + page.ID() + ": " + QString::fromUtf8(error.what()));
}

} // namespace

void TLostMasterRepair::Start()
{
    FMasterExists.clear();
    for (TVellAbstractPage* node : ContentNodes()) {
        if (node->IsLoaded())
            RepairLoaded(*node);
        else
            FUnchecked.insert(node->ID());
    }
}

void TLostMasterRepair::PageRead(TVellAbstractPage& page, const QByteArray& stored)
{
    // Run mode and exports change nothing: what they read stays unchecked
    // until the editor reads it (they have the rest checked before they start).
    if (TVellAbstractDocument::IsHeld() || !FUnchecked.remove(page.ID()))
        return;
    FMasterExists.clear();
    if (!EveryNamedMasterExists(stored))
        RepairLoaded(page);
}

void TLostMasterRepair::Finish()
{
    if (FUnchecked.isEmpty() || TVellAbstractDocument::IsHeld())
        return;
    FMasterExists.clear();
    for (TVellAbstractPage* node : ContentNodes()) {
        if (!FUnchecked.remove(node->ID()))
            continue;
        if (node->IsLoaded())
            RepairLoaded(*node);
        else
            CheckUnread(*node);
    }
    // Pages removed since the open are nothing to check any more.
    FUnchecked.clear();
}

void TLostMasterRepair::BeforeWrite()
{
    if (FUnchecked.isEmpty() || TVellAbstractDocument::IsHeld())
        return;
    FMasterExists.clear();
    for (TVellAbstractPage* node : ContentNodes()) {
        if (!node->IsModified() || !FUnchecked.remove(node->ID()))
            continue;
        if (node->IsLoaded())
            RepairLoaded(*node);
        else
            CheckUnread(*node);
    }
    if (MadeCount() > 0)
        Finish();
}

QList<TVellAbstractPage*> TLostMasterRepair::ContentNodes() const
{
    QList<TVellAbstractPage*> nodes;
    for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(FDocument.MainModule()),
                                    static_cast<TVellAbstractNode*>(FDocument.TrashModule()),
                                    static_cast<TVellAbstractNode*>(FDocument.MasterModule())})
        if (root)
            CollectContentNodes(root, nodes);
    return nodes;
}

void TLostMasterRepair::CheckUnread(TVellAbstractPage& page)
{
    IDocumentDataStore& store = FDocument.DataStore();
    const QString path = page.GetPath();
    if (!store.IsExist(path))
        return;
    QByteArray stored;
    try {
        stored = store.LoadResource(path);
        if (EveryNamedMasterExists(stored))
            return;
        page.LoadPage();
    } catch (const std::exception& error) {
        WarnUnreadable(page, error);
        return;
    }
    if (RepairLoaded(page) || !page.IsLoaded())
        return;
    // Nothing was lost after all (the parser read the reference otherwise):
    // the page goes back unread, as it was stored, so a save copies it as is.
    store.AddResource(path, stored);
    page.RecyclePage();
}

// Reads each masterID="..." of the stored text as the writer writes it;
// anything written otherwise (other quotes, spaces, escaped characters)
// leaves the answer to the parser.
bool TLostMasterRepair::EveryNamedMasterExists(const QByteArray& text)
{
    static constexpr char Key[] = "masterID";
    static constexpr size_t KeyLength = sizeof(Key) - 1;
    const char* at = text.constData();
    const char* const end = at + text.size();
    // The glibc search skips through the text; QByteArray's hashed search
    // took a sixth of an open of a large project.
    while (const char* found = static_cast<const char*>(::memmem(at, size_t(end - at), Key, KeyLength))) {
        const char* value = found + KeyLength;
        if (end - value < 2 || value[0] != '=' || value[1] != '"')
            return false;
        value += 2;
        const char* close = static_cast<const char*>(std::memchr(value, '"', size_t(end - value)));
        if (!close)
            return false;
        const QByteArray id(value, close - value);
        if (id.contains('&') || (!id.trimmed().isEmpty() && !MasterExists(QString::fromUtf8(id))))
            return false;
        at = close + 1;
    }
    return true;
}

// Most pages name the same few masters: each is looked up once a check.
bool TLostMasterRepair::MasterExists(const QString& id)
{
    auto known = FMasterExists.constFind(id);
    if (known == FMasterExists.cend())
        known = FMasterExists.insert(id, FDocument.FindMasterByID(id) != nullptr);
    return known.value();
}

// The page stays loaded and marked: the repair is the document's own
// change, kept out of the page's history, and the next save writes it.
bool TLostMasterRepair::RepairLoaded(TVellAbstractPage& page)
{
    TVellAbstractPageDocument* content = page.LoadedContent();
    if (!content)
        return false;
    bool changed = false;
    ForEachXmlElement(content->ControlsData(), "control", [&](pugi::xml_node control) {
        changed = RepairInstance(control) || changed;
    });
    if (!changed)
        return false;
    TVellAbstractDocument::NoteUnrecordedChange(&page);
    // The made master lists the page now, as viewing it would: a page only
    // viewed after the next open must find nothing to change.
    if (page.NodeDataType() == TNodeDataType::ndtPageData)
        FDocument.RefreshMasterReferenceInPage(static_cast<TVellPage*>(&page));
    return true;
}

bool TLostMasterRepair::RepairInstance(pugi::xml_node control)
{
    if (std::strcmp(control.attribute("controlTypeID").value(), "Master") != 0)
        return false;
    pugi::xml_attribute id = control.attribute("masterID");
    const QString masterID = QString::fromUtf8(id.value());
    if (masterID.trimmed().isEmpty() || FDocument.FindMasterByID(masterID))
        return false;
    QString& madeID = FMade[masterID];
    if (madeID.isEmpty())
        madeID = MakeMaster(control);
    id.set_value(madeID.toUtf8().constData());
    return true;
}

// The master's content is the instance's element as it was stored, its own
// reference included, which the instance's next reading replaces.
QString TLostMasterRepair::MakeMaster(pugi::xml_node control)
{
    TVellMasterPage* master = FDocument.AddMaster(QString());
    if (!master)
        throw EKarvexError(QStringLiteral("The master page could not be added."));
    master->MasterDocument()->LoadFromXml(ElementText(control));
    master->MasterDocument()->MasterCtrlData().attribute("masterID").set_value(master->ID().toUtf8().constData());
    FDocument.SavePageDataToStore(master);
    TVellAbstractDocument::NoteUnrecordedChange(master);
    return master->ID();
}
