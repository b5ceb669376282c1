#pragma once
// Exporting pages one file at a time: a small run frame (before, count,
// export, after, then success, failure or cancel, each reported once) and
// the picture exporter, which writes each page's picture from the page
// picture cache into a folder tree that mirrors the project tree.
#include "base/options/UPlotvaneOptionsTypes.h"
#include "model/document/UVellAbstractNode.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class TInputBlock;
class TFullScreenAlertWindow;
class TVellCacheManager;
class TVellPage;
class TVellPageWorker;

struct TExportPictureSetting {
    UPlotvaneOptionsTypes::TProjectTreeScope Scope = UPlotvaneOptionsTypes::TProjectTreeScope::esSelNodes;
    QString FilePath;
    float Scale = 1;
    bool Transprant = false;
    bool CompleteOpenFolder = false;
    bool ShowFacade = false;
    bool AutoAddSerialNumber = false;
    // Number by the outline position (1.3.2) instead of a running number.
    bool AutoSortPage = false;
    bool AddBorder = false;
    bool IncludOutComs = false;
    bool IncludeCommentComs = false;
    bool IncludeOutCommentComs = false;
    int TotalPages = 0;
    QString FileExtension = QStringLiteral(".png");
    // JPEG quality; -1 for PNG.
    int Quality = -1;
    bool IncludeChildPage = false;
    bool OverrideSave = false;
    bool IsEffectiveArea = false;
    QRectF Margin;
    UPlotvaneOptionsTypes::TShellOS ShellOS = UPlotvaneOptionsTypes::TShellOS::SoIOS;
    UPlotvaneOptionsTypes::TShellDrawMode ShellDrawMode = UPlotvaneOptionsTypes::TShellDrawMode::SmNormal;
    bool IShowHidePage = false;
    bool IsShowPageParentHidden = false;

    // Reads and stores the choices in the export section of the options.
    void LoadFromHistory();
    void SaveToHistory() const;
};

class TExportBase {
public:
    using TExportProgress = std::function<void(int total, int current, int index)>;

    // Both are needed; else EKarvexError "Parameter is null.".
    TExportBase(TVellPageWorker* pageWorker, const TVellNodeList* list);
    virtual ~TExportBase();
    TExportBase(const TExportBase&) = delete;
    TExportBase& operator=(const TExportBase&) = delete;

    // Runs the export when the list is not empty. Errors never leave it:
    // they end in FailProc. With AutoRelease the exporter is gone when Start
    // returns.
    virtual void Start();
    // For an exporter made with new and left to itself: it deletes itself at
    // the end of Start, whether it ran, failed, was cancelled or had nothing
    // to do.
    bool AutoRelease = false;
    // Honoured between nodes; cancelProc runs when the run has ended.
    void Cancel(std::function<void()> cancelProc = {});

    bool IsRunning() const { return FIsRuning; }
    bool IsCancel() const { return FIsCancel; }
    int PageTotalCount() const { return FPageTotalCount; }
    int CurrentExportIndex() const { return FCurrentExportIndex; }

    // The page picture cache to ask; the program's when none is given.
    void SetCacheManager(TVellCacheManager* cache) { FCache = cache; }

    std::function<void()> SuccessProc;
    // The text is empty for an error not meant for the user.
    std::function<void(const QString&)> FailProc;
    TExportProgress ProgressProc;
    std::function<void()> BeforeProc;
    std::function<void()> AfterProc;

protected:
    virtual void DoStart();
    virtual void DoBefore();
    virtual void DoAfter();
    virtual void DoExport() = 0;
    virtual int CalcPageTotalCount();
    virtual void DoProgress(TVellAbstractNode* node);
    TVellCacheManager& Cache() const;
    static void ProcessMessages();
    // The one widget that still takes the user's input while the run
    // borrows the canvas: none here, the overlay's stop button below.
    virtual QWidget* OpenToInput() const { return nullptr; }

    TVellPageWorker* FPageWorker;
    TVellNodeList FList;
    bool FIsRuning = false;
    bool FIsCancel = false;
    TVellPage* FCurrentPage = nullptr;
    std::function<void()> FCancelProc;
    int FPageTotalCount = 0;
    int FCurrentExportIndex = 0;

private:
    void Fail(const QString& text);
    TVellCacheManager* FCache = nullptr;
    std::unique_ptr<TInputBlock> FInputBlock;
};

// A run under a full-window progress overlay whose stop button cancels.
class TExportAlertBase : public TExportBase {
public:
    TExportAlertBase(TVellPageWorker* pageWorker, const TVellNodeList* list);
    ~TExportAlertBase() override;
    bool ShowPrompt = false;

protected:
    void DoBefore() override;
    void DoAfter() override;
    virtual void ShowPromptAlert();
    virtual void HidePromptAlert();
    virtual void UpdatePromptAlert(const QString& title, const QString& detail);
    QWidget* OpenToInput() const override;

    std::unique_ptr<TFullScreenAlertWindow> FPromptAlert;
    float FPageScale = 1;
};

class TExportPicture : public TExportAlertBase {
public:
    TExportPicture(TVellPageWorker* pageWorker, const TVellNodeList* list);
    ~TExportPicture() override;

    TExportPictureSetting Setting;
    // The files written by the last run, in order.
    const QStringList& WrittenFiles() const { return FWritten; }
    // The last run ended with its folder open on the desktop.
    bool FolderShown() const { return FFolderShown; }
    // The pages of the last run whose content could not be read, each title
    // in quotes: they were left out and the rest was exported.
    const QStringList& LeftOut() const { return FLeftOut; }

    // The outline number of a node (2.1), counted among its parent's
    // children from the top level of the project.
    static QString OutlineNumber(const TVellAbstractNode& node);
    // The decimal digits of a count, at least 2.
    static int Digits(int count);
    // Pages below the node, the node itself excluded.
    static int PagesBelow(const TVellAbstractNode& node);

protected:
    void DoStart() override;
    void DoExport() override;
    void DoProgress(TVellAbstractNode* node) override;
    virtual QString GetExportFileName(TVellAbstractNode& page, const QString& folder, int index) const;

private:
    void Walk(const TVellNodeList& nodes, const QString& folder);
    bool IsNumberedFlat() const { return Setting.AutoAddSerialNumber && Setting.AutoSortPage; }
    QString SubFolder(const QString& folder, const TVellAbstractNode& node) const;
    void WritePage(TVellPage& page, const QString& folder, int index);
    float PageScale(TVellPage& page) const;
    void WritePicture(TVellPage& page, const QString& fileName);

    bool IsReadable(TVellPage& page);

    bool FFolderShown = false;

    int FDigits = 2;
    QStringList FWritten;
    QStringList FLeftOut;
};
