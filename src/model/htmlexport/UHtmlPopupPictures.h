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
#include <utility>

class TVellComponent;
class TVellPopupPanelBase;

class THtmlPopupPictures {
public:
    // Paints the component over the area (in its parent's coordinates) and
    // answers the picture's path; empty when it draws nothing.
    using TPaint = std::function<QString(TVellComponent& com, const QRect& area, const QString& name)>;
    // Paints the content over the area once more for each change the page's
    // commands make to it or to a component inside it; answers the members
    // ("states", "combined") that the content's entry takes, as a top-level
    // component's entry has them.
    using TPaintChanges = std::function<QJsonObject(TVellComponent& content, const QRect& area)>;

    explicit THtmlPopupPictures(TPaint paint, TPaintChanges changes = {})
        : FPaint(std::move(paint)), FChanges(std::move(changes))
    {
    }

    // The pop-up's manifest entry; empty when it has no content to show.
    // The container is left closed, as it was.
    QJsonObject Render(TVellPopupPanelBase& popup) const;

private:
    QJsonObject Placement(const TVellPopupPanelBase& popup) const;

    TPaint FPaint;
    TPaintChanges FChanges;
};
