#pragma once
// The project manager's two listeners on its document: tree changes become
// panel updates and project events; the progress of an upgrade of an older
// archive becomes a backup and a prompt. The manager makes a new pair with
// each new document and keeps them as long as the document.
#include "model/document/UProjectEvents.h"
#include "model/document/UVellAbstractDocument.h"

class TDocumentNotify final : public IDocumentNotify {
public:
    // projectManager: null makes every call do nothing.
    explicit TDocumentNotify(IProjectEventHost* projectManager);

    void NotfiyAddNode(TVellAbstractNode* node) override;
    void NotifyRemoveNode(TVellAbstractNode* node, bool isForceNotify) override;
    void NotifyMoveToTrashNode(TVellAbstractNode* node, bool isForceNotify) override;
    void NotifyModifiedChange(TVellAbstractNode* node) override;
    // The tree shows the new title; a page's title change also reaches the
    // project's listeners as a rename of the page.
    void NotifyTitleChange(TVellAbstractNode* node) override;
    // Team projects only; the editor hears of it when the node is the open page.
    void NotifyNodeLockChange(TVellAbstractNode* node) override;
    void NotifyTrashChange() override;

private:
    // The adapter the events go through; null without a manager.
    IProjectEvents* Events() const;

    IProjectEventHost* FProjectManager;
};

class TDocumentUpdateNotify final : public IDocumentUpdateNotify {
public:
    explicit TDocumentUpdateNotify(IProjectEventHost* projectManager);

    void PrepareUpdate(bool IsMajorVersion) override;
    void StartUpdate() override;
    void EndUpdate() override;
    void ProgressUpdate(TDocumentUpdateEventType AEventType, int APrecent) override;

private:
    IProjectEventHost* FProjectManager;
};
