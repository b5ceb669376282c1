#pragma once
// A font family chooser that shows the current family as plain text and
// fills its list only when the user first opens it: making the editor costs
// no walk over the installed fonts.
#include "ui/controls/QxTypes.h"

#include <QStringList>
#include <QWidget>

class QComboBox;

class TFontSelector : public QWidget {
public:
    explicit TFontSelector(QWidget* parent = nullptr);

    // The families to offer; the creator fills it.
    QStringList& Data() { return FData; }
    const QString& FontName() const { return FFontName; }
    // Shown on the face; selected in the list once it is filled.
    void SetFontName(const QString& value);
    // The family chosen in the list; empty before the list was filled or
    // when the current name is not among the families.
    QString SelectedFamily() const;
    bool IsListFilled() const { return FListFilled; }
    // Fills the list, selects the current family and drops the list down.
    void OpenList();
    QComboBox* ComboBox() const { return FCombobox; }

    // The user chose another family.
    TNotifyEvent OnChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SelectCurrent();

    QComboBox* FCombobox = nullptr;
    QStringList FData;
    QString FFontName;
    bool FListFilled = false;
};
