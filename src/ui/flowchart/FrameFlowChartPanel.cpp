/*
 * Builds the toolbar above the flow chart and keeps its controls in step with the presenter, which
 * holds the scale, the wrap setting and the display parameters. User actions go from a control's
 * signal to the presenter, and BindDataSource brings the stored values back into the controls.
 * Both directions share a binding flag, which stops values being loaded from being written back as
 * edits. SetPresenter only stores the pointer, so BindDataSource has to follow it before the
 * controls show real values. UpdateActions must run again whenever the scale, the wrap box or the
 * presenter's working state changes.
 */
#include "ui/flowchart/FrameFlowChartPanel.h"

#include "ui/flowchart/FormFlowChartSetting.h"
#include "ui/flowchart/UFlowChartIcons.h"
#include "ui/flowchart/UPageFlowContent.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using FlowChartIcons::TIcon;

QString Text(TVellMessageID id)
{
    return MessageText(id);
}

QWidget* Splitter(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedSize(1, 20);
    line->setStyleSheet(QStringLiteral("background: #BBBBBB;"));
    return line;
}

} // namespace

TFrameFlowChartPanel::TFrameFlowChartPanel(QWidget* parent) : TFrameView(parent)
{
    setObjectName(QStringLiteral("FrameFlowChartPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Rect_Top"));
    bar->setFixedHeight(36);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#Rect_Top { background: #D9D9D9; border-bottom: 1px solid #BBBBBB; }"));
    // Creates the controls that SetTexts and UpdateActions use without null checks, so it must run
    // before either of them can be called.
    BuildToolbar(bar);
    Rect_Background = new QWidget(this);
    Rect_Background->setObjectName(QStringLiteral("Rect_Background"));
    Rect_Background->setAttribute(Qt::WA_StyledBackground);
    auto* content = new QHBoxLayout(Rect_Background);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    Lay_FlowContent = new QWidget(Rect_Background);
    Lay_FlowContent->setObjectName(QStringLiteral("Lay_FlowContent"));
    auto* flow = new QVBoxLayout(Lay_FlowContent);
    flow->setContentsMargins(0, 0, 0, 0);
    Lay_PageRemark = new QWidget(Rect_Background);
    Lay_PageRemark->setObjectName(QStringLiteral("Lay_PageRemark"));
    // The remark column keeps its width while the flow area, added with stretch 1, takes the rest.
    // Hiding this widget gives its 260 pixels to the flow area.
    Lay_PageRemark->setFixedWidth(260);
    auto* remark = new QVBoxLayout(Lay_PageRemark);
    remark->setContentsMargins(0, 0, 0, 0);
    content->addWidget(Lay_FlowContent, 1);
    content->addWidget(Lay_PageRemark);
    column->addWidget(bar);
    column->addWidget(Rect_Background, 1);
    // A neutral grey to start with; BindDataSource replaces it with the colour from the
    // parameters.
    SetBackgroundColor(0xFFE5E5E5);
    FLanguageSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
        [this](const TLanguageChangedMessage&) { SetTexts(); });
}

TFrameFlowChartPanel::~TFrameFlowChartPanel()
{
    // The handler captures this, so a language change after destruction would otherwise call into
    // a dead panel.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLanguageSubscription);
}

// Appends the button to the layout already installed on the bar, so the bar needs its layout first
// and the order of calls is the order on screen. The icon comes as an int because the header's
// signature takes one; it is cast back to TIcon here.
QToolButton* TFrameFlowChartPanel::ToolButton(QWidget* bar, const char* name, int icon)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFixedSize(32, 32);
    button->setIconSize(QSize(16, 16));
    button->setIcon(FlowChartIcons::Icon(TIcon(icon)));
    bar->layout()->addWidget(button);
    return button;
}

void TFrameFlowChartPanel::BuildToolbar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 8, 2);
    row->setSpacing(4);
    Btn_Setting = ToolButton(bar, "Btn_Setting", int(TIcon::Setting));
    Txt_ConnectLineTitle = new QLabel(bar);
    row->addWidget(Txt_ConnectLineTitle);
    ComboBox_ShowLinkMode = new QComboBox(bar);
    ComboBox_ShowLinkMode->setObjectName(QStringLiteral("ComboBox_ShowLinkMode"));
    ComboBox_ShowLinkMode->setFixedSize(110, 22);
    row->addWidget(ComboBox_ShowLinkMode);
    Chk_ShowDeviceShell = new QCheckBox(bar);
    Chk_ShowDeviceShell->setObjectName(QStringLiteral("Chk_ShowDeviceShell"));
    row->addWidget(Chk_ShowDeviceShell);
    Chk_LineWrap = new QCheckBox(bar);
    Chk_LineWrap->setObjectName(QStringLiteral("Chk_LineWrap"));
    row->addWidget(Chk_LineWrap);
    Edt_FixedRowPageCount = new QLineEdit(bar);
    Edt_FixedRowPageCount->setObjectName(QStringLiteral("Edt_FixedRowPageCount"));
    Edt_FixedRowPageCount->setFixedSize(32, 22);
    Edt_FixedRowPageCount->setMaxLength(2);
    // Limits typing to whole numbers of at most two digits. The range is wider than what is
    // accepted in the end: FixedRowCountEdited narrows it to 1 to 20.
    Edt_FixedRowPageCount->setValidator(new QIntValidator(0, 99, Edt_FixedRowPageCount));
    row->addWidget(Edt_FixedRowPageCount);
    row->addWidget(Splitter(bar));
    Btn_ScaleSubstract = ToolButton(bar, "Btn_ScaleSubstract", int(TIcon::ZoomOut));
    Txt_ScaleDisplay = new QLabel(QStringLiteral("100%"), bar);
    Txt_ScaleDisplay->setObjectName(QStringLiteral("Txt_ScaleDisplay"));
    Txt_ScaleDisplay->setFixedWidth(35);
    Txt_ScaleDisplay->setAlignment(Qt::AlignCenter);
    row->addWidget(Txt_ScaleDisplay);
    Txt_ScaleDisplay->installEventFilter(this);
    // The edit field is a child of the label, so it can cover the label exactly and moves with it.
    // It stays hidden until BeginScaleEdit shows it.
    Edt_ScaleDisplay = new QLineEdit(Txt_ScaleDisplay);
    Edt_ScaleDisplay->setObjectName(QStringLiteral("Edt_ScaleDisplay"));
    Edt_ScaleDisplay->setMaxLength(3);
    Edt_ScaleDisplay->setAlignment(Qt::AlignCenter);
    Edt_ScaleDisplay->setValidator(new QIntValidator(0, 999, Edt_ScaleDisplay));
    Edt_ScaleDisplay->hide();
    Edt_ScaleDisplay->installEventFilter(this);
    connect(Edt_ScaleDisplay, &QLineEdit::returnPressed, this, [this]() { ScaleEdited(); });
    Btn_ScaleAdd = ToolButton(bar, "Btn_ScaleAdd", int(TIcon::ZoomIn));
    row->addWidget(Splitter(bar));
    Btn_ShowPageRemark = ToolButton(bar, "Btn_ShowPageRemark", int(TIcon::Remark));
    Btn_ExportBitmap = ToolButton(bar, "Btn_ExportBitmap", int(TIcon::Export));
    row->addStretch();
    Btn_Close = ToolButton(bar, "Btn_Close", int(TIcon::Close));

    Act_PageScale_Add = new QAction(this);
    // Ctrl with the equals key is accepted as well, because on many keyboards plus is the shifted
    // form of that key.
    Act_PageScale_Add->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // The shortcut works only while this panel or one of its children has the focus. That context
    // depends on the action being added to the panel, which addAction does below.
    Act_PageScale_Add->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Act_PageScale_Substract = new QAction(this);
    Act_PageScale_Substract->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    Act_PageScale_Substract->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Act_PageScale_Add);
    addAction(Act_PageScale_Substract);

    // The shortcuts and the buttons are separate objects that both lead to Zoom, so UpdateActions
    // has to enable and disable them in pairs.
    connect(Act_PageScale_Add, &QAction::triggered, this, [this]() { Zoom(0.1f); });
    connect(Act_PageScale_Substract, &QAction::triggered, this, [this]() { Zoom(-0.1f); });
    connect(Btn_ScaleAdd, &QToolButton::clicked, this, [this]() { Zoom(0.1f); });
    connect(Btn_ScaleSubstract, &QToolButton::clicked, this, [this]() { Zoom(-0.1f); });
    connect(Btn_Close, &QToolButton::clicked, this, [this]() {
        if (FPresenter)
            FPresenter->DoCloseEvent();
    });
    connect(Btn_ExportBitmap, &QToolButton::clicked, this, [this]() {
        if (FPresenter)
            FPresenter->CallExportBitmap();
    });
    connect(Btn_ShowPageRemark, &QToolButton::clicked, this, [this]() {
        if (FPresenter)
            FPresenter->CallShowPageRemark();
    });
    connect(Btn_Setting, &QToolButton::clicked, this, [this]() {
        if (!FPresenter)
            return;
        // A callback, if set, takes the place of the built-in dialog and gets the presenter and
        // this panel as parent.
        if (ShowSettingDialog) {
            ShowSettingDialog(*FPresenter, this);
            return;
        }
        // The dialog lives on the stack, and exec blocks this handler until it is closed. The
        // presenter must be set before that.
        TFrm_FlowChartSetting dialog(this);
        dialog.SetPresenter(FPresenter);
        dialog.exec();
    });
    connect(Chk_ShowDeviceShell, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires when BindDataSource calls setChecked; the flag keeps that from being
        // stored as a user's choice.
        if (FPresenter && !FBinding && FPresenter->Params())
            FPresenter->Params()->SetIsShowDeviceShell(on);
    });
    connect(Chk_LineWrap, &QCheckBox::toggled, this, [this](bool on) {
        if (FPresenter && !FBinding)
            FPresenter->SetIsLineWrap(on);
        // Runs during binding too, since the row count field is enabled or disabled by this box
        // whoever changed it.
        UpdateActions();
    });
    connect(ComboBox_ShowLinkMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is cast straight to the mode, so the items added in SetTexts must stay in the
        // order of the enum. Clearing the combo box reports -1, which is no mode and is skipped.
        if (FPresenter && !FBinding && index >= 0 && FPresenter->Params())
            FPresenter->Params()->SetShowLinkLineMode(TFlowChartParams::TShowLinkLineMode(index));
    });
    connect(Edt_FixedRowPageCount, &QLineEdit::editingFinished, this, [this]() { FixedRowCountEdited(); });
}

void TFrameFlowChartPanel::SetPresenter(Mvp::TMvpPresenter* presenter)
{
    // Null if the presenter is of another type; the handlers then leave the settings alone and
    // UpdateActions disables the controls.
    FPresenter = dynamic_cast<TFlowChartPresenter*>(presenter);
}

void TFrameFlowChartPanel::showEvent(QShowEvent* event)
{
    TFrameView::showEvent(event);
    // The working state may have changed while the panel was hidden, so the enabled states are
    // worked out afresh.
    UpdateActions();
}

void TFrameFlowChartPanel::SetTexts()
{
    Btn_Setting->setToolTip(Text(TVellMessageID::msgOption));
    Btn_ExportBitmap->setToolTip(Text(TVellMessageID::msgFlowChartExportImageTitle));
    Btn_ScaleSubstract->setToolTip(Text(TVellMessageID::msgFlowChartScaleZoomOut) + QStringLiteral(" (Ctrl + -)"));
    Btn_ScaleAdd->setToolTip(Text(TVellMessageID::msgFlowChartScaleZoomIn) + QStringLiteral(" (Ctrl + +)"));
    Btn_Close->setToolTip(Text(TVellMessageID::msgClose) + QStringLiteral(" (Esc)"));
    Btn_ShowPageRemark->setToolTip(Text(TVellMessageID::msgPagePropertyRemark));
    Edt_FixedRowPageCount->setToolTip(Text(TVellMessageID::msgFlowChartLinePageCount));
    Txt_ConnectLineTitle->setText(Text(TVellMessageID::msgFlowChartConnectLineTitle));
    Chk_ShowDeviceShell->setText(Text(TVellMessageID::msgFlowChartShowDeviceShell));
    Chk_LineWrap->setText(Text(TVellMessageID::msgFlowChartLinePageWrap));
    // The line modes keep their index; only their words change.
    const bool binding = std::exchange(FBinding, true);
    // Must be read before clear, which resets the index to -1. On the first call the box is empty,
    // so -1 is put back and nothing is selected until BindDataSource picks a mode.
    const int mode = ComboBox_ShowLinkMode->currentIndex();
    ComboBox_ShowLinkMode->clear();
    ComboBox_ShowLinkMode->addItems({Text(TVellMessageID::msgFlowChartShowAllLinkLine),
                                     Text(TVellMessageID::msgFlowChartShowCurrentPageLinkLine),
                                     Text(TVellMessageID::msgFlowChartNotShowLinkLink)});
    ComboBox_ShowLinkMode->setCurrentIndex(mode);
    // Puts back the earlier value instead of plain false, so a call made while a binding is under
    // way does not end it early.
    FBinding = binding;
}

void TFrameFlowChartPanel::BindDataSource()
{
    // Comes first because the combo box needs its items before an index can be selected. It also
    // means the captions appear even without a presenter.
    SetTexts();
    if (!FPresenter || !FPresenter->Params())
        return;
    // From here to the reset below, changes to the controls are loads, not edits. There must be no
    // early return in between, or later user changes would be ignored.
    FBinding = true;
    const TFlowChartParams& params = *FPresenter->Params();
    Chk_ShowDeviceShell->setChecked(params.IsShowDeviceShell());
    Chk_LineWrap->setChecked(FPresenter->IsLineWrap());
    Edt_FixedRowPageCount->setText(QString::number(FPresenter->FixedRowCount()));
    ComboBox_ShowLinkMode->setCurrentIndex(int(params.ShowLinkLineMode()));
    SetBackgroundColor(params.BackgroundColor());
    FBinding = false;
    ShowScale();
    UpdateActions();
}

void TFrameFlowChartPanel::SetBackgroundColor(Fmx::TAlphaColor color)
{
    // The id selector keeps the colour from spreading to the child widgets. HexArgb writes the
    // alpha first, as style sheets expect: 0xFFE5E5E5 becomes #ffe5e5e5.
    Rect_Background->setStyleSheet(
        QStringLiteral("#Rect_Background { background: %1; }").arg(QColor::fromRgba(color).name(QColor::HexArgb)));
}

void TFrameFlowChartPanel::UpdateActions()
{
    // While the content is working, the whole group is locked, closing and exporting included.
    const bool e = FPresenter && !FPresenter->IsContentWorking();
    for (QWidget* w : std::initializer_list<QWidget*>{Btn_ShowPageRemark, Btn_Setting, Btn_Close, Btn_ExportBitmap,
                                                      Chk_ShowDeviceShell, Chk_LineWrap})
        w->setEnabled(e);
    const float scale = e ? FPresenter->PageScale() : 0;
    // A step is offered only if it fits in full, and the 0.001 absorbs float rounding. At 0.9 the
    // sum is about 1.0 and zooming in is allowed; at 0.95 it would be 1.05, so it is not.
    const bool canAdd = e && scale + 0.1f <= 1 + 0.001f;
    // The same test at the lower end: from 0.2 a step reaches about 0.1 and is allowed, from 0.15
    // it would reach 0.05 and is refused.
    const bool canSubstract = e && scale - 0.1f >= 0.1f - 0.001f;
    Act_PageScale_Add->setEnabled(canAdd);
    Btn_ScaleAdd->setEnabled(canAdd);
    Act_PageScale_Substract->setEnabled(canSubstract);
    Btn_ScaleSubstract->setEnabled(canSubstract);
    // The fixed number of pages per row can be edited only while line wrap is off.
    Edt_FixedRowPageCount->setEnabled(e && !Chk_LineWrap->isChecked());
}

void TFrameFlowChartPanel::Zoom(float step)
{
    if (!FPresenter || FPresenter->IsContentWorking())
        return;
    // The sum is passed on without a check here. ShowScale then reads the scale back from the
    // presenter, so the label shows what was really stored.
    FPresenter->SetPageScale(FPresenter->PageScale() + step);
    ShowScale();
    UpdateActions();
}

void TFrameFlowChartPanel::ShowScale()
{
    // Rounds instead of cutting off, so a product just under 70 still reads 70%.
    if (FPresenter)
        Txt_ScaleDisplay->setText(QString::number(std::lrint(FPresenter->PageScale() * 100)) + QStringLiteral("%"));
}

bool TFrameFlowChartPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt_ScaleDisplay) {
        // The scale reads as a link: it lights up under the pointer.
        if (event->type() == QEvent::Enter)
            SetScaleTextColor(QColor(0xEB, 0x68, 0x40));
        else if (event->type() == QEvent::Leave)
            SetScaleTextColor(Qt::black);
        else if (event->type() == QEvent::MouseButtonRelease)
            BeginScaleEdit();
    }
    if (watched == Edt_ScaleDisplay) {
        // Leaving the field drops what was typed; only Enter, through ScaleEdited, applies it.
        if (event->type() == QEvent::FocusOut)
            Edt_ScaleDisplay->hide();
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            Edt_ScaleDisplay->hide();
            // The key is consumed, so Escape ends the scale edit without also reaching the field
            // or the widgets around it.
            return true;
        }
    }
    return TFrameView::eventFilter(watched, event);
}

void TFrameFlowChartPanel::SetScaleTextColor(const QColor& color)
{
    QPalette palette = Txt_ScaleDisplay->palette();
    // QLabel draws its text in the WindowText role, so changing that one colour is enough and the
    // rest of the palette stays.
    palette.setColor(QPalette::WindowText, color);
    Txt_ScaleDisplay->setPalette(palette);
}

void TFrameFlowChartPanel::BeginScaleEdit()
{
    if (!FPresenter || FPresenter->IsContentWorking())
        return;
    // The field's coordinates are relative to the label, so the label's own rect covers it
    // exactly.
    Edt_ScaleDisplay->setGeometry(Txt_ScaleDisplay->rect());
    // Digits only, without the percent sign, because the validator takes nothing but a whole
    // number.
    Edt_ScaleDisplay->setText(QString::number(std::lrint(FPresenter->PageScale() * 100)));
    Edt_ScaleDisplay->show();
    Edt_ScaleDisplay->setFocus();
    // With the old value selected, the first digit typed replaces it.
    Edt_ScaleDisplay->selectAll();
}

void TFrameFlowChartPanel::ScaleEdited()
{
    // A hidden field means the edit was already ended, so there is nothing to apply.
    if (!FPresenter || Edt_ScaleDisplay->isHidden())
        return;
    bool ok = false;
    int percent = Edt_ScaleDisplay->text().toInt(&ok);
    // Text that is no number falls back to the current scale. Otherwise 45 is passed on as 0.45.
    if (!ok)
        percent = int(std::lrint(FPresenter->PageScale() * 100));
    // The settings clamp the scale to 10 ... 100 per cent.
    FPresenter->SetPageScale(percent / 100.0f);
    Edt_ScaleDisplay->hide();
    ShowScale();
    UpdateActions();
}

void TFrameFlowChartPanel::FixedRowCountEdited()
{
    if (!FPresenter)
        return;
    bool ok = false;
    int count = Edt_FixedRowPageCount->text().toInt(&ok);
    if (!ok)
        count = FPresenter->FixedRowCount();
    // The field lets 0 and 45 through; they become 1 and 20.
    count = std::clamp(count, 1, 20);
    FPresenter->SetFixedRowCount(count);
    // Shows the value actually used, after clamping or fallback. setText does not emit
    // editingFinished, so this handler is not entered again.
    Edt_FixedRowPageCount->setText(QString::number(count));
}
