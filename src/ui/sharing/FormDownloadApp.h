#pragma once
// The note shown before the phone preview starts: the preview needs the phone
// app, here is where to get it, and, where publishing exists, publishing is
// the way to look at the prototype in a phone's browser instead. The user can
// ask not to see it again.
#include "ui/controls/UDialogForm.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class TForm_DownloadApp : public TFrm_Dialog {
public:
    // "Publish now" closes with this: the phone preview does not start.
    static constexpr int mrAbort = 3;

    explicit TForm_DownloadApp(QWidget* parent = nullptr);

    // Starts publishing the open project. Without one, publishing is not
    // available and "Publish now" is not offered.
    void SetPublishProc(std::function<void()> proc);
    // Opens a web page (the system browser by default).
    std::function<void(const QString& url)> OpenURL;

    QPushButton* PublishButton() const { return Btn_Publish; }
    QLabel* DownloadLink() const { return Lbl_Download; }
    QCheckBox* NoShowCheck() const { return Chk_NoShow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Btn_PublishClick();
    void Btn_HelperClick();
    void Lbl_DownloadClick();
    void Chk_NoShowChange();

    QLabel* Lbl_Tips = nullptr;
    QLabel* Lbl_Download = nullptr;
    QLabel* Lbl_NoDownloadTips = nullptr;
    QPushButton* Btn_Publish = nullptr;
    QCheckBox* Chk_NoShow = nullptr;
    QPushButton* Btn_Helper = nullptr;
    QPushButton* Btn_Close = nullptr;
    std::function<void()> FPublishProc;
};
