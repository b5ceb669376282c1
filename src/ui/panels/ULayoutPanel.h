#pragma once
// The small tool panel of sixteen buttons that align, distribute, order and
// size the selection of the page being edited. Whoever shows the selection
// calls Update with it whenever it changes; each button runs one arranging
// command of the command facade.
#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <functional>

class QToolButton;
class TVellComponent;

class TLayoutPanel : public QWidget {
public:
    // The shortcut of a window action by its name (empty when none).
    using TShortcutOf = std::function<QKeySequence(const QString& actionName)>;

    enum TButton {
        Left, Center, Right, EqualSpaceHori, Top, Middle, Bottom, EqualSpaceVert,
        BringToFront, BringForward, SendBackward, SendToBack, HoriShrink, HoriGrow, VertShrink, VertGrow,
        ButtonCount
    };

    explicit TLayoutPanel(QWidget* parent = nullptr, TShortcutOf shortcutOf = {});

    // The selection to work on (not owned; kept until the next call).
    void Update(const QList<TVellComponent*>& selComs);
    // The hints again, after texts or shortcuts changed.
    void RefreshHints();
    QToolButton* Button(TButton which) const { return FButtons[which]; }

private:
    void Run(TButton which);

    TShortcutOf FShortcutOf;
    QToolButton* FButtons[ButtonCount] = {};
    QList<TVellComponent*> FSelComs;
};
