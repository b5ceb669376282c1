#pragma once
// The property bag of a component element: one child element per plain
// value, written only when its text differs from the kind's default, so that
// a component of default look stores almost nothing. The defaults are part of
// the file format (see UVellComDefaultData).
//   Boolean  "True"/"False"; read in any case or as a number, else false
//   integer  decimal, read as 64 bits, 0 when unreadable
//   float    single precision widened, 15 significant digits, "."
#include "base/utils/UXmlChildNames.h"
#include "base/utils/UXmlKey.h"
#include "model/components/core/UVellComDefaultSlots.h"
#include "model/components/core/UVellComLookupPlans.h"

#include <QString>
#include <QVarLengthArray>
#include <pugixml.hpp>

#include <bit>
#include <memory>
#include <vector>

class TVellComDefaultData;
class TVellComDefaultDataMaps;

class TVellComXmlReader {
public:
    explicit TVellComXmlReader(const QString& typeID) : FTypeID(typeID) {}
    ~TVellComXmlReader();
    TVellComXmlReader(const TVellComXmlReader&) = delete;
    TVellComXmlReader& operator=(const TVellComXmlReader&) = delete;

    // Binds the element the values are read from and written to. Binding
    // another element (or none) ends the lookups of the one before.
    void SetComXmlNode(pugi::xml_node node);
    // Binds an element that gains and loses no child while it is bound (a
    // kind that reads its element in place): its lookups no longer check
    // for children appended. A value written through the bag ends that.
    void SetHeldComXmlNode(pugi::xml_node node);
    pugi::xml_node ComXmlNode() const { return FXmlNode; }
    const QString& TypeID() const { return FTypeID; }
    // The element has been read or written whole: what the bag learnt of its
    // kind's order of lookups is kept for the next element of the kind,
    // which may come before this element is bound again. An element bound
    // as held is watched again from here on.
    void EndElement()
    {
        EndLookups();
        FChildNames.Release();
    }

    // Names are keys: written in the source they cost nothing to look up,
    // and any QString converts to one for the call.
    // The text of the child of that name; a missing child gives the kind's
    // default. A child that is present gives its text, even when empty.
    QString ReadXmlString(const TXmlKey& propName)
    {
        if (const TVellComDefaultValue* value = PlannedAbsent(propName))
            return value->Text;
        return LookUpString(propName);
    }
    // Sets the child's text unless the value equals the kind's default
    // (exact comparison), in which case nothing is written.
    void WriteXmlString(const TXmlKey& propName, const QString& value);

    // Most values are left out: their default is taken in the form read
    // before, here in the caller, and most lookups are answered by the
    // kind's plan and the names taken without a call (see PlannedAbsent);
    // any other goes the whole way.
    bool ReadXmlBoolean(const TXmlKey& propName)
    {
        if (const TVellComDefaultValue* value = PlannedAbsent(propName))
            return value->AsBool;
        return LookUpBoolean(propName);
    }
    qint64 ReadXmlInteger(const TXmlKey& propName)
    {
        if (const TVellComDefaultValue* value = PlannedAbsent(propName))
            return value->AsInteger;
        return LookUpInteger(propName);
    }
    float ReadXmlFloat(const TXmlKey& propName)
    {
        if (const TVellComDefaultValue* value = PlannedAbsent(propName))
            return value->AsFloat;
        return LookUpFloat(propName);
    }
    void WriteXmlBoolean(const TXmlKey& propName, bool value);
    void WriteXmlInteger(const TXmlKey& propName, qint64 value);
    void WriteXmlFloat(const TXmlKey& propName, float value);

    // The first child element of the bound element of that name, as
    // FindXmlChild finds it, for children read other than as values (a
    // missing one is told by the names taken, without a walk).
    pugi::xml_node FindChild(const TXmlKey& name) { return FChildNames.Find(BoundNode(), name); }

    // Whether a value of that (stored) name was read from the element since
    // the last ClearReadNames: what the component understood of it.
    bool HasRead(const char* name) const;
    // Whether this child of the element was read since the last
    // ClearReadNames, under its name: the common answer for an element
    // understood whole, found without comparing names against each other.
    // False says nothing: a child of a read name may still be another node.
    bool HasReadChild(pugi::xml_node child) const;
    void ClearReadNames()
    {
        FReadNames.clear();
        FReadTexts.clear();
        FReadHeld = false;
    }

private:
    // Whether a node handle holds a node, without a call into the parser.
    static bool IsNode(pugi::xml_node node) { return std::bit_cast<const void*>(node) != nullptr; }
    const TVellComDefaultData* Defaults();
    // The default of a name. An element's lookups follow the plan learnt for
    // its kind while they keep to it: the answer is then the step's.
    const TVellComDefaultValue& DefaultValueOf(const TXmlKey& propName, TVellComLookupKind kind)
    {
        if (FNextStep != FPlanEnd && FNextStep->Key == propName.Literal() && FNextStep->Size == propName.Size())
            return *(FNextStep++)->Value;
        return DefaultValueOffPlan(propName, kind);
    }
    const TVellComDefaultValue& DefaultValueOffPlan(const TXmlKey& propName, TVellComLookupKind kind);
    // The default of a value read where the kind's plan expects it from a
    // held element that has no child of its name, the step then taken; else
    // nullptr and nothing changed. Every check comes before the step is
    // taken, so that the whole lookup that follows a nullptr starts where
    // this one did. Small enough to be inlined: the slow ways are calls.
    const TVellComDefaultValue* PlannedAbsent(const TXmlKey& propName)
    {
        const TVellComLookupStep* const step = FNextStep;
        if (step == FPlanEnd || step->Key != propName.Literal() || step->Size != propName.Size() ||
            !IsNode(FXmlNode) || !FChildNames.HeldWithout(FXmlNode, propName))
            return nullptr;
        FNextStep = step + 1;
        return step->Value;
    }
    // The whole lookups, for a value the element may hold or a lookup off
    // the plan.
    QString LookUpString(const TXmlKey& propName);
    bool LookUpBoolean(const TXmlKey& propName);
    qint64 LookUpInteger(const TXmlKey& propName);
    float LookUpFloat(const TXmlKey& propName);
    const TVellComDefaultValue& HashedDefaultValueOf(const TXmlKey& propName);
    void StartLookups(const TXmlKey& propName, TVellComLookupKind kind);
    void EndLookups();
    // The text of a child the element holds, noted as read.
    QString ReadPresent(const TXmlKey& propName, pugi::xml_node child);
    bool ReadPresentBoolean(const TXmlKey& propName, pugi::xml_node child);
    qint64 ReadPresentInteger(const TXmlKey& propName, pugi::xml_node child);
    float ReadPresentFloat(const TXmlKey& propName, pugi::xml_node child);
    void NoteRead(const TXmlKey& propName, pugi::xml_node child);
    pugi::xml_node BoundNode() const
    {
        if (!IsNode(FXmlNode)) [[unlikely]]
            ThrowUnbound();
        return FXmlNode;
    }
    [[noreturn]] static void ThrowUnbound();
    // Sets the child's text, under the name converted with the defaults.
    void WriteText(pugi::xml_node node, const TXmlKey& propName, const TVellComDefaultValue& defaultValue,
                          const char* utf8Text);

    const TVellComDefaultData* FComDefaultData = nullptr;
    pugi::xml_node FXmlNode;
    // Most reads ask for a value the element leaves out.
    TXmlChildNames FChildNames;
    QString FTypeID;
    // The plan the element's lookups follow (both nullptr without one), and
    // the step its next lookup is expected at.
    const TVellComLookupStep* FNextStep = nullptr;
    const TVellComLookupStep* FPlanEnd = nullptr;
    bool FLookupsStarted = false;
    // Whether the values read since ClearReadNames came from an element
    // bound as held that nothing was written into: a child read is then
    // still the node it was, under the name it had.
    bool FReadHeld = false;
    // The lookups of the first element of a kind to start with the name,
    // offered as a plan when the element is done with.
    std::unique_ptr<TVellComLookupPlan> FRecording;
    // A name read: one from the source by its bytes, which last as long as
    // the program, any other by its text, kept apart.
    struct TReadName {
        const char* Literal = nullptr;
        // The child the value came from.
        pugi::xml_node Node;
        // Where the text of a name made at run time is kept.
        qsizetype TextIndex = 0;
    };
    // A handful per element, compared without converting the stored names;
    // the room for a few is the bag's own, and the list keeps any it grew
    // from one element to the next.
    QVarLengthArray<TReadName, 4> FReadNames;
    std::vector<QString> FReadTexts;
};

// While alive, bags created afterwards take their defaults from these maps
// instead of the built-in table (tests that carry a table of their own; the
// program always reads the built-in one).
// The maps must outlive those bags: a bag hands what it learnt of its kind's
// order of lookups to them until it is destroyed.
class TComDefaultDataScope {
public:
    explicit TComDefaultDataScope(const TVellComDefaultDataMaps& maps);
    ~TComDefaultDataScope();
    TComDefaultDataScope(const TComDefaultDataScope&) = delete;
    TComDefaultDataScope& operator=(const TComDefaultDataScope&) = delete;

private:
    const TVellComDefaultDataMaps* FPrevious;
};
