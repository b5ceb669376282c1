#pragma once
// A row of small buttons that keeps as many of its buttons as its width
// allows and moves the rest into a drop-down behind a "more" button at the
// end of the row. The buttons are the bar's own child widgets, in the order
// recorded by RecordDesignOrder; choosing one in the drop-down acts like
// clicking it.
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMenu;
class QToolButton;

class TQxPanel : public QWidget {
public:
    // Whether a button is offered at all.
    using TCanAddPanelCallback = std::function<bool(QWidget* control)>;

    explicit TQxPanel(QWidget* parent = nullptr);
    ~TQxPanel() override;

    // Takes the current child widgets, in creation order, as the buttons.
    void RecordDesignOrder();
    // Decides which buttons are offered (all without a callback) and lays
    // the bar out; until the first call the bar places nothing itself.
    void RefreshControlList(const TCanAddPanelCallback& callback = {});

    QToolButton* MoreButton() const { return FSpeedButton; }
    QMenu* Popup() const { return FPopup; }
    // The offered buttons that did not fit, in design order.
    QList<QWidget*> PopupList() const;
    // The drop-down's entry text of a button: its "TagString" property,
    // else its tool tip.
    static QString EntryText(const QWidget& control);
    // Acts as a click on the button of the drop-down's entry.
    void ChoosePopupEntry(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void DoLayout();
    void FillPopup();
    bool IsManaged(const QObject* child) const;

    QList<QPointer<QWidget>> FOriginalList;
    QList<QPointer<QWidget>> FControlList;
    QList<QPointer<QWidget>> FPopupList;
    QToolButton* FSpeedButton = nullptr;
    QMenu* FPopup = nullptr;
    int FLastWidth = -1;
    bool FIsRefresh = false;
};
