#pragma once
// The composite combo box: a text input showing the chosen item, a button
// with a down-arrow and a list of items, made of three ordinary components
// that the combo owns. In run mode a press opens the list, a press on an
// item chooses it; with CanInput the user may also type into the input,
// which replaces the chosen item's text. Whatever run mode changes is given
// back when run mode ends, so that a run leaves the page as it was.
#include "model/components/core/UVellCompositeComBase.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"

#include <string>
#include <utility>
#include <vector>

class TVellTextInput;
class TVellButton;
class TVellList;
class TBaseShape;

class TCompositeComboBox : public TVellCompositeComBase {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool CanInput READ CanInput WRITE SetCanInput)
    PLV_TRAITS(CanInput, "StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    PLV_TRAITS(TextColor, "PerState StyleCopy")
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    PLV_TRAITS(TextSize, "PerState StyleCopy")
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)
    PLV_TRAITS(TextFontFamily, "StyleCopy")
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum)
    PLV_TRAITS(StylesEnum, "StyleCopy")
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    PLV_TRAITS(Text, "PerState")
public:
    static constexpr float ButtonWidth = 24;
    // The down-arrow on the button.
    static constexpr float ArrowWidth = 7;
    static constexpr float ArrowHeight = 6;

    TCompositeComboBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);

    TVellTextInput* Input() const { return FInput; }
    TVellButton* Btn() const { return FBtn; }
    TVellList* DropDown() const { return FDropDown; }

    void SetColor(Fmx::TAlphaColor value) override;
    void SetBorderColor(Fmx::TAlphaColor value) override;
    void SetBorderVisible(bool value) override;
    bool CanInput() const { return FCanInput; }
    void SetCanInput(bool value) { FCanInput = value; }
    Fmx::TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(Fmx::TAlphaColor value);
    int TextSize() const { return FTextSize; }
    void SetTextSize(int value);
    QString TextFontFamily() const { return FTextFontFamily; }
    void SetTextFontFamily(const QString& value);
    TFontStyles TextStyles() const { return FFontStyles; }
    void SetTextStyles(TFontStyles value);
    // The styles as the property area's bold, italic and underline buttons.
    TFontStylesEnum* StylesEnum() const;
    void SetStylesEnum(TFontStylesEnum* value);
    // The chosen item as the input shows it.
    QString Text() const;
    void SetText(const QString& value) { FText = value; }
    const TRange& RowCount() const { return FRowCount; }
    void SetRowCount(const TRange* value);
    float BaseHeight() const { return FBaseHeight; }

    // ---- Run mode.
    bool IsOpen() const { return FIsOpen; }
    void SetOpen(bool value);
    bool IsInput() const { return FIsInput; }
    bool IsTypingInPreview() const override { return FIsInput; }
    // What is typed so far while text input is on.
    const QString& EditText() const { return FEditText; }
    void BeginInput();
    // The typed text replaces the chosen item until run mode ends.
    void EndInput();
    // The list's item at a local point of the open combo, -1 for none.
    int ItemAt(const QPointF& localPoint) const;
    void ChooseItem(int index);

    // Nothing can be added to a complete combo.
    TVellComponent* CreateNewCom(const QString& typeID, const QPointF& pos, bool isAddUndo,
                                 const QString& alias) override;
    void doAfterNewComCreated() override;
    // The text shows the chosen item and is not edited here: no row for it.
    void RefreshInspectorPropStates() override;
    ~TCompositeComboBox() override;

protected:
    void Resize() override;
    void AfterPaint(Fmx::TCanvas& canvas) override;
    void DoSetIsShowInParent(bool value) override;
    void doSetIsEditing(bool value) override;
    void DoPreviewChanged(bool value) override;
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void KeyDown(int& key, QChar& keyChar, Fmx::TShiftState shift) override;
    void InitSupportedCommands() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void FindChildren();
    void ConfigureChildren();
    void ApplyTextSettings();
    void PlaceChildren();
    TBaseShape* Arrow() const;
    float ListHeight() const;
    QRectF InputRect() const;
    void ShowChosenItem();
    // Shows the list below the input (above it near the bottom of the
    // page) with the combo grown to hold it, or puts it away.
    void DropList(bool value);
    // While the list is open or text is typed, a press elsewhere in the
    // window or a wheel turn closes the list and ends the typing.
    void WatchWindowPointer();
    void WindowPressed(const QPointF& screen);
    void WindowWheel();
    // The open list is drawn over the components placed after the combo
    // and takes the presses there: the combo and the groups holding it come
    // to the front while it is open, and go back to their places after.
    void RaiseForList(bool value);
    // A container cuts off what reaches past its edge: while the list is
    // open in run mode each container around the combo stops clipping,
    // unless something else of it reaches past its edge too (a scrolled
    // content), so that nothing but the list shows more.
    void UnclipForList(bool value);
    void PaintCaret(Fmx::TCanvas& canvas) const;

    TVellTextInput* FInput = nullptr;
    TVellButton* FBtn = nullptr;
    TVellList* FDropDown = nullptr;
    float FBaseHeight = 24;
    bool FCanCreate = true;
    bool FCanInput = false;
    mutable TRange FRowCount{5, 1, 20, 1};
    bool FIsOpen = false;
    bool FIsInput = false;
    bool FIsPlacing = false;
    // What run mode may change, kept from its start.
    QString FOriginalText;
    int FOriginalSelIndex = -1;
    QRectF FOriginalListBounds;
    QString FOriginalInputText;
    float FClosedY = 0;
    QString FEditText;
    Fmx::TAlphaColor FTextColor = 0xFF000000;
    int FTextSize = 12;
    QString FTextFontFamily;
    // The attributes of the stored "font" element other than the family,
    // which the combo box does not use: written back as they were read.
    std::vector<std::pair<std::string, std::string>> FOtherFontAttributes;
    TFontStyles FFontStyles;
    mutable TFontStylesEnum FFontStylesEnum;
    QString FText;
    // The paint order of the combo and its groups before the list opened.
    std::vector<std::pair<Fmx::TControl*, int>> FRaised;
    // The containers that clipped before the list opened.
    std::vector<Fmx::TControl*> FUnclipped;
    bool FIsWatching = false;
};

class TVellComKindRegistry;
void RegisterCompositeComboBoxKinds(TVellComKindRegistry& registry);
