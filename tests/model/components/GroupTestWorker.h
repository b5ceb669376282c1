/*
 * Plays the page behind a root group, so that group code can run in a test without an editor.
 * Groups call back through IVellGroupPageWorker; several answers come from public fields a test
 * may change, and many requests leave a trace in lists and counters. Load fills the root from XML
 * such as Ctl and Controls build, and Enter picks the group being edited. Both ungroup calls end
 * in Dissolve, which moves children by writing them to XML and reading them back under the parent.
 */
#pragma once
// A page worker for group tests: it owns a root group, records what groups
// ask of it, and dissolves groups the way the editor's ungroup does (the
// children move into the parent at the group's place, keeping their IDs and
// their positions on the page).
#include "ComTestKinds.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/components/core/UVellRootGroup.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <sstream>
#include <vector>

namespace GroupTest {

class TFakeGroupWorker : public ComTest::TFakePageLayer, public IVellGroupPageWorker {
public:
    TFakeGroupWorker()
    {
        Platform = TVellPlatform::MtWeb;
        RootOwner = TVellRootGroup::CreateRoot(this);
        Root = RootOwner.get();
        Root->SetBounds(0, 0, 400, 600);
        Active = Root;
    }

    std::unique_ptr<TVellRootGroup> RootOwner;
    // A plain pointer to what RootOwner holds, so it must not be deleted or outlive the worker.
    TVellRootGroup* Root = nullptr;
    TVellGroup* Active = nullptr;
    bool CurrentPage = true;
    bool Clearing = false;
    int SelectionUpdates = 0;
    // Requests in the order they came, as a bare name or as name, colon and component ID, for
    // example "EndEdit:g1". Callbacks with empty bodies leave nothing here.
    QStringList Calls;
    std::vector<QPointF> Presses;
    std::vector<TGroupUndoCommand> Undo;
    std::vector<TPageContentChangedType> Changes;

    bool HasCurrentPage() const override { return CurrentPage; }
    bool IsClearingPage() const override { return Clearing; }
    TVellGroup* ActiveGroup() override { return Active; }
    TVellRootGroup* WorkerRootGroup() override { return Root; }
    void UpdateSelection() override { ++SelectionUpdates; }
    void RefreshSelectFrame() override { Calls << "RefreshSelectFrame"; }
    void OffsetSelection(float, float, bool) override {}
    void WorkerMouseDown(Fmx::TMouseButton, Fmx::TShiftState, const QPointF& point) override
    {
        Presses.push_back(point);
    }
    void EndEditGroup(TVellGroup* group, bool, bool) override
    {
        Calls << "EndEdit:" + group->ID();
        // The flag is cleared for whichever group is passed, but Active and the selection change
        // only when that group was the active one.
        group->SetIsEditing(false);
        // The group that was edited becomes the selection of its parent.
        if (Active == group) {
            Active = dynamic_cast<TVellGroup*>(group->ParentGroup());
            if (Active)
                Active->SelOneItem(group);
        }
    }
    void UnGroup(bool, bool isSel, QList<TVellComponent*>* result) override
    {
        Calls << "UnGroup";
        // Works on the single selected item of the active group. With no active group, or a
        // selected item that is not a group, the call is still recorded but result is left
        // untouched.
        if (auto* group = Active ? AsVellGroup(Active->GetSelOneItem()) : nullptr)
            Dissolve(group, isSel, result);
    }
    void UnGroupItem(TVellGroup* group, bool, bool isSel, QList<TVellComponent*>* result) override
    {
        Calls << "UnGroupItem:" + group->ID();
        Dissolve(group, isSel, result);
    }
    QRectF AvailableArea{0, 0, 800, 600};
    QRectF GetComsAvailablePositionArea() const override { return AvailableArea; }
    // Accepts the requested position unchanged, so AvailableArea never clamps it here.
    QPointF VerifyComPos(float x, float y, float, float) const override { return QPointF(x, y); }
    void RecordComLayoutRatios(TVellComponent*, TVellGroup*) override {}
    // Records the request only; the component keeps its bounds.
    void AdjustComBound(TVellComponent* com, float, float, TVellGroup*) override { Calls << "Adjust:" + com->ID(); }
    void ClearInvalidInteractiveTarget(const QList<TVellComponent*>&) override {}
    void StartOnLoadInteraction(TVellGroup* group) override { Calls << "OnLoad:" + group->ID(); }
    // Master documents' children by master ID.
    QMap<QString, QString> Masters;
    // An unknown ID gives an empty string.
    QString MasterChildrenXml(const QString& masterID) override { return Masters.value(masterID); }
    void AttachCurveAdjuster(TVellComponent*) override {}
    void CloseCurvedLineAdjuster() override {}
    void ClearInPlaceTextEditor() override {}
    void ContentChanged(TPageContentChangedType type) override { Changes.push_back(type); }
    void AddUndoCommand(const TGroupUndoCommand& command) override { Undo.push_back(command); }

    // Loads a page's "controls" as the page worker does.
    void Load(const QString& controlsXml)
    {
        QList<TVellComponent*> result;
        Root->CreateComItemsByXMLStr(controlsXml, result, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual,
                                     false);
    }
    TVellComponent* Com(const QString& id) const { return Root->GetComByID(id, true); }
    TVellGroup* Group(const QString& id) const { return AsVellGroup(Com(id)); }
    // Makes a group the edited, active group.
    void Enter(TVellGroup* group)
    {
        // Sets the state directly: nothing is added to Calls, and a group that was active before
        // keeps its editing flag.
        group->SetIsEditing(true);
        Active = group;
    }
    // The IDs of a group's children in stacking order, "," joined.
    static QString Ids(const TVellGroup* group)
    {
        QStringList ids;
        for (const TVellComponent* com : group->Items())
            ids << com->ID();
        return ids.join(',');
    }
    static QString Text(pugi::xml_node node)
    {
        std::ostringstream out;
        // Raw format adds no indents or line breaks, so two results can be compared as plain
        // strings.
        node.print(out, "", pugi::format_raw);
        return QString::fromStdString(out.str());
    }

private:
    void Dissolve(TVellGroup* group, bool isSel, QList<TVellComponent*>* result)
    {
        auto* parent = dynamic_cast<TVellGroup*>(group->ParentGroup());
        // Parent and place are read while the group is still in its parent, since both are needed
        // after it is removed.
        const int index = group->ZOrder();
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        int z = index;
        for (TVellComponent* child : group->Items()) {
            pugi::xml_node element = controls.append_child("control");
            child->ComPropertyToXML(element);
            // Child positions are relative to the group, so its offset is added: a child at 5 in a
            // group at 30 lands at 35. The cast drops fractions. In pugixml, setting a missing
            // attribute does nothing, so ComPropertyToXML must have written x, y and zOrder first.
            element.attribute("x").set_value(int(child->X() + group->X()));
            element.attribute("y").set_value(int(child->Y() + group->Y()));
            // Children take consecutive places from the group's own: a group at 2 with three
            // children gives 2, 3 and 4.
            element.attribute("zOrder").set_value(z++);
        }
        // Done before the removal so that Active does not keep pointing at the group taken out.
        if (Active == group)
            Active = parent;
        parent->RemoveChildCom(group, false, false);
        QList<TVellComponent*> moved;
        parent->CreateComItemsByXMLNode(controls, &moved, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqualEx,
                                        false);
        if (isSel) {
            for (TVellComponent* com : moved)
                parent->AddComToSelItems(com);
            parent->SelCurrentItems();
        }
        // Replaces whatever the caller's list held; a null result is allowed.
        if (result)
            *result = moved;
    }
};

// A "control" element for page XML.
inline QString Ctl(const QString& type, const QString& id, int x, int y, int w, int h, int z,
                   const QString& children = QString())
{
    // The ID and type go in without XML escaping, so callers must pass text that is valid inside
    // an attribute.
    QString text = QStringLiteral("<control controlID=\"%1\" controlTypeID=\"%2\" x=\"%3\" y=\"%4\" w=\"%5\" "
                                  "h=\"%6\" zOrder=\"%7\"")
                       .arg(id, type)
                       .arg(x)
                       .arg(y)
                       .arg(w)
                       .arg(h)
                       .arg(z);
    // Without children the element closes itself and has no groupChildrenDescriptors at all.
    // Otherwise children is one or more Ctl results joined together, which allows nesting to any
    // depth.
    if (children.isEmpty())
        return text + "/>";
    return text + "><groupChildrenDescriptors>" + children + "</groupChildrenDescriptors></control>";
}

inline QString Controls(const QString& body)
{
    return "<controls>" + body + "</controls>";
}

} // namespace GroupTest
