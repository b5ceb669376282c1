/*
 * Builds the form for one interaction command and keeps its controls and the loaded command in
 * step. Create runs the builder found for the command name, which adds rows; a row's control is
 * connected to Write and registers a loader through OnLoad. SetCommandValue hooks the command
 * first and then runs the loaders, with writing switched off so that filling the controls changes
 * nothing. A user edit goes through Write to the command, whose own change callbacks, set in Hook,
 * then tell the host, with Batch merging several writes into one notice.
 */
#include "ui/props/UCmdParamFrame.h"

#include "base/core/Error.h"
#include "ui/controls/TQxComboColorBox.h"
#include "ui/controls/TQxSpinBox.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveTypes.h"
#include "ui/props/UEnumStrManager.h"
#include "ui/props/UPointPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

// Makes only the empty column; rows come later from the builder. FIsChangeAllow starts false, so
// nothing is written until the host calls SetIsChangeAllow(true).
TCmdParamFrame::TCmdParamFrame(const QString& cmdName, QWidget* parent) : QWidget(parent), FCmdName(cmdName)
{
    setObjectName(QStringLiteral("CmdParamFrame"));
    FColumn = new QVBoxLayout(this);
    FColumn->setContentsMargins(0, 6, 6, 6);
    FColumn->setSpacing(4);
}

TCmdParamFrame::~TCmdParamFrame()
{
    // The command's callbacks capture this frame, so they must be cleared before it goes, or the
    // next change of a command that outlives it would call into freed memory.
    Hook(nullptr);
}

// The frame hears of every change of the loaded command, whoever makes it.
void TCmdParamFrame::Hook(TInteractiveCommand* command)
{
    // The frame doesn't own the command. An expired life token means the command is already
    // destroyed, and then its callbacks must not be touched.
    if (FCommand && !FCommandLife.expired()) {
        FCommand->OnValueChange = nullptr;
        FCommand->OnValueChangeBefore = nullptr;
    }
    FCommand = command;
    FCommandLife = command ? command->LifeToken() : std::weak_ptr<const void>();
    if (!command)
        return;
    command->OnValueChangeBefore = [this](TInteractiveCommand*) {
        // Within a batch only the first "before" notice passes. Outside one FBatchBefore stays
        // false, so single writes are announced one by one.
        if (FBatchDepth > 0 && FBatchBefore)
            return;
        FBatchBefore = FBatchDepth > 0;
        if (OnCommandValueChangeBefore)
            OnCommandValueChangeBefore();
    };
    command->OnValueChange = [this](const QString& param, const QVariant& newValue, const QVariant& oldValue) {
        if (newValue == oldValue)
            return;
        // Inside a batch the host isn't called yet; only the name of the first parameter that
        // really changed is kept.
        if (FBatchDepth > 0) {
            if (FBatchParam.isEmpty())
                FBatchParam = param;
        } else if (OnCommandValueChange) {
            OnCommandValueChange(param);
        }
    };
}

void TCmdParamFrame::SetCommandValue(TInteractiveTarget* target, TInteractiveCommand* command)
{
    // The previous setting is put back after loading, so a host that had writing switched on or
    // off finds it unchanged.
    const bool allow = FIsChangeAllow;
    FIsChangeAllow = false;
    Hook(command);
    FTarget = target;
    // Loaders run in the order they were registered and read through FCommand, hence after Hook.
    // With a null command they are skipped and the controls keep what they showed before.
    if (command)
        for (const TLoad& load : FLoads)
            load();
    FIsChangeAllow = allow;
    FitHeight();
}

void TCmdParamFrame::Write(const QString& paramName, const QVariant& value)
{
    if (FIsChangeAllow && FCommand && !FCommandLife.expired())
        FCommand->SetValue(paramName, value);
}

void TCmdParamFrame::Batch(const std::function<void()>& change)
{
    ++FBatchDepth;
    try {
        change();
    } catch (...) {
        --FBatchDepth;
        throw;
    }
    // Batches may nest; only the outermost one reports. With two levels the inner end brings the
    // depth from 2 to 1 and returns here.
    if (--FBatchDepth > 0)
        return;
    // The batch state is copied and cleared before the host is called, so the host's handler can
    // start a batch of its own. If no value really changed, the name is empty and no "after"
    // notice is sent.
    const QString param = FBatchParam;
    FBatchBefore = false;
    FBatchParam.clear();
    if (!param.isEmpty() && OnCommandValueChange)
        OnCommandValueChange(param);
}

QVariant TCmdParamFrame::Read(const QString& paramName) const
{
    return FCommand ? FCommand->GetValue(paramName) : QVariant();
}

void TCmdParamFrame::FitHeight()
{
    // The height is fixed to what the column asks for, so it must be taken again whenever rows are
    // added, shown or hidden.
    setFixedHeight(FColumn->sizeHint().height());
}

namespace {

// The narrowest a field of a row may become. Without it a field asks for
// room for its longest value ("-100000 px", the longest easing name) and two
// of them beside the title column are wider than the property area, which
// then cuts the tab off at its right edge.
constexpr int FieldMinWidth = 64;

} // namespace

QWidget* TCmdParamFrame::AddRow(const QString& title, const QString& name, int height)
{
    auto* row = new QWidget(this);
    row->setObjectName(name);
    // The field helpers cast the row's layout to QHBoxLayout without a check, so a row passed to
    // them must have this kind of layout.
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* caption = new QLabel(title, row);
    caption->setFixedWidth(60);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(caption);
    row->setMinimumHeight(height);
    FColumn->addWidget(row);
    return row;
}

TQxSpinBox* TCmdParamFrame::AddSpin(QWidget* row, const QString& name, const QString& caption, double min,
                                    double max, double step, const QString& unit)
{
    auto* box = new TQxSpinBox(row);
    box->setObjectName(name);
    box->setRange(min, max);
    box->setSingleStep(step);
    box->setDecimals(0);
    box->setSuffix(QLatin1Char(' ') + unit);
    box->setToolTip(caption);
    // Values are sent while the user types: entering 250 writes 2, 25 and then 250. Wrapped in
    // Batch or not, a handler must cope with such intermediate values.
    box->setKeyboardTracking(true);
    box->setMinimumWidth(FieldMinWidth);
    static_cast<QHBoxLayout*>(row->layout())->addWidget(box, 1);
    return box;
}

QComboBox* TCmdParamFrame::AddCombo(QWidget* row, const QString& name, const QStringList& items)
{
    auto* box = new QComboBox(row);
    box->setObjectName(name);
    box->addItems(items);
    box->setMaxVisibleItems(20);
    box->setMinimumWidth(FieldMinWidth);
    static_cast<QHBoxLayout*>(row->layout())->addWidget(box, 1);
    return box;
}

namespace {

// The check boxes and radio buttons of a row stand one under another: side
// by side, two or three of them with their texts are wider than the
// property area.
QVBoxLayout* ChoiceColumn(QWidget* row)
{
    // The first choice of a row creates the column; later ones find it by its object name and join
    // it.
    if (auto* column = row->findChild<QVBoxLayout*>(QStringLiteral("Choices")))
        return column;
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("Choices"));
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    static_cast<QHBoxLayout*>(row->layout())->addLayout(column, 1);
    return column;
}

} // namespace

QAbstractButton* TCmdParamFrame::AddCheck(QWidget* row, const QString& name, const QString& text)
{
    auto* box = new QCheckBox(text, row);
    box->setObjectName(name);
    ChoiceColumn(row)->addWidget(box);
    return box;
}

QAbstractButton* TCmdParamFrame::AddRadio(QWidget* row, const QString& name, const QString& text)
{
    // Radio buttons with the same parent exclude one another, so making the row the parent turns
    // its buttons into one group.
    auto* button = new QRadioButton(text, row);
    button->setObjectName(name);
    ChoiceColumn(row)->addWidget(button);
    return button;
}

TPointPanel* TCmdParamFrame::AddPicker(QWidget* row)
{
    // The frame remembers one picker, so a second call would replace what PointPanel returns.
    FPointPanel = new TPointPanel(row);
    auto* line = static_cast<QHBoxLayout*>(row->layout());
    line->addWidget(FPointPanel);
    line->addStretch(1);
    row->setMinimumHeight(48);
    return FPointPanel;
}

namespace {

// The display texts of an enumeration in ordinal order; raises when one is
// missing, so that a frame never offers a value under its bare name.
template <class E>
QStringList EnumTexts()
{
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    QStringList texts;
    for (int i = 0; i < meta.keyCount(); ++i) {
        const QString key = QString::fromLatin1(meta.key(i));
        const QString text = TEnumStrManager::Instance().GetEnumNameStr(QString::fromLatin1(meta.name()), key);
        // A text equal to its key also counts as missing. Callers may use a text's position as the
        // value, so no entry may be skipped or reordered here.
        if (text.isEmpty() || text == key)
            throw EPlainError(QStringLiteral("No display text for %1.%2").arg(QString::fromLatin1(meta.name()), key));
        texts << text;
    }
    return texts;
}

QVariant U8(int value)
{
    // Keeps the variant's type at quint8 instead of int. Values outside 0 to 255 wrap: 300 becomes
    // 44.
    return QVariant::fromValue(quint8(value));
}

QVariant I8(int value)
{
    return QVariant::fromValue(qint8(value));
}

QString Msg(TVellMessageID id)
{
    return MessageText(id);
}

void Spin(TQxSpinBox* box, double value)
{
    box->setValue(value);
}

} // namespace

void TCmdParamFrame::AddAnimation(bool usesAutoReverse)
{
    QWidget* row = AddRow(Msg(TVellMessageID::msgAni), QStringLiteral("Lay_Ani"));
    QComboBox* kind = AddCombo(row, QStringLiteral("Cmb_Ani"), EnumTexts<TAniInterpolationType>());
    TQxSpinBox* duration = AddSpin(row, QStringLiteral("Spn_AniDuration"), Msg(TVellMessageID::msgInteractionAniDuartion),
                                   0, 1000000, 100, QStringLiteral("ms"));
    QWidget* reverseRow = AddRow(QString(), QStringLiteral("Lay_AutoRevers"));
    QAbstractButton* reverse = AddCheck(reverseRow, QStringLiteral("Chk_AutoReverse"), Msg(TVellMessageID::msgInteractionAutoReverse));
    // The row is built even when unused, so the loader below always has its check box; hidden, it
    // takes no room in the column.
    reverseRow->setVisible(usesAutoReverse);
    // None has no duration and nothing to reverse, also while loading.
    auto follow = [=](int index) {
        duration->setEnabled(index != 0);
        reverse->setEnabled(index != 0 && usesAutoReverse);
    };
    connect(kind, &QComboBox::currentIndexChanged, this, [=, this](int index) {
        follow(index);
        // Index -1 means no selection and isn't written, since as quint32 it would become
        // 4294967295.
        if (index >= 0)
            Write(QStringLiteral("AniInterpolation"), QVariant::fromValue(quint32(index)));
    });
    connect(duration, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { Write(QStringLiteral("AniDuration"), value); });
    connect(reverse, &QAbstractButton::toggled, this,
            [this](bool on) { Write(QStringLiteral("AniAutoReverse"), on); });
    OnLoad([=, this] {
        kind->setCurrentIndex(Read(QStringLiteral("AniInterpolation")).toInt());
        // Setting the index a combo box already has sends no signal. A new combo box stands at 0,
        // so loading a command with None would otherwise leave the duration enabled.
        follow(kind->currentIndex());
        Spin(duration, Read(QStringLiteral("AniDuration")).toDouble());
        reverse->setChecked(Read(QStringLiteral("AniAutoReverse")).toBool());
    });
}

void TCmdParamFrame::AddDelay()
{
    QWidget* row = AddRow(Msg(TVellMessageID::msgAniDelayTitle), QStringLiteral("Lay_Delay"));
    TQxSpinBox* delay = AddSpin(row, QStringLiteral("Spn_delay"), Msg(TVellMessageID::msgAniDelayTitle), 0, 1000000, 100,
                                QStringLiteral("ms"));
    connect(delay, &QDoubleSpinBox::valueChanged, this, [this](double value) { Write(QStringLiteral("Delay"), value); });
    // Setting the box during loading fires the connection above, but Write drops the value because
    // changes aren't allowed then.
    OnLoad([=, this] { Spin(delay, Read(QStringLiteral("Delay")).toDouble()); });
}

#include "UCmdParamFrameRows.inc"

// With a parent given, the frame is both a Qt child and held by the returned pointer. The holder
// must destroy it before the parent goes, or release it to the parent.
std::unique_ptr<TCmdParamFrame> TCmdParamFrame::Create(const QString& cmdName, QWidget* parent)
{
    const auto build = CmdFrameBuilderOf(cmdName);
    if (!build)
        return nullptr;
    auto frame = std::make_unique<TCmdParamFrame>(cmdName, parent);
    build(*frame);
    // The stretch goes in after the rows, so spare height collects below them.
    frame->FColumn->addStretch(1);
    frame->FitHeight();
    return frame;
}
