/*
 * Declares the record of loaded pages, the interface to it and a scope guard that pairs its begin
 * and end calls. Code that loads pages holds a scope; while one is open the counter stays above
 * zero and no page is unloaded by the automatic check. The unloading itself is left to a
 * registered callback, without which the record only grows or shrinks by explicit calls.
 */
#pragma once
// Which pages have their content loaded, oldest first, and the unloading of
// the oldest when more than a maximum are loaded (automatic mode only).
#include <QList>

#include <functional>
#include <memory>
#include <mutex>

class TVellAbstractPage;

enum class TPageDataManagementWorkerMode { wmAutoManagement, wmManualManagement };
using TCleanPageDataEvent = std::function<void(TVellAbstractPage*)>;

// Each BeginLoadPageData needs a matching EndLoadPageData, which TLoadPageDataScope ensures even
// when an exception is thrown.
class IDocumentPageDataManagement {
public:
    virtual ~IDocumentPageDataManagement() = default;
    virtual TPageDataManagementWorkerMode GetWorkerMode() const = 0;
    virtual void SetWorkerMode(TPageDataManagementWorkerMode mode) = 0;
    virtual int GetMaxAllowLoadPageCount() const = 0;
    virtual void SetMaxAllowLoadPageCount(int count) = 0;
    virtual void BeginLoadPageData() = 0;
    virtual void EndLoadPageData() = 0;
    virtual void AddLoadedPage(TVellAbstractPage* page) = 0;
    virtual void RemoveLoadedPage(TVellAbstractPage* page) = 0;
    virtual void RegisterCleanPageDataEvent(TCleanPageDataEvent event) = 0;
};

class TVellDocumentPageDataManagement : public IDocumentPageDataManagement {
public:
    ~TVellDocumentPageDataManagement() override;
    TPageDataManagementWorkerMode GetWorkerMode() const override { return FWorkerMode; }
    void SetWorkerMode(TPageDataManagementWorkerMode mode) override { FWorkerMode = mode; }
    int GetMaxAllowLoadPageCount() const override { return FMaxAllowPageCount; }
    // Lowering the limit unloads nothing by itself; the next closing of an outermost bracket
    // applies it. The value must be at least 1, as the check asserts.
    void SetMaxAllowLoadPageCount(int count) override { FMaxAllowPageCount = count; }
    void BeginLoadPageData() override;
    void EndLoadPageData() override;
    void AddLoadedPage(TVellAbstractPage* page) override;
    void RemoveLoadedPage(TVellAbstractPage* page) override;
    void RegisterCleanPageDataEvent(TCleanPageDataEvent event) override { FOnCleanPageEvent = std::move(event); }

    // The recorded pages, oldest first (a copy).
    QList<TVellAbstractPage*> LoadedPages() const { return FLoadPageList; }

private:
    void CleanPageData();

    std::recursive_mutex FLock;
    // Depth of open brackets; it must be back at zero when the object is destroyed.
    int FCacheCounter = 0;
    bool FIsCleaning = false;
    TPageDataManagementWorkerMode FWorkerMode = TPageDataManagementWorkerMode::wmAutoManagement;
    // With 20, recording a 21st page makes the check unload the first one, leaving 20.
    int FMaxAllowPageCount = 20;
    // Pointers are not owned, so a page has to be taken out before it is destroyed.
    QList<TVellAbstractPage*> FLoadPageList;
    TCleanPageDataEvent FOnCleanPageEvent;
};

// Opens a begin/end bracket for its lifetime; nothing for a null record.
class TLoadPageDataScope {
public:
    explicit TLoadPageDataScope(IDocumentPageDataManagement* management);
    ~TLoadPageDataScope();
    // A copy would call EndLoadPageData a second time for one begin and upset the counter.
    TLoadPageDataScope(const TLoadPageDataScope&) = delete;
    TLoadPageDataScope& operator=(const TLoadPageDataScope&) = delete;

private:
    IDocumentPageDataManagement* FManagement;
};
