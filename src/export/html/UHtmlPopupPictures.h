#pragma once
// A pop-up container for the HTML player: its dimming background and its
// content are painted apart, opened as run mode opens them, so that the
// player can show them over the page when a command opens the pop-up, place
// the content by the container's position policy and close it by a click
// as its close mode asks.
#include <QJsonObject>
#include <QRect>
#include <QString>

#include <functional>

class TVellComponent;
class TVellPopupPanelBase;

class THtmlPopupPictures {
public:
    // Paints the component over the area (in its parent's coordinates) and
    // answers the picture's path; empty when it draws nothing.
    using TPaint = std::function<QString(TVellComponent& com, const QRect& area, const QString& name)>;

    explicit THtmlPopupPictures(TPaint paint) : FPaint(std::move(paint)) {}

    // The pop-up's manifest entry; empty when it has no content to show.
    // The container is left closed, as it was.
    QJsonObject Render(TVellPopupPanelBase& popup) const;

private:
    QJsonObject Placement(const TVellPopupPanelBase& popup) const;

    TPaint FPaint;
};
