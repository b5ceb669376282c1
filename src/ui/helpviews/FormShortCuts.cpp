/*
 * Builds a read-only two-column grid in a dialog, fills it from the rows a caller passes, and
 * turns key sequences into spaced text. KeysText stands apart from SetRows, which shows each Keys
 * string as given, so a caller who wants the spaced form converts the sequence first. Column
 * widths wait for the show event, when the viewport's width is read.
 */
#include "ui/helpviews/FormShortCuts.h"

#include "base/texts/UMessageID.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TFrm_ShortCuts::TFrm_ShortCuts(QWidget* parent) : TFrm_Dialog(parent)
{
    setObjectName(QStringLiteral("Frm_ShortCuts"));
    auto* column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(16, 10, 16, 6);
    FGrid = new QTableWidget(0, 2, ClientArea());
    FGrid->setObjectName(QStringLiteral("StringGrid1"));
    FGrid->setAlternatingRowColors(true);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->hide();
    FGrid->setShowGrid(false);
    FGrid->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid #E0E0E0; color: #333333; "
                                        "alternate-background-color: #F5F7F8; }"));
    column->addWidget(FGrid);
    DoCreateInitia({TDialogButtonType::BtOk}, {TDialogShortKeyType::StReturn, TDialogShortKeyType::StEscape}, false);
    // Three quarters of the available height: 1040 pixels give 780. Without a primary screen the
    // height is 600.
    const QScreen* screen = QGuiApplication::primaryScreen();
    SetClientSize(640, screen ? screen->availableGeometry().height() * 3 / 4 : 600);
}

void TFrm_ShortCuts::LoadLanguageTexts()
{
    SetTitle(QStringLiteral("Plotvane ") + MessageText(TVellMessageID::msgShortcut));
}

QString TFrm_ShortCuts::KeysText(const QKeySequence& keys)
{
    QStringList chords;
    for (int i = 0; i < keys.count(); ++i) {
        QString chord = QKeySequence(keys[i]).toString(QKeySequence::PortableText);
        // "Ctrl++" is Ctrl and the plus key.
        const bool plusKey = chord.endsWith(QLatin1String("++")) || chord == QLatin1String("+");
        // "Ctrl++" is cut to "Ctrl+", which splits into Ctrl alone; the plus key is then put back
        // as a part of its own, giving "Ctrl + +".
        if (plusKey)
            chord.chop(1);
        QStringList parts = chord.split(QLatin1Char('+'), Qt::SkipEmptyParts);
        if (plusKey)
            parts << QStringLiteral("+");
        chords << parts.join(QStringLiteral(" + "));
    }
    return chords.join(QStringLiteral(", "));
}

void TFrm_ShortCuts::SetRows(const QList<TShortCutRow>& rows)
{
    // A shorter list also drops the surplus rows of an earlier call.
    FGrid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        FGrid->setItem(i, 0, new QTableWidgetItem(rows.at(i).Name));
        FGrid->setItem(i, 1, new QTableWidgetItem(rows.at(i).Keys));
    }
}

// The command column takes half the width, the keys the rest.
void TFrm_ShortCuts::showEvent(QShowEvent* event)
{
    TFrm_Dialog::showEvent(event);
    const int first = FGrid->viewport()->width() / 2;
    FGrid->setColumnWidth(0, first);
    // With a viewport 600 wide the columns get 300 and 280; the maximum keeps a very narrow
    // viewport from giving a negative width.
    FGrid->setColumnWidth(1, std::max(0, FGrid->viewport()->width() - first - 20));
}
