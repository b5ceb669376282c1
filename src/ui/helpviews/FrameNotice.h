#pragma once
// A notice popped up in the main window's bottom-right corner: its title and
// text (shown as text, never as markup), "Learn more..." when it has a link
// the program may open, a close button, and for a Level2 notice the box to
// stop such pop-ups. The owner places it and hears when it is closed.
#include "base/web/UNoticeData.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;

class TFrame_Notice : public QFrame {
public:
    static constexpr int PanelWidth = 320;
    static constexpr int PanelHeight = 130;

    explicit TFrame_Notice(QWidget* parent = nullptr);

    void SetNotice(const TNoticePtr& notice);
    QString NoticeID() const { return FID; }

    // The panel was closed by the user (it is deleted later by its owner).
    std::function<void(TFrame_Notice&)> OnClose;

    QLabel* Lab_Title = nullptr;
    QLabel* Txt_Content = nullptr;
    QLabel* Lab_Detail = nullptr;
    QToolButton* Btn_Close = nullptr;
    QCheckBox* Chk_NotPromt = nullptr;

private:
    void OpenLink();
    void Close();

    QString FID;
    QString FURL;
};
