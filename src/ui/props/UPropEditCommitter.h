#pragma once
// A number or text typed into a field of the property panel takes effect
// when the field is confirmed (Return) or left. A command reached by its key
// (Ctrl+S, Ctrl+W, F5...) or the window's close leaves the focus where it
// is, so without this the command would work on the old value and the
// typed one would arrive afterwards, as an edit the save never wrote.
// This object confirms the field first, for every such command at once.
#include <QObject>

class QWidget;

class TPropEditCommitter : public QObject {
public:
    // Watches the whole application; confirms only fields inside `panel`.
    explicit TPropEditCommitter(QWidget& panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsCommandOfTheWindow(QObject* watched, const QEvent& event) const;
    void ConfirmFocusedField() const;

    QWidget& FPanel;
};
