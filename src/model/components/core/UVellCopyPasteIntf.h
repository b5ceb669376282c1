#pragma once
// What copy and paste need of the page worker and of its active group.
// Implemented by the page editor canvas and the group classes.
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class TVellComponent;

// The group that receives pasted components.
class IVellPasteGroup {
public:
    virtual ~IVellPasteGroup() = default;
    virtual IVellGroup& Group() = 0;
    // A repeater cell: pasted components get fresh repeat ids.
    virtual bool IsRepeaterItem() const = 0;
    // Holds back z-order change notices while components are created.
    virtual void SetIsStopZOrderChangedNotify(bool value) = 0;
    // Creates the components of a sheet and appends them to result; may
    // raise after creating some of them.
    virtual void CreateComItemsByXMLStr(const QString& xml, QList<TVellComponent*>& result, const QPointF& offsetPos,
                                        TCreateComFromXMLZOrderMode zOrderMode, bool isForceAsRepeater) = 0;
    virtual void NotificationComsAdd(const QList<TVellComponent*>& coms) = 0;
    virtual void AddComToSelItems(TVellComponent* com) = 0;
    virtual void SelCurrentItems() = 0;
};

// The page worker as copy and paste see it. Rectangles are in the content
// coordinates of the worker.
class IVellCopyPasteWorker {
public:
    virtual ~IVellCopyPasteWorker() = default;
    // Null when there is none.
    virtual IVellPasteGroup* ActiveGroup() = 0;
    virtual QString CurrentPageID() const = 0;
    // The id of the project parameters of the current page's document.
    virtual QString ProjectID() const = 0;
    virtual TVellPlatform VellPlatform() const = 0;
    // The page's size.
    virtual QSizeF ContentSize() const = 0;
    // Whether the worker sits in its page-work scroll area.
    virtual bool HasScrollArea() const = 0;
    // Top-left at the scroll bars' values, the scroll area's size.
    virtual QRectF ScrollViewRect() const = 0;
    // From the scroll area's top-left to its full content client size.
    virtual QRectF VisibleContentRect() const = 0;
    virtual QRectF GetComsAvailablePositionArea() const = 0;
    // A top-left corrected into the available area (unchanged when the
    // active group uses child coordinates).
    virtual QPointF VerifyComPos(float x, float y, float w, float h) const = 0;
    virtual void ClearInvalidInteractiveTarget(const QList<TVellComponent*>& coms) = 0;
};
