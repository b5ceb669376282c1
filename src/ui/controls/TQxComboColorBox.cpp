/*
 * Runs a colour box whose drop-down is built on first opening and may be freed by the host window,
 * so methods that can run without it test FPopup and use the box's own stops and lists. A colour
 * chosen in a grid, the hex edit or the advanced panel goes through UpdateColor, at once or
 * queued, to CommitColor, which has ApplyColor update the other parts and DoColorNotify tell the
 * owner. SetColor and SetGradient take a value from the caller and send no notice. RelayoutPanel
 * places the sections and sizes the drop-down, and eventFilter decides what closes it.
 */
#include "ui/controls/TQxComboColorBox.h"

#include "ui/controls/TAdvColorPanel.h"
#include "ui/controls/TAlphaWorker.h"
#include "ui/controls/TColorBoxButton.h"
#include "ui/controls/TColorEdit.h"
#include "ui/controls/TColorSelector.h"
#include "ui/controls/TFavColorSelector.h"
#include "ui/controls/TGradientWorker.h"
#include "ui/controls/TPicker.h"
#include "ui/controls/TQxComboBox.h"
#include "ui/controls/TRecentColorSelector.h"
#include "ui/controls/TRectPopup.h"
#include "ui/controls/UClickLabel.h"
#include "ui/controls/UColorBoxImages.h"
#include "ui/controls/UVellHints.h"
#include "base/utils/UClipboardText.h"
#include "base/utils/UColorUtils.h"
#include "base/options/UVellColorsManager.h"
#include "base/texts/UMessageID.h"
#include "platform/rtl/TScheduler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>

#include <cmath>

namespace {

// Sections are 262 px wide and start at x = 10, so they end at 272 and leave 11 px on the right of
// the 283.
const int DropDownWidth = 283;
const int SectionWidth = 262;
const int AdvPanelHeight = 128;
const int ProjectFavHeight = 50;
const int GlobalFavHeight = 40;
const int ButtonWidth = 18;

QPixmap Pixmap(const QString& name)
{
    const QImage image = ColorBoxImage(name);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// The button gets no position here; LayoutValueRow places it among its visible neighbours.
TColorBoxButton* MakeButton(QWidget* parent, const char* name, const QString& image)
{
    auto* button = new TColorBoxButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetBitmap(ColorBoxImage(image));
    button->SetBitmapSize(16);
    return button;
}

} // namespace

TQxComboColorBox::TQxComboColorBox(QWidget* parent) : TQxColorBox(parent)
{
    resize(60, 22);
    SetBoxStyle(TQxColorBoxInnerStyle::isInner);
    SetShowArrow(true);
    setFocusPolicy(Qt::StrongFocus);
}

TQxComboColorBox::~TQxComboColorBox()
{
    // Takes the event filters off and gives up the place of current colour box, without calling
    // OnCloseBox on an owner that may be going away too.
    Close(false);
    // Without the drop-down its parts, the screen picker among them, are gone.
    if (FPopup && FPicker)
        FPicker->EndPick();
    // Once opened, the drop-down is a child of the host window and not of this box, so Qt would
    // not free it along with the box.
    delete FPopup;
}

// ---- construction

void TQxComboColorBox::EnsureDropDown()
{
    // The flag decides and not FPopup: a drop-down that the host window has freed is not built a
    // second time, and Popup then returns without opening.
    if (FDropDownMade)
        return;
    FDropDownMade = true;
    FPopup = new TRectPopup(this);
    // The height is provisional; RelayoutPanel sets the real one at the end.
    FPopup->resize(DropDownWidth, 300);
    FPanel = new QWidget(FPopup);
    FPanel->setObjectName(QStringLiteral("ColorBoxPanel"));
    // The order matters. WireParts sets handlers on the parts made here, CreatePicker needs
    // FButtonLayout as its parent, and ShowStateInParts writes into the finished parts before
    // RelayoutPanel measures them.
    CreateParts();
    WireParts();
    if (FShowPicker)
        CreatePicker();
    ShowStateInParts();
    RelayoutPanel();
}

// The new parts show what the box was given while they did not exist.
void TQxComboColorBox::ShowStateInParts()
{
    FRecentColorSelector->SetColors(FRecentColors);
    FProjectFavColorSelector->SetColors(FProjectFavorites);
    FLocalFavColorSelector->SetColors(FGlobalFavorites);
    // The kept stops go in before ApplyColor runs. As ApplyColor is given the gradient editor as
    // sender, it leaves both stops as they are.
    FGradientWorker->SetGradient(FStops);
    SyncFillKindSelector();
    // As the gradient editor's own report: the gradient is shown, not edited.
    // A box never given a colour keeps the parts' own start (full opacity).
    if (FSectionsOweColor)
        ApplyColor(FGradientWorker, FColor, true);
}

void TQxComboColorBox::CreateParts()
{
    FRecentColorSelector = new TRecentColorSelector(FPanel);
    FRecentColorSelector->setObjectName(QStringLiteral("RecentColors"));
    FFillKindText = new QLabel(MessageText(TVellMessageID::msgColorBoxFillKind), FPanel);
    FFillKindCombobox = new TQxComboBox(FPanel);
    FFillKindCombobox->setObjectName(QStringLiteral("FillKind"));
    // The order of the items is fixed: index 0 is solid and 1 is gradient for SyncFillKindSelector
    // and FillKindChanged. They are added before WireParts connects the signal, since the first
    // item added moves the current index from -1 to 0 and would count as a choice.
    FFillKindCombobox->addItem(MessageText(TVellMessageID::msgColorBoxSolid));
    FFillKindCombobox->addItem(MessageText(TVellMessageID::msgColorBoxLinearGradient));
    FGradientWorker = new TGradientWorker(FPanel);
    FGradientWorker->setObjectName(QStringLiteral("GradientWorker"));
    CreateValueRow();
    FColorGrid = new TColorSelector(FPanel);
    FColorGrid->setObjectName(QStringLiteral("StandardColors"));
    FAdvPanel = new TAdvColorPanel(FPanel);
    FAdvPanel->setObjectName(QStringLiteral("AdvPanel"));
    CreateFavorites();
}

void TQxComboColorBox::CreateValueRow()
{
    // The row runs from left to right: swatch from 0 to 22, hex edit from 23 to 83, then
    // FButtonLayout, which LayoutValueRow places at 83.
    FBaseLayout = new QWidget(FPanel);
    FColorShower = new TQxColorBox(FBaseLayout);
    FColorShower->setObjectName(QStringLiteral("ColorShower"));
    FColorShower->setGeometry(0, 0, 22, 22);
    FColorEdit = new TColorEdit(FBaseLayout);
    FColorEdit->setObjectName(QStringLiteral("HexEdit"));
    FColorEdit->setGeometry(23, 0, 60, 22);
    FButtonLayout = new QWidget(FBaseLayout);
    FAlphaWorker = new TAlphaWorker(FButtonLayout);
    FAlphaWorker->setObjectName(QStringLiteral("AlphaWorker"));
    FMoreButton = MakeButton(FButtonLayout, "MoreButton", QStringLiteral("color_box_advColor"));
    FCopyButton = MakeButton(FButtonLayout, "CopyButton", QStringLiteral("color_box_copy"));
    FNullColorButton = MakeButton(FButtonLayout, "NullColorButton", QStringLiteral("color_box_nullColor"));
}

void TQxComboColorBox::CreateFavorites()
{
    const auto header = [this](const char* name, const QString& text) {
        auto* label = new TClickLabel(text, FPanel);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    // Made without text; RelayoutPanel gives it the up or down image that shows whether the
    // section is open.
    FProjectFavPanelSwithButton = header("ProjectFavSwitch", QString());
    FProjectFavPanelSwithLabel = header("ProjectFavHeader", MessageText(TVellMessageID::msgColorBoxProjectFavorites));
    FProjectFavColorSelector = new TFavColorSelector(FPanel);
    FProjectFavColorSelector->setObjectName(QStringLiteral("ProjectFavorites"));
    FProjectFavColorSelector->SetComboColorBox(this);
    FProjectFavColorSelector->OnColorsChanged = [this] {
        if (OnProjectFavoritesChanged)
            OnProjectFavoritesChanged();
    };
    FFavPanelSplitLine = new QWidget(FPanel);
    // The line is a plain widget 1 px high, which shows only because its background is filled with
    // the palette's Window colour.
    FFavPanelSplitLine->setAutoFillBackground(true);
    QPalette line = FFavPanelSplitLine->palette();
    line.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    FFavPanelSplitLine->setPalette(line);
    FLocalFavPanelSwithButton = header("GlobalFavSwitch", QString());
    FLocalFavPanelSwithLabel = header("GlobalFavHeader", MessageText(TVellMessageID::msgColorBoxGlobalFavorites));
    FLocalFavColorSelector = new TFavColorSelector(FPanel);
    FLocalFavColorSelector->setObjectName(QStringLiteral("GlobalFavorites"));
    FLocalFavColorSelector->SetComboColorBox(this);
}

void TQxComboColorBox::CreatePicker()
{
    // Does nothing when the picker exists or there is no drop-down to hold it. In the second case
    // EnsureDropDown calls this again if FShowPicker is set.
    if (FPicker || !FPopup)
        return;
    FPicker = new TPicker(FButtonLayout);
    FPicker->SetBitmap(ColorBoxImage(QStringLiteral("color_box_picker")));
    FPicker->SetBitmapSize(16);
    FPicker->OnClick = [this] { PickerClicked(); };
    FPicker->OnPickColorChanged = [this](QObject*, Fmx::TAlphaColor color) {
        FPicker->EndPick();
        // SetColor makes the fill solid even if it was a gradient, and the picked colour does not
        // enter the recent row, because CommitColor is not involved.
        SetColor(color);
        DoColorNotify(TColorNotifyMode::cmChanged);
    };
}

void TQxComboColorBox::WireParts()
{
    // The grids and the hex edit share this handler. A negative alpha from them means that the
    // opacity now set is kept, see WithOpacity.
    const TColorChangeEvent chosen = [this](QObject* sender, quint32 rgb, float alpha, bool byMouse) {
        UpdateColor(sender, WithOpacity(rgb, alpha), byMouse, TColorNotifyMode::cmChanged);
    };
    // A hovered colour is a preview: FColor stays and the owner hears nothing. It is held back
    // while the hex edit is in use, because ApplyColor would overwrite the text being typed.
    const TColorChangeEvent hovered = [this](QObject*, quint32 rgb, float alpha, bool) {
        if (!FColorEdit->IsEditting())
            ApplyColor(nullptr, WithOpacity(rgb, alpha), false);
    };
    for (TColorSelectorBase* grid : std::initializer_list<TColorSelectorBase*>{
             FColorGrid, FRecentColorSelector, FProjectFavColorSelector, FLocalFavColorSelector}) {
        grid->OnChanged = chosen;
        grid->OnHovered = hovered;
    }
    FColorEdit->OnColorChanged = chosen;
    // While a value is being typed only the swatch follows; writing to the hex edit here would
    // disturb the typing.
    FColorEdit->OnTestColorChanged = [this](QObject*, quint32 rgb, float alpha, bool) {
        FColorShower->SetColor(WithOpacity(rgb, alpha));
    };
    // Drops the alpha byte of FColor and puts in the new opacity. Red and blue are swapped first,
    // as ApplyColorToSections does for the grids.
    const auto withAlpha = [this](float opacity) { return MakeAlphaColor(SwapRedBlue(FColor) & 0xFFFFFF, opacity); };
    // A drag applies each step in full but reports it as cmChanging, so the recent row and
    // FPrevColors wait for the OnChanged that follows.
    FAlphaWorker->OnChanging = [this, withAlpha](QObject* sender, float opacity) {
        ApplyColor(sender, withAlpha(opacity), true);
        DoColorNotify(TColorNotifyMode::cmChanging);
    };
    FAlphaWorker->OnChanged = [this, withAlpha](QObject* sender, float opacity) {
        UpdateColor(sender, withAlpha(opacity), false, TColorNotifyMode::cmChanged);
    };
    // Clears the alpha byte and keeps the rest: 0xFF336699 becomes 0x00336699, so raising the
    // opacity later brings the same colour back.
    FNullColorButton->OnMouseDown = [this] {
        UpdateColor(FNullColorButton, FColor & 0xFFFFFF, true, TColorNotifyMode::cmChanged);
    };
    FCopyButton->OnMouseDown = [this] { SetClipboardText(ColorToHex(FColor, 6, false)); };
    FMoreButton->OnClick = [this] { ToggleExpandMode(TQxColorBoxExpandMode::emAdvance); };
    const auto toggleProject = [this] { ToggleExpandMode(TQxColorBoxExpandMode::emFavorite); };
    const auto toggleGlobal = [this] { ToggleExpandMode(TQxColorBoxExpandMode::emGlobalFavorite); };
    FProjectFavPanelSwithButton->OnClick = toggleProject;
    FProjectFavPanelSwithLabel->OnClick = toggleProject;
    FLocalFavPanelSwithButton->OnClick = toggleGlobal;
    FLocalFavPanelSwithLabel->OnClick = toggleGlobal;
    // Choosing the other stop edits its colour; nothing changes yet.
    FGradientWorker->OnSelectChanged = [this](QObject*) {
        // With the gradient editor as sender, ApplyColor does not write the colour back into the
        // stop it has just been read from.
        const Fmx::TAlphaColor stop = FGradientWorker->SelectedStopColor();
        ApplyColor(FGradientWorker, stop, true);
        FAlphaWorker->SetOpacity(float((stop >> 24) / 255.0));
    };
    FGradientWorker->OnAngleChanged = [this](QObject*) {
        SetGradient(FGradientWorker->Gradient());
        DoColorNotify(TColorNotifyMode::cmChanged);
    };
    // Runs for the user's choice; SyncFillKindSelector blocks the signal when the box itself moves
    // the index.
    QObject::connect(FFillKindCombobox, &QComboBox::currentIndexChanged, this, [this](int index) { FillKindChanged(index); });
    FAdvPanel->OnChanging = [this](QObject* sender) {
        UpdateColor(sender, FAdvPanel->Color(), false, TColorNotifyMode::cmChanging);
    };
    FAdvPanel->OnChanged = [this](QObject* sender, bool byMouse) {
        UpdateColor(sender, FAdvPanel->Color(), byMouse, TColorNotifyMode::cmChanged);
    };
}

// ---- properties

void TQxComboColorBox::SetIsUseGradient(bool value)
{
    FIsUseGradient = value;
    RelayoutPanel();
}

void TQxComboColorBox::SetIsUseAlpha(bool value)
{
    // Alpha affects the value row alone, so the rest of the panel keeps its layout.
    FIsUseAlpha = value;
    LayoutValueRow();
}

void TQxComboColorBox::SetExpandModes(TQxColorBoxExpandModes value)
{
    FExpandModes = value;
    // The layout comes before the event, so that a handler finds the drop-down at its new size.
    RelayoutPanel();
    if (OnExpandModeChange)
        OnExpandModeChange(this);
}

void TQxComboColorBox::SetShowRecentColors(bool value)
{
    FShowRecentColors = value;
    RelayoutPanel();
}

void TQxComboColorBox::SetShowFavoriteColors(bool value)
{
    FShowFavoriteColors = value;
    RelayoutPanel();
}

void TQxComboColorBox::SetShowPicker(bool value)
{
    FShowPicker = value;
    // Makes the picker if it is needed for the first time; LayoutValueRow then shows or hides it
    // by the new value.
    CreatePicker();
    LayoutValueRow();
}

void TQxComboColorBox::SetColorValue(const TColorValue* value)
{
    if (!value)
        return;
    // The gradient is taken only if UseGradient and the fill kind both say so; otherwise the value
    // counts as its solid colour.
    if (value->UseGradient && value->FillKind == TColorFillKind::ftGradient) {
        FColor = value->Color;
        // Ends with FColor holding the selected stop's colour, through ApplyColor, whatever
        // value->Color was.
        SetGradient(value->Gradient);
        return;
    }
    SetColor(value->Color);
}

void TQxComboColorBox::GetColorValue(TColorValue* value) const
{
    if (!value)
        return;
    // UseGradient is left as the caller had it.
    value->Color = FColor;
    value->FillKind = FFillKind;
    value->Gradient = FGradient;
}

void TQxComboColorBox::SetProjectFavorites(TColorValueList* list)
{
    // The list is kept by pointer and not copied. Without a drop-down that is all that happens;
    // ShowStateInParts hands the list over once the parts exist. The two setters below work the
    // same way.
    FProjectFavorites = list;
    if (FPopup)
        FProjectFavColorSelector->SetColors(list);
}

void TQxComboColorBox::SetGlobalFavorites(TColorValueList* list)
{
    FGlobalFavorites = list;
    if (FPopup)
        FLocalFavColorSelector->SetColors(list);
}

void TQxComboColorBox::SetRecentColorList(TColorValueList* list)
{
    FRecentColors = list;
    if (FPopup)
        FRecentColorSelector->SetColors(list);
}

// ---- showing a colour

void TQxComboColorBox::SetColor(Fmx::TAlphaColor value)
{
    // Read before the base call, which makes the fill solid.
    const bool wasGradient = FFillKind == TColorFillKind::ftGradient;
    // Making the fill solid first also keeps ApplyColor below out of its gradient branch.
    TQxColorBox::SetColor(value);
    SyncFillKindSelector();
    // The selected stop takes the colour too, so a later switch to a gradient starts from what the
    // box shows now.
    SetSelectedStopColor(value);
    FGradient = StopGradient();
    ApplyColor(nullptr, value, true);
    // Leaving a gradient takes the 46 px row of the gradient editor out of the panel, so
    // everything under it moves up.
    if (wasGradient)
        RelayoutPanel();
}

void TQxComboColorBox::SetGradient(const TFillGradient& value)
{
    TQxColorBox::SetGradient(value);
    SetStopGradient(value);
    // The box's colour becomes that of the selected stop. With a drop-down the stop is not written
    // again; without one ApplyColor puts the same colour back into FStops.
    ApplyColor(FGradientWorker, SelectedStopColor(), true);
    SyncFillKindSelector();
    RelayoutPanel();
}

void TQxComboColorBox::SyncFillKindSelector()
{
    if (!FPopup)
        return;
    // Without the blocker, moving the index would run FillKindChanged, which sets the colour again
    // and reports a change nobody made.
    const QSignalBlocker quiet(FFillKindCombobox);
    FFillKindCombobox->setCurrentIndex(FFillKind == TColorFillKind::ftGradient ? 1 : 0);
}

const TFillGradient& TQxComboColorBox::StopGradient() const
{
    return FPopup ? FGradientWorker->Gradient() : FStops;
}

// The box keeps its own copy of the stops as well as the editor's: the
// window may free the drop-down, and the stops must not go with it.
void TQxComboColorBox::SetStopGradient(const TFillGradient& value)
{
    FStops = value;
    if (FPopup)
        FGradientWorker->SetGradient(value);
}

Fmx::TAlphaColor TQxComboColorBox::SelectedStopColor() const
{
    // Before the drop-down exists no stop can be selected, so FStops.Color stands for the selected
    // one, here and in SetSelectedStopColor.
    return FPopup ? FGradientWorker->SelectedStopColor() : FStops.Color;
}

void TQxComboColorBox::SetSelectedStopColor(Fmx::TAlphaColor value)
{
    if (FPopup) {
        FGradientWorker->SetSelectedStopColor(value);
        // Read back whole, because the editor knows which of the stops is selected and the box
        // does not.
        FStops = FGradientWorker->Gradient();
    } else {
        FStops.Color = value;
    }
}

Fmx::TAlphaColor TQxComboColorBox::WithOpacity(quint32 rgb, float alpha) const
{
    // An alpha of -1 with the opacity slider at 0.5 gives 0.5. Reads the slider, so it may be
    // called only while the drop-down exists, as the part handlers do.
    return MakeAlphaColor(rgb, alpha < 0 ? FAlphaWorker->Opacity() : alpha);
}

// Brings every part but the sender in line with the colour; a preview (not
// full) only shows it in the hex edit and the preview swatch. Before the
// drop-down is made only the box and its gradient follow.
void TQxComboColorBox::ApplyColor(QObject* sender, Fmx::TAlphaColor color, bool full)
{
    if (FPopup) {
        FColorEdit->SetHexColor(color);
        FColorShower->SetColor(color);
    }
    // A preview ends here, so the hint, FColor and the other parts keep the colour that was really
    // chosen.
    if (!full)
        return;
    GetHintManager().SetHint(this, ColorToHex(color, 6, true));
    FColor = color;
    if (FPopup)
        ApplyColorToSections(sender, color);
    else
        FSectionsOweColor = true;
    // The gradient follows the stop being edited; the caller hears of it
    // through the one report of the choice, not a second one.
    if (FFillKind == TColorFillKind::ftGradient && (sender != FGradientWorker || !FPopup)) {
        SetSelectedStopColor(color);
        // Calls the base version on purpose: the override would call ApplyColor again.
        TQxColorBox::SetGradient(StopGradient());
    }
    update();
}

void TQxComboColorBox::ApplyColorToSections(QObject* sender, Fmx::TAlphaColor color)
{
    // The grids take a colour without alpha and with red and blue swapped; the advanced panel
    // takes it whole.
    const quint32 rgb = SwapRedBlue(color) & 0xFFFFFF;
    // The sender is passed over, as it already shows the colour and keeps its own selection.
    for (TColorSelectorBase* grid : std::initializer_list<TColorSelectorBase*>{
             FColorGrid, FProjectFavColorSelector, FLocalFavColorSelector, FRecentColorSelector})
        if (grid != sender)
            grid->SetColor(rgb);
    if (sender != FAdvPanel)
        FAdvPanel->SetColor(color);
    // The top byte scaled to 0 to 1: 0xFF gives 1 and 0x80 gives 128 / 255, about 0.5.
    if (sender != FAlphaWorker)
        FAlphaWorker->SetOpacity(float((color >> 24) / 255.0));
}

void TQxComboColorBox::DoColorNotify(TColorNotifyMode mode)
{
    // Steps of a drag end here, so FPrevColors still hold the values from before the drag.
    if (mode == TColorNotifyMode::cmChanging) {
        if (OnChanging)
            OnChanging(this);
        return;
    }
    if (OnChanged)
        OnChanged(this);
    // Updated after OnChanged, so its handler can still read the previous values from them.
    for (auto& previous : FPrevColors) {
        previous->Color = FColor;
        previous->FillKind = FFillKind;
        previous->Gradient = FGradient;
    }
}

void TQxComboColorBox::CommitColor(QObject* sender, Fmx::TAlphaColor color, TColorNotifyMode mode)
{
    // A choice made with the mouse lands after its event; by then the window
    // may have freed the drop-down, and with it the recent row.
    if (mode == TColorNotifyMode::cmChanged) {
        if (FPopup)
            FRecentColorSelector->AddRecentColor(color);
        else if (FRecentColors)
            TRecentColorSelector::AddRecentColorTo(*FRecentColors, color);
    }
    // Comes before the notice, so that OnChanged reads the new colour. Unlike SetColor it keeps
    // the fill kind: in a gradient the choice recolours the selected stop.
    ApplyColor(sender, color, true);
    DoColorNotify(mode);
    update();
}

// A choice made with the mouse is applied once the event that made it has
// finished (the swatch that was clicked may be rebuilt by it). A later choice
// replaces one still waiting, so the user's last choice is the one applied.
void TQxComboColorBox::UpdateColor(QObject* sender, Fmx::TAlphaColor color, bool isCauseByMouse, TColorNotifyMode mode)
{
    // Applied at once, and a mouse choice still waiting is dropped, or it would run later and
    // overwrite this newer one.
    if (!isCauseByMouse) {
        FPendingUpdate.reset();
        CommitColor(sender, color, mode);
        return;
    }
    // The sender is later only compared with the parts and not called, so it does no harm if its
    // part is gone by then.
    FPendingUpdate = TPendingUpdate{sender, color, mode};
    // One queued run is enough. If red and then blue are clicked before it starts, blue replaces
    // red in FPendingUpdate and is the only one committed.
    if (FSyncThreadDoing)
        return;
    FSyncThreadDoing = true;
    Rtl::TScheduler::Instance().Queue(
        [this] {
            // Cleared before the commit, so that a choice made by a handler during it can queue a
            // run of its own.
            FSyncThreadDoing = false;
            // Empty if a choice made without the mouse has dropped it in the meantime.
            if (!FPendingUpdate)
                return;
            // Copied and cleared first; clearing after CommitColor would lose a choice stored
            // during it.
            const TPendingUpdate update = *FPendingUpdate;
            FPendingUpdate.reset();
            CommitColor(update.Sender, update.Color, update.Mode);
        },
        &FLife);
}

// ---- part handlers

void TQxComboColorBox::ToggleExpandMode(TQxColorBoxExpandMode mode)
{
    // Works on a copy and hands it to SetExpandModes, which does the layout and the event. The
    // modes are independent, so several sections can be open together.
    TQxColorBoxExpandModes modes = FExpandModes;
    if (modes.Contains(mode))
        modes.Exclude(mode);
    else
        modes.Include(mode);
    SetExpandModes(modes);
}

void TQxComboColorBox::FillKindChanged(int index)
{
    FFillKind = index == 1 ? TColorFillKind::ftGradient : TColorFillKind::ftSolid;
    if (FFillKind == TColorFillKind::ftGradient) {
        // Going to a gradient, the colour in the swatch becomes that of the selected stop and the
        // other stop stays as it was.
        FGradientWorker->SetSelectedStopColor(FColorShower->Color());
        SetGradient(FGradientWorker->Gradient());
    } else {
        // Going to solid, the colour of the selected stop becomes the colour of the box.
        const Fmx::TAlphaColor stop = FGradientWorker->SelectedStopColor();
        FColorShower->SetColor(stop);
        SetColor(stop);
    }
    DoColorNotify(TColorNotifyMode::cmChanged);
    // Needed for the way to solid: FFillKind was changed above, so SetColor sees no gradient to
    // leave and does not lay out the panel itself.
    RelayoutPanel();
}

void TQxComboColorBox::PickerClicked()
{
    QWidget* window = this->window();
    // The drop-down is hidden before the pick starts, so it does not cover the colours under it.
    Close(true);
    if (FPicker->Start(window))
        return;
    // Reached when the pick could not start; the button is switched off and its hint gives the
    // reason.
    FPicker->setEnabled(false);
    GetHintManager().SetHint(FPicker, MessageText(TVellMessageID::msgColorBoxPickerUnavailable));
}

// ---- opening and closing

bool TQxComboColorBox::IsDropDownVisible() const
{
    return FPopup && FPopup->isVisible();
}

void TQxComboColorBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release inside the box, so a press can still be taken back by moving off before
    // letting go.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (IsDropDownVisible())
        Close(true);
    else
        Popup(false);
}

// The host is the picker's own window, so that the drop-down opens where the
// picker is even while another window is active.
void TQxComboColorBox::Popup(bool isDispatchEvent)
{
    QWidget* host = window();
    // A box that is a window of its own has no host to put the drop-down in.
    if (!host || host == this)
        return;
    EnsureDropDown();
    if (!FPopup)
        return;
    // In the host's coordinates, as FormMouseDown compares presses with it.
    FStateButtonRect = QRect(mapTo(host, QPoint(0, 0)), size());
    FCurrentActiveForm = host;
    // As a child of the host the drop-down is clipped to it, which is why PlacePopup keeps it
    // inside. Qt hides a widget when its parent is set, hence the show below.
    FPopup->setParent(host);
    // Sizes and places the drop-down before it is shown; FCurrentActiveForm must be set by now,
    // since PlacePopup returns without it.
    RelayoutPanel();
    FPopup->show();
    FPopup->raise();
    GetColorsManager()->SetCurrentColorBox(this);
    // The host's filter reports its resizes, the application's the presses and keys of any widget.
    // Close takes both off; installing one again does not double it.
    host->installEventFilter(this);
    qApp->installEventFilter(this);
    if (isDispatchEvent && OnPopupBox)
        OnPopupBox(this);
}

void TQxComboColorBox::PlacePopup()
{
    QWidget* host = FCurrentActiveForm;
    if (!host || !FPopup)
        return;
    const QRect client = host->rect();
    const QPoint at = mapTo(host, QPoint(0, 0));
    int left = at.x();
    int top = at.y() + height();
    // No room below, so it opens above. In a host 600 high, a box at y = 560 and 22 high gives
    // 582; with 330 for the drop-down that is 912, so it moves to 560 - 330 = 230.
    if (top + FPopup->height() > client.height())
        top = at.y() - FPopup->height();
    if (left + FPopup->width() > client.width())
        left = client.width() - FPopup->width();
    // If it fits neither below nor above, it starts at the host's top edge and its lower end may
    // be cut off.
    if (top < 0)
        top = 1;
    FPopup->move(left, top);
}

void TQxComboColorBox::Close(bool isDispatchEvent)
{
    TVellColorsManager* colors = ExistingColorsManager();
    // Another box may have become the current one since, and its entry must stay.
    if (colors && colors->CurrentColorBox() == this)
        colors->SetCurrentColorBox(nullptr);
    // Not opened yet, so there are no filters to take off.
    if (!FCurrentActiveForm)
        return;
    FCurrentActiveForm->removeEventFilter(this);
    qApp->removeEventFilter(this);
    // Read before hiding. FCurrentActiveForm stays set after closing, so this is what keeps a
    // second Close from calling OnCloseBox again.
    const bool wasOpen = FPopup && FPopup->isVisible();
    if (FPopup)
        FPopup->hide();
    if (isDispatchEvent && wasOpen && OnCloseBox)
        OnCloseBox(this);
}

void TQxComboColorBox::FormMouseDown(const QPoint& globalPos)
{
    if (FStateButtonRect.isEmpty() || !FCurrentActiveForm || !FPopup)
        return;
    const QPoint local = FCurrentActiveForm->mapFromGlobal(globalPos);
    // A press on the box itself is left to mouseReleaseEvent. Closing here would make the release
    // find the drop-down closed and open it again.
    if (FPopup->geometry().contains(local) || FStateButtonRect.contains(local))
        return;
    Close(true);
}

// A press elsewhere in the host window, or a resize of it, closes the
// drop-down; presses in other windows (a menu opened from the drop-down) do not.
bool TQxComboColorBox::eventFilter(QObject* watched, QEvent* event)
{
    // A resize can move the box, while the drop-down and FStateButtonRect keep the places they had
    // at opening.
    if (watched == FCurrentActiveForm && event->type() == QEvent::Resize && IsDropDownVisible())
        Close(true);
    else if (event->type() == QEvent::KeyPress && IsDropDownVisible() &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape closes the open drop-down and goes no further: the window
        // would take it as the canvas's and clear the selection.
        Close(true);
        return true;
    } else if (event->type() == QEvent::MouseButtonPress && IsDropDownVisible()) {
        // Qt also delivers the press to the native window object, which is no widget; the cast
        // gives null there and the event is skipped.
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && target->window() == FCurrentActiveForm)
            FormMouseDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    // Events other than that Escape go on to their receiver, so the press that closes the
    // drop-down also acts on what it hits.
    return TQxColorBox::eventFilter(watched, event);
}

// ---- layout

void TQxComboColorBox::LayoutValueRow()
{
    if (!FPopup)
        return;
    FAlphaWorker->setVisible(FIsUseAlpha);
    FNullColorButton->setVisible(FIsUseAlpha);
    if (FPicker)
        FPicker->setVisible(FShowPicker);
    // The slider gives up 16 px to the picker. With both shown it ends at 2 + 104 = 106 and four
    // buttons of 18 px end at 178; without the picker it ends at 122 and three buttons end at 176.
    // Both fit the 180 px of the row.
    FAlphaWorker->resize(FShowPicker ? 104 : 120, 22);
    int x = 2;
    if (FIsUseAlpha) {
        FAlphaWorker->move(x, 0);
        x += FAlphaWorker->width();
    }
    // Hidden buttons leave no gap, and a picker not made yet is null. The test is isHidden because
    // isVisible is false for every child while the drop-down is closed, when this also runs.
    for (TColorBoxButton* button : {FMoreButton, FCopyButton, FNullColorButton, static_cast<TColorBoxButton*>(FPicker)})
        if (button && !button->isHidden()) {
            button->setGeometry(x, 2, ButtonWidth, 18);
            x += ButtonWidth;
        }
    FButtonLayout->setGeometry(83, 0, std::max(x, 263 - 83), 22);
}

void TQxComboColorBox::RelayoutPanel()
{
    if (!FPopup)
        return;
    const bool gradient = FFillKind == TColorFillKind::ftGradient;
    const bool adv = FExpandModes.Contains(TQxColorBoxExpandMode::emAdvance);
    const bool project = FExpandModes.Contains(TQxColorBoxExpandMode::emFavorite);
    const bool global = FExpandModes.Contains(TQxColorBoxExpandMode::emGlobalFavorite);

    FRecentColorSelector->setVisible(FShowRecentColors);
    FRecentColorSelector->setGeometry(10, 10, SectionWidth, 16);
    // y is the top of the next section. A recent row 16 px high gives 36, the fill kind row adds
    // 32 and the gradient editor 46.
    int y = FShowRecentColors ? FRecentColorSelector->height() + 20 : 10;
    FFillKindText->setVisible(FIsUseGradient);
    FFillKindCombobox->setVisible(FIsUseGradient);
    FGradientWorker->setVisible(FIsUseGradient && gradient);
    if (FIsUseGradient) {
        FFillKindText->setGeometry(10, y, 60, 22);
        FFillKindCombobox->setGeometry(70, y, 202, 22);
        y += 32;
        if (gradient) {
            FGradientWorker->setGeometry(10, y, SectionWidth, 36);
            y += 46;
        }
    }
    FBaseLayout->setGeometry(10, y, DropDownWidth - 20, 22);
    LayoutValueRow();
    y += 32;
    FColorGrid->move(10, y);

    // q is where the part under the colour grid starts. It moves by the same 32 and 46 px as y
    // above, so the grid keeps its room: with recent colours and the fill kind row the grid starts
    // at 100 and q is 290.
    int q = FShowRecentColors ? 290 : 270;
    if (!FIsUseGradient)
        q -= 32;
    else if (gradient)
        q += 46;
    FAdvPanel->setVisible(adv);
    FAdvPanel->setGeometry(10, q, SectionWidth, AdvPanelHeight);
    const int advHeight = adv ? AdvPanelHeight : 0;
    FProjectFavColorSelector->setVisible(project);
    FLocalFavColorSelector->setVisible(global);
    // Closed sections are hidden but still get a place, since the lines below measure from it.
    // With q = 290 and the advanced panel open this is 290 + 20 + 128 = 438.
    FProjectFavColorSelector->setGeometry(10, q + 20 + advHeight, SectionWidth, ProjectFavHeight);
    // QRect's bottom is top + height - 1, so 1 is added for the edge: 438 + 50 = 488.
    const int projectBottom = FProjectFavColorSelector->geometry().bottom() + 1;
    // Below an open project section this is 488 + 20 = 508. With that section closed only its
    // header is in between, and it is 290 + 40 + 128 = 458.
    FLocalFavColorSelector->setGeometry(10, project ? projectBottom + 20 : q + 40 + advHeight, SectionWidth,
                                        GlobalFavHeight);
    FFavPanelSplitLine->setGeometry(10, FLocalFavColorSelector->y() - 20, SectionWidth, 1);

    const int base = adv ? q + advHeight : q;
    FProjectFavPanelSwithButton->setGeometry(4, base + 2, 16, 16);
    // Stands 2 px below the split line in both cases, 490 under a line at 488 or 440 under a line
    // at 438.
    FLocalFavPanelSwithButton->setGeometry(4, project ? projectBottom + 2 : base + 22, 16, 16);
    for (auto [image, label, open] : {std::tuple{FProjectFavPanelSwithButton, FProjectFavPanelSwithLabel, project},
                                      std::tuple{FLocalFavPanelSwithButton, FLocalFavPanelSwithLabel, global}}) {
        image->setPixmap(Pixmap(open ? QStringLiteral("color_box_up") : QStringLiteral("color_box_down")));
        // Fitted to its text first, because the next line centres the label on the image by its
        // height.
        label->adjustSize();
        label->move(image->x() + 20, image->y() + (image->height() - label->height()) / 2);
        image->setVisible(FShowFavoriteColors);
        label->setVisible(FShowFavoriteColors);
    }
    FFavPanelSplitLine->setVisible(FShowFavoriteColors);

    // The lowest open section sets the height, so the tests go from the bottom up: global,
    // project, advanced.
    int h = q;
    if (global)
        h = FLocalFavColorSelector->geometry().bottom() + 1 + 10;
    else if (project)
        h = projectBottom + 20;
    else if (adv)
        h = q + advHeight + 20;
    if (FShowFavoriteColors) {
        // Makes room for the headers under the last open section. With q = 290 and nothing open,
        // 330 holds the global header, which ends at 328; with the advanced panel open, 438 + 20 =
        // 458 holds it, ending at 456.
        if (!project && !global)
            h += adv ? 20 : 40;
        else if (!global)
            h += 10;
    } else if (adv) {
        h -= 10;
    }
    FPopup->resize(DropDownWidth, h);
    FPanel->setGeometry(0, 0, DropDownWidth, h);
    // Comes last, as the choice between below and above the box depends on the new height. During
    // the first build there is no host yet and it does nothing.
    PlacePopup();
}
