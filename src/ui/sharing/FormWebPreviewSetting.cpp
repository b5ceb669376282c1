/*
 * Wraps one list of addresses in a modal dialog with a caption above it and an echo of the choice
 * below. Choose fills the list, preselects the current entry, runs the dialog and turns acceptance
 * into an address and cancelling into nullopt. Filling the list, selecting from code and clicking
 * all end in SelectionChanged, which keeps the echo label and the OK button in step with the
 * selection.
 */
#include "ui/sharing/FormWebPreviewSetting.h"

#include "model/sharing/USharingTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace SharingText;

TFrm_WebPreviewSetting::TFrm_WebPreviewSetting(QWidget* parent) : TFrm_Dialog(parent)
{
    auto* column = new QVBoxLayout(ClientArea());
    Lab_IPInfo = new QLabel(ClientArea());
    Lab_IPInfo->setObjectName(QStringLiteral("Lab_IPInfo"));
    Lab_IPInfo->setWordWrap(true);
    Lst_IPList = new QListWidget(ClientArea());
    Lst_IPList->setObjectName(QStringLiteral("Lst_IPList"));
    Lab_IP = new QLabel(ClientArea());
    Lab_IP->setObjectName(QStringLiteral("Lab_IP"));
    column->addWidget(Lab_IPInfo);
    column->addWidget(Lst_IPList, 1);
    column->addWidget(Lab_IP);
    DoCreateInitia({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                   {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    SetClientSize(360, 240);
    SetTitle(Text(Options));
    ButtonOK()->setText(Text(OK));
    ButtonCancel()->setText(Text(Cancel));
    connect(Lst_IPList, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    // Starts in the state without a selection: plain caption, empty echo, OK disabled. It comes
    // last because it touches the list and both labels.
    SetIPList({});
}

void TFrm_WebPreviewSetting::SetIPList(const QStringList& list)
{
    Lst_IPList->clear();
    Lst_IPList->addItems(list);
    // With no or one address there is nothing to choose, so the caption only names it; from two on
    // it asks for a choice.
    Lab_IPInfo->setText(Text(list.size() < 2 ? IPAddress : SelectIPAddress));
    SelectionChanged();
}

void TFrm_WebPreviewSetting::SelectionChanged()
{
    const QList<QListWidgetItem*> selected = Lst_IPList->selectedItems();
    Lab_IP->setText(selected.isEmpty() || Lst_IPList->count() < 2 ? QString() : selected.first()->text());
    // OK needs a selected row, although IP() could fall back to the first entry.
    ButtonOK()->setEnabled(!selected.isEmpty());
}

QString TFrm_WebPreviewSetting::IP() const
{
    const QList<QListWidgetItem*> selected = Lst_IPList->selectedItems();
    if (!selected.isEmpty())
        return selected.first()->text();
    return Lst_IPList->count() > 0 ? Lst_IPList->item(0)->text() : QString();
}

void TFrm_WebPreviewSetting::SetIP(const QString& value)
{
    // Cleared first, so a value that is not listed leaves nothing selected.
    Lst_IPList->clearSelection();
    const QList<QListWidgetItem*> found = Lst_IPList->findItems(value, Qt::MatchExactly);
    if (!found.isEmpty())
        found.first()->setSelected(true);
    SelectionChanged();
}

std::optional<QString> TFrm_WebPreviewSetting::Choose(const QStringList& list, const QString& current)
{
    TFrm_WebPreviewSetting dialog;
    dialog.SetIPList(list);
    // Must follow SetIPList, which empties the list and the selection with it.
    dialog.SetIP(current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.IP();
}
