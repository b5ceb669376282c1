#pragma once
// The one object through which the main window starts the exports and
// printing. Each operation runs its whole flow (dialog, progress, exporter,
// closing message) under one error policy; the window only says which
// operation, with itself as the dialogs' parent. The facade reaches the open
// project and the canvas through an adapter the window registers.
#include "base/texts/UMessageID.h"
#include "ui/export/UVellPrinter.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TProjectManager;
class TVellCacheManager;
class TVellPageWorker;

class IFunctionAdapter {
public:
    virtual ~IFunctionAdapter() = default;
    virtual TVellPageWorker* GetPageWorker() = 0;
    virtual TProjectManager* GetProjectManager() = 0;
};

class TFunctionAdapter : public IFunctionAdapter {
public:
    // projectManager must be given.
    TFunctionAdapter(TProjectManager* projectManager, TVellPageWorker* pageWorker);
    TVellPageWorker* GetPageWorker() override { return FPageWorker; }
    TProjectManager* GetProjectManager() override { return FProjectManager; }

private:
    TProjectManager* FProjectManager;
    TVellPageWorker* FPageWorker;
};

class TFunctionModules {
public:
    // The HTML export is supplied by its own library; until one is set the
    // operation tells the user it is not available.
    using THtmlExporter = std::function<void(QWidget* parent, IFunctionAdapter& adapter)>;

    // Null removes the adapter.
    void RegisterAdapter(std::shared_ptr<IFunctionAdapter> adapter);
    void RemoveAdapter();
    IFunctionAdapter* Adapter() const { return FFuncAdapter.get(); }

    // Dialogs the facade opened, so the window can close them all at once.
    // A form is listed once and only while it exists.
    void AddModalForm(QWidget* form);
    void CloseModalForms();

    void ExportPictures(QWidget* parent);
    void ExportHtml(QWidget* parent);
    void SetHtmlExporter(THtmlExporter exporter) { FHtmlExporter = std::move(exporter); }
    bool HasHtmlExporter() const { return bool(FHtmlExporter); }
    void Print(QWidget* parent, TPrintType printType);

    // The page picture cache for exports and printing; the program's when
    // none is given.
    void SetCacheManager(TVellCacheManager* cache) { FCache = cache; }
    // Where a print to PDF goes when a test or the caller chooses it.
    void SetPrintFileName(const QString& fileName) { FPrintFileName = fileName; }

    // The exports' error policy: an expected condition shows its message;
    // an error of ours is reported with the tag and shows its message;
    // anything else is reported and shows the general text.
    static void RunGuarded(const QString& tag, TVellMessageID generalText, const std::function<void()>& work);

private:
    void RunPictureExport(QWidget* parent);

    std::shared_ptr<IFunctionAdapter> FFuncAdapter;
    QList<QPointer<QWidget>> FModalFormList;
    THtmlExporter FHtmlExporter;
    TVellCacheManager* FCache = nullptr;
    QString FPrintFileName;
};

// The program's one facade.
TFunctionModules& FunctionModules();
