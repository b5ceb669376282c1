#pragma once
// The state values pop-up of a property row: one line per state the last
// selected component supports (pointer over it, pressed), each with a check
// box (the state applies) and an editor for the value the property takes in
// that state. It has a builder of its own, whose reports carry the state.
#include "panels/props/UPropertyValueBuilder.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class QCheckBox;
class QFrame;
class QWidget;

class TVellPropStateManager {
public:
    TVellPropStateManager();
    ~TVellPropStateManager();
    TVellPropStateManager(const TVellPropStateManager&) = delete;
    TVellPropStateManager& operator=(const TVellPropStateManager&) = delete;

    TPropertyValueBuidler& Builder() { return FBuilder; }
    // Opens for the property below the source button (global position), or
    // closes when already open for it. Does nothing without a selection.
    void Popup(const QString& propName, QWidget* sourceButton, const QPoint& globalPos);
    void Close();
    bool IsPopup() const;
    const QString& PropertyName() const { return FPropertyName; }
    QFrame* MainPanel() const { return FMainPanel; }
    // The state check boxes in the order shown.
    QList<QCheckBox*> StateCheckBoxes() const;

private:
    void BuildStatePanel(QWidget* window);
    void AddStateRow(QWidget* body, const TVellComStateReco& reco, int order);

    TPropertyValueBuidler FBuilder;
    QPointer<QFrame> FMainPanel;
    QPointer<QWidget> FSourceButton;
    QString FPropertyName;
};
