#pragma once
// The logged-in user's notices in the main window: the manager starts at
// login and stops at logout; its unread count goes to the avatar button and
// its panels to the window's bottom-right corner, re-placed when one closes
// or the window changes size.
#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QWidget;
class TCustomNotices;
class TFrame_Notice;
class TNoticesManager;

class TMainNotices : public QObject {
    Q_OBJECT

public:
    // onChanged hears every change of the notices (the avatar's badge).
    TMainNotices(QWidget& window, std::function<void(const TCustomNotices&)> onChanged);
    ~TMainNotices() override;

    void LoginStateChanged(bool loggedIn);
    TNoticesManager& Manager() const { return *FManager; }
    // The panel shown for a notice, or null.
    TFrame_Notice* Panel(const QString& id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NoticesChanged();
    void SyncPanels();
    void PlacePanels();

    QWidget& FWindow;
    std::function<void(const TCustomNotices&)> FOnChanged;
    std::unique_ptr<TNoticesManager> FManager;
    std::map<QString, TFrame_Notice*> FPanels;
};
