#include "model/document/UVellLostMasters.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"

#include <QHash>

#include <cstring>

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

} // namespace

// Repairing what opening found is the document's own change: it marks the
// pages it repaired as the document does.
class TLostMasterRepair {
public:
    explicit TLostMasterRepair(TVellDocument& document) : FDocument(document) {}

    // Opening stays a byte search per page for projects without lost masters.
    void Run()
    {
        QList<TVellAbstractPage*> nodes;
        for (TVellAbstractNode* root : {static_cast<TVellAbstractNode*>(FDocument.MainModule()),
                                        static_cast<TVellAbstractNode*>(FDocument.TrashModule()),
                                        static_cast<TVellAbstractNode*>(FDocument.MasterModule())})
            if (root)
                CollectContentNodes(root, nodes);
        for (TVellAbstractPage* node : nodes)
            if (MayNameALostMaster(*node))
                RepairNode(*node);
    }

    int MadeCount() const { return int(FMade.size()); }

private:
    // Only a content that may name a master no longer in the project is
    // parsed: most projects' pages name masters that exist, and parsing and
    // storing each of them again was most of the open of a large project.
    bool MayNameALostMaster(TVellAbstractPage& node)
    {
        if (node.IsLoaded())
            return true;
        const QString path = node.GetPath();
        if (!FDocument.DataStore().IsExist(path))
            return false;
        QByteArray text;
        try {
            text = FDocument.DataStore().LoadResource(path);
        } catch (const std::exception& error) {
            // A damaged page is told about when it is shown; nothing to mend here.
            TLogger::GetInstance()->Warn("RecreateLostMasters: " + node.ID() + ": " + QString::fromUtf8(error.what()));
            return false;
        }
        return !EveryNamedMasterExists(text);
    }

    // Reads each masterID="..." of the stored text as the writer writes it;
    // anything written otherwise (other quotes, spaces, escaped characters)
    // leaves the answer to the parser.
    bool EveryNamedMasterExists(const QByteArray& text)
    {
        static constexpr char Key[] = "masterID";
        static constexpr size_t KeyLength = sizeof(Key) - 1;
        const char* at = text.constData();
        const char* const end = at + text.size();
        // The glibc search skips through the text; QByteArray's hashed
        // search took a sixth of an open of a large project.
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

    // Most pages name the same few masters: each is looked up once.
    bool MasterExists(const QString& id)
    {
        auto known = FMasterExists.constFind(id);
        if (known == FMasterExists.cend())
            known = FMasterExists.insert(id, FDocument.FindMasterByID(id) != nullptr);
        return known.value();
    }

    void RepairNode(TVellAbstractPage& node)
    {
        const bool wasLoaded = node.IsLoaded();
        TVellAbstractPageDocument* content = nullptr;
        try {
            content = node.AbstractPageDocument();
        } catch (const std::exception& error) {
            // A damaged page is told about when it is shown; nothing to mend here.
            TLogger::GetInstance()->Warn("RecreateLostMasters: " + node.ID() + ": " + QString::fromUtf8(error.what()));
            return;
        }
        const pugi::xml_node controls = content ? content->ControlsData() : pugi::xml_node();
        bool changed = false;
        ForEachXmlElement(controls, "control", [&](pugi::xml_node control) {
            changed = RepairInstance(control) || changed;
        });
        // Loading took the content out of the data store: it goes back, and
        // the page is unloaded again, which clears the mark: mark after.
        if (!wasLoaded)
            FDocument.SavePageDataToStore(&node);
        if (changed)
            TVellAbstractDocument::NoteUnrecordedChange(&node);
    }

    bool RepairInstance(pugi::xml_node control)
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

    // The master's content is the instance's element as it was stored, its
    // own reference included, which the instance's next reading replaces.
    QString MakeMaster(pugi::xml_node control)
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

    TVellDocument& FDocument;
    QHash<QString, bool> FMasterExists; // master ID -> whether the project holds it
    QHash<QString, QString> FMade; // lost ID -> ID of the master made for it
};

int RecreateLostMasters(TVellDocument& document)
{
    TLostMasterRepair repair(document);
    repair.Run();
    return repair.MadeCount();
}
