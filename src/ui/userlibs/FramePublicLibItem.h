#pragma once
// One public library in the public libraries dialog: its picture, name,
// owner and description, a link to subscribe to it (or to unsubscribe) and
// one to its preview page. The picture may arrive after the row is shown:
// the row looks for it every 200 ms until it is there.
#include "model/userlibs/UVellUserLibSync.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;
class QToolButton;
class TVellUserLibManager;

class TFrame_PublicLibItem : public QWidget {
public:
    TFrame_PublicLibItem(TVellUserLibManager& manager, const TVellUserLibSync::TPublicLib& lib, QWidget* parent = nullptr);

    const TVellUserLibSync::TPublicLib& UserLib() const { return FUserLib; }
    // Whether the user has the library: subscribed to it, or its owner.
    bool IsSubscribed() const;
    // Whether its copy is on this computer (a subscription made elsewhere,
    // or one whose download was cut short, has none until a sync).
    bool IsHere() const;
    bool HasThumb() const { return FHasThumb; }
    std::function<void(bool on)> ShowShade;

    QLabel* Img_Thumb = nullptr;
    QLabel* Img_IsDownload = nullptr;
    QLabel* Lab_Name = nullptr;
    QLabel* Lab_OwnerTitle = nullptr;
    QLabel* Lab_OwnerEmail = nullptr;
    QLabel* Lab_ShareCount = nullptr;
    QLabel* Lab_Description = nullptr;
    QLabel* Lab_NeedDownload = nullptr;
    QToolButton* Lab_Subscrib = nullptr;
    QToolButton* Lab_Preview = nullptr;
    QTimer* Timer_LoadThumb = nullptr;

private:
    QToolButton* Link(const char* name, const QString& text);
    void UpdateInfo();
    void UpdateState();
    void Lab_SubscribClick();
    void Lab_PreviewClick();
    void Timer_LoadThumbTimer();
    void Toast(const QString& text);

    TVellUserLibManager& FManager;
    TVellUserLibSync::TPublicLib FUserLib;
    bool FHasThumb = false;
};
