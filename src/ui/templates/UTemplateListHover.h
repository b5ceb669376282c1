#pragma once
// The bubble of a template list follows the pointer: resting on a row shows
// the bubble above it with that row's template, a row without a template
// (or no row) hides it, and so does leaving the list. While one of the
// dialog's drop-down lists is open the bubble leaves the list alone.
#include <QObject>
#include <QPointer>

#include <functional>

class QListWidget;
class QListWidgetItem;
class TFrame_TemplateZoomer;

class TTemplateListHover : public QObject {
public:
    // Fills the bubble for the row; false when the row has no template.
    using TFill = std::function<bool(QListWidgetItem& item)>;
    using TPaused = std::function<bool()>;

    TTemplateListHover(QListWidget& list, TFrame_TemplateZoomer& bubble, TFill fill, TPaused paused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PointerAt(const QPoint& at);

    QListWidget& FList;
    // Compared, not called, while the list and the dialog are being freed.
    QPointer<QWidget> FViewport;
    QPointer<TFrame_TemplateZoomer> FBubble;
    TFill FFill;
    TPaused FPaused;
};
