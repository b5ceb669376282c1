#pragma once
// The check on the e-mail addresses a user types for the online features.
#include <QString>

// The whole text is an e-mail address: a local part (dot-separated runs
// without blanks and without < > ( ) [ ] \ . , ; : @ ", or any quoted text),
// "@", and a domain (labels of letters, digits and hyphens, each followed by a
// dot, then at least two letters; or an IPv4 address in square brackets).
bool IsValidEmail(const QString& text);
