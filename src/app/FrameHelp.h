#pragma once
// The small help pane of the right panel: a title, a box that searches the
// online documentation, and links to the community support pages and the
// tutorials. Every action opens a web address in the browser through the URL
// opener; the pane holds no help of its own and never puts the user's
// session into an address.
#include "platform/rtl/TMessageManager.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TQxlabel;

class TFrame_Help : public QWidget {
public:
    explicit TFrame_Help(QWidget* parent = nullptr);
    ~TFrame_Help() override;

    // The documentation search for the text as typed, URL-encoded.
    static QString SearchAddress(const QString& text);
    void Search();

    // The pane's own close: the host gives the right panel back to the
    // property area.
    std::function<void()> OnClose;

    QLabel* Label1 = nullptr;
    QToolButton* Btn_Close = nullptr;
    QLineEdit* Edt_Input = nullptr;
    QLabel* Lab = nullptr;
    QPushButton* Btn_Search = nullptr;
    TQxlabel* Lab_GetSupport = nullptr;
    TQxlabel* Lab_Tutorial = nullptr;
    TQxlabel* Lab_homepage = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetTexts();
    void UpdatePrompt();
    TQxlabel* NewLink();

    Rtl::TMessageManager::TSubscriptionId FMessageId = 0;
};
