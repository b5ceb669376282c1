#pragma once
// A notice popped up in the main window's bottom-right corner: its picture
// (when it has one), title and text (shown as text, never as markup),
// "Learn more..." when it has a link the program may open, a close button,
// and for a Level2 notice the box to stop such pop-ups. A click on the
// picture, the title or the text opens the link as "Learn more..." does. The
// owner places it and hears when it is closed.
#include "base/web/UNoticeData.h"
#include "ui/controls/UClickLabel.h"

#include <QFrame>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QToolButton;

namespace Rtl {
class TFreeNotifier;
}

class TFrame_Notice : public QFrame {
public:
    // The least width; a language whose bottom line is longer widens it.
    static constexpr int PanelWidth = 320;
    static constexpr int PanelHeight = 130;

    static constexpr int ThumbSide = 64;

    explicit TFrame_Notice(QWidget* parent = nullptr);
    ~TFrame_Notice() override;

    void SetNotice(const TNoticePtr& notice);
    QString NoticeID() const { return FID; }

    // The panel was closed by the user (it is deleted later by its owner).
    std::function<void(TFrame_Notice&)> OnClose;

    TClickLabel* Img_Thumb = nullptr;
    TClickLabel* Lab_Title = nullptr;
    TClickLabel* Txt_Content = nullptr;
    QLabel* Lab_Detail = nullptr;
    QToolButton* Btn_Close = nullptr;
    QCheckBox* Chk_NotPromt = nullptr;

private:
    void OpenLink();
    void Close();
    void LoadThumb(const QString& url);

    QString FID;
    QString FURL;
    // The picture's download goes with the panel.
    std::unique_ptr<Rtl::TFreeNotifier> FRequests;
};
