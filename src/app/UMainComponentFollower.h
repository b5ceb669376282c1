#pragma once
// The open project follows the components of the page on the canvas: a
// created component registers its page links with their target pages, so a
// page knows which components lead to it; a deleted one takes its page
// links and the interactions aimed at it along; a command parameter changed
// on a component reaches the interactions aimed at it. It listens to the
// page's events; the window binds nothing on the components.
#include "base/core/TEvent.h"

#include <QList>
#include <QString>
#include <QVariant>

class IMainDocumentHost;
class IMainPanelHost;
class TVellComponent;
class TVellPageWorker;

class TMainComponentFollower {
public:
    TMainComponentFollower(IMainDocumentHost& document, IMainPanelHost& panels)
        : FDocument(document), FPanels(panels)
    {
    }
    TMainComponentFollower(const TMainComponentFollower&) = delete;
    TMainComponentFollower& operator=(const TMainComponentFollower&) = delete;

    // Follows this canvas from now on; null follows none.
    void AttachWorker(TVellPageWorker* worker);

private:
    void ComCreated(TVellComponent* com, bool withChildren);
    void BeforeDeleteCom(TVellComponent* com, bool updateInteractions);
    void BeforeDeleteSelComs(const QList<TVellComponent*>& coms);
    void UpdateLinkSourcesOfTree(TVellComponent* com, bool add);

    IMainDocumentHost& FDocument;
    IMainPanelHost& FPanels;
    TVellPageWorker* FWorker = nullptr;
    TEvent<TVellComponent*, bool>::TSubscription FCreated;
    TEvent<TVellComponent*, bool>::TSubscription FDeleting;
    TEvent<const QList<TVellComponent*>&>::TSubscription FDeletingSelection;
    TEvent<TVellComponent*, const QString&, const QString&, const QVariant&>::TSubscription FParamChanged;
};
