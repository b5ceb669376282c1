/*
 * Shows the style of one page (size, background colour, font size, font family) and its remark,
 * and sends the ticked style values to the page or to all pages. Values flow from the page's
 * document into the boxes through LoadPageValues, and back out through Apply, which hands them to
 * the OnApply callback. The remark goes its own way as well: it is written to the page when its
 * editor loses focus. A shared loading flag marks changes made by the code itself, and while it is
 * set the Apply button counts as disabled. Each load therefore has to be followed by a fresh look
 * at the button once the flag is down.
 */
#include "ui/props/FramePageProperty.h"

#include "ui/controls/TQxComboColorBox.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectDesktopManagerFactory.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Counted in QString units, as size() and left() count them.
constexpr int RemarkMaxLength = 5000;

// Decides both whether the size row is shown and whether a page size is sent by Apply.
bool IsSizedPlatform(TVellPlatform platform)
{
    return platform == TVellPlatform::MtWeb || platform == TVellPlatform::MtDesktop ||
           platform == TVellPlatform::MtCustom;
}

// Stands in wherever a page or the project holds no font size of its own, and is what the restore
// button sets.
int PlatformDefaultFontSize(TVellPlatform platform)
{
    const bool small = platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad ||
                       platform == TVellPlatform::MtWeb;
    return small ? 14 : 12;
}

// Moves the widgets into a row of their own, which then owns them, and adds the row to the column.
// The stretch at the end keeps them at the left. The returned row lets the caller hide the whole
// line at once.
QWidget* PagePropRow(QWidget* parent, QVBoxLayout* column, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    for (QWidget* widget : widgets) {
        widget->setParent(row);
        line->addWidget(widget);
    }
    line->addStretch(1);
    column->addWidget(row);
    return row;
}

QLabel* BoldLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The widgets must exist before texts and saved choices are put into them. The button is looked at
// last, after the flag is cleared, because IsApplyEnabled answers false while loading.
TFrame_PageProperty::TFrame_PageProperty(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_PageProperty"));
    BuildForm();
    SetTexts();
    LoadApplyChoices();
    FIsLoading = false;
    UpdateApplyState();
}

// Creates the rows from top to bottom and connects the signals only at the end, so setting ranges
// and steps here sets off no handler.
void TFrame_PageProperty::BuildForm()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 6, 6, 5);
    column->setSpacing(10);
    FLabStyle = BoldLabel(this);
    column->addWidget(FLabStyle);
    FChkSize = new QCheckBox(this);
    FChkSize->setFixedWidth(70);
    FSpnW = new QSpinBox(this);
    FSpnH = new QSpinBox(this);
    for (QSpinBox* box : {FSpnW, FSpnH}) {
        box->setSingleStep(50);
        // The value is reported once typing is finished, not per digit: entering 1920 does not
        // pass through 1, 19 and 192.
        box->setKeyboardTracking(false);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    auto* times = new QLabel(QStringLiteral("×"), this);
    times->setFixedWidth(15);
    times->setAlignment(Qt::AlignCenter);
    FSizeRow = PagePropRow(this, column, {FChkSize, FSpnW, times, FSpnH});
    FChkColor = new QCheckBox(this);
    FChkColor->setFixedWidth(90);
    FCobBgColor = new TQxComboColorBox(this);
    FCobBgColor->SetIsUseGradient(false);
    FCobBgColor->SetIsUseAlpha(false);
    FCobBgColor->setFixedWidth(44);
    FBtnRestoreColor = new QPushButton(QStringLiteral("↺"), this);
    FBtnRestoreColor->setFixedSize(22, 22);
    PagePropRow(this, column, {FChkColor, FCobBgColor, FBtnRestoreColor});
    FChkFontSize = new QCheckBox(this);
    FChkFontSize->setFixedWidth(90);
    FSbFontSize = new QSpinBox(this);
    // A page font size outside these limits is shown as the nearest limit, since the spin box
    // clamps what it is given.
    FSbFontSize->setRange(8, 300);
    FSbFontSize->setSingleStep(2);
    FSbFontSize->setKeyboardTracking(false);
    FBtnRestoreFontSize = new QPushButton(QStringLiteral("↺"), this);
    FBtnRestoreFontSize->setFixedSize(22, 22);
    PagePropRow(this, column, {FChkFontSize, FSbFontSize, FBtnRestoreFontSize});
    FChkFontFamily = new QCheckBox(this);
    FChkFontFamily->setFixedWidth(90);
    FCmbFontFamily = new QComboBox(this);
    FCmbFontFamily->setMaxVisibleItems(20);
    FCmbFontFamily->setMinimumWidth(120);
    FBtnRestoreFont = new QPushButton(QStringLiteral("↺"), this);
    FBtnRestoreFont->setObjectName(QStringLiteral("Btn_RestoreFont"));
    FBtnRestoreFont->setFixedSize(22, 22);
    PagePropRow(this, column, {FChkFontFamily, FCmbFontFamily, FBtnRestoreFont});
    FLabApplyTo = new QLabel(this);
    FRbCurrent = new QRadioButton(this);
    FRbAll = new QRadioButton(this);
    // Both radio buttons get the same parent row, and that makes them exclude each other.
    PagePropRow(this, column, {FLabApplyTo, FRbCurrent, FRbAll});
    FBtnApply = new QPushButton(this);
    FBtnApply->setObjectName(QStringLiteral("Btn_Apply"));
    FBtnApply->setFixedSize(66, 30);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    bottom->addWidget(FBtnApply);
    bottom->addSpacing(10);
    column->addLayout(bottom);
    FLabRemark = BoldLabel(this);
    column->addWidget(FLabRemark);
    FMemRemark = new QPlainTextEdit(this);
    FMemRemark->setObjectName(QStringLiteral("Mem_Remark"));
    // Lets eventFilter see the editor's focus loss, which is what commits the remark.
    FMemRemark->installEventFilter(this);
    column->addWidget(FMemRemark, 1);

    // A toggle reloads the whole form from the page, which also enables or disables the value
    // boxes. Values changed in other rows but not yet applied go back to the page's values. While
    // the code loads the form, toggles are ignored.
    for (QCheckBox* box : {FChkSize, FChkColor, FChkFontSize, FChkFontFamily})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!FIsLoading) {
                LoadPageValues();
                UpdateApplyState();
            }
        });
    for (QRadioButton* radio : {FRbCurrent, FRbAll})
        connect(radio, &QRadioButton::toggled, this, [this] { UpdateApplyState(); });
    for (QSpinBox* box : {FSpnW, FSpnH, FSbFontSize})
        connect(box, &QSpinBox::valueChanged, this, [this] { UpdateApplyState(); });
    connect(FCmbFontFamily, &QComboBox::currentIndexChanged, this, [this] { UpdateApplyState(); });
    FCobBgColor->OnChanged = [this](QObject*) { UpdateApplyState(); };
    FCobBgColor->OnChanging = [this](QObject*) { UpdateApplyState(); };
    connect(FBtnRestoreColor, &QPushButton::clicked, this, [this] {
        // Opaque white, whatever background the project has as its default.
        FCobBgColor->SetColor(0xFFFFFFFF);
        UpdateApplyState();
    });
    // No explicit button update is needed: setValue emits valueChanged when the number differs,
    // and that handler does it.
    connect(FBtnRestoreFontSize, &QPushButton::clicked, this,
            [this] { FSbFontSize->setValue(PlatformDefaultFontSize(ProjectParams().VellPlatform)); });
    // If the application's font is not in the list, findText gives -1 and the box shows no
    // selection. The family then no longer counts as a change to apply.
    connect(FBtnRestoreFont, &QPushButton::clicked, this, [this] {
        FCmbFontFamily->setCurrentIndex(FCmbFontFamily->findText(QApplication::font().family()));
    });
    connect(FBtnApply, &QPushButton::clicked, this, [this] { Apply(); });
    // Cutting the text emits textChanged again, so this handler is entered a second time. With
    // 5003 characters the first run cuts to 5000, and the nested run finds the limit kept and
    // stops.
    connect(FMemRemark, &QPlainTextEdit::textChanged, this, [this] {
        // Longer remarks are cut, as a typed character past the end would be.
        if (FMemRemark->toPlainText().size() > RemarkMaxLength)
            FMemRemark->setPlainText(FMemRemark->toPlainText().left(RemarkMaxLength));
    });
}

// Every caption and hint in the current language; the font list is filled anew.
void TFrame_PageProperty::SetTexts()
{
    FLabStyle->setText(MessageText(TVellMessageID::msgPagePropertyPageStyle));
    FChkSize->setText(MessageText(TVellMessageID::msgPropTitleSize));
    FChkColor->setText(MessageText(TVellMessageID::msgPagePropertyBackground));
    FChkFontSize->setText(MessageText(TVellMessageID::msgPagePropertyFontSize));
    FChkFontFamily->setText(MessageText(TVellMessageID::msgPagePropertyFontFamily));
    FLabApplyTo->setText(MessageText(TVellMessageID::msgPagePropertyApplyTo));
    FRbCurrent->setText(MessageText(TVellMessageID::msgReplaceScopeCurrentPage));
    FRbAll->setText(MessageText(TVellMessageID::msgReplaceScopeAllPages));
    FBtnApply->setText(MessageText(TVellMessageID::msgPagePropertyApply));
    FLabRemark->setText(MessageText(TVellMessageID::msgPagePropertyRemark));
    FMemRemark->setPlaceholderText(MessageText(TVellMessageID::msgPagePropertyClickToEdit));
    FBtnRestoreColor->setToolTip(MessageText(TVellMessageID::msgPagePropertyRestoreColor));
    FBtnRestoreFontSize->setToolTip(MessageText(TVellMessageID::msgPagePropertyRestoreFontSize));
    FBtnRestoreFont->setToolTip(MessageText(TVellMessageID::msgPagePropertyRestoreFont));
    const bool wasLoading = FIsLoading;
    FIsLoading = true;
    // The selection is kept by name, since the same index may mean another family in the new list.
    // A name that is gone leaves the box without a selection.
    const QString current = FCmbFontFamily->currentText();
    FCmbFontFamily->clear();
    QStringList families = GetTextFontList();
    families.removeDuplicates();
    FCmbFontFamily->addItems(families);
    FCmbFontFamily->setCurrentIndex(FCmbFontFamily->findText(current));
    FIsLoading = wasLoading;
}

// Brings back the ticks and the scope saved by the last Apply. They belong to the program's
// options, not to a page, so changing pages leaves them as they are.
void TFrame_PageProperty::LoadApplyChoices()
{
    const TPagePropertyData& data = *AppOption()->PagePropertyData();
    FChkSize->setChecked(data.ApplyPageSize);
    FChkColor->setChecked(data.ApplyPageColor);
    FChkFontSize->setChecked(data.ApplyFontSize);
    FChkFontFamily->setChecked(data.ApplyFontFamily);
    const bool all = data.ApplyTo == UPlotvaneOptionsTypes::TPagePropsApplyRang::paAll;
    // Both buttons are set because a new pair has neither on: unchecking one would not check the
    // other.
    FRbAll->setChecked(all);
    FRbCurrent->setChecked(!all);
}

// Called only when an Apply goes through; ticks changed without applying are not kept.
void TFrame_PageProperty::SaveApplyChoices()
{
    TPagePropertyData& data = *AppOption()->PagePropertyData();
    data.ApplyTo = FRbAll->isChecked() ? UPlotvaneOptionsTypes::TPagePropsApplyRang::paAll
                                       : UPlotvaneOptionsTypes::TPagePropsApplyRang::paCurrent;
    data.ApplyPageSize = FChkSize->isChecked();
    data.ApplyPageColor = FChkColor->isChecked();
    data.ApplyFontSize = FChkFontSize->isChecked();
    data.ApplyFontFamily = FChkFontFamily->isChecked();
}

// The open document's parameters win, so changes to the project are seen at the next call. The
// frame's own copy serves only while there is no manager or no document.
TVellProjectParams TFrame_PageProperty::ProjectParams() const
{
    if (FProjectManager && FProjectManager->VellDocument())
        return FProjectManager->VellDocument()->ProjectParam().Params;
    return FProjectParams;
}

bool TFrame_PageProperty::HasSizeRow() const
{
    return IsSizedPlatform(ProjectParams().VellPlatform);
}

// A page size of 0 or less means none is set. The fallback is the platform's size, not the
// project's default: such a page in a web project shows 14, in a desktop project 12.
int TFrame_PageProperty::EffectiveFontSize() const
{
    const int size = FPage ? FPage->PageDocument()->FontSize() : 0;
    return size > 0 ? size : PlatformDefaultFontSize(ProjectParams().VellPlatform);
}

// A family of nothing but spaces counts as not set, and the application's font is used.
QString TFrame_PageProperty::EffectiveFontFamily() const
{
    const QString family = FPage ? FPage->PageDocument()->FontFamily().trimmed() : QString();
    return family.isEmpty() ? QApplication::font().family() : family;
}

// Setting the page already shown does nothing, so values being edited survive. Use RefreshPageSize
// to force a reload.
void TFrame_PageProperty::SetPage(TVellPage* page)
{
    if (page == FPage)
        return;
    FPage = page;
    FIsLoading = true;
    LoadPageValues();
    FIsLoading = false;
    UpdateApplyState();
}

// Unlike SetPage, reloads even for the same page, for when its document has changed underneath the
// form.
void TFrame_PageProperty::RefreshPageSize(TVellPage* page)
{
    FPage = page;
    FIsLoading = true;
    LoadPageValues();
    FIsLoading = false;
    UpdateApplyState();
}

// Fills the form from the page and restores the flag as it found it, so it can be called inside a
// longer load. It does not update the button; callers do that afterwards. Without a page only the
// enabled states, ranges and size row change, and the boxes keep their values.
void TFrame_PageProperty::LoadPageValues()
{
    const bool wasLoading = FIsLoading;
    FIsLoading = true;
    FSpnW->setEnabled(FChkSize->isChecked());
    FSpnH->setEnabled(FChkSize->isChecked());
    FCobBgColor->setEnabled(FChkColor->isChecked());
    FSbFontSize->setEnabled(FChkFontSize->isChecked());
    FCmbFontFamily->setEnabled(FChkFontFamily->isChecked());
    const TVellPlatform platform = ProjectParams().VellPlatform;
    // Ranges depend on the platform and must be set before the values: a new spin box ends at 99
    // and would clamp a width of 1920 to that.
    FSpnW->setRange(platform == TVellPlatform::MtWeb ? 500 : platform == TVellPlatform::MtCustom ? 100 : 200,
                    platform == TVellPlatform::MtWeb ? 3000 : 6000);
    FSpnH->setRange(platform == TVellPlatform::MtCustom ? 50 : 200, 6000);
    FSizeRow->setVisible(HasSizeRow());
    if (FPage) {
        TVellPageDocument* document = FPage->PageDocument();
        FSpnW->setValue(document->PageSize().width());
        FSpnH->setValue(document->PageSize().height());
        FCobBgColor->SetColor(document->BackgroundColor());
        FSbFontSize->setValue(EffectiveFontSize());
        FCmbFontFamily->setCurrentIndex(FCmbFontFamily->findText(EffectiveFontFamily()));
        FMemRemark->setPlainText(document->Remark());
    }
    FIsLoading = wasLoading;
}

// Reports the ticks alone. The size may be included although its row is hidden, so Apply takes it
// out again.
TPageProps TFrame_PageProperty::CheckedProps() const
{
    TPageProps props;
    if (FChkSize->isChecked())
        props.Include(TPageProp::PageSize);
    if (FChkColor->isChecked())
        props.Include(TPageProp::PageColor);
    if (FChkFontSize->isChecked())
        props.Include(TPageProp::FontSize);
    if (FChkFontFamily->isChecked())
        props.Include(TPageProp::FontFamily);
    return props;
}

// True when at least one ticked value would change something. For all pages, a value that matches
// this page still counts if it differs from the project's default.
bool TFrame_PageProperty::IsApplyEnabled() const
{
    if (FIsLoading || !FPage)
        return false;
    TVellPageDocument* document = FPage->PageDocument();
    const TVellProjectParams params = ProjectParams();
    const bool all = FRbAll->isChecked();
    const QSize boxes(FSpnW->value(), FSpnH->value());
    // With page and boxes at 1000 × 800 and a project default of 1200 × 800, this is false for the
    // current page and true for all pages.
    if (FChkSize->isChecked() && HasSizeRow() &&
        (boxes != document->PageSize() || (all && boxes != params.FDefaultPageSize)))
        return true;
    const Fmx::TAlphaColor colour = FCobBgColor->Color();
    if (FChkColor->isChecked() &&
        (colour != document->BackgroundColor() || (all && colour != params.FBackgroundColor)))
        return true;
    // A project without a font size is compared by the platform's default, just as a page is.
    const int projectSize = params.FDefaultFontSize > 0 ? params.FDefaultFontSize
                                                        : PlatformDefaultFontSize(params.VellPlatform);
    if (FChkFontSize->isChecked() &&
        (FSbFontSize->value() != EffectiveFontSize() || (all && FSbFontSize->value() != projectSize)))
        return true;
    const QString family = FCmbFontFamily->currentText();
    const QString projectFamily =
        params.FDefaultFontFamily.isEmpty() ? QApplication::font().family() : params.FDefaultFontFamily;
    return FChkFontFamily->isChecked() && FCmbFontFamily->currentIndex() >= 0 &&
           (family != EffectiveFontFamily() || (all && family != projectFamily));
}

void TFrame_PageProperty::UpdateApplyState()
{
    FBtnApply->setEnabled(IsApplyEnabled());
}

// Collects the ticked values and passes them on with the set that says which of them count. The
// repeated check also guarantees that there is a page.
void TFrame_PageProperty::Apply()
{
    if (!OnApply || !IsApplyEnabled())
        return;
    TPageProperties properties;
    const TPageProps props = CheckedProps();
    if (props.Contains(TPageProp::PageSize))
        properties.PageSize = QSize(FSpnW->value(), FSpnH->value());
    if (props.Contains(TPageProp::PageColor))
        properties.BackgroundColor = FCobBgColor->Color();
    if (props.Contains(TPageProp::FontSize))
        properties.FontSize = FSbFontSize->value();
    if (props.Contains(TPageProp::FontFamily) && FCmbFontFamily->currentIndex() >= 0)
        properties.FontFamily = FCmbFontFamily->currentText();
    // Sent whatever is ticked, as no check box governs the remark.
    properties.Remark = FMemRemark->toPlainText();
    properties.IsCenterThemeWithPreview = true;
    // The size tick is remembered across projects, so it may be on where the platform has no size
    // row. Without this, hidden box values would be sent as a page size.
    TPageProps sent = props;
    if (!HasSizeRow())
        sent.Exclude(TPageProp::PageSize);
    bool success = false;
    // Saves the choices when the function is left, even if the callback throws.
    struct TSaveChoices {
        TFrame_PageProperty* Frame;
        ~TSaveChoices() { Frame->SaveApplyChoices(); }
    } saveChoices{this};
    OnApply(properties, sent, FRbAll->isChecked(), success);
    // Reads the form back from the page, so the boxes show what it holds after the callback, and
    // the button is judged against that.
    RefreshPageSize(FPage);
}

// Writes the remark straight to the page, without waiting for Apply and whatever the scope is.
void TFrame_PageProperty::CommitRemark()
{
    if (FPage)
        TVellAbstractDocument::SetPageRemark(FPage, FMemRemark->toPlainText());
}

// Only watches: the event goes on to the base class, so the editor still handles its own focus
// loss.
bool TFrame_PageProperty::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FMemRemark && event->type() == QEvent::FocusOut)
        CommitRemark();
    return QWidget::eventFilter(watched, event);
}
