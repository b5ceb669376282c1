#pragma once
// The keyboard shortcut list: a two-column table of commands and the keys
// that run them, in the order the caller gives. It shows what it is given,
// so the list is always the keys in effect rather than a copy that could
// drift from them.
#include "ui/controls/UDialogForm.h"

#include <QKeySequence>
#include <QList>
#include <QString>

class QTableWidget;

struct TShortCutRow {
    QString Name;
    QString Keys;
};

class TFrm_ShortCuts : public TFrm_Dialog {
public:
    explicit TFrm_ShortCuts(QWidget* parent = nullptr);

    void SetRows(const QList<TShortCutRow>& rows);
    QTableWidget* Grid() const { return FGrid; }
    // "Ctrl + Shift + N": the keys spaced as people write them.
    static QString KeysText(const QKeySequence& keys);

protected:
    void LoadLanguageTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* FGrid = nullptr;
};
