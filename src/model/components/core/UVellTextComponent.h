#pragma once
// The base of every component kind that shows text: the text and the items
// cut from it, the font, colour, alignment, wrap, line spacing and padding, a
// selected item, measuring (kinds size themselves in DoTextChanged), the text
// part of the component XML, the in-place editor's view of the component,
// and one page link and interaction entry per item for list-like kinds.
// Drawing the text belongs to the kinds; FillComText is the common case.
#include "base/utils/UBasicFontInfo.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "platform/rtl/THandler.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellUnmadeItemLinks.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace UVellTextComponent {
Q_NAMESPACE
// Stored by these names ("[fsBold,fsUnderline]"); the bits equal those of
// Fmx::TFontStyle.
enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)
} // namespace UVellTextComponent
Q_DECLARE_OPERATORS_FOR_FLAGS(UVellTextComponent::TFontStyles)

using UVellTextComponent::TFontStyle;
using UVellTextComponent::TFontStyles;

// "[fsBold,fsItalic]", names in declaration order, "[]" for none.
QString FontStylesToText(TFontStyles styles);
// Brackets optional, "," between names, blanks ignored, "" is the empty set.
// Raises EConvertError for a name that is no style.
TFontStyles FontStylesFromText(const QString& text);
Fmx::TFontStyles ToFmxFontStyles(TFontStyles styles);
TFontStyles FromFmxFontStyles(Fmx::TFontStyles styles);

// The icon pickers' value lists. Each takes its bitmaps by name from the
// resource manager (one per value, in value order).
class TFontStylesEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTextComponent::TFontStyles FontStyles READ FontStyles WRITE SetFontStyles)
public:
    TFontStylesEnum();
    TFontStyles FontStyles() const { return FFontStyles; }
    void SetFontStyles(TFontStyles value) { FFontStyles = value; }

private:
    TFontStyles FFontStyles;
};

class TTextHAlignEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::THoriAlign TextHAlign READ TextHAlign WRITE SetTextHAlign)
public:
    TTextHAlignEnum();
    THoriAlign TextHAlign() const { return FTextAlign; }
    void SetTextHAlign(THoriAlign value) { FTextAlign = value; }

private:
    THoriAlign FTextAlign = THoriAlign::HaLeft;
};

class TTextVAlignEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TVertAlign TextVAlign READ TextVAlign WRITE SetTextVAlign)
public:
    TTextVAlignEnum();
    TVertAlign TextVAlign() const { return FTextVAlign; }
    void SetTextVAlign(TVertAlign value) { FTextVAlign = value; }

private:
    TVertAlign FTextVAlign = TVertAlign::VaTop;
};

// Kinds whose position follows their alignment when they size themselves
// to their text (a right-aligned label keeps its right edge).
class IAutoResetPositionCom {
public:
    virtual ~IAutoResetPositionCom() = default;
};

// Offered by page documents that keep their own text defaults (found with a
// dynamic_cast on the layer's page document).
class IVellPageTextDefaults {
public:
    virtual ~IVellPageTextDefaults() = default;
    // 0 when the page has none.
    virtual int PageDefaultFontSize() const = 0;
    // Empty when the page has none.
    virtual QString PageDefaultFontFamily() const = 0;
};

// What item lists need of a component's links and interaction entries
// beyond IVellComLinks / IVellInteractiveEntries; their implementations
// offer it (found with a dynamic_cast).
class IVellTitledItems {
public:
    virtual ~IVellTitledItems() = default;
    virtual void SetItemTitle(int index, const QString& title) = 0;
    // Removes and frees the item.
    virtual void DeleteItem(int index) = 0;
};

// The last interaction record of a component, offered by its entries.
class IVellLastInteractiveRecord {
public:
    virtual ~IVellLastInteractiveRecord() = default;
    // -1 without a record.
    virtual int LastRecordEntryIndex() const = 0;
    // Empty when the record has no event.
    virtual QString LastRecordEventType() const = 0;
    // Clears the record, points it at entry 0 and gives it the first
    // entry's event of that type.
    virtual void ResetLastRecord(const QString& eventType) = 0;
};

class TVellTextComponent : public TVellComponent, public IComTextInputer {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily)
    PLV_TRAITS(TextFontFamily, "StyleCopy")
    PLV_STORED_DEFAULT(textFontFamily, "")
    Q_PROPERTY(Fmx::TAlphaColor TextColor READ TextColor WRITE SetTextColor)
    PLV_TRAITS(TextColor, "PerState StyleCopy")
    PLV_STORED_DEFAULT(textColor, "0xFF000000")
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize)
    PLV_TRAITS(TextSize, "PerState StyleCopy")
    PLV_STORED_DEFAULT(textSize, "12")
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum)
    PLV_TRAITS(StylesEnum, "StyleCopy")
    Q_PROPERTY(QString FontWeightStyle READ FontWeightStyle WRITE SetFontWeightStyle)
    PLV_TRAITS(FontWeightStyle, "StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor SelectedColor READ SelectedColor WRITE SetSelectedColor DESIGNABLE false)
    PLV_TRAITS(SelectedColor, "StyleCopy")
    PLV_STORED_DEFAULT(selectedColor, "0xFF41C7DB")
    Q_PROPERTY(QString MultilineText READ MultiLineText WRITE SetMultiLineText DESIGNABLE false)
    PLV_TRAITS(MultilineText, "PerState")
    Q_PROPERTY(QString Text READ Text WRITE SetText DESIGNABLE false)
    PLV_TRAITS(Text, "PerState")
    PLV_STORED_DEFAULT(text, "")
    Q_PROPERTY(TRange* LineSpacingMultiple READ LineSpacingMultiple WRITE SetLineSpacingMultiple DESIGNABLE false)
    PLV_TRAITS(LineSpacingMultiple, "StyleCopy")
    PLV_STORED_DEFAULT(lineSpacingMultiple, "1")
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum DESIGNABLE false)
    PLV_TRAITS(TextHAlignEnum, "StyleCopy")
    Q_PROPERTY(TTextVAlignEnum* TextVAlignEnum READ TextVAlignEnum WRITE SetTextVAlignEnum DESIGNABLE false)
    PLV_TRAITS(TextVAlignEnum, "StyleCopy")
    Q_PROPERTY(bool TextWordWrap READ TextWordwrap WRITE SetTextWordwrap DESIGNABLE false)
    PLV_TRAITS(TextWordWrap, "StyleCopy")
    PLV_STORED_DEFAULT(textWordWrap, "True")
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex DESIGNABLE false)
    PLV_STORED_DEFAULT(selectedIndex, "0")
    Q_PROPERTY(int TextPadding READ TextPadding WRITE SetTextPadding DESIGNABLE false)
    PLV_TRAITS(TextPadding, "StyleCopy")
    PLV_STORED_DEFAULT(textPadding, "0")
    // Stored values that are no published property of that name.
    PLV_STORED_DEFAULT(useDefaultTextSize, "True")
    PLV_STORED_DEFAULT(textStyles, "[]")
    PLV_STORED_DEFAULT(textAlign, "HaLeft")
    PLV_STORED_DEFAULT(textVAlign, "VaMiddle")

public:
    using TTextHAlignEnum = ::TTextHAlignEnum;
    using TTextVAlignEnum = ::TTextVAlignEnum;
    using TNotifyEvent = Rtl::THandler<void(TVellTextComponent* sender)>;

    TVellTextComponent(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);
    ~TVellTextComponent() override;

    // ---- Text and items.
    QString Text() const { return FText; }
    QString MultiLineText() const { return FText; }
    void SetMultiLineText(const QString& value);
    const QStringList& Items() const { return FTextItemsList; }
    void SetItems(const QStringList& value) { FTextItemsList = value; }
    bool IsParseText() const { return FIsParseText; }
    int CountOfSetText() const { return FCountOfSetText; }
    // Items and their links (Mode 0: lines, 1: commas); with Trim, surplus
    // links and entries go when the list held items before.
    void RebuildItemLinks(int mode, bool trim);
    // Gives item index's link and interaction entry the area, as painting
    // lays the items out; links not made yet keep it until they are.
    void SetItemLinkArea(int index, const QRectF& area);
    // Drops the empty lines, joining the others with CR LF.
    static void SplitTextLines(QString& text);
    // Nothing but CR LF pairs, ideographic spaces and blanks or controls.
    static bool IsBlankText(const QString& text);

    // ---- Font.
    QString TextFontFamily() const { return FFontInfo.Family(); }
    void SetTextFontFamily(const QString& value) { FFontInfo.SetFamily(value); }
    QString FontWeightStyle() const { return GetFontWeightStyle(); }
    void SetFontWeightStyle(const QString& value) { DoSetFontWeightStyle(value); }
    QStringList FontWeightStyleList() const { return FFontInfo.GetFontWeightStyleList(); }
    int FontWeight() const { return FFontInfo.GetFontWeight(); }
    const TVellFontInfo& FontInfo() const { return FFontInfo; }
    TFontStyles TextFontStyles() const;
    void SetTextFontStyles(TFontStyles value);
    TFontStylesEnum* StylesEnum() const;
    void SetStylesEnum(TFontStylesEnum* value);
    int TextSize() const { return FTextSize; }
    void SetTextSize(int value);
    bool UseDefaultTextSize() const { return FUseDefaultTextSize; }
    void SetUseDefaultTextSize(bool value) { FUseDefaultTextSize = value; }
    bool UseDefaultFamily() const { return FUseDefaultFamily; }
    void SetUseDefaultFamily(bool value) { FUseDefaultFamily = value; }
    // The component's font as the canvas takes it.
    Fmx::TFont TextFont() const;

    // ---- Look.
    Fmx::TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(Fmx::TAlphaColor value);
    THoriAlign TextHAlign() const { return GetTextHAlign(); }
    void SetTextHAlign(THoriAlign value) { DoSetTextHAlign(value); }
    TVertAlign TextVAlign() const { return GetTextVAlign(); }
    void SetTextVAlign(TVertAlign value) { DoSetTextVAlign(value); }
    TTextHAlignEnum* TextHAlignEnum() const;
    void SetTextHAlignEnum(TTextHAlignEnum* value);
    TTextVAlignEnum* TextVAlignEnum() const;
    void SetTextVAlignEnum(TTextVAlignEnum* value);
    bool TextWordwrap() const { return GetTextWordwrap(); }
    void SetTextWordwrap(bool value);
    TRange* LineSpacingMultiple() const { return &FLineSpacingMultiple; }
    void SetLineSpacingMultiple(TRange* value);
    float LineSpacingValue() const { return FLineSpacingValue; }
    int TextPadding() const { return FTextPadding; }
    void SetTextPadding(int value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int value);
    Fmx::TAlphaColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(Fmx::TAlphaColor value);

    // ---- Typing.
    QPointF TextInputPos() const { return GetTextInputPos(); }
    QRectF InputRect() const { return FInputRect; }
    bool CanInputTextWhenPreview() const { return FCanInputTextWhenPreview; }
    void SetCanInputTextWhenPreview(bool value) { FCanInputTextWhenPreview = value; }
    bool IsInputingWhenPreview() const { return FIsInputingWhenPreview; }
    void SetIsInputingWhenPreview(bool value) { FIsInputingWhenPreview = value; }
    TNotifyEvent OnStartTextInput;

    // IComTextInputer.
    bool IsMultiLine() const override;
    QPointF GetInputPos() const override { return GetTextInputPos(); }
    QString GetText() const override { return FText; }
    void SetText(const QString& value) override { SetMultiLineText(value); }
    QString GetTextPropName() const override;
    bool IsTextInputIgnored() const override { return false; }
    bool CanInputAt(float, float) const override { return true; }

    // ---- Measuring. On the editing canvas a request measures at once,
    // elsewhere at the next drawing.
    void RequestMeasure(bool flag);
    bool IsMeasurePending() const { return FIsNeedMeasureSize; }
    void MeasureText();
    // The font and text colour on the canvas.
    virtual void ApplyCanvasFont(Fmx::TCanvas& canvas) const;
    // Paints the text in rect with the component's font, colour, alignment
    // and word wrap.
    void FillComText(Fmx::TCanvas& canvas, const QRectF& rect, const QString& text) const;

protected:
    void ApplyModelDefaults() override;
    void AfterConstruction() override;
    void InitSupportedCommands() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void RefreshInspectorPropStates() override;
    void DoAutoSizeChanged(bool value) override;
    void DoDrawingResumed() override;
    void DoPreviewLinkMouseDown(int linkIndex) override;
    void SyncDefaultLinkArea(Fmx::TCanvas& canvas) override;
    void DoLinksMade() override;
    int UnmadeLinkCount() const override { return FUnmadeItemLinks.Count(); }

    // Accessors and hooks the kinds override.
    virtual QString GetFontWeightStyle() const { return FFontInfo.WeightStyle(); }
    virtual void DoSetFontWeightStyle(const QString& value) { FFontInfo.SetWeightStyle(value); }
    virtual void DoSetTextHAlign(THoriAlign value);
    virtual void DoSetTextVAlign(TVertAlign value);
    virtual THoriAlign GetTextHAlign() const { return FTextHAlign; }
    virtual TVertAlign GetTextVAlign() const { return FTextVAlign; }
    virtual void DoTextWordWrapChanged() {}
    virtual bool GetTextWordwrap() const { return FTextWordWrap; }
    // Kinds measure their text here and, with automatic size, size
    // themselves.
    virtual void DoTextChanged() {}
    virtual void DoTextItemsChanged(const QString& value) {}
    virtual void DoTextColorChanged() {}
    virtual void DoTextSizeChanged() {}
    virtual void DoTextHAlignChanged() {}
    virtual void DoTextVAlignChanged() {}
    virtual void DoSelectedIndexChanged(int index) {}
    virtual void ResetTextToTypeID() { FText = FTypeID; }
    // The kind's sample text for an emptied text.
    virtual void InitDefaultText() { ResetTextToTypeID(); }
    virtual QPointF GetTextInputPos() const { return {}; }
    virtual void DoLineSpacingChanged() {}
    virtual void DoSelectedColorChanged() {}

    // Where kinds note what they give their links while the links are not
    // made; null once they are.
    TVellUnmadeItemLinks* UnmadeItemLinks() { return HasLinks() ? nullptr : &FUnmadeItemLinks; }
    // The last item's link and entry go.
    void DropLastItemLink();

    bool HasProp(const QString& name) const { return Rtl::HasPublishedProperty(*this, name); }
    void NotifyInspector(const QString& propName);

    // Fields the kinds use.
    bool FIsParseText = false;
    TVellFontInfo FFontInfo;
    // The styles text as stored and what it read as: written back while the
    // styles stay so, so that the file's spelling of a set survives.
    struct {
        QString Text;
        TFontStyles Styles;
    } FStylesAsRead;
    Fmx::TAlphaColor FTextColor = 0xFF000000;
    QString FText;
    QRectF FInputRect;
    QStringList FTextItemsList;
    int FTextPadding = 0;
    THoriAlign FTextHAlign = THoriAlign::HaLeft;
    TVertAlign FTextVAlign = TVertAlign::VaTop;
    int FSelectedIndex = 0;
    Fmx::TAlphaColor FSelectedColor = 0;
    int FTextSize = 12;
    bool FTextWordWrap = true;
    mutable TRange FLineSpacingMultiple{1, 1, 10, 0.1f};
    float FLineSpacingValue = 0;

    // Width and height as SetWidth and then SetHeight would set them, in one
    // step: a component sized to its text is repainted, realigned and told
    // of its new size once.
    void SetFittedSize(qreal width, qreal height);

private:
    void ApplyTextModelDefaults();
    void InitFontFromPage();
    void DoFontFamilyChanged();
    void DoFontStyleChanged();
    void DoFontWeightChanged();
    void KeepAnchorAfterAutoSize(const QSizeF& oldSize);
    void ReadFontXml(pugi::xml_node comNode);
    void WriteFontXml(pugi::xml_node comNode);
    void RebuildLinks(int oldCount, bool trim);
    void ResetLastRecordAfterItems();

    // What reading and painting the items gave links not made yet.
    TVellUnmadeItemLinks FUnmadeItemLinks;
    int FCountOfSetText = 0;
    bool FIsNeedMeasureSize = false;
    bool FIsPropFontStylesChange = false;
    bool FIsReadingXml = false;
    bool FUseDefaultTextSize = true;
    bool FUseDefaultFamily = true;
    bool FCanInputTextWhenPreview = false;
    bool FIsInputingWhenPreview = false;
    // Underline and strike-out: the font description keeps only bold and
    // italic, which choose the face.
    TFontStyles FTextDecorations;
    // The property panel's views of the styles and alignments, made when it
    // first asks: most text components are never shown there.
    mutable std::unique_ptr<TFontStylesEnum> FTextFontStylesEnum;
    mutable std::unique_ptr<TTextHAlignEnum> FTextHAlignEnum;
    mutable std::unique_ptr<TTextVAlignEnum> FTextVAlignEnum;
};

// The base of list-like kinds whose items each carry their own link.
class TVellMultiLinksTextComponent : public TVellTextComponent, public IInnerInteractiveCom {
public:
    using TVellTextComponent::TVellTextComponent;
};
