#pragma once
// The state values pop-up of a property row: one line per state the last
// selected component supports (pointer over it, pressed), each with a check
// box (the state applies) and an editor for the value the property takes in
// that state. It has a builder of its own, whose reports carry the state.
#include "ui/props/UPropertyValueBuilder.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>

class QFrame;
class QWidget;
class TStateCalloutPanel;

class TVellPropStateManager {
public:
    TVellPropStateManager();
    ~TVellPropStateManager();
    TVellPropStateManager(const TVellPropStateManager&) = delete;
    TVellPropStateManager& operator=(const TVellPropStateManager&) = delete;

    TPropertyValueBuidler& Builder() { return FBuilder; }
    // Opens for the property at the source button (pos: the button's
    // bottom-left corner in its window's coordinates), or closes when already
    // open for it. Does nothing without a selection.
    void Popup(const QString& propName, QWidget* sourceButton, const QPoint& pos);
    // Hides the panel; the source button's flag then shows whether the last
    // component now has a state for the property.
    void Close();
    bool IsPopup() const { return FIsPopup; }
    const QString& PropertyName() const { return FPropertyName; }
    TStateCalloutPanel* MainPanel() const;
    // Opens the help page on interaction states; tests replace it.
    std::function<void(const QString& url)> OpenHelp;
    // Shows in every row what the component now holds for its state (ticked,
    // and the value): after an edit the page worker refused, the rows must
    // not keep what was typed or ticked.
    void ShowHeldValues();

private:
    void BuildStatePanel(QWidget* window);
    void RefreshSourceFlag();
    void AddStateRow(QWidget* body, const TVellComStateReco& reco, int order);

    TPropertyValueBuidler FBuilder;
    QPointer<QFrame> FMainPanel;
    QPointer<QWidget> FSourceButton;
    QString FPropertyName;
    bool FIsPopup = false;
};
