#pragma once
// The one line by which document-tree changes reach the user interface: the
// document's adapter filters by the suspension state and hands them to the
// single registered listener.
#include <functional>

class TVellAbstractNode;

class IDocumentNotify {
public:
    virtual ~IDocumentNotify() = default;
    virtual void NotfiyAddNode(TVellAbstractNode* node) = 0;
    virtual void NotifyRemoveNode(TVellAbstractNode* node, bool isForceNotify) = 0;
    virtual void NotifyMoveToTrashNode(TVellAbstractNode* node, bool isForceNotify) = 0;
    virtual void NotifyModifiedChange(TVellAbstractNode* node) = 0;
    virtual void NotifyTitleChange(TVellAbstractNode* node) = 0;
    virtual void NotifyNodeLockChange(TVellAbstractNode* node) = 0;
    virtual void NotifyTrashChange() = 0;
};

class TVellDocumentNotifyAdapter : public IDocumentNotify {
public:
    // canUpdate tells whether notifications are running.
    explicit TVellDocumentNotifyAdapter(std::function<bool()> canUpdate);

    // Not owned; a later registration replaces it, null removes it.
    void SetListener(IDocumentNotify* listener) { FDocumentNotify = listener; }
    IDocumentNotify* Listener() const { return FDocumentNotify; }

    void NotfiyAddNode(TVellAbstractNode* node) override;
    // Removals and moves to the trash pass also while suspended when forced,
    // and always reach the listener as forced.
    void NotifyRemoveNode(TVellAbstractNode* node, bool isForceNotify) override;
    void NotifyMoveToTrashNode(TVellAbstractNode* node, bool isForceNotify) override;
    void NotifyModifiedChange(TVellAbstractNode* node) override;
    void NotifyTitleChange(TVellAbstractNode* node) override;
    void NotifyNodeLockChange(TVellAbstractNode* node) override;
    void NotifyTrashChange() override;

private:
    IDocumentNotify* Target() const;

    std::function<bool()> FCanUpdate;
    IDocumentNotify* FDocumentNotify = nullptr;
};
