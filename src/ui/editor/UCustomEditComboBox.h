#pragma once
// A narrow text field with a drop-down list of lines, for picking one of a
// few names on a floating bar. The field is read-only unless CanEdit: then a
// press makes it writable, and leaving it renames the current line.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QFrame;
class QLineEdit;
class QListWidget;
class TVellComponent;

class TCustomEditComboBox : public QWidget {
public:
    using TNotifyEvent = std::function<void(TCustomEditComboBox* sender)>;

    explicit TCustomEditComboBox(QWidget* parent = nullptr);
    ~TCustomEditComboBox() override;

    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& value) { FItems = value; }
    int RowCount() const { return FRowCount; }
    void SetRowCount(int value) { FRowCount = value; }
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    int ItemIndex() const { return FItemIndex; }
    // Raises "Index out of bounds" past the line count (the count itself is
    // taken and shows nothing, like a negative index).
    void SetItemIndex(int value);
    QString Text() const;
    TVellComponent* TargetCom() const { return FTargetCom; }
    void SetTargetCom(TVellComponent* value) { FTargetCom = value; }
    bool CanEdit() const { return FCanEdit; }
    void SetCanEdit(bool value);

    bool IsPopup() const { return FIsPopup; }
    void TogglePopup();
    void OpenPopup();
    void ClosePopup();
    QListWidget* List() const { return FList; }
    QLineEdit* Edit() const { return FEdit; }
    QWidget* Button() const { return FBtn; }
    // A line of the list was clicked.
    void ChooseLine(int index);

    TNotifyEvent OnChange;
    TNotifyEvent OnTextChange;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLineOfIndex();
    void LeaveEdit();
    bool ListHoldsItems() const;

    QLineEdit* FEdit = nullptr;
    QWidget* FBtn = nullptr;
    QPointer<QFrame> FPopup;
    QListWidget* FList = nullptr;
    QStringList FItems;
    int FItemIndex = -1;
    bool FIsPopup = false;
    int FRowCount = 5;
    int FItemHeight = 24;
    QString FOldText;
    TVellComponent* FTargetCom = nullptr;
    bool FCanEdit = false;
};
