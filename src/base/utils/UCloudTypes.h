#pragma once
// Checks on what a user types for the online features: e-mail addresses,
// passwords and share passwords.
#include <QString>

// The whole text is an e-mail address: a local part (dot-separated runs
// without blanks and without < > ( ) [ ] \ . , ; : @ ", or any quoted text),
// "@", and a domain (labels of letters, digits and hyphens, each followed by a
// dot, then at least two letters; or an IPv4 address in square brackets).
bool IsValidEmail(const QString& text);
// False for an empty text, else whether it holds a decimal digit.
bool ContainsDigit(const QString& text);
// More than 5 characters.
bool IsMinLengthPassword(const QString& text);
// No blank and fewer than 50 characters.
bool IsValidSharePassword(const QString& text);
