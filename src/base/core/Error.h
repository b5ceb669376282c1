#pragma once
// The program's exception classes. Every one carries its message as QString
// (Message()) and as UTF-8 through what(), so code that only knows
// std::exception still reports the text.
#include <QString>
#include <stdexcept>

// The base of all our errors, and the class raised for a plain error whose
// message is not meant for the user ("UnKnown Error." and friends).
class EPlainError : public std::runtime_error {
public:
    explicit EPlainError(const QString& message);
    const QString& Message() const noexcept { return FMessage; }

private:
    QString FMessage;
};

// An error of the program whose message is meant for the user.
class EKarvexError : public EPlainError {
public:
    using EPlainError::EPlainError;
};

// An expected condition: callers show or swallow it without an error report.
class EIngoreInfoError : public EKarvexError {
public:
    using EKarvexError::EKarvexError;
};

class EFileNotFoundError : public EKarvexError {
public:
    using EKarvexError::EKarvexError;
};

// A page that cannot be loaded into the editing canvas.
class EWorkerLoadPageException : public EKarvexError {
public:
    using EKarvexError::EKarvexError;
};

// An impossible folder path.
class EDirPathError : public EPlainError {
public:
    using EPlainError::EPlainError;
};

// A text that does not hold the number, point, colour... it should.
class EConvertError : public EPlainError {
public:
    using EPlainError::EPlainError;
};

// A text that is no JSON, or not the JSON shape the reader needs.
class EJsonError : public EPlainError {
public:
    using EPlainError::EPlainError;
};

// A failed AssertCondition / AssertArgument.
class EAssertionFailed : public EPlainError {
public:
    using EPlainError::EPlainError;
};
