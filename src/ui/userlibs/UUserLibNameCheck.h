#pragma once
// The rule for library names typed by the user, shared by the library
// dialogs: not blank, and none of . \ / : * ? " < > | nor control
// characters, so that a name can always become a file name on export.
#include <QString>

class QLabel;
class QWidget;

class TUserLibNameCheck {
public:
    static bool IsValid(const QString& name);
    // The yellow note that explains the rule, hidden at first.
    static QLabel* MakeHint(QWidget* parent);
    static void ShowHint(QLabel* hint, bool shown);
};
