#pragma once
// Number inputs: a plain edit and an edit with preset values. Both correct
// what was typed against a range when the text is committed (Return, leaving
// the field, or a programmatic SetText), and fall back to the last accepted
// value when the text does not parse.
#include "ui/controls/QxTypes.h"
#include "ui/controls/TNumberModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

// What both edits do with their line edit; each edit owns one.
class TNumberEditCore {
public:
    TNumberEditCore(QObject* sender, QLineEdit* edit, bool isCombo);

    TNumberModel& Model() { return FModel; }
    const TNumberModel& Model() const { return FModel; }
    void SetNumberType(TNumberValueType value);
    QString AllowedChars() const { return FAllowedChars; }
    void SetAllowedChars(const QString& chars);

    bool IsAcceptExit() const { return FAcceptExit; }
    void SetIsAcceptExit(bool value) { FAcceptExit = value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

    // The text the edit gets instead of newText.
    QString ValidateText(const QString& newText);
    void SetText(const QString& value);
    // Corrects the current text and tells the change handler.
    void ApplyText();
    void FocusEntered();
    void FocusLeft();

private:
    void AssignText(const QString& text);

    QObject* FSender;
    QLineEdit* FEdit;
    QValidator* FCharFilter = nullptr; // owned by the line edit
    bool FIsCombo;
    TNumberModel FModel;
    QString FAllowedChars;
    bool FAcceptExit = true;
    TNotifyEvent FOnChange;
    TNotifyEvent FOldOnChange;
};

#define PLV_NUMBER_EDIT_PROPERTIES                                                        \
    TNumberValueType NumberType() const { return FCore.Model().NumberType(); }           \
    void SetNumberType(TNumberValueType value) { FCore.SetNumberType(value); }           \
    int MinValue() const { return FCore.Model().MinValue(); }                            \
    void SetMinValue(int value) { FCore.Model().SetMinValue(value); }                    \
    int MaxValue() const { return FCore.Model().MaxValue(); }                            \
    void SetMaxValue(int value) { FCore.Model().SetMaxValue(value); }                    \
    int DefaultValue() const { return FCore.Model().DefaultValue(); }                    \
    void SetDefaultValue(int value) { FCore.Model().SetDefaultValue(value); }            \
    bool IsAllowEmpty() const { return FCore.Model().IsAllowEmpty(); }                   \
    void SetIsAllowEmpty(bool value) { FCore.Model().SetIsAllowEmpty(value); }           \
    bool IsAutoCorrect() const { return FCore.Model().IsAutoCorrect(); }                 \
    void SetIsAutoCorrect(bool value) { FCore.Model().SetIsAutoCorrect(value); }         \
    void SetOnVerify(TNumberEditVerifyEvent value) { FCore.Model().SetOnVerify(std::move(value)); } \
    bool IsAcceptExit() const { return FCore.IsAcceptExit(); }                           \
    void SetIsAcceptExit(bool value) { FCore.SetIsAcceptExit(value); }                   \
    void SetOnChange(TNotifyEvent value) { FCore.SetOnChange(std::move(value)); }        \
    int Value() const { return FCore.Model().Value(); }                                  \
    int OldValue() const { return FOldValue; }                                           \
    void SetOldValue(int value) { FOldValue = value; }                                   \
    QString AllowedChars() const { return FCore.AllowedChars(); }                        \
    /* Forms that need other characters than the number type gives. */                  \
    void SetAllowedChars(const QString& chars) { FCore.SetAllowedChars(chars); }         \
    void SetText(const QString& value) { FCore.SetText(value); }

class TNumberEdit : public QLineEdit {
public:
    explicit TNumberEdit(QWidget* parent = nullptr);

    PLV_NUMBER_EDIT_PROPERTIES
    TNumberModel& NumberModel() { return FCore.Model(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TNumberEditCore FCore;
    int FOldValue = 0;
    // The press that gave the focus keeps the whole text selected.
    bool FEnteredByMouse = false;
};

class TNumberComboEdit : public QComboBox {
public:
    explicit TNumberComboEdit(QWidget* parent = nullptr);

    PLV_NUMBER_EDIT_PROPERTIES
    QString Text() const { return currentText(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TNumberEditCore FCore;
    int FOldValue = 1000000000;
};

#undef PLV_NUMBER_EDIT_PROPERTIES
