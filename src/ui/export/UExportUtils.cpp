/*
 * Exports project pages as picture files. Start leads to DoStart, which runs DoBefore, the page
 * count, DoExport and DoAfter in that order and then reports how the run ended. For pictures,
 * DoExport walks the node list and hands pages to WritePage, which settles the file name and scale
 * before WritePicture fetches the picture from the cache and writes it. The stop button and the
 * walk share FIsCancel: the click arrives while ProcessMessages handles events, and Walk tests the
 * flag before each node.
 */
#include "ui/export/UExportUtils.h"

#include "ui/export/UExportFileNames.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/web/UVellLoggers.h"
#include "base/core/ShellUtils.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "ui/controls/UInputBlock.h"
#include "base/options/UAppStatus.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UDrawablePage.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellPageDocument.h"
#include "model/document/UVellPage.h"
#include "ui/editor/UExportBitmapUtil.h"
#include "ui/editor/UVellPageSnapshotCache.h"
#include "ui/editor/UVellPageWorker.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <QSaveFile>

using UPlotvaneOptionsTypes::TProjectTreeScope;

// ---- Setting.

void TExportPictureSetting::LoadFromHistory()
{
    const TExportData& e = *AppOption()->ExportData();
    FilePath = e.PicTargetDir;
    // The stored zoom is forced into 1 to 3: 0 loads as 1 and 5 as 3.
    Scale = float(std::clamp(e.PicZoomScale, 1, 3));
    Transprant = e.IsPicTransparent;
    CompleteOpenFolder = e.IsPicAfterOpenFolder;
    ShowFacade = e.IsPicDisplayEquipment;
    AutoAddSerialNumber = e.IsPicAddPageNumber;
    AutoSortPage = e.IsAutoSortPageNumber;
    Scope = e.IsPicAllProject ? TProjectTreeScope::esWhole : TProjectTreeScope::esSelNodes;
    AddBorder = e.IsPicAddBorder;
    IncludOutComs = e.IsPicIncludeOutComs;
    IncludeCommentComs = e.IsPicIncludeCommentComs;
    // Only ".jpg", in upper or lower case, selects JPEG; any other stored extension falls back to
    // PNG. Quality follows from this choice, and its -1 for PNG is what WritePicture tests.
    FileExtension = e.PicPictureExtension.compare(QStringLiteral(".jpg"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral(".jpg")
                            : QStringLiteral(".png");
    Quality = FileExtension == QStringLiteral(".jpg") ? std::clamp(e.PicPictureQuality, 1, 100) : -1;
    IncludeChildPage = e.IsPicIncludeChildPage;
    OverrideSave = e.IsPicOverrideSavePicture;
    IsEffectiveArea = e.IsPicEffectiveArea;
    // Margin is four separate distances held in a rectangle, not an area. Left 10 and right 30
    // give a width of 20, and right() returns 30 again, which SaveToHistory relies on.
    Margin = QRectF(QPointF(e.PicMarginLeft, e.PicMarginTop), QPointF(e.PicMarginRight, e.PicMarginBottom));
    IShowHidePage = e.IsShowHideNode;
    IsShowPageParentHidden = e.IsShowNodeParentHidden;
}

void TExportPictureSetting::SaveToHistory() const
{
    TExportData& e = *AppOption()->ExportData();
    e.PicTargetDir = FilePath;
    e.PicZoomScale = int(Scale);
    e.IsPicTransparent = Transprant;
    e.IsPicAfterOpenFolder = CompleteOpenFolder;
    e.IsPicDisplayEquipment = ShowFacade;
    e.IsPicAddPageNumber = AutoAddSerialNumber;
    e.IsAutoSortPageNumber = AutoSortPage;
    e.IsPicAllProject = Scope == TProjectTreeScope::esWhole;
    e.IsPicAddBorder = AddBorder;
    e.IsPicIncludeOutComs = IncludOutComs;
    e.IsPicIncludeCommentComs = IncludeCommentComs;
    e.PicPictureExtension = FileExtension;
    // A PNG export carries -1 here, so the JPEG quality remembered from an earlier export is left
    // alone.
    if (Quality > 0)
        e.PicPictureQuality = Quality;
    e.IsPicIncludeChildPage = IncludeChildPage;
    e.IsPicOverrideSavePicture = OverrideSave;
    e.IsPicEffectiveArea = IsEffectiveArea;
    e.PicMarginLeft = int(Margin.left());
    e.PicMarginTop = int(Margin.top());
    e.PicMarginRight = int(Margin.right());
    e.PicMarginBottom = int(Margin.bottom());
    e.IsShowHideNode = IShowHidePage;
    e.IsShowNodeParentHidden = IsShowPageParentHidden;
}

// ---- Run frame.

TExportBase::TExportBase(TVellPageWorker* pageWorker, const TVellNodeList* list) : FPageWorker(pageWorker)
{
    if (!pageWorker || !list)
        throw EKarvexError(QStringLiteral("Parameter is null."));
    // The list is copied, so the caller's own list may change or go away afterwards. The nodes are
    // held by pointer and must outlive the run.
    FList = *list;
}

TExportBase::~TExportBase() = default;

TVellCacheManager& TExportBase::Cache() const
{
    return FCache ? *FCache : GetCacheManager();
}

void TExportBase::ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void TExportBase::Start()
{
    if (!FList.isEmpty())
        DoStart();
    // Must stay the last statement: after the delete no member may be touched, and the caller's
    // pointer is no longer valid.
    if (AutoRelease)
        delete this;
}

// Only records the request. A page already being written is finished, Walk stops at the next node,
// and DoStart calls cancelProc at the end. A later call replaces an earlier cancelProc.
void TExportBase::Cancel(std::function<void()> cancelProc)
{
    FIsCancel = true;
    FCancelProc = std::move(cancelProc);
}

void TExportBase::Fail(const QString& text)
{
    // A cancelled run that also hits an error is reported as cancelled, not as failed.
    if (FailProc && !FIsCancel)
        FailProc(text);
}

void TExportBase::DoStart()
{
    // Paired with RestoreAppStatus at the end. The handlers below catch everything thrown by the
    // export steps, so that a failed export still gets there.
    AppStatusManager()->SetAppStatus(TVellAppStatus::asExporting);
    FIsRuning = true;
    try {
        DoBefore();
        FPageTotalCount = CalcPageTotalCount();
        DoExport();
        // The canvas, the input block and the overlay are dealt with before SuccessProc runs, so
        // the callback may show messages the user can answer.
        DoAfter();
        if (!FIsCancel && SuccessProc) {
            ProcessMessages();
            SuccessProc();
        }
    } catch (const EKarvexError& error) {
        // A failed run needs the same clean-up, again ahead of the report. Here the error's own
        // text reaches FailProc; the handlers below log the error and pass an empty text instead.
        DoAfter();
        Fail(error.Message());
    } catch (const std::exception& error) {
        TVellLogger::Submit(QStringLiteral("TExportBase.DoStart"), QString::fromUtf8(error.what()));
        DoAfter();
        Fail(QString());
    } catch (...) {
        TVellLogger::Submit(QStringLiteral("TExportBase.DoStart"));
        DoAfter();
        Fail(QString());
    }
    // Cleared before the cancel callback, which therefore sees IsRunning() as false.
    FIsRuning = false;
    if (FIsCancel && FCancelProc)
        FCancelProc();
    AppStatusManager()->RestoreAppStatus(TVellAppStatus::asExporting);
}

void TExportBase::DoBefore()
{
    if (BeforeProc)
        BeforeProc();
    FCurrentExportIndex = 0;
    FCurrentPage = FPageWorker->CurrentPage();
    // Other pages are about to be drawn on the editing canvas while the event
    // loop runs between them: the user's input must not reach what is borrowed.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        FInputBlock = std::make_unique<TInputBlock>(OpenToInput());
    ProcessMessages();
}

// Also called after a failure, possibly when DoBefore stopped midway: FCurrentPage may still be
// null, and resetting an empty FInputBlock does nothing.
void TExportBase::DoAfter()
{
    // Rendering opened other pages on the canvas: the user gets back the
    // page the export started from.
    if (FCurrentPage && FPageWorker->CurrentPage() != FCurrentPage) {
        FPageWorker->Session().SavePageComsData(true);
        FPageWorker->Session().LoadPage(FCurrentPage, false, true);
    }
    FInputBlock.reset();
    Cache().Save();
    if (AfterProc)
        AfterProc();
}

int TExportBase::CalcPageTotalCount()
{
    int total = 0;
    // A listed page with 3 pages below it adds 4; a listed folder with 3 pages below it adds 3.
    for (TVellAbstractNode* node : FList)
        total += (dynamic_cast<TVellPage*>(node) ? 1 : 0) + TExportPicture::PagesBelow(*node);
    return total;
}

void TExportBase::DoProgress(TVellAbstractNode*)
{
    // WritePage has already raised the counter, so the first of 12 pages reports total 12, current
    // 1 and index 0.
    if (ProgressProc && !FIsCancel)
        ProgressProc(FPageTotalCount, FCurrentExportIndex, FCurrentExportIndex - 1);
}

// ---- Overlay.

TExportAlertBase::TExportAlertBase(TVellPageWorker* pageWorker, const TVellNodeList* list)
    : TExportBase(pageWorker, list)
{
}

TExportAlertBase::~TExportAlertBase() = default;

void TExportAlertBase::DoBefore()
{
    // The overlay must exist before the base step, which asks OpenToInput() for the widget that
    // stays usable; otherwise the stop button would be blocked too.
    ShowPromptAlert();
    TExportBase::DoBefore();
}

void TExportAlertBase::DoAfter()
{
    // The reverse of DoBefore: the input block was given the overlay as its open widget, so it is
    // released before the overlay is destroyed. The events handled last let the window repaint
    // without it.
    TExportBase::DoAfter();
    HidePromptAlert();
    ProcessMessages();
}

void TExportAlertBase::ShowPromptAlert()
{
    // Widgets need a QApplication. Under a plain QCoreApplication the run goes on without an
    // overlay, and FPromptAlert stays null.
    if (!ShowPrompt || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    FPromptAlert = std::make_unique<TFullScreenAlertWindow>();
    FPromptAlert->SetPrompt(MessageText(TVellMessageID::msgExportPictureProgressStart), QString());
    // The stop button is how the user cancels a long export.
    FPromptAlert->OnCancel = [this] { Cancel(); };
    FPromptAlert->SetCanCancel(true);
    FPromptAlert->show();
}

QWidget* TExportAlertBase::OpenToInput() const
{
    return FPromptAlert.get();
}

void TExportAlertBase::HidePromptAlert()
{
    FPromptAlert.reset();
}

void TExportAlertBase::UpdatePromptAlert(const QString& title, const QString& detail)
{
    if (FPromptAlert)
        FPromptAlert->SetPrompt(title, detail);
}

// ---- Pictures.

QString TExportPicture::OutlineNumber(const TVellAbstractNode& node)
{
    QStringList parts;
    // Climbs from the node to the top level and puts each position in front of the ones found so
    // far. The second child of the third top-level node gives "2", then "3.2".
    for (const TVellAbstractNode* n = &node; n->ParentNode() && n->Level() > 0; n = n->ParentNode())
        parts.prepend(QString::number(n->ParentNode()->NodeItems().indexOf(const_cast<TVellAbstractNode*>(n)) + 1));
    return parts.join(u'.');
}

TExportPicture::TExportPicture(TVellPageWorker* pageWorker, const TVellNodeList* list)
    : TExportAlertBase(pageWorker, list)
{
}

TExportPicture::~TExportPicture() = default;

int TExportPicture::Digits(int count)
{
    // 7 gives 2, 99 gives 2 and 150 gives 3. Negative counts are treated as 0, so a minus sign is
    // never counted as a digit.
    return std::max(2, int(QString::number(std::max(0, count)).size()));
}

int TExportPicture::PagesBelow(const TVellAbstractNode& node)
{
    int count = 0;
    for (TVellAbstractNode* child : node.NodeItems())
        count += (dynamic_cast<TVellPage*>(child) ? 1 : 0) + PagesBelow(*child);
    return count;
}

void TExportPicture::DoStart()
{
    ProcessMessages();
    // The results describe one run, so they are emptied before the frame starts and not in
    // DoAfter, where callers would lose them.
    FWritten.clear();
    FLeftOut.clear();
    FFolderShown = false;
    TExportAlertBase::DoStart();
}

void TExportPicture::DoExport()
{
    // Sets the number width for the top level; Walk works out a new width for the levels below.
    FDigits = Digits(FPageTotalCount);
    QDir().mkpath(Setting.FilePath);
    Walk(FList, Setting.FilePath);
    ProcessMessages();
    if (Setting.CompleteOpenFolder && !FIsCancel)
        FFolderShown = ShowInExplorer(Setting.FilePath);
}

QString TExportPicture::SubFolder(const QString& folder, const TVellAbstractNode& node) const
{
    // With outline numbers the name itself tells the position, so all files share one folder.
    // Otherwise each level adds a folder named after its cleaned title.
    return IsNumberedFlat() ? folder : folder + u'/' + TExportFileNames::Sanitise(node.Title());
}

void TExportPicture::Walk(const TVellNodeList& nodes, const QString& folder)
{
    int i = 0;
    for (TVellAbstractNode* node : nodes) {
        if (FIsCancel)
            return;
        // Skipping a hidden node here drops everything below it as well. Either option lets the
        // walk enter it, and WritePage then decides about each page.
        if (!node->IsShowNodeInTree() && !Setting.IShowHidePage && !Setting.IsShowPageParentHidden)
            continue;
        auto* page = dynamic_cast<TVellPage*>(node);
        const int below = PagesBelow(*node);
        if (page) {
            ++i;
            if (Setting.IncludeChildPage && below > 0) {
                FDigits = Digits(below);
                // A page with pages below it goes into the same folder as its children and takes
                // number 0 there. With 8 pages below and running numbers it is "00-", ahead of the
                // first child's "01-".
                WritePage(*page, SubFolder(folder, *node), 0);
            } else {
                WritePage(*page, folder, i);
            }
        }
        // Folders are always entered, pages only when child pages are wanted. Branches without any
        // page are passed over, so they leave no empty folder.
        if ((!page || Setting.IncludeChildPage) && below > 0) {
            // The children are numbered by their own count; the siblings
            // that follow keep this level's width.
            const int digits = FDigits;
            FDigits = Digits(below);
            // The tree state is noted before the descent and put back after it, also when a cancel
            // ended the inner walk early.
            const bool expanded = node->IsExpanded();
            Walk(node->NodeItems(), SubFolder(folder, *node));
            node->SetIsExpanded(expanded);
            FDigits = digits;
        }
    }
}

QString TExportPicture::GetExportFileName(TVellAbstractNode& page, const QString& folder, int index) const
{
    QString title = page.Title();
    // Outline numbering gives "2.1 Login", or just "2.1" for an untitled page. The running number
    // instead gives "03-Login" for index 3 at width 2.
    if (IsNumberedFlat()) {
        const QString number = OutlineNumber(page);
        title = title.isEmpty() ? number : number + u' ' + title;
    }
    QString base = folder + u'/';
    if (Setting.AutoAddSerialNumber && !Setting.AutoSortPage)
        base += QStringLiteral("%1-").arg(index, FDigits, 10, QLatin1Char('0'));
    base += TExportFileNames::Sanitise(title);
    // FreeName looks at the disk, and each file is written before the next is named. Two sibling
    // pages titled "Login" thus become "Login.png" and "Login(1).png".
    return Setting.OverrideSave ? base + Setting.FileExtension
                                : TExportFileNames::FreeName(base, Setting.FileExtension);
}

void TExportPicture::DoProgress(TVellAbstractNode* node)
{
    if (!FPromptAlert) {
        TExportBase::DoProgress(node);
        return;
    }
    UpdatePromptAlert(MessageFormat(TVellMessageID::msgExportExportingTitle, {QString::number(Setting.TotalPages)}),
                      MessageFormat(TVellMessageID::msgExportExportingInfo,
                                    {QString::number(FCurrentExportIndex) + u' ' + node->GetTreePath(QStringLiteral("/"))}));
    TExportBase::DoProgress(node);
}

float TExportPicture::PageScale(TVellPage& page) const
{
    // Every kind of page is capped, in page units; the renderer caps the
    // exact picture area (shell and outside components) once more.
    TVellAbstractPageDocument* content = page.AbstractPageDocument();
    auto* document = dynamic_cast<TVellPageDocument*>(content);
    // Without a page document, or with an empty page size, there is nothing to work out a cap
    // from, so the chosen scale stands.
    if (!document || document->PageSize().isEmpty())
        return Setting.Scale;
    return TExportBitmapUtil::CappedScale(QSizeF(document->PageSize()), Setting.Scale);
}

void TExportPicture::WritePage(TVellPage& page, const QString& folder, int index)
{
    // When only IsShowPageParentHidden is set, Walk also enters hidden branches; this test still
    // leaves out a page that is itself hidden. It returns before the counter, so such a page does
    // not advance the progress.
    if (!Setting.IShowHidePage && !page.IsShowNode())
        return;
    // Counted before the content is checked, so a damaged page still moves the progress on.
    ++FCurrentExportIndex;
    if (!IsReadable(page))
        return;
    const QString fileName = GetExportFileName(page, folder, index);
    // Titles are sanitised, so this holds unless the folder itself is odd;
    // nothing is ever written outside the chosen folder.
    if (!TExportFileNames::IsInsideFolder(Setting.FilePath, fileName))
        throw EKarvexError(MessageFormat(TVellMessageID::msgFileIsBeingUsed, {fileName}));
    const QFileInfo info(fileName);
    // Missing folders are created here. A folder with the file's name or a write-protected file
    // stops the export before time is spent on painting the picture.
    if (!QDir().mkpath(info.absolutePath()) || info.isDir() || (info.exists() && !info.isWritable()))
        throw EKarvexError(MessageFormat(TVellMessageID::msgFileIsBeingUsed, {fileName}));
    DoProgress(&page);
    // Lets the overlay show the new text and the stop button's click arrive. A cancel received
    // here still lets this page be written.
    ProcessMessages();
    FPageScale = PageScale(page);
    WritePicture(page, fileName);
    FWritten << fileName;
}

// One page whose stored content, or that of a master it shows, is damaged
// must not cost the user the pictures of all the pages after it: it is left
// out and named at the end.
bool TExportPicture::IsReadable(TVellPage& page)
{
    try {
        // Only EPlainError means unreadable content; any other exception leaves this method and
        // ends the export.
        DrawablePage::Check(page);
        return true;
    } catch (const EPlainError& e) {
        TLogger::GetInstance()->Warn("Left out of the picture export: " + page.ID() + ": " + e.Message());
        FLeftOut << QStringLiteral("\"%1\"").arg(page.Title());
        return false;
    }
}

void TExportPicture::WritePicture(TVellPage& page, const QString& fileName)
{
    TVellPageCacheQueryParameter query(page);
    query.Transparent = Setting.Transprant;
    query.OnlyContent = !Setting.ShowFacade;
    // The capped scale that WritePage has just stored, not Setting.Scale, so WritePage must set it
    // before this call.
    query.Scale = FPageScale;
    query.IncludeBorder = Setting.AddBorder;
    query.IncludeOverBoundsCom = Setting.IncludOutComs;
    query.IncludeComment = Setting.IncludeCommentComs;
    query.IncludeOverBoundsCommentCom = Setting.IncludeOutCommentComs;
    query.IsEffectiveArea = Setting.IsEffectiveArea;
    query.Margin = Setting.Margin;
    query.ShellOS = Setting.ShellOS;
    query.ShellDrawMode = Setting.ShellDrawMode;
    const std::unique_ptr<TVellPageCache> entry = Cache().FindPageCache(query, true);
    const QString failed = MessageText(TVellMessageID::msgCreateBitmapError) + u' ' + page.Title();
    if (!entry)
        throw EKarvexError(failed);
    if (Setting.Quality < 0) {
        // The stored PNG is copied through a temporary file and renamed.
        if (!entry->CopyFileTo(fileName))
            throw EKarvexError(failed);
        return;
    }
    const QImage& source = entry->Bitmap();
    if (source.isNull())
        throw EKarvexError(failed);
    // JPEG has no transparency, so the picture is painted over white first; see-through parts come
    // out white.
    QImage flat(source.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, source);
    }
    QSaveFile out(fileName);
    // QSaveFile replaces the target only on commit(), which is reached only after a successful
    // save. A failed write therefore leaves an existing file as it was.
    if (!out.open(QIODevice::WriteOnly) || !flat.save(&out, "JPG", Setting.Quality) || !out.commit())
        throw EKarvexError(failed);
}
