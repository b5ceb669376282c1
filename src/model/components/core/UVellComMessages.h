/*
 * Carries news of component changes as small objects, each kind a class derived from
 * TVellCustomMessage. The constructor fills in the payload and the classes offer getters for it
 * but no setters, so listeners of one message read the same values. Only the sender is filled in
 * later, through SetSender, before delivery. Strings, lists and points are copied into the
 * message, while components, groups and states stay plain pointers that must outlive the delivery.
 */
#pragma once
// The component messages: built by whoever changes a component and handed to
// that component's DispatchEvent, which delivers them to the listeners of
// their exact class and then frees them. A message owns nothing it points to.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Pointers are all that the messages hold of these types, so declarations are enough here.
class TVellDispatcherControl;
class TVellComponent;
class TVellComState;
class IVellGroup;

namespace UVellComMessages {
// Gives the namespace a meta-object, which Q_ENUM_NS needs to register the enums below. Without it
// their value names could not be looked up through QMetaEnum.
Q_NAMESPACE
enum class TCreateComFromXMLZOrderMode { zmForceEqual, zmReference, zmAuto, zmReferenceEx, zmForceEqualEx };
Q_ENUM_NS(TCreateComFromXMLZOrderMode)
enum class TComsZOrderMode { CzBringToFront, CzSendToBack, CzBringForward, CzBringBackward };
Q_ENUM_NS(TComsZOrderMode)
} // namespace UVellComMessages

using UVellComMessages::TComsZOrderMode;
using UVellComMessages::TCreateComFromXMLZOrderMode;

// Applies an auto-fill request to one component.
using TAutoFitOneComEvent = std::function<void(IAutoFitCom* sender, const TAutoFitParams& params, bool isAddUndo)>;

// The base lets the dispatcher hold, stamp and free a message without knowing its payload.
class TVellCustomMessage {
public:
    // Has to be spelled out, because declaring the copy constructor suppresses the implicit
    // default constructor that derived messages call.
    TVellCustomMessage() = default;
    // A copy made through the base would lose the derived payload. Deleting it here makes the
    // derived messages uncopyable too, so pass them by pointer or reference.
    TVellCustomMessage(const TVellCustomMessage&) = delete;
    TVellCustomMessage& operator=(const TVellCustomMessage&) = delete;
    // Virtual, so that deleting through a base pointer also releases the strings and lists of the
    // derived message.
    virtual ~TVellCustomMessage() = default;

    // The control that dispatched the message; set just before delivery.
    TVellDispatcherControl* Sender() const { return FSender; }
    void SetSender(TVellDispatcherControl* sender) { FSender = sender; }

private:
    // Null until SetSender is called, so a constructor of a message cannot rely on it.
    TVellDispatcherControl* FSender = nullptr;
};

// The value travels as a QVariant, so one class serves properties of different types; the listener
// picks the conversion by PropName.
class TVellComPropertyChangeMessage : public TVellCustomMessage {
public:
    TVellComPropertyChangeMessage(const QString& propName, const QVariant& propValue, TVellComState* state,
                                  bool isForceApply)
        : FPropName(propName), FPropValue(propValue), FState(state), FIsForceApply(isForceApply) {}
    // Like the other getters that return references, this points into the message. Copy the result
    // to keep it after delivery, when the message is freed.
    const QString& PropName() const { return FPropName; }
    const QVariant& PropValue() const { return FPropValue; }
    // May be null.
    TVellComState* State() const { return FState; }
    bool IsForceApply() const { return FIsForceApply; }

private:
    QString FPropName;
    QVariant FPropValue;
    TVellComState* FState;
    bool FIsForceApply;
};

// Has no payload: a listener learns from the class alone that bounds changed and must read the new
// bounds elsewhere.
class TVellComBoundsChangeMessage : public TVellCustomMessage {};

class TVellCreateNewComMessage : public TVellCustomMessage {
public:
    TVellCreateNewComMessage(IVellGroup* group, TVellComponent* newCom) : FGroup(group), FNewCom(newCom) {}
    IVellGroup* Group() const { return FGroup; }
    TVellComponent* NewCom() const { return FNewCom; }

private:
    IVellGroup* FGroup;
    TVellComponent* FNewCom;
};

// Holds the components as XML text, so nothing has been created yet when the message is built.
class TVellCreateComsFromXMLMessage : public TVellCustomMessage {
public:
    TVellCreateComsFromXMLMessage(const QString& xmlStr, TCreateComFromXMLZOrderMode zorderMode, const QPointF& pos)
        : FXMLStr(xmlStr), FPoint(pos), FZorderMode(zorderMode) {}
    const QString& XMLStr() const { return FXMLStr; }
    QPointF Point() const { return FPoint; }
    TCreateComFromXMLZOrderMode ZorderMode() const { return FZorderMode; }

private:
    QString FXMLStr;
    QPointF FPoint;
    TCreateComFromXMLZOrderMode FZorderMode;
};

// Names the removed components by ID and not by pointer, so a listener can read the list without
// touching them.
class TVellComRemovedMessage : public TVellCustomMessage {
public:
    explicit TVellComRemovedMessage(const QStringList& comRepeatIDList) : FComRepeatIDList(comRepeatIDList) {}
    const QStringList& ComRepeatIDList() const { return FComRepeatIDList; }

private:
    QStringList FComRepeatIDList;
};

// Unlike TVellComRemovedMessage this hands out pointers, so the components must still exist while
// it is delivered.
class TVellComRemovedFromRepeaterMessage : public TVellCustomMessage {
public:
    explicit TVellComRemovedFromRepeaterMessage(const QList<TVellComponent*>& comList) : FComList(comList) {}
    const QList<TVellComponent*>& ComList() const { return FComList; }

private:
    QList<TVellComponent*> FComList;
};

class TVellGroupMessage : public TVellCustomMessage {
public:
    // The list is copied, so later changes to the caller's list do not reach listeners. The
    // components in it are not copied.
    TVellGroupMessage(IVellGroup* newGroup, const QList<TVellComponent*>& comList)
        : FComList(comList), FNewGroup(newGroup) {}
    const QList<TVellComponent*>& ComList() const { return FComList; }
    IVellGroup* NewGroup() const { return FNewGroup; }

private:
    QList<TVellComponent*> FComList;
    IVellGroup* FNewGroup;
};

// Refers to both groups by ID, so it stays readable when the dissolved group object is gone.
class TVellUnGroupMessage : public TVellCustomMessage {
public:
    // Without the third argument UnGroupID is a null QString, so a caller that wants the old ID
    // back must pass it.
    TVellUnGroupMessage(const QString& parentGroupRepeatID, const QString& unGroupRepeatID,
                        const QString& unGroupID = QString())
        : FParentGroupRepeatID(parentGroupRepeatID), FUnGroupRepeatID(unGroupRepeatID), FUnGroupID(unGroupID) {}
    const QString& ParentGroupRepeatID() const { return FParentGroupRepeatID; }
    const QString& UnGroupRepeatID() const { return FUnGroupRepeatID; }
    // The ID the dissolved group had: making it again by undo gives it back.
    const QString& UnGroupID() const { return FUnGroupID; }

private:
    QString FParentGroupRepeatID;
    QString FUnGroupRepeatID;
    QString FUnGroupID;
};

// Tells only the direction of the move; the receiver has to know which components it applies to.
class TVellGroupChangeComsZOrderMessage : public TVellCustomMessage {
public:
    explicit TVellGroupChangeComsZOrderMessage(TComsZOrderMode zorderMode) : FZorderMode(zorderMode) {}
    TComsZOrderMode ZorderMode() const { return FZorderMode; }

private:
    TComsZOrderMode FZorderMode;
};

// Carries the new position only. A listener that needs the old one must have kept it.
class TVellComZOrderChangedMessage : public TVellCustomMessage {
public:
    explicit TVellComZOrderChangedMessage(int newZOrder) : FNewZOrder(newZOrder) {}
    int NewZOrder() const { return FNewZOrder; }

private:
    int FNewZOrder;
};

class TVellComStateChangedMessage : public TVellCustomMessage {
public:
    explicit TVellComStateChangedMessage(TVellComState* state) : FState(state) {}
    TVellComState* State() const { return FState; }

private:
    TVellComState* FState;
};

class TVellGroupEditChangedMessage : public TVellCustomMessage {
public:
    TVellGroupEditChangedMessage(bool isEdit, IVellGroup* nextGroup) : FIsEdit(isEdit), FNextGroup(nextGroup) {}
    bool IsEdit() const { return FIsEdit; }
    // The group that becomes active.
    IVellGroup* NextGroup() const { return FNextGroup; }

private:
    bool FIsEdit;
    IVellGroup* FNextGroup;
};

// The points are held by value, so later changes to the sender's points do not show here.
class TVellArrowPointChangedMessage : public TVellCustomMessage {
public:
    TVellArrowPointChangedMessage(const QPointF& startPoint, const QPointF& endPoint, const QPointF& controlPoint)
        : FStartPoint(startPoint), FEndPoint(endPoint), FControllPoint(controlPoint) {}
    QPointF StartPoint() const { return FStartPoint; }
    QPointF EndPoint() const { return FEndPoint; }
    QPointF ControllPoint() const { return FControllPoint; }

private:
    QPointF FStartPoint;
    QPointF FEndPoint;
    QPointF FControllPoint;
};

// Brings the operation along with its parameters: the receiver calls AutoFitMethod with a
// component, AutoFitParams and an undo flag. That flag is not in the message, so the calling side
// decides it.
class TVellAutoFitMessage : public TVellCustomMessage {
public:
    // Taken by value and then moved, which spares a second copy of the function and what it
    // captured.
    TVellAutoFitMessage(TAutoFitOneComEvent autoFitMethod, const TAutoFitParams& autoFitParams)
        : FAutoFitMethod(std::move(autoFitMethod)), FAutoFitParams(autoFitParams) {}
    // Calling an empty std::function throws std::bad_function_call, so test it first where a
    // sender may leave it unset.
    const TAutoFitOneComEvent& AutoFitMethod() const { return FAutoFitMethod; }
    const TAutoFitParams& AutoFitParams() const { return FAutoFitParams; }

private:
    TAutoFitOneComEvent FAutoFitMethod;
    TAutoFitParams FAutoFitParams;
};
