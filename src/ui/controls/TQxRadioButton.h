#pragma once
// A radio button whose group is a name rather than a parent: buttons of one
// window with the same group name (letter case aside) exclude each other,
// wherever they sit. It can fit its width to its caption.
#include "ui/controls/QxTypes.h"
#include "platform/rtl/TMessage.h"
#include "platform/rtl/TMessageManager.h"

#include <QPointer>
#include <QWidget>

class QAction;

// Tells the other buttons of a group that one of them became checked.
class TRadioGroupMessage : public Rtl::TMessage {
public:
    TRadioGroupMessage(QString groupName, const QWidget* window)
        : FGroupName(std::move(groupName)), FWindow(window) {}
    const QString& GroupName() const { return FGroupName; }
    // The sender's window; null when the sender is no control.
    const QWidget* Window() const { return FWindow; }

private:
    QString FGroupName;
    const QWidget* FWindow;
};

class TQxRadioButton : public QWidget {
public:
    static constexpr int IndicatorSize = 13;
    // Where the caption starts.
    static constexpr int TextLeft = 20;

    explicit TQxRadioButton(QWidget* parent = nullptr);
    explicit TQxRadioButton(const QString& text, QWidget* parent = nullptr);
    ~TQxRadioButton() override;

    QString Text() const { return FText; }
    void SetText(const QString& value);
    QString GroupName() const { return FGroupName; }
    void SetGroupName(const QString& value) { FGroupName = value; }
    bool IsAutoSize() const { return FIsAutoSize; }
    void SetIsAutoSize(bool value);
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool value);
    bool IsPressed() const { return FIsPressed; }
    // A linked action lends its checked state; checking the button checks it.
    QAction* Action() const { return FAction; }
    void SetAction(QAction* action);
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }
    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void GroupMessage(const TRadioGroupMessage& message, const void* sender);
    void Fit();
    void SetPressed(bool value);

    bool FPressing = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnClick;
    bool FIsPressed = false;
    bool FIsChecked = false;
    QString FGroupName;
    bool FIsAutoSize = false;
    QString FText;
    Rtl::TMessageManager::TSubscriptionId FSubscription = 0;
    QPointer<QAction> FAction;
    QMetaObject::Connection FActionLink;
};
