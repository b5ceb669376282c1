#pragma once
// Turns a component type id (the "controlTypeID" of a "control" element, the
// catalogue's and the clipboard's ids) into a new component of the right
// class, and answers a few questions about kinds and selections. Every
// component on a page is born here.
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

class IPageWorkerLayer;
struct QMetaObject;
class IVellGroup;
class TVellComponent;

// Makes a component of one class with the component constructor form.
using TVellComCreator =
    std::function<std::unique_ptr<TVellComponent>(IVellGroup*, const QString&, IPageWorkerLayer*, int)>;

// One row of the factory's table.
struct TVellComKindEntry {
    QString TypeID;
    // The class the kind is made of once its subsystem provides it.
    QString ClassName;
    TVellComCreator Create;
    // The class's published properties once its unit registered it; null
    // for a kind still made by its stand-in.
    const QMetaObject* Meta = nullptr;
};

// The defaults one kind (or one stored element that is no kind, such as a
// table's cell) writes its values against: those its class and the class's
// bases declare (PLV_STORED_DEFAULT), with the values said at its
// registration laid over them, in order.
struct TVellComDeclaredDefaults {
    QString ID;
    const QMetaObject* Meta = nullptr;
    QList<std::pair<QString, QString>> Values;
};

class TVellFactory {
public:
    // A new component of the class the type id names, constructed (with the
    // type id passed on) but not placed among its group's children: the
    // caller does that. A type id not in the table (compared exactly) is
    // logged at level Error as "<id> not found" and raised as EPlainError
    // "<id> not found.".
    std::unique_ptr<TVellComponent> CreateComponent(const QString& TypeID, IVellGroup* AGroup,
                                                    IPageWorkerLayer* APageLayer, int AZOrder) const;

    // The pop-up containers and the timer: groups other than the root group
    // refuse them as children.
    bool IsInvisualInteractiveCom(const QString& TypeID) const;
    bool IsContentIncludePageLinkCom(const QString& TypeID) const;
    QString GetGroupDisplayName(const QString& TypeID) const;

    bool CanTranstlateToPopup(const TVellComponent* ACom) const;
    bool CanTranstlateToRepeater(const QList<TVellComponent*>& ASelComs) const;
    bool CanTranstlateToMaster(const TVellComponent* ACom) const;
    bool HasPopupParentGroup(const TVellComponent* ACom) const;
    bool HasMasterParent(const TVellComponent* ACom) const;

    // The table in the order the type ids are tested.
    static const QList<TVellComKindEntry>& KindTable();
    // Every kind's and stored element's declared defaults, as registered.
    static const QList<TVellComDeclaredDefaults>& DeclaredDefaults();
    // The row of a type id, or nullptr.
    static const TVellComKindEntry* FindKind(const QString& TypeID);
    // The same for an id as stored (UTF-8), read without making a text of it.
    static const TVellComKindEntry* FindKindUtf8(std::string_view TypeID);
    // Puts another class in place of the one that makes the kind, until the
    // kind's own is put back; false for a type id not in the table. Tests
    // stand classes of their own in for a kind this way: the program makes
    // every kind of the class the table was built with.
    static bool RegisterKindClass(const QString& TypeID, TVellComCreator creator);

private:
    bool CanComBeRepeated(const TVellComponent& com) const;
};

// The process-wide factory.
const TVellFactory& ComFactory();
