#pragma once
// The rules behind the numeric edits: kind, range, default, and the memory of
// the last accepted text that an unparsable input falls back to.
#include <QString>

#include <functional>

class TNumberModel;

enum class TNumberValueType { Integer, Float };

// Told after each verification whether the text was accepted as typed.
using TNumberEditVerifyEvent = std::function<void(TNumberModel* sender, bool isValid)>;

class TNumberModel {
public:
    TNumberValueType NumberType() const { return FNumberType; }
    void SetNumberType(TNumberValueType value) { FNumberType = value; }
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    // The range applies only while MinValue < MaxValue.
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }
    int DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(int value) { FDefaultValue = value; }
    bool IsAllowEmpty() const { return FIsAllowEmpty; }
    void SetIsAllowEmpty(bool value) { FIsAllowEmpty = value; }
    bool IsAutoCorrect() const { return FIsAutoCorrect; }
    void SetIsAutoCorrect(bool value) { FIsAutoCorrect = value; }
    const TNumberEditVerifyEvent& OnVerify() const { return FOnVerify; }
    void SetOnVerify(TNumberEditVerifyEvent value) { FOnVerify = std::move(value); }

    // The corrected text of the last verification.
    QString Text() const { return FText; }
    // The last accepted text.
    QString OldText() const { return FOldText; }
    void SetOldText(const QString& value) { FOldText = value; }

    // The first of Text, OldText that parses, else DefaultValue.
    int Value() const;

    // Corrects text into Text; returns whether it was accepted as typed.
    bool Verify(const QString& text);

private:
    bool HasRange() const { return FMinValue < FMaxValue; }
    QString VerifyInteger(const QString& text, bool& valid) const;
    QString VerifyFloat(const QString& text, bool& valid) const;

    TNumberValueType FNumberType = TNumberValueType::Integer;
    int FMinValue = 0;
    int FMaxValue = 0;
    int FDefaultValue = 0;
    bool FIsAllowEmpty = false;
    bool FIsAutoCorrect = true;
    QString FText;
    QString FOldText;
    TNumberEditVerifyEvent FOnVerify;
};

// Strict readers of the edits' texts: blanks around allowed, nothing else.
bool TryReadInteger(const QString& text, int& value);
bool TryReadFloat(const QString& text, double& value);
