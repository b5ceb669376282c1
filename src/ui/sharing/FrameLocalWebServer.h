#pragma once
// The phone-preview card: a small floating panel near the lower right of the
// main window with the QR code of the preview address, a hint, the link to
// the phone app, and on failure an error picture with the reason.
#include "ui/presenters/ViewFrame.h"
#include "ui/sharing/UPresenterLocalWebServer.h"

#include <QPoint>

#include <functional>
#include <memory>

namespace Fmx {
class TFloatAnimation;
}

class QLabel;
class QPushButton;
class QToolButton;
class TQxQRCode;

class TFrameLocalWebServer : public TFrameView, public ILocalWebServerView {
public:
    static constexpr int CardWidth = 250;
    static constexpr int CardHeight = 290;

    // The card rises from below the window into its place in this time.
    static constexpr double RiseSeconds = 0.2;

    explicit TFrameLocalWebServer(QWidget* parent = nullptr);
    ~TFrameLocalWebServer() override;

    void SetLocalWebPresenter(TLocalWebServerPresenter* presenter) { FPresenter = presenter; }
    void NotifyRefresh() override;
    void UpdateWebServerStatus(TLocalWebServerStatus status, const QString& errorInfo) override;
    void ShowNotice(const QString& text) override;
    void ShowView() override;
    // Opens the phone app's download page.
    std::function<void()> OnDownload;

    TQxQRCode* QRCode() const { return FQRCode; }
    // Where the card rests: 300 from the window's right, 80 from its bottom.
    QPoint RestPosition() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* MakeToolbar();
    QWidget* MakeBottom();
    void RiseIntoPlace();

    TLocalWebServerPresenter* FPresenter = nullptr;
    QWidget* Lay_QRCode = nullptr;
    QWidget* Lay_Error = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Lab_error = nullptr;
    QToolButton* Img_help = nullptr;
    QToolButton* Img_Close = nullptr;
    QToolButton* Img_Set = nullptr;
    QLabel* Lab_Info = nullptr;
    QLabel* Lab_Download = nullptr;
    QPushButton* Btn_OK = nullptr;
    TQxQRCode* FQRCode = nullptr;
    std::unique_ptr<Fmx::TFloatAnimation> FloatAnimation1;
};
