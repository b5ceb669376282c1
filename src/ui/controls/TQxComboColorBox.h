#pragma once
// The colour editor of the whole program: a swatch showing the current colour
// that opens a drop-down with every way of choosing one (recent colours, fill
// kind and gradient, hex, opacity, standard colours, the advanced chooser,
// favourites and the screen colour picker). Every part is kept in line with
// the colour chosen in any other, and the caller hears OnChanging while a
// choice is under way and OnChanged once it is final.
#include "ui/controls/QxTypes.h"
#include "ui/controls/TQxColorBox.h"
#include "base/options/UColorBoxTypes.h"
#include "ui/controls/TRectPopup.h"
#include "platform/rtl/TFreeNotifier.h"

#include <QPointer>
#include <QRect>

#include <functional>

#include <optional>

class QComboBox;
class QLabel;
class TAdvColorPanel;
class TAlphaWorker;
class TClickLabel;
class TColorBoxButton;
class TColorEdit;
class TColorSelector;
class TFavColorSelector;
class TGradientWorker;
class TPicker;
class TRecentColorSelector;

enum class TColorNotifyMode { cmChanging, cmChanged };

class TQxComboColorBox : public TQxColorBox, public IQxColorBoxPopup {
public:
    explicit TQxComboColorBox(QWidget* parent = nullptr);
    ~TQxComboColorBox() override;

    bool IsUseGradient() const { return FIsUseGradient; }
    void SetIsUseGradient(bool value);
    bool IsUseAlpha() const { return FIsUseAlpha; }
    void SetIsUseAlpha(bool value);
    TQxColorBoxExpandModes ExpandModes() const { return FExpandModes; }
    void SetExpandModes(TQxColorBoxExpandModes value);
    bool ShowRecentColors() const { return FShowRecentColors; }
    void SetShowRecentColors(bool value);
    bool ShowFavoriteColors() const { return FShowFavoriteColors; }
    void SetShowFavoriteColors(bool value);
    bool ShowPicker() const { return FShowPicker; }
    void SetShowPicker(bool value);

    // Shows the value: its colour, and its gradient when the value offers
    // gradients. Null does nothing.
    void SetColorValue(const TColorValue* value);
    // Copies colour, fill kind and gradient; UseGradient stays. Null does nothing.
    void GetColorValue(TColorValue* value) const;

    // The lists the grids show and edit in place; the caller keeps them alive.
    void SetProjectFavorites(TColorValueList* list);
    void SetGlobalFavorites(TColorValueList* list);
    void SetRecentColorList(TColorValueList* list);

    // One value per edited component, filled by the caller before the first
    // change; they hold the old values during OnChanged and the new one after.
    TColorValueList& PrevColors() { return FPrevColors; }
    Fmx::TAlphaColor PrevColor() const { return FPrevColor; }
    void SetPrevColor(Fmx::TAlphaColor value) { FPrevColor = value; }

    // Opens the drop-down in the picker's window.
    void Popup(bool isDispatchEvent);
    // Closes it; with isDispatchEvent OnCloseBox follows.
    void Close(bool isDispatchEvent);
    bool IsDropDownVisible() const;
    void ClosePopup(bool dispatchEvent) override { Close(dispatchEvent); }
    // Lays the drop-down's sections out again.
    void RelayoutPanel();

    // Shown without a report: a colour or gradient given by the caller is no
    // choice of the user's.
    void SetColor(Fmx::TAlphaColor value) override;
    void SetGradient(const TFillGradient& value) override;

    TNotifyEvent OnChanging;
    TNotifyEvent OnChanged;
    TNotifyEvent OnExpandModeChange;
    // The user added a colour to the project favourites or removed one: the
    // list is the project's, which then has a change to save.
    std::function<void()> OnProjectFavoritesChanged;
    TNotifyEvent OnFocusChange;
    TNotifyEvent OnCloseBox;
    TNotifyEvent OnPopupBox;

    // The parts, for the window that hosts the picker and for tests. The
    // drop-down is made when first opened or asked for: a property panel
    // holds dozens of these boxes and the user opens few of them.
    TRectPopup* DropDown() { EnsureDropDown(); return FPopup; }
    QWidget* Panel() { EnsureDropDown(); return FPanel; }
    TRecentColorSelector* RecentColorSelector() { EnsureDropDown(); return FRecentColorSelector; }
    QComboBox* FillKindCombobox() { EnsureDropDown(); return FFillKindCombobox; }
    TGradientWorker* GradientWorker() { EnsureDropDown(); return FGradientWorker; }
    TQxColorBox* ColorShower() { EnsureDropDown(); return FColorShower; }
    TColorEdit* ColorEdit() { EnsureDropDown(); return FColorEdit; }
    TAlphaWorker* AlphaWorker() { EnsureDropDown(); return FAlphaWorker; }
    TColorBoxButton* MoreButton() { EnsureDropDown(); return FMoreButton; }
    TColorBoxButton* CopyButton() { EnsureDropDown(); return FCopyButton; }
    TColorBoxButton* NullColorButton() { EnsureDropDown(); return FNullColorButton; }
    TPicker* Picker() { EnsureDropDown(); return FPicker; }
    TColorSelector* ColorGrid() { EnsureDropDown(); return FColorGrid; }
    TAdvColorPanel* AdvPanel() { EnsureDropDown(); return FAdvPanel; }
    TFavColorSelector* ProjectFavColorSelector() { EnsureDropDown(); return FProjectFavColorSelector; }
    TFavColorSelector* LocalFavColorSelector() { EnsureDropDown(); return FLocalFavColorSelector; }
    TClickLabel* ProjectFavHeader() { EnsureDropDown(); return FProjectFavPanelSwithLabel; }
    TClickLabel* LocalFavHeader() { EnsureDropDown(); return FLocalFavPanelSwithLabel; }
    // Whether the drop-down has been made (and not freed by its window since).
    bool HasDropDown() const { return FPopup; }
    bool SyncThreadDoing() const { return FSyncThreadDoing; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TPendingUpdate {
        QObject* Sender;
        Fmx::TAlphaColor Color;
        TColorNotifyMode Mode;
    };

    void EnsureDropDown();
    void ShowStateInParts();
    void CreateParts();
    void CreateValueRow();
    void CreateFavorites();
    void CreatePicker();
    void WireParts();
    void LayoutValueRow();

    void ApplyColor(QObject* sender, Fmx::TAlphaColor color, bool full);
    void ApplyColorToSections(QObject* sender, Fmx::TAlphaColor color);
    void DoColorNotify(TColorNotifyMode mode);
    void UpdateColor(QObject* sender, Fmx::TAlphaColor color, bool isCauseByMouse, TColorNotifyMode mode);
    void CommitColor(QObject* sender, Fmx::TAlphaColor color, TColorNotifyMode mode);
    Fmx::TAlphaColor WithOpacity(quint32 rgb, float alpha) const;
    void ToggleExpandMode(TQxColorBoxExpandMode mode);
    void FillKindChanged(int index);
    void PickerClicked();
    void PlacePopup();
    void FormMouseDown(const QPoint& globalPos);
    void SyncFillKindSelector();
    // The gradient being edited and its selected stop: the gradient editor's
    // once the drop-down exists, else the box's own copy.
    const TFillGradient& StopGradient() const;
    void SetStopGradient(const TFillGradient& value);
    Fmx::TAlphaColor SelectedStopColor() const;
    void SetSelectedStopColor(Fmx::TAlphaColor value);

    // Made on first use; lives in the host window while open, and the window
    // may free it first (it is not made again then).
    QPointer<TRectPopup> FPopup;
    bool FDropDownMade = false;
    QWidget* FPanel = nullptr;
    TRecentColorSelector* FRecentColorSelector = nullptr;
    QLabel* FFillKindText = nullptr;
    QComboBox* FFillKindCombobox = nullptr;
    TGradientWorker* FGradientWorker = nullptr;
    QWidget* FBaseLayout = nullptr;
    TQxColorBox* FColorShower = nullptr;
    TColorEdit* FColorEdit = nullptr;
    QWidget* FButtonLayout = nullptr;
    TAlphaWorker* FAlphaWorker = nullptr;
    TColorBoxButton* FMoreButton = nullptr;
    TColorBoxButton* FCopyButton = nullptr;
    TColorBoxButton* FNullColorButton = nullptr;
    TPicker* FPicker = nullptr;
    TColorSelector* FColorGrid = nullptr;
    TAdvColorPanel* FAdvPanel = nullptr;
    TClickLabel* FProjectFavPanelSwithButton = nullptr;
    TClickLabel* FProjectFavPanelSwithLabel = nullptr;
    TFavColorSelector* FProjectFavColorSelector = nullptr;
    QWidget* FFavPanelSplitLine = nullptr;
    TClickLabel* FLocalFavPanelSwithButton = nullptr;
    TClickLabel* FLocalFavPanelSwithLabel = nullptr;
    TFavColorSelector* FLocalFavColorSelector = nullptr;

    TColorValueList* FRecentColors = nullptr;
    TColorValueList* FProjectFavorites = nullptr;
    TColorValueList* FGlobalFavorites = nullptr;
    // The stops, kept in step with the drop-down's editor while it exists.
    // Without it the start stop is the one edited, as in a new editor.
    TFillGradient FStops{0, 0, 0, 1, 0};
    bool FSectionsOweColor = false;
    TColorValueList FPrevColors;
    Fmx::TAlphaColor FPrevColor = 0;
    bool FIsUseGradient = true;
    bool FIsUseAlpha = true;
    TQxColorBoxExpandModes FExpandModes;
    bool FShowRecentColors = false;
    bool FShowFavoriteColors = false;
    bool FShowPicker = false;
    bool FSyncThreadDoing = false;
    std::optional<TPendingUpdate> FPendingUpdate;
    QPointer<QWidget> FCurrentActiveForm;
    QRect FStateButtonRect;
    // Deferred updates are dropped once the picker is gone.
    Rtl::TFreeNotifier FLife;
};
