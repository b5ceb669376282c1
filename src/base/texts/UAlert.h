#pragma once
// The program's one way to ask the user something modally. Every method shows
// its box, waits for the answer and records it in ModalResult, which callers
// compare with mrOk, mrCancel, mrYes and mrNo right after the call. The boxes
// are shown by the installed alert service (the widget library's dialogs in
// the program), so the document's code may ask without knowing of widgets.
#include "base/utils/UDialogTypes.h"

#include <QString>

#include <concepts>
#include <functional>

class TAlert {
public:
    TAlert() = delete;

    // The answer of the last message or input box; 0 before the first.
    static int ModalResult;
    // What a Cancel of the next message box (its close button or Escape)
    // counts as; 0 means Cancel. Used by one box, then reset.
    static int CloseResult;

    // These show "Prompt" in the current language when the title is empty.
    // Closing a Yes/No box answers No, an OK box OK, the others Cancel.
    static int YesNo(const QString& text, const QString& title = {}, int width = 0, int height = 0);
    static int YesNoCanel(const QString& text, const QString& title = {});
    static int Ok(const QString& text, const QString& title = {}, int width = 0, int height = 0);
    // With a link under the text; ModalResult is left as it was.
    static void Ok(const QString& text, const QString& linkText, const QString& linkURL, const QString& title);
    static int OkCanel(const QString& text, const QString& title = {});

    // A free text input; returns what the box holds whatever the answer.
    // (Only a real bool picks this form, so that a text literal in front
    // reaches the form below.)
    static QString InputText(std::same_as<bool> auto isMultiLine, const QString& text, const QString& labelText,
                             const QString& caption)
    {
        return InputFreeText(isMultiLine, text, labelText, caption);
    }
    // The user must type resultText (in any letter case) before OK is
    // enabled; returns the typed text on OK, else an empty text.
    static QString InputText(const QString& text, const QString& labelText, const QString& resultText,
                             const QString& caption);
    // Whether the user typed resultText (blanks around and letter case aside)
    // and confirmed.
    static bool CheckInput(const QString& text, const QString& labelText, const QString& resultText,
                           const QString& caption = {});

    // A box with a "don't ask again" check box; promptAgain turns false when
    // the user ticked it.
    static int PromptAgain(TDialogButtonTypes dlgBtnTypes, const QString& text, bool& promptAgain,
                           const QString& helpText, const QString& helpURL, const QString& title = {});

private:
    static QString InputFreeText(bool isMultiLine, const QString& text, const QString& labelText,
                                 const QString& caption);
    static int DoShowAlert(TDialogButtonTypes type, const QString& text, const QString& title, int width, int height);
    static QString TitleOrPrompt(const QString& title);
};
