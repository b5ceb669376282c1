/*
 * Gives components their text: the value and its items, font, colours, alignment, measuring,
 * painting and XML form. Setters that affect the size go through RequestMeasure, which measures at
 * once or leaves a flag set while the component is being built or read. The flag is settled after
 * construction, at the end of a read or just before painting. Font face and weight live in the
 * font description, underline and strike-out beside it. Links and interaction entries are kept in
 * step with the text items, as mere notes until real ones are made.
 */
#include "model/components/core/UVellTextComponent.h"

#include "base/core/Error.h"
#include "base/core/FileReader.h"
#include "base/core/TextCoding.h"
#include "base/utils/UAppRes.h"
#include "base/utils/UStoredFontElement.h"
#include "base/utils/USysUtils.h"
#include "base/utils/UXmlHelpers.h"
#include "base/texts/UVellLanguage.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellTextSizeMemo.h"
#include "platform/rtl/TPublished.h"
#include "platform/rtl/TRounding.h"

#include <QMetaEnum>
#include <QMetaObject>

#include <atomic>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace {

const QString cFontElement = QStringLiteral("font");
const QString cLineSpacingElement = QStringLiteral("lineSpacing");

const char* const FontStyleIconNames[] = {"bold_d", "italics_d", "underLine_d", "deleteLine_d"};
const char* const HAlignIconNames[] = {"textAlignLeft_d", "textalignCenter_d", "textAlignRight_d"};
const char* const VAlignIconNames[] = {"textAlignTop_d", "textalignMiddle_d", "textAlignBottom_d"};

// Which of the properties a text change and a measure look at the kind
// publishes, and whether it keeps its aligned edge when sized to its text:
// asked for every component made or read, and an answer of its class alone.
struct TTextKindProps {
    bool SelectedIndex = false;
    bool LineSpacingMultiple = false;
    bool IsAutoSize = false;
    bool KeepsAnchor = false;
    bool FontWeightStyle = false;
};

TTextKindProps TextKindPropsMeasured(const TVellTextComponent& com)
{
    const QMetaObject& meta = *com.metaObject();
    return {Rtl::HasPublishedProperty(meta, QStringLiteral("SelectedIndex")),
            Rtl::HasPublishedProperty(meta, QStringLiteral("LineSpacingMultiple")),
            Rtl::HasPublishedProperty(meta, QStringLiteral("IsAutoSize")),
            dynamic_cast<const IAutoResetPositionCom*>(&com) != nullptr,
            Rtl::HasPublishedProperty(meta, QStringLiteral("FontWeightStyle"))};
}

// The kinds whose answers are known, shared by every thread (pages are also
// read off the GUI thread): a slot is claimed, filled and then published by
// its kind, and never changes after, so a lookup takes no lock and no
// thread's own storage. It is asked several times for every text component
// read. Two threads asking for a new kind at once may each publish it.
struct TKnownTextKind {
    std::atomic<bool> Claimed{false};
    std::atomic<const std::type_info*> Kind{nullptr};
    TTextKindProps Props;
};
// More than there are text kinds; kinds beyond it are answered each time.
TKnownTextKind KnownTextKinds[256];

void PublishTextKindProps(const std::type_info* kind, const TTextKindProps& props)
{
    // The exchange returns the old value, so exactly one thread wins a free slot. With all slots
    // taken nothing is stored, and the caller still has its measured answer.
    for (TKnownTextKind& slot : KnownTextKinds) {
        if (slot.Claimed.exchange(true, std::memory_order_acq_rel))
            continue;
        // Props must be written before the release store below: a reader that sees the kind
        // through its acquire load then also sees the finished Props.
        slot.Props = props;
        slot.Kind.store(kind, std::memory_order_release);
        return;
    }
}

// During construction both typeid and metaObject name the class built so far, so an answer asked
// for then is filed under that class and not under the final kind.
TTextKindProps TextKindPropsOf(const TVellTextComponent& com)
{
    // A page holds a handful of kinds: a short list searched in turn beats
    // hashing.
    const std::type_info* const kind = &typeid(com);
    for (const TKnownTextKind& slot : KnownTextKinds) {
        const std::type_info* const known = slot.Kind.load(std::memory_order_acquire);
        if (known == kind)
            return slot.Props;
        // Slots are claimed from the front, so an empty one ends the search. It may also be one
        // that another thread is still filling; this thread then measures for itself and publishes
        // a second entry, which holds the same values.
        if (!known)
            break;
    }
    const TTextKindProps props = TextKindPropsMeasured(com);
    PublishTextKindProps(kind, props);
    return props;
}

QSizeF LineHeight(const Fmx::TFont& font, const QString& text)
{
    return {0, Fmx::TCanvas::TextHeight(font, text)};
}

// Keeps the low 32 bits, so a colour stored signed or unsigned reads the same: -16777216 and
// 4278190080 both give 0xFF000000.
Fmx::TAlphaColor TextLowColorBits(qint64 value)
{
    return Fmx::TAlphaColor(quint64(value) & 0xFFFFFFFFu);
}

} // namespace

// ---------------------------------------------------------------- font styles

QString FontStylesToText(TFontStyles styles)
{
    // What nearly every text component writes.
    if (!styles)
        return QStringLiteral("[]");
    const QMetaEnum meta = QMetaEnum::fromType<TFontStyles>();
    QStringList names;
    for (int i = 0; i < meta.keyCount(); ++i)
        if (styles.testFlag(TFontStyle(meta.value(i))))
            names << QString::fromLatin1(meta.key(i));
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

TFontStyles FontStylesFromText(const QString& text)
{
    // What nearly every component stores.
    if (text == QLatin1String("[]"))
        return {};
    // Each bracket is optional and blanks around names are dropped, so "fsUnderline, " reads like
    // "[fsUnderline]"; empty text gives the empty set. A name the enum does not know raises
    // EConvertError.
    QString body = text.trimmed();
    if (body.startsWith(QLatin1Char('[')))
        body.remove(0, 1);
    if (body.endsWith(QLatin1Char(']')))
        body.chop(1);
    const QMetaEnum meta = QMetaEnum::fromType<TFontStyles>();
    TFontStyles result;
    for (const QString& part : body.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        bool ok = false;
        const int value = meta.keyToValue(name.toLatin1().constData(), &ok);
        if (!ok)
            throw EConvertError(QStringLiteral("Invalid property element: ") + name);
        result |= TFontStyle(value);
    }
    return result;
}

// Copies the raw bits, which works only while both enums give a style the same bit; the reverse
// function below rests on the same rule.
Fmx::TFontStyles ToFmxFontStyles(TFontStyles styles)
{
    return Fmx::TFontStyles::fromInt(styles.toInt());
}

TFontStyles FromFmxFontStyles(Fmx::TFontStyles styles)
{
    return TFontStyles::fromInt(styles.toInt());
}

TFontStylesEnum::TFontStylesEnum() : TIconEnum(FontStyleIconNames) {}

TTextHAlignEnum::TTextHAlignEnum() : TIconEnum(HAlignIconNames) {}

TTextVAlignEnum::TTextVAlignEnum() : TIconEnum(VAlignIconNames) {}

// ---------------------------------------------------------------- lifecycle

TVellTextComponent::TVellTextComponent(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FFontInfo.SetOnFamilyChange([this](TVellFontInfo*) { DoFontFamilyChanged(); });
    FFontInfo.SetOnFontStyleChange([this](TVellFontInfo*) { DoFontStyleChanged(); });
    FFontInfo.SetOnWeightChange([this](TVellFontInfo*) { DoFontWeightChanged(); });
    // The base constructor could only apply its own part of the defaults.
    ApplyTextModelDefaults();
    FCountOfSetText = 0;
    FUseDefaultTextSize = true;
    FUseDefaultFamily = true;
    FTextWordWrap = true;
    InitFontFromPage();
    // What setting the text does here: the class being built has no
    // selection to tell the inspector of, and measuring waits for the end.
    if (FText.isEmpty())
        ResetTextToTypeID();
    FCountOfSetText = 1;
    FSelectedColor = ComModelManager().DefaultSelectedColor();
    FIsNeedMeasureSize = true;
    FCanInputTextWhenPreview = false;
    FInputRect = QRectF();
}

TVellTextComponent::~TVellTextComponent() = default;

namespace {

// The page's text defaults, if its document keeps any. Every text component
// of a page asks of the same document, and the cast across its bases cost
// more than the rest of setting the font up; the answer depends only on the
// object's address and its class, so the last one is kept for both.
const IVellPageTextDefaults* PageTextDefaults(const IVellPageDocument* document)
{
    struct TLastDocument {
        const IVellPageDocument* Document = nullptr;
        const std::type_info* Type = nullptr;
        const IVellPageTextDefaults* Defaults = nullptr;
    };
    thread_local TLastDocument last;
    if (!document)
        return nullptr;
    const std::type_info* const type = &typeid(*document);
    // The type is compared as well because a new document of another class may be allocated at a
    // freed document's address. The cast is repeated on a change of either; a failed cast is kept
    // too, as null.
    if (document != last.Document || type != last.Type)
        last = {document, type, dynamic_cast<const IVellPageTextDefaults*>(document)};
    return last.Defaults;
}

} // namespace

// Sets size and family from the nearest source that has them. The size starts at DefaultTextSize
// and gives way to a page size other than 0; the family is the page's, or the model manager's when
// the page names none or there is no page document.
void TVellTextComponent::InitFontFromPage()
{
    FTextSize = DefaultTextSize();
    QString family;
    IVellPageDocument* document = PageLayer() ? PageLayer()->GetPageDocument() : nullptr;
    if (const IVellPageTextDefaults* defaults = PageTextDefaults(document)) {
        if (defaults->PageDefaultFontSize() != 0)
            FTextSize = defaults->PageDefaultFontSize();
        family = defaults->PageDefaultFontFamily();
    }
    if (family.isEmpty())
        family = ComModelManager().FontFamily();
    // Selecting the page's family is no user choice of a family.
    FFontInfo.SetDefaultFontFamily(family);
}

void TVellTextComponent::ApplyModelDefaults()
{
    TVellComponent::ApplyModelDefaults();
    ApplyTextModelDefaults();
}

void TVellTextComponent::ApplyTextModelDefaults()
{
    TVellComModel* model = Model();
    if (!model)
        return;
    // Alpha comes from the model's separate value, and any alpha bits in its colour are dropped:
    // colour 0x112233 with alpha 0.5 gives 127.5, rounded to 128, hence 0x80112233.
    const quint32 alpha = quint32(RoundEven(model->GetTextAlpha() * 255)) & 0xFF;
    FTextColor = (model->GetTextColor() & 0x00FFFFFFu) | (alpha << 24);
    FIsParseText = model->GetIsParseText();
    FText = LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese ? model->GetDisplayName()
                                                                                 : model->TypeID();
}

void TVellTextComponent::AfterConstruction()
{
    TVellComponent::AfterConstruction();
    // Now the kind's own measuring hook is reachable.
    if (FIsNeedMeasureSize)
        RequestMeasure(true);
}

// A text component can also be told its text and its text colour.
void TVellTextComponent::InitSupportedCommands()
{
    TVellComponent::InitSupportedCommands();
    if (IVellInteractiveCommandList* commands = InteractiveCmdsSupported()) {
        commands->InitSetTextCmd(FText);
        commands->InitSetTextColorCmd(FTextColor);
    }
}

// ---------------------------------------------------------------- text and items

void TVellTextComponent::SetMultiLineText(const QString& value)
{
    // Empty input is replaced: by the type ID while the set count is 0, by InitDefaultText
    // afterwards. The constructor leaves the count at 1.
    if (!value.isEmpty())
        FText = value;
    else if (FCountOfSetText == 0)
        ResetTextToTypeID();
    else
        InitDefaultText();
    // Gets the text as passed in, which may be empty while FText already holds the replacement.
    // The hook runs before measuring so that the size is taken from the new items.
    DoTextItemsChanged(value);
    RequestMeasure(true);
    if (TextKindPropsOf(*this).SelectedIndex)
        NotifyInspector(QStringLiteral("SelectedIndex"));
    if (FCountOfSetText == 0)
        FCountOfSetText = 1;
}

void TVellTextComponent::SplitTextLines(QString& text)
{
    QStringList lines;
    // The global function needs its :: because this member has the same name. Empty lines vanish,
    // so "a", an empty line and "b" become two lines.
    for (const QString& line : ::SplitTextLines(text))
        if (!line.isEmpty())
            lines << line;
    text = lines.join(QStringLiteral("\r\n"));
}

bool TVellTextComponent::IsBlankText(const QString& text)
{
    // Line breaks and ideographic spaces (U+3000) are removed wherever they stand, other blanks
    // only at the ends; two ideographic spaces around a line break count as blank.
    QString rest = text;
    rest.remove(QStringLiteral("\r\n"));
    rest.remove(QChar(0x3000));
    return TrimBlanksAndControls(rest).isEmpty();
}

void TVellTextComponent::RebuildItemLinks(int mode, bool trim)
{
    // Must be read before SplitText replaces the list: RebuildLinks needs to know how many items
    // there were.
    const int oldCount = int(FTextItemsList.size());
    SplitText(FTextItemsList, mode, FText);
    RebuildLinks(oldCount, trim);
    const int count = int(FTextItemsList.size());
    // Keeps the selection inside the new list: index 4 with 3 items left becomes 2, and an empty
    // list gives -1. The field is set directly, so DoSelectedIndexChanged does not run.
    if (FSelectedIndex >= count)
        FSelectedIndex = count - 1;
    ResetLastRecordAfterItems();
}

// Brings links and entries in step with the items: missing ones are added, each item's text
// becomes its title, and surplus ones go only when trim is asked and the list had items before. So
// with 5 links, oldCount 5 and 2 items left, links 4, 3 and 2 are deleted; with oldCount 0 they
// would stay.
void TVellTextComponent::RebuildLinks(int oldCount, bool trim)
{
    // Most lists never get a link that leads anywhere: the links are not
    // made for the items, only told about them once they are.
    if (!HasLinks()) {
        FUnmadeItemLinks.Rebuild(FTextItemsList, oldCount, trim);
        return;
    }
    IVellComLinks* links = Links();
    IVellInteractiveEntries* entries = InteractiveEntries();
    auto* linkTitles = dynamic_cast<IVellTitledItems*>(links);
    auto* entryTitles = dynamic_cast<IVellTitledItems*>(entries);
    const int count = int(FTextItemsList.size());
    for (int i = 0; i < count; ++i) {
        if (links && i >= links->Count())
            links->AddLink(QString(), QRectF());
        if (linkTitles && i < links->Count())
            linkTitles->SetItemTitle(i, FTextItemsList.at(i));
        if (entries && i >= entries->Count())
            entries->AddEntry(QRectF());
        if (entryTitles && i < entries->Count())
            entryTitles->SetItemTitle(i, FTextItemsList.at(i));
    }
    if (oldCount <= 0 || !trim)
        return;
    // Deleting from the back leaves the indexes of the kept links unchanged. linkTitles is a cast
    // of links, so if it is set, links is too.
    if (linkTitles)
        while (links->Count() > count)
            linkTitles->DeleteItem(links->Count() - 1);
    if (entryTitles)
        while (entries->Count() > count)
            entryTitles->DeleteItem(entries->Count() - 1);
}

void TVellTextComponent::SetItemLinkArea(int index, const QRectF& area)
{
    if (!HasLinks()) {
        FUnmadeItemLinks.SetArea(index, area);
        return;
    }
    if (IVellComLinks* links = Links(); links && index >= 0 && index < links->Count())
        links->SetAreaRect(index, area);
    SyncEntryLinkArea(index);
}

void TVellTextComponent::DropLastItemLink()
{
    if (TVellUnmadeItemLinks* unmade = UnmadeItemLinks()) {
        unmade->DropLast();
        return;
    }
    IVellComLinks* links = Links();
    IVellInteractiveEntries* entries = InteractiveEntries();
    auto* linkTitles = dynamic_cast<IVellTitledItems*>(links);
    auto* entryTitles = dynamic_cast<IVellTitledItems*>(entries);
    if (linkTitles && links->Count() > 0)
        linkTitles->DeleteItem(links->Count() - 1);
    if (entryTitles && entries->Count() > 0)
        entryTitles->DeleteItem(entries->Count() - 1);
}

void TVellTextComponent::DoLinksMade()
{
    // The notes are cleared only after being applied. The last-record check has to follow here
    // because earlier calls returned at once while HasLinks was false.
    FUnmadeItemLinks.ApplyTo(Links(), InteractiveEntries());
    FUnmadeItemLinks = {};
    ResetLastRecordAfterItems();
}

void TVellTextComponent::ResetLastRecordAfterItems()
{
    // Entries not made yet hold no record.
    if (!HasLinks())
        return;
    IVellInteractiveEntries* entries = InteractiveEntries();
    auto* record = dynamic_cast<IVellLastInteractiveRecord*>(entries);
    // Without an entry there is no first event to fall back to.
    if (!record || entries->Count() == 0)
        return;
    QString eventType = record->LastRecordEventType();
    if (eventType.isEmpty())
        eventType = QStringLiteral("atClick");
    // Resets only a record that points past the items: with 3 items, entry index 2 stays and 3 is
    // reset. With no items the limit is -1, so index 0 is reset as well.
    if (record->LastRecordEntryIndex() > int(FTextItemsList.size()) - 1)
        record->ResetLastRecord(eventType);
}

// ---------------------------------------------------------------- font

TFontStyles TVellTextComponent::TextFontStyles() const
{
    return FromFmxFontStyles(FFontInfo.FontStyle()) | FTextDecorations;
}

void TVellTextComponent::SetTextFontStyles(TFontStyles value)
{
    if (FTextFontStylesEnum)
        FTextFontStylesEnum->SetFontStyles(value);
    const TFontStyles decorations = value & (TFontStyle::fsUnderline | TFontStyle::fsStrikeOut);
    const bool decorationsChanged = decorations != FTextDecorations;
    // Set before the font description is changed, because its callback runs DoFontStyleChanged,
    // which may measure with TextFont and must see the new decorations.
    FTextDecorations = decorations;
    // Compared below to tell whether the font description has already reported the change: adding
    // fsUnderline alone leaves the face equal, so DoFontStyleChanged is called here, and a change
    // of both kinds is still reported once.
    const Fmx::TFontStyles faceBefore = FFontInfo.FontStyle();
    FFontInfo.SetFontStyle(ToFmxFontStyles(value));
    // The font description reports only changes of the face.
    if (decorationsChanged && faceBefore == FFontInfo.FontStyle())
        DoFontStyleChanged();
}

// Made on first use and filled again on each call, so the returned object shows the current
// styles. The component owns it; callers must not delete it.
TFontStylesEnum* TVellTextComponent::StylesEnum() const
{
    if (!FTextFontStylesEnum)
        FTextFontStylesEnum = std::make_unique<TFontStylesEnum>();
    FTextFontStylesEnum->SetFontStyles(TextFontStyles());
    return FTextFontStylesEnum.get();
}

void TVellTextComponent::SetStylesEnum(TFontStylesEnum* value)
{
    if (!value)
        return;
    // Copied out first because value may be the component's own helper, which SetTextFontStyles
    // writes to.
    const TFontStyles styles = value->FontStyles();
    // While set, DoFontStyleChanged skips the StylesEnum notice, since that property is the one
    // being set. It must be cleared on an exception too, or the notices would stay off.
    FIsPropFontStylesChange = true;
    try {
        SetTextFontStyles(styles);
    } catch (...) {
        FIsPropFontStylesChange = false;
        throw;
    }
    FIsPropFontStylesChange = false;
}

void TVellTextComponent::SetTextSize(int value)
{
    FTextSize = value;
    DoTextSizeChanged();
    RequestMeasure(true);
}

// Puts together the font for both measuring and painting, so that the measured size fits what is
// drawn. Underline and strike-out are part of it through TextFontStyles.
Fmx::TFont TVellTextComponent::TextFont() const
{
    // The application's family is looked up only when none is set: it is
    // asked for each text painted.
    Fmx::TFont font{.Family = FFontInfo.Family().isEmpty() ? Fmx::TFont::DefaultFamily() : FFontInfo.Family()};
    font.Size = float(FTextSize);
    font.Style = ToFmxFontStyles(TextFontStyles());
    font.Weight = FFontInfo.GetFontWeight();
    return font;
}

void TVellTextComponent::DoFontFamilyChanged()
{
    // From here on WriteFontXml marks the family as chosen. A read can pass here too, so
    // XMLToProperty sets this flag again after the font is read.
    FUseDefaultFamily = false;
    RequestMeasure(true);
    RepaintCom();
}

void TVellTextComponent::DoFontStyleChanged()
{
    if (!FIsPropFontStylesChange && HasProp(QStringLiteral("StylesEnum")))
        NotifyInspector(QStringLiteral("StylesEnum"));
    RequestMeasure(true);
    RepaintCom();
}

void TVellTextComponent::DoFontWeightChanged()
{
    // A read changes the font a few times and tells the inspector once at
    // its end.
    if (IsCreateRuning() || FIsReadingXml)
        return;
    if (TextKindPropsOf(*this).FontWeightStyle)
        NotifyInspector(QStringLiteral("FontWeightStyle"));
}

void TVellTextComponent::NotifyInspector(const QString& propName)
{
    if (IWorkerEditor* editor = PageLayer() ? PageLayer()->GetWorkerEditor() : nullptr)
        editor->NotifyPropertiesChange(this, {propName});
}

// ---------------------------------------------------------------- look

void TVellTextComponent::SetTextColor(Fmx::TAlphaColor value)
{
    FTextColor = value;
    DoTextColorChanged();
    RepaintCom();
}

void TVellTextComponent::DoSetTextHAlign(THoriAlign value)
{
    if (FTextHAlign == value)
        return;
    FTextHAlign = value;
    if (FTextHAlignEnum)
        FTextHAlignEnum->SetTextHAlign(value);
    DoTextHAlignChanged();
    RequestMeasure(true);
}

void TVellTextComponent::DoSetTextVAlign(TVertAlign value)
{
    if (FTextVAlign == value)
        return;
    FTextVAlign = value;
    if (FTextVAlignEnum)
        FTextVAlignEnum->SetTextVAlign(value);
    DoTextVAlignChanged();
    RequestMeasure(true);
}

TTextHAlignEnum* TVellTextComponent::TextHAlignEnum() const
{
    if (!FTextHAlignEnum)
        FTextHAlignEnum = std::make_unique<TTextHAlignEnum>();
    FTextHAlignEnum->SetTextHAlign(TextHAlign());
    return FTextHAlignEnum.get();
}

void TVellTextComponent::SetTextHAlignEnum(TTextHAlignEnum* value)
{
    if (value)
        SetTextHAlign(value->TextHAlign());
}

TTextVAlignEnum* TVellTextComponent::TextVAlignEnum() const
{
    if (!FTextVAlignEnum)
        FTextVAlignEnum = std::make_unique<TTextVAlignEnum>();
    FTextVAlignEnum->SetTextVAlign(TextVAlign());
    return FTextVAlignEnum.get();
}

void TVellTextComponent::SetTextVAlignEnum(TTextVAlignEnum* value)
{
    if (value)
        SetTextVAlign(value->TextVAlign());
}

void TVellTextComponent::SetTextWordwrap(bool value)
{
    FTextWordWrap = value;
    DoTextWordWrapChanged();
}

void TVellTextComponent::SetLineSpacingMultiple(TRange* value)
{
    if (!value || value->Value() == FLineSpacingMultiple.Value())
        return;
    FLineSpacingMultiple.CopyFrom(value);
    DoLineSpacingChanged();
    RequestMeasure(true);
    RepaintCom();
}

void TVellTextComponent::SetTextPadding(int value)
{
    FTextPadding = value;
    RepaintCom();
}

void TVellTextComponent::SetSelectedIndex(int value)
{
    const int count = int(FTextItemsList.size());
    // Only the upper end is clamped: with 3 items 7 becomes 2, while a negative value stays as it
    // is. The hook then runs for a valid index only, even when it equals the old one.
    FSelectedIndex = value >= count ? count - 1 : value;
    if (FSelectedIndex >= 0 && FSelectedIndex < count)
        DoSelectedIndexChanged(FSelectedIndex);
}

void TVellTextComponent::SetSelectedColor(Fmx::TAlphaColor value)
{
    if (FSelectedColor == value)
        return;
    FSelectedColor = value;
    DoSelectedColorChanged();
    RepaintCom();
}

// ---------------------------------------------------------------- typing

bool TVellTextComponent::IsMultiLine() const
{
    return HasMultilineTextProp(*this);
}

QString TVellTextComponent::GetTextPropName() const
{
    return IsMultiLine() ? QStringLiteral("MultilineText") : QStringLiteral("Text");
}

// ---------------------------------------------------------------- measuring

void TVellTextComponent::RequestMeasure(bool flag)
{
    // Kept until a measure has run. A request that cannot be served now is picked up by
    // AfterConstruction, by the end of XMLToProperty or by BeforeDrawContent; passing false
    // withdraws a pending one.
    FIsNeedMeasureSize = flag;
    // While the component is still being built or read, one measure at the
    // end does: earlier ones would size it from half its settings.
    if (!flag || IsCreateRuning() || FIsReadingXml)
        return;
    if (PageWorker()) {
        MeasureText();
        FIsNeedMeasureSize = false;
    }
}

void TVellTextComponent::MeasureText()
{
    // Callers clear the pending flag even after this early return, so DoDrawingResumed has to
    // measure without looking at the flag.
    if (IsDrawingSuspended())
        return;
    const TTextKindProps props = TextKindPropsOf(*this);
    if (props.LineSpacingMultiple) {
        // The same for every component of the font.
        const QSizeF line = TVellTextSizeMemo::SharedSizeOf(TextFont(), QStringLiteral("YLj"), &LineHeight);
        const float height = float(line.height());
        // Line height times the multiple, rounded to whole units: 17 times 1.5 is 25.5 and gives
        // 26. It is worked out before DoTextChanged so that the hook finds the current spacing.
        FLineSpacingValue = float(RoundEven(double(height) * FLineSpacingMultiple.Value()));
    }
    // Taken before DoTextChanged, which may resize the component; the anchor shift is the
    // difference.
    const QSizeF oldSize(Width(), Height());
    DoTextChanged();
    if (props.IsAutoSize && props.KeepsAnchor && IsAutoSize())
        KeepAnchorAfterAutoSize(oldSize);
    RepaintCom();
}

void TVellTextComponent::SetFittedSize(qreal width, qreal height)
{
    // The component's own rule: under a set minimum a side keeps its size.
    const QSizeF min = GetMinSize();
    // The rule applies only when both minimum sides are set. With a minimum of 50 by 20, a
    // component of 60 by 25 asked for 40 by 30 keeps width 60 and gets height 30.
    if (min.width() != 0 && min.height() != 0) {
        if (width < min.width())
            width = Width();
        if (height < min.height())
            height = Height();
    }
    Fmx::TControl::SetSize(QSizeF(width, height));
}

// Moves the component so that the aligned edge or centre stays put after a resize. Shrinking from
// width 100 to 80 gives a delta of 20: centred text moves right by 10, right-aligned by 20 and
// left-aligned not at all. Growing gives a negative delta and moves the other way.
void TVellTextComponent::KeepAnchorAfterAutoSize(const QSizeF& oldSize)
{
    auto shift = [](double delta, bool centre, bool end) {
        if (centre)
            return double(RoundEven(delta / 2));
        return end ? delta : 0.0;
    };
    const double dx = shift(oldSize.width() - Width(), FTextHAlign == THoriAlign::HaCenter,
                            FTextHAlign == THoriAlign::HaRight);
    const double dy = shift(oldSize.height() - Height(), FTextVAlign == TVertAlign::VaMiddle,
                            FTextVAlign == TVertAlign::VaBottom);
    if (dx != 0 || dy != 0)
        SetPosition(Position() + QPointF(dx, dy));
}

void TVellTextComponent::ApplyCanvasFont(Fmx::TCanvas& canvas) const
{
    canvas.Font() = TextFont();
    canvas.Fill() = Fmx::TBrush(Fmx::TBrushKind::Solid, FTextColor);
}

void TVellTextComponent::FillComText(Fmx::TCanvas& canvas, const QRectF& rect, const QString& text) const
{
    ApplyCanvasFont(canvas);
    // The painter already carries the component's opacity.
    canvas.FillText(rect, text, FTextWordWrap, 1, {}, HoriAlignToTextAlign(TextHAlign()),
                    VertAlignToTextAlign(TextVAlign()));
}

// ---------------------------------------------------------------- overrides

void TVellTextComponent::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    // Last chance to settle a postponed measure, done before the base class prepares drawing so
    // that it works with the final size.
    if (FIsNeedMeasureSize) {
        MeasureText();
        FIsNeedMeasureSize = false;
    }
    TVellComponent::BeforeDrawContent(canvas);
}

void TVellTextComponent::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    EnablePropInInspector(QStringLiteral("LineSpacingMultiple"), HasMultilineTextProp(*this));
}

void TVellTextComponent::DoAutoSizeChanged(bool value)
{
    TVellComponent::DoAutoSizeChanged(value);
    RequestMeasure(true);
}

void TVellTextComponent::DoDrawingResumed()
{
    TVellComponent::DoDrawingResumed();
    MeasureText();
}

void TVellTextComponent::DoPreviewLinkMouseDown(int linkIndex)
{
    TVellComponent::DoPreviewLinkMouseDown(linkIndex);
    // Link and item indexes match because RebuildLinks keeps a link for each item.
    SetSelectedIndex(linkIndex);
}

void TVellTextComponent::SyncDefaultLinkArea(Fmx::TCanvas& canvas)
{
    // Such kinds give every item its own area.
    if (!FIsParseText)
        TVellComponent::SyncDefaultLinkArea(canvas);
}

// ---------------------------------------------------------------- XML

void TVellTextComponent::XMLToProperty(pugi::xml_node comNode)
{
    // While set, RequestMeasure only notes the wish and font weight notices are held back. Both
    // exits must clear it, or later requests would stay postponed.
    FIsReadingXml = true;
    try {
        TVellComponent::XMLToProperty(comNode);
        // Read before selectedIndex, which is clamped against the item list.
        SetMultiLineText(URLDecodeSafe(ReadXmlPropString("text")));
        SetTextSize(int(ReadXmlPropInt64("textSize")));
        ReadFontXml(comNode);
        const QString stylesText = ReadXmlPropString("textStyles");
        SetTextFontStyles(FontStylesFromText(stylesText));
        // Keeps the stored text next to the styles it led to, so PropertyToXML can write the same
        // text back while the styles are unchanged. Must follow SetTextFontStyles, since
        // TextFontStyles is read here.
        FStylesAsRead = {stylesText, TextFontStyles()};
        SetTextColor(TextLowColorBits(ReadXmlPropInt64("textColor")));
        THoriAlign hAlign = THoriAlign::HaLeft;
        EnumFromText(ReadXmlPropString("textAlign"), hAlign);
        SetTextHAlign(hAlign);
        TVertAlign vAlign = TVertAlign::VaTop;
        EnumFromText(ReadXmlPropString("textVAlign"), vAlign);
        SetTextVAlign(vAlign);
        SetTextWordwrap(ReadXmlPropBool("textWordWrap"));
        FLineSpacingMultiple.SetValue(ReadXmlPropFloat("lineSpacingMultiple"));
        FUseDefaultTextSize = ReadXmlPropBool("useDefaultTextSize");
        // After ReadFontXml, whose family setter can clear the flag through DoFontFamilyChanged.
        FUseDefaultFamily = FFontInfo.ReadElement()->UseDefaultFamily();
        SetSelectedIndex(int(ReadXmlPropInt64("selectedIndex")));
        FSelectedColor = TextLowColorBits(ReadXmlPropInt64("selectedColor"));
        FTextPadding = int(ReadXmlPropInt64("textPadding"));
        // Derived from the font: written for other readers, never read back.
        MarkXmlNameUsed(cLineSpacingElement);
        FFontInfo.KeepAsRead();
    } catch (...) {
        FIsReadingXml = false;
        throw;
    }
    FIsReadingXml = false;
    // Nearly every read chooses the face anew (see DoFontWeightChanged).
    if (!IsCreateRuning() && TextKindPropsOf(*this).FontWeightStyle)
        NotifyInspector(QStringLiteral("FontWeightStyle"));
    // FIsReadingXml is already false here, so RequestMeasure can measure at once unless the
    // component is still being created.
    if (FIsNeedMeasureSize)
        RequestMeasure(true);
}

void TVellTextComponent::ReadFontXml(pugi::xml_node comNode)
{
    // A missing font element reads as an empty one; the element read stays
    // as it is.
    const pugi::xml_node font = FindXmlChild(comNode, "font");
    MarkXmlNameUsed(cFontElement);
    FFontInfo.XMLToProperty(font);
    // The element's texts are decoded once for every font that stores the
    // same bytes.
    const TStoredFontElement& stored = *FFontInfo.ReadElement();
    SetTextFontFamily(stored.Family());
    SetFontWeightStyle(stored.WeightStyle());
}

void TVellTextComponent::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteFontXml(comNode);
    WriteXmlPropString("text", URLEncodeSafe(FText));
    WriteXmlPropInt("textColor", qint64(quint32(FTextColor)));
    WriteXmlPropInt("textSize", FTextSize);
    WriteXmlPropFloat("lineSpacingMultiple", FLineSpacingMultiple.Value());
    WriteXmlPropString("textAlign", EnumToText(FTextHAlign));
    WriteXmlPropString("textVAlign", EnumToText(FTextVAlign));
    WriteXmlPropBool("textWordWrap", FTextWordWrap);
    if (FLineSpacingValue != 0)
        SetXmlChildText(comNode, cLineSpacingElement, QString::number(qint64(std::trunc(FLineSpacingValue))));
    // The stored text is reused only if the styles still equal those it gave. "[fsUnderline,
    // fsStrikeOut]" thus keeps its blank, which FontStylesToText would not write. A component that
    // was not read has no stored text and gets the generated one.
    const bool stylesAsRead = FStylesAsRead.Styles == TextFontStyles() && !FStylesAsRead.Text.isEmpty();
    WriteXmlPropString("textStyles",
                       stylesAsRead ? FStylesAsRead.Text : FontStylesToText(TextFontStyles()));
    WriteXmlPropBool("useDefaultTextSize", FUseDefaultTextSize);
    WriteXmlPropInt("selectedIndex", FSelectedIndex);
    WriteXmlPropInt("selectedColor", qint64(quint32(FSelectedColor)));
    WriteXmlPropInt("textPadding", FTextPadding);
}

void TVellTextComponent::WriteFontXml(pugi::xml_node comNode)
{
    pugi::xml_node font = FindXmlChild(comNode, cFontElement);
    if (!font)
        font = comNode.append_child("font");
    FFontInfo.PropertyToXML(font);
    // Written after the font description's own attributes, so that false stands whatever it wrote.
    // With the default family in use nothing is added here.
    if (!FUseDefaultFamily)
        SetXmlAttrBool(font, "useDefaultFontFamily", false);
}
