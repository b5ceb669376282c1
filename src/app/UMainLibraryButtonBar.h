#pragma once
// The strip above the library lists: one button per library (components,
// icons, my libraries, masters) and the expand button of the library area.
#include "base/utils/UGlobalTypes.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;

class TFrame_LibButtonBar : public QWidget {
public:
    using TLibTypeEvent = std::function<void(TLibType)>;
    using TExpandStateEvent = std::function<void(TLibsExpandState)>;

    explicit TFrame_LibButtonBar(QWidget* parent);

    TLibType LibType() const { return FLibType; }
    // Also when unchanged: the buttons are redrawn and the type announced again.
    void SetLibType(TLibType value);
    TLibsExpandState LibsExpandState() const { return FLibsExpandState; }
    void SetLibsExpandState(TLibsExpandState value);
    // The expand button: the largest area and back.
    void Btn_LayoutClick();
    void ResetString();
    bool IsBlocked() const { return FIsBlocked; }

    // Only one of the two type handlers is called: the event when assigned.
    TLibTypeEvent OnLibTypeChanged;
    TLibTypeEvent LibTypeChangedProc;
    TExpandStateEvent OnLibsExpandStateChageProc;

    QWidget* LibButton(TLibType type) const { return FButtons[size_t(type)]; }
    QWidget* Rect_Layout = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RefreshAndAnnounce();

    std::array<QWidget*, 4> FButtons{};
    TLibType FLibType = TLibType::LtCom;
    TLibsExpandState FLibsExpandState = TLibsExpandState::esNormal;
    bool FIsBlocked = false;
};
