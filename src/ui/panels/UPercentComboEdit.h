#pragma once
// An editable drop-down of percentages: the zoom box of the editing canvas.
// Its list of steps also serves the canvas as its zoom steps. What the user
// types is normalised ("050%" -> 50) and kept within the list's bounds when
// the box is left or Enter is pressed.
#include <QComboBox>
#include <QStringList>

#include <functional>

class TPercentComboEdit : public QComboBox {
public:
    explicit TPercentComboEdit(QWidget* parent = nullptr);

    QStringList Items() const;
    // Takes the lines and derives the bounds from the first and the last.
    void SetItems(const QStringList& lines);
    int MinValue() const { return FMinValue; }
    int MaxValue() const { return FMaxValue; }
    // -1: no bound.
    void SetMinValue(int value) { FMinValue = value; }
    void SetMaxValue(int value) { FMaxValue = value; }

    // The text as a percentage within the bounds; 100 when it is no number.
    int Value() const;
    // Shows the value (clamped) without reporting a change.
    void SetValue(int value);

    // The digits of a percentage text: blanks trimmed, cut after the first
    // "%", leading zeros and "%" removed; empty without a digit.
    static QString NormalizePercentText(const QString& text);

    // Told the value whenever the user changes it.
    std::function<void(int value)> OnChangeProc;

protected:
    void wheelEvent(QWheelEvent* event) override;
    // Entering the box selects its text, so that a new value replaces it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int Clamp(int value) const;
    // The keys went to another widget: nothing stays selected for typing.
    void FollowFocus(QWidget* now);
    void SelectTextSoon();
    // The box is left or Enter pressed: the text becomes a clean percentage.
    void CommitText();
    void SetShownText(const QString& text, bool causeChange);
    void ReportChange();

    int FMinValue = -1;
    int FMaxValue = -1;
    int FValue = 100;
};
