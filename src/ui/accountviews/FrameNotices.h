#pragma once
// The "Notices" tab of the user information: the logged-in user's notices
// in a list (title, short text, date, a red mark while unread) and the
// selected one's detail beside it. Showing a notice reports it read. Texts
// are shown as text, never as markup; a link opens only when the program
// may open it. While a fetch waits for the service a line says so, with a
// button that cancels it.
#include "base/web/UNoticeData.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class TClickLabel;
class TNoticesManager;

namespace Rtl {
class TFreeNotifier;
}

class TFrame_Notices : public QWidget {
public:
    explicit TFrame_Notices(TNoticesManager& manager, QWidget* parent = nullptr);
    ~TFrame_Notices() override;

    // Rebuilds the list from the manager, keeping the selected row.
    void LoadNotices();
    TNoticePtr SelectedNotice() const;

    QListWidget* Lst_Notices = nullptr;
    QWidget* Lay_Detail = nullptr;
    QLabel* Txt_Title = nullptr;
    // The notice's picture; hidden for a notice without one.
    QLabel* Img_Thumb = nullptr;
    QLabel* Txt_Content = nullptr;
    TClickLabel* Lab_More = nullptr;
    // Shown while a fetch waits for the service, with its cancel button.
    QWidget* Lay_Fetching = nullptr;
    QPushButton* Btn_CancelFetch = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSelected();
    void ShowFetching();
    void ShowDetail(const TNoticePtr& notice);
    void OpenSelectedLink();
    void FitPicture();

    TNoticesManager& FManager;
    bool FLoading = false;
    int FFetchNotification = 0;
    // The shown picture's download goes with the next notice or the frame.
    std::unique_ptr<Rtl::TFreeNotifier> FPictureRequest;
    // The shown notice's picture as it came; shown scaled to the detail.
    QImage FPicture;
};
