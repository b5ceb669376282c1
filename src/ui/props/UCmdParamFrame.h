#pragma once
// The editor of one interaction command's parameters, shown below the
// interaction panel's command list. Each command's editor is made from its
// own table of rows (spin boxes, choices, checks, the anchor picker) and the
// shared animation and delay rows; every user change is written into the
// loaded command at once. While the frame loads a command (IsChangeAllow
// false) its controls write nothing.
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QVBoxLayout;
class TInteractiveCommand;
class TInteractiveTarget;
class TPointPanel;
class TQxSpinBox;

class TCmdParamFrame : public QWidget {
public:
    ~TCmdParamFrame() override;

    // The editor of a command name; null for a command without one
    // ("Terminate") or an unknown name.
    static std::unique_ptr<TCmdParamFrame> Create(const QString& cmdName, QWidget* parent = nullptr);

    // Loads the command; raises EPlainError when the command cannot be
    // edited here (a target of the wrong kind, a missing display text).
    void SetCommandValue(TInteractiveTarget* target, TInteractiveCommand* command);
    TInteractiveCommand* Command() const { return FCommand; }
    const QString& CmdName() const { return FCmdName; }
    bool IsChangeAllow() const { return FIsChangeAllow; }
    void SetIsChangeAllow(bool value) { FIsChangeAllow = value; }

    // Before a parameter of the loaded command changes, and after it really
    // changed (with the parameter's name).
    std::function<void()> OnCommandValueChangeBefore;
    std::function<void(const QString& paramName)> OnCommandValueChange;

    // The controls by object name, for the panel's tests and screenshots.
    TPointPanel* PointPanel() const { return FPointPanel; }

    // ---- What a command's table builds on (UCmdParamFrameRows.cpp).
    struct TRow;
    using TLoad = std::function<void()>;

    explicit TCmdParamFrame(const QString& cmdName, QWidget* parent);
    QWidget* AddRow(const QString& title, const QString& name, int height = 26);
    TQxSpinBox* AddSpin(QWidget* row, const QString& name, const QString& caption, double min, double max,
                        double step, const QString& unit);
    QComboBox* AddCombo(QWidget* row, const QString& name, const QStringList& items);
    QAbstractButton* AddCheck(QWidget* row, const QString& name, const QString& text);
    QAbstractButton* AddRadio(QWidget* row, const QString& name, const QString& text);
    TPointPanel* AddPicker(QWidget* row);
    void AddAnimation(bool usesAutoReverse);
    void AddDelay();
    // Writes a parameter when the frame allows changes and holds a command.
    void Write(const QString& paramName, const QVariant& value);
    QVariant Read(const QString& paramName) const;
    // The writes made inside change reach the host as one change, named by
    // the first parameter that changed.
    void Batch(const std::function<void()>& change);
    TInteractiveTarget* Target() const { return FTarget; }
    void OnLoad(TLoad load) { FLoads.push_back(std::move(load)); }
    void FitHeight();

private:
    void Hook(TInteractiveCommand* command);

    QString FCmdName;
    TInteractiveCommand* FCommand = nullptr;
    TInteractiveTarget* FTarget = nullptr;
    bool FIsChangeAllow = false;
    QVBoxLayout* FColumn = nullptr;
    TPointPanel* FPointPanel = nullptr;
    std::vector<TLoad> FLoads;
    std::weak_ptr<const void> FCommandLife;
    int FBatchDepth = 0;
    bool FBatchBefore = false;
    QString FBatchParam;
};
