#pragma once
// Lets the user pick which of the computer's network addresses the phone
// preview serves on.
#include "ui/controls/UDialogForm.h"

#include <optional>

class QLabel;
class QListWidget;

class TFrm_WebPreviewSetting : public TFrm_Dialog {
public:
    explicit TFrm_WebPreviewSetting(QWidget* parent = nullptr);

    void SetIPList(const QStringList& list);
    // The selected address, or the first one when none is selected.
    QString IP() const;
    // Selects the entry equal to value (none when it is not listed).
    void SetIP(const QString& value);
    QListWidget* List() const { return Lst_IPList; }
    QLabel* InfoLabel() const { return Lab_IPInfo; }
    QLabel* IPLabel() const { return Lab_IP; }

    // Shows the dialog modally; the chosen address, or nullopt when cancelled.
    static std::optional<QString> Choose(const QStringList& list, const QString& current);

private:
    void SelectionChanged();

    QLabel* Lab_IPInfo = nullptr;
    QListWidget* Lst_IPList = nullptr;
    QLabel* Lab_IP = nullptr;
};
