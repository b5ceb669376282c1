/*
 * Builds a dialog of two lists, the source's events and the target's commands, and turns the two
 * chosen rows into an event type and a command name. SetCom has to run before there is anything to
 * choose: it stores both components, fills the lists, picks the starting rows from the worker
 * options and writes the summary line. A row change only refreshes that summary. Accepting passes
 * through done, which pushes the choice into the options that the next Preselect reads.
 */
#include "ui/props/FormInteractionSet.h"

#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "platform/rtl/TPublished.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Key for the choice made last whatever the target's kind; RememberChoice writes under it as well
// as under the target's own TypeID.
const QString DefaultKey = QStringLiteral("_Default_");

// A property a base declares for its kinds counts only for those that show it.
bool HasProperty(const TVellComponent& com, const char* name)
{
    return Rtl::HasPublishedProperty(com, QString::fromLatin1(name));
}

// Reads the value through the meta-object as from a gadget, so the component need not be a
// QObject. The name must be one the component has; Offer asks HasProperty before it calls this.
QVariant PropertyOf(const TVellComponent& com, const char* name)
{
    const QMetaObject* meta = com.metaObject();
    return meta->property(meta->indexOfProperty(name)).readOnGadget(&com);
}

// Whether the target is offered the command; the colour and text commands
// start from the target's current value.
bool Offer(const TVellComponent& source, const TVellComponent& target, TInteractiveCommand& command)
{
    const QString& name = command.CmdName;
    namespace C = InteractiveCommands;
    // These two are withheld when a component targets itself; source and target are compared by
    // address.
    if (name == C::PopupStateChange || name == C::Hover)
        return &source != &target;
    if (name == C::SetColor || name == C::SetTextColor) {
        const char* property = name == C::SetColor ? "Color" : "TextColor";
        if (!HasProperty(target, property))
            return false;
        // The value goes into the command object of the target's own supported list, so Offer
        // changes that object besides answering. The property is stored as a plain 32-bit number:
        // one that reads 4278190080 becomes quint32 0xFF000000.
        command.SetValue(QStringLiteral("ToValue"), QVariant::fromValue(quint32(PropertyOf(target, property).toUInt())));
        return true;
    }
    if (name == C::SetText) {
        // Setting text needs a text component that shows Text or MultilineText, does not parse its
        // text and is not a LabelTextInput. Where both properties are shown, MultilineText
        // supplies the start value.
        const auto* text = dynamic_cast<const TVellTextComponent*>(&target);
        const bool multiline = HasProperty(target, "MultilineText");
        if (!text || (!HasProperty(target, "Text") && !multiline) || text->IsParseText() ||
            target.TypeID() == QLatin1String("LabelTextInput"))
            return false;
        command.SetValue(QStringLiteral("ToValue"), PropertyOf(target, multiline ? "MultilineText" : "Text").toString());
        return true;
    }
    return true;
}

// Treats a filled list without a current row as if its first row were chosen: 3 rows and
// currentRow() == -1 give 0. The result is -1 only for an empty list, so callers can use any other
// value as an index.
int SelectedRow(const QListWidget* list)
{
    if (list->count() == 0)
        return -1;
    return list->currentRow() >= 0 ? list->currentRow() : 0;
}

} // namespace

TFrm_InteractionSet::TFrm_InteractionSet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_InteractionSet"));
    setWindowTitle(MessageText(TVellMessageID::msgSelect));
    resize(490, 335);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 10);
    auto* lists = new QHBoxLayout;
    lists->setSpacing(10);
    // Adds one captioned column and stores the new list in the member passed by reference. The
    // object name decides the stretch: lst_Event gets 0 and the command list 1, so spare width
    // goes to the commands.
    auto side = [&](const QString& caption, QListWidget*& list, const QString& name) {
        auto* part = new QVBoxLayout;
        auto* label = new QLabel(caption, this);
        label->setFixedHeight(30);
        part->addWidget(label);
        list = new QListWidget(this);
        list->setObjectName(name);
        list->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #999999; background: #FAFAFA; }"));
        part->addWidget(list);
        lists->addLayout(part, name == QLatin1String("lst_Event") ? 0 : 1);
    };
    side(MessageText(TVellMessageID::msgInteractionHowToTrigger), lst_Event, QStringLiteral("lst_Event"));
    side(MessageText(TVellMessageID::msgInteractionWantToDo), Lst_Command, QStringLiteral("Lst_Command"));
    lst_Event->setFixedWidth(150);
    // Icon mode lets items be dragged about by default; Static pins them, and Adjust lays them out
    // again when the list changes width.
    Lst_Command->setViewMode(QListView::IconMode);
    Lst_Command->setIconSize(QSize(32, 32));
    Lst_Command->setGridSize(QSize(96, 72));
    Lst_Command->setMovement(QListView::Static);
    Lst_Command->setResizeMode(QListView::Adjust);
    Lst_Command->setWordWrap(true);
    column->addLayout(lists, 1);
    Lab_Info = new QLabel(this);
    Lab_Info->setObjectName(QStringLiteral("Lab_Info"));
    Lab_Info->setFixedHeight(40);
    column->addWidget(Lab_Info);
    // Cancel, as Escape does, leaves the source's interactions as they were.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(MessageText(TVellMessageID::msgOK));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(MessageText(TVellMessageID::msgCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    connect(lst_Event, &QListWidget::currentRowChanged, this, [this] { UpdateInfo(); });
    connect(Lst_Command, &QListWidget::currentRowChanged, this, [this] { UpdateInfo(); });
    connect(Lst_Command, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// The pointers are set first because the steps below read them. They are not owned, so both
// components must live as long as the dialog uses them. Without a source there are no events,
// without a target no commands; a target that has commands needs a source too, since Offer
// compares the two.
void TFrm_InteractionSet::SetCom(TVellComponent* source, TVellComponent* target)
{
    FSourceCom = source;
    FTargetCom = target;
    // Clearing the list can report a row change while its rows still count, and UpdateInfo then
    // reads FEvents by row. The list is therefore emptied before FEvents; on filling, FEvents
    // comes first, so row i stands for FEvents[i].
    lst_Event->clear();
    FEvents.clear();
    if (source)
        source->QueryInteractiveEventsSupported(FEvents, target);
    for (const TEventReco& event : FEvents)
        lst_Event->addItem(event.EventCaption);
    FillCommands();
    Preselect();
    UpdateInfo();
}

// Keeps each CmdName under UserRole because a refused command shifts the rows: if the second of
// three commands is refused, row 1 shows the third.
void TFrm_InteractionSet::FillCommands()
{
    Lst_Command->clear();
    auto* supported = FTargetCom ? dynamic_cast<TInteractiveCommandList*>(FTargetCom->InteractiveCmdsSupported()) : nullptr;
    for (int i = 0; supported && i < supported->Count(); ++i) {
        TInteractiveCommand* command = supported->At(i);
        if (!Offer(*FSourceCom, *FTargetCom, *command))
            continue;
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(CommandPicture(command->CmdName))),
                                         TInteractiveCommandFactory::GetCommandTitle(command->CmdName), Lst_Command);
        item->setData(Qt::UserRole, command->CmdName);
    }
}

// For the event it tries the source's last event, or the default entry if there is none, then the
// entry of the target's kind, then row 0. The command starts at the default entry. A value that is
// empty or not in the list gives -1 and so leads to the next step; an empty list stays at -1.
void TFrm_InteractionSet::Preselect()
{
    const TWorkerData& worker = *AppOption()->Worker();
    const QString kind = FTargetCom ? FTargetCom->TypeID() : QString();
    auto rowOf = [](QListWidget* list, const QString& value, auto valueOf) {
        for (int i = 0; !value.isEmpty() && i < list->count(); ++i)
            if (valueOf(i) == value)
                return i;
        return -1;
    };
    auto eventOf = [this](int i) { return FEvents[size_t(i)].EventType; };
    const TInteractiveEvent* last = FSourceCom ? FSourceCom->LastInteractiveRec.Event.get() : nullptr;
    const QString first = last ? last->EventType : worker.InteractiveEventType.Get(DefaultKey);
    int row = rowOf(lst_Event, first, eventOf);
    if (row < 0)
        row = rowOf(lst_Event, worker.InteractiveEventType.Get(kind), eventOf);
    lst_Event->setCurrentRow(row < 0 && lst_Event->count() ? 0 : row);
    auto nameOf = [this](int i) { return Lst_Command->item(i)->data(Qt::UserRole).toString(); };
    row = rowOf(Lst_Command, worker.InteractiveCmdName.Get(DefaultKey), nameOf);
    if (row < 0)
        row = rowOf(Lst_Command, worker.InteractiveCmdName.Get(kind), nameOf);
    Lst_Command->setCurrentRow(row < 0 && Lst_Command->count() ? 0 : row);
}

// Empty only when the list is or when the event itself has no type, as SelectedRow falls back to
// the first row.
QString TFrm_InteractionSet::SelEventType() const
{
    const int row = SelectedRow(lst_Event);
    return row < 0 ? QString() : FEvents[size_t(row)].EventType;
}

QString TFrm_InteractionSet::SelCommandName() const
{
    const int row = SelectedRow(Lst_Command);
    return row < 0 ? QString() : Lst_Command->item(row)->data(Qt::UserRole).toString();
}

void TFrm_InteractionSet::UpdateInfo()
{
    const int event = SelectedRow(lst_Event);
    const QString command = SelCommandName();
    if (!FTargetCom || event < 0 || command.isEmpty()) {
        Lab_Info->clear();
        return;
    }
    const QString caption = FEvents[size_t(event)].EventCaption;
    const QString title = TInteractiveCommandFactory::GetCommandTitle(command);
    // The English message takes two arguments, the event's caption and the command's title. The
    // other languages get the target's caption between them, so their texts must number three
    // placeholders in that order.
    const bool english = LanguageManager().CurrentLocale() == TVellLanguageLocale::mslEnglish;
    Lab_Info->setText(english ? MessageFormat(TVellMessageID::msgInteractionInputDlgInfo, {caption, title})
                              : MessageFormat(TVellMessageID::msgInteractionInputDlgInfo,
                                              {caption, FTargetCom->Caption(), title}));
}

// An empty selection is not pushed, so it cannot overwrite an earlier choice.
void TFrm_InteractionSet::RememberChoice() const
{
    TWorkerData& worker = *AppOption()->Worker();
    const QString kind = FTargetCom ? FTargetCom->TypeID() : QString();
    if (const QString event = SelEventType(); !event.isEmpty()) {
        worker.InteractiveEventType.Push(DefaultKey, event);
        worker.InteractiveEventType.Push(kind, event);
    }
    if (const QString command = SelCommandName(); !command.isEmpty()) {
        worker.InteractiveCmdName.Push(DefaultKey, command);
        worker.InteractiveCmdName.Push(kind, command);
    }
}

// QDialog's accept and reject both end here, so OK, a double click, Cancel and Escape share one
// exit. The choice is stored before the base class hides the dialog and emits its signals.
void TFrm_InteractionSet::done(int result)
{
    if (result == QDialog::Accepted)
        RememberChoice();
    QDialog::done(result);
}

// Our own small pictures: a rounded tile with a glyph per command.
QImage TFrm_InteractionSet::CommandPicture(const QString& cmdName)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF5A6B7B), 1.5));
    painter.setBrush(QColor(0xFFEFF3F7));
    // The edges run from 1.5 to 30.5; with half the pen's width of 1.5 added they reach 0.75 and
    // 31.25, inside the 32 pixels.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    painter.setPen(QPen(QColor(0xFF2D7DD2), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this the tile's brush would fill the closed shapes of the glyph.
    painter.setBrush(Qt::NoBrush);
    namespace C = InteractiveCommands;
    QPainterPath glyph;
    if (cmdName == C::Move) {
        glyph.moveTo(8, 16); glyph.lineTo(24, 16); glyph.moveTo(20, 12); glyph.lineTo(24, 16); glyph.lineTo(20, 20);
    } else if (cmdName == C::Resize || cmdName == C::Scale) {
        glyph.addRect(8, 12, 12, 12); glyph.moveTo(16, 8); glyph.lineTo(24, 8); glyph.lineTo(24, 16);
    } else if (cmdName == C::Rotate) {
        // The arc starts at 30 degrees and sweeps 280 counter-clockwise to 310, leaving a gap of
        // 80. arcMoveTo puts the pen at the start; otherwise arcTo would draw a line to it from
        // the origin.
        glyph.arcMoveTo(8, 8, 16, 16, 30); glyph.arcTo(8, 8, 16, 16, 30, 280);
    } else if (cmdName == C::ChangeVisibility || cmdName == C::Hover) {
        glyph.moveTo(6, 16); glyph.quadTo(16, 6, 26, 16); glyph.quadTo(16, 26, 6, 16); glyph.addEllipse(QPointF(16, 16), 3, 3);
    } else if (cmdName == C::Terminate) {
        glyph.addRect(10, 10, 12, 12);
    } else if (cmdName == C::SetText) {
        glyph.moveTo(9, 9); glyph.lineTo(23, 9); glyph.moveTo(16, 9); glyph.lineTo(16, 24);
    } else if (cmdName == C::SetColor || cmdName == C::SetTextColor) {
        glyph.addEllipse(QPointF(16, 16), 8, 8); glyph.moveTo(16, 8); glyph.lineTo(16, 24);
    } else if (cmdName == C::ScrollPosition) {
        glyph.moveTo(16, 7); glyph.lineTo(16, 25); glyph.moveTo(12, 11); glyph.lineTo(16, 7); glyph.lineTo(20, 11);
        glyph.moveTo(12, 21); glyph.lineTo(16, 25); glyph.lineTo(20, 21);
    } else {
        glyph.addRect(7, 9, 12, 10); glyph.addRect(13, 13, 12, 10);
    }
    painter.drawPath(glyph);
    return image;
}
