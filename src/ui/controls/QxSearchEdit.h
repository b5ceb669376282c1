/*
 * Declares a line edit together with the window and background of its drop-down, and holds the
 * state they share. The field creates and deletes the window; background, list and page buttons
 * are nested inside it. The window reports back through DropDownClosed, so the field's results and
 * page numbers follow its visibility. An adapter has to be set before typing can start a search.
 * Several setters only store a value that the next ShowPage reads.
 */
#pragma once
// The search field of the side panels: 10 ms after the last key release it
// filters the entries of an adapter by a case-insensitive substring and shows
// the hits in a paged drop-down under the field. Choosing a row hands the
// entry to the owner.
#include "ui/controls/QxTypes.h"
#include "ui/controls/TSearchListView.h"
#include "platform/rtl/TFreeNotifier.h"
#include "platform/rtl/TScheduler.h"

#include <QLineEdit>

#include <functional>
#include <vector>

// ddmFixedSize uses DropItemWidth; ddmFllowParentSize takes the field's own width each time a page
// is shown.
enum class TDropSizeMode { ddmFixedSize, ddmFllowParentSize };
// nbmUseBar asks for the page buttons, but a drop-down narrower than 120 pixels hides them all the
// same.
enum class TNavigationBarMode { nbmUseBar, nbmNoneBar };

using TSearchResultEvent = std::function<void(const ISearchDataPtr& data)>;
using TDropItemApplyStyleEvent = std::function<void(TSearchListViewItem* item, const ISearchDataPtr& data)>;

class TQxSearchEdit;

// The drop-down window. It never takes the focus, so typing goes on in the
// field while it is open.
class TSearchPopup : public QWidget {
public:
    explicit TSearchPopup(TQxSearchEdit* owner);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Also the parent widget. It is used on each hide, so the field deletes the window while it is
    // still intact itself.
    TQxSearchEdit* FOwner;
};

// The drop-down's background: a fill and a border on all four sides.
class TSearchDropBackground : public QWidget {
public:
    explicit TSearchDropBackground(QWidget* parent);
    Fmx::TAlphaColor FillColor() const { return FFill; }
    void SetFillColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor BorderColor() const { return FBorder; }
    void SetBorderColor(Fmx::TAlphaColor value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Used until SetFillColor is called; the field's CreateDropBackground replaces both colours
    // straight away.
    Fmx::TAlphaColor FFill = 0xFFF0F0F0;
    Fmx::TAlphaColor FBorder = 0xFFD3D3D3;
};

// The text is a passing query, not a stored value: it is cleared when the focus comes or goes,
// except for a pop-up. Read a choice from the OnSearchResult handler, not from the text.
class TQxSearchEdit : public QLineEdit {
public:
    explicit TQxSearchEdit(QWidget* parent = nullptr);
    ~TQxSearchEdit() override;

    const ISearchDataAdapterPtr& Adapter() const { return FAdapter; }
    // Neither searches again nor drops the results of the former adapter. With a null adapter key
    // releases are ignored and Search finds nothing.
    void SetAdapter(ISearchDataAdapterPtr value) { FAdapter = std::move(value); }
    QString PromptText() const { return FPromptText; }
    void SetPromptText(const QString& value);
    QImage PreviousSearchBitmap() const { return FPreviousSearch->Bitmap(); }
    void SetPreviousSearchBitmap(const QImage& value) { FPreviousSearch->SetBitmap(value); }
    QImage NextSearchBitmap() const { return FNextSearch->Bitmap(); }
    void SetNextSearchBitmap(const QImage& value) { FNextSearch->SetBitmap(value); }
    int DropItemWidth() const { return FDropItemWidth; }
    // Counts only in ddmFixedSize mode and from the next ShowPage on; an open drop-down keeps its
    // width until then.
    void SetDropItemWidth(int value) { FDropItemWidth = value; }
    int DropItemHeight() const { return FDropItemHeight; }
    void SetDropItemHeight(int value);
    int DropDownCount() const { return FDropDownCount; }
    // At least 1.
    void SetDropDownCount(int value);
    Fmx::TAlphaColor DropBackgoundColor() const { return FDropBackgoundColor; }
    void SetDropBackgoundColor(Fmx::TAlphaColor value);
    int DropNavigationBarHeight() const { return FNavigationBarHeight; }
    void SetDropNavigationBarHeight(int value);
    TDropSizeMode DropSizeMode() const { return FDropSizeMode; }
    void SetDropSizeMode(TDropSizeMode value) { FDropSizeMode = value; }
    TNavigationBarMode NavigationBarMode() const { return FNavigationBarMode; }
    void SetNavigationBarMode(TNavigationBarMode value);
    TSearchMode SearchMode() const { return FSearchMode; }
    // Rows read the mode when a page is filled, so rows already shown do not change. Only siBitmap
    // passes the entries' bitmaps on.
    void SetSearchMode(TSearchMode value) { FSearchMode = value; }
    // Called after the drop-down has closed and its results are gone; the entry passed in is all
    // that remains of the search.
    void SetOnSearchResult(TSearchResultEvent value) { FOnSearchResult = std::move(value); }
    // Called for each filled row on every page change. Rows are reused, so a style set for one
    // entry must be set back for the next.
    void SetOnDropItemApplyStyle(TDropItemApplyStyleEvent value) { FOnDropItemApplyStyle = std::move(value); }

    // What the drop-down shows now.
    bool IsDropDownOpen() const;
    // Counted from 0; -1 after the results have been reset.
    int CurrentShowIndex() const { return FCurrentShowIndex; }
    int TotalNumberPages() const { return FTotalNumberPages; }
    // The hits of all pages, not just the one shown. Closing the drop-down empties this list, so
    // copy what must last longer.
    const std::vector<ISearchDataPtr>& SearchResults() const { return FSearchResultList; }
    TSearchPopup* Popup() const { return FPopup; }
    TSearchListView* ListView() const { return FListView; }
    QWidget* NavigationBar() const { return FNavigationBarLayout; }
    QWidget* PageToolbar() const { return FPageToolbarLayout; }
    TSearchButton* PreviousButton() const { return FPreviousSearch; }
    TSearchButton* NextButton() const { return FNextSearch; }

    // Runs the search on the current text at once.
    void Search();
    // Pages count from 0; a page outside the results closes the drop-down.
    void ShowPage(int page);
    void CloseDropDown();
    // Chooses the row: closes the drop-down and tells the owner.
    void ChooseItem(TSearchListViewItem* item);

    // The drop-down tells the field that it closed, for whatever reason.
    void DropDownClosed();

protected:
    virtual TSearchDropBackground* CreateDropBackground();

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDropDown();
    void RestartTimer();
    void ResetResults();
    void FillRows(int page);
    void LayoutNavigationBar(int dropWidth);
    int DropWidth() const;
    void SizeDropDown(int dropWidth);
    void LayoutDropDown();
    void OpenDropDown();
    void SelectRowByKey(int row);
    void SelectPreviousRow();
    void SelectNextRow();
    static bool StartsNoSearch(int key);

    TSearchPopup* FPopup = nullptr;
    TSearchDropBackground* FBackground = nullptr;
    QWidget* FNavigationBarLayout = nullptr;
    TSearchListView* FListView = nullptr;
    QString FPromptText;
    int FDropItemWidth = 350;
    int FDropItemHeight = 22;
    Fmx::TAlphaColor FDropBackgoundColor = 0xFFF0F0F0;
    ISearchDataAdapterPtr FAdapter;
    // Rows on a page, and the step from one page to the next in the result list.
    int FDropDownCount = 10;
    int FCurrentShowIndex = 0;
    int FTotalNumberPages = 0;
    QWidget* FPageToolbarLayout = nullptr;
    TSearchButton* FPreviousSearch = nullptr;
    TSearchButton* FNextSearch = nullptr;
    TDropSizeMode FDropSizeMode = TDropSizeMode::ddmFixedSize;
    TNavigationBarMode FNavigationBarMode = TNavigationBarMode::nbmNoneBar;
    int FNavigationBarHeight = 50;
    // LayoutNavigationBar sets this and FPageToolbarWidth as a pair, 30 with 150 or 20 with 90, so
    // that both buttons fit the toolbar.
    int FImageButtonSize = 30;
    int FPageToolbarWidth = 150;
    // Row tags are indexes into this list, so they are valid only until it is next cleared.
    std::vector<ISearchDataPtr> FSearchResultList;
    TSearchResultEvent FOnSearchResult;
    TDropItemApplyStyleEvent FOnDropItemApplyStyle;
    // Read once, when the background is created.
    Fmx::TAlphaColor FDropBorderColor = 0xFFD3D3D3;
    // The waiting search; cancelled by a restart, by Search itself and by the destructor.
    Rtl::TScheduler::TCallId FTimer = 0;
    Rtl::TFreeNotifier FTimerOwner;
    bool FIsReturnKeyDown = false;
    TSearchMode FSearchMode = TSearchMode::siBitmap;
};
