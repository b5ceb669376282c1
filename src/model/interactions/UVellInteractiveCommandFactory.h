#pragma once
// The fixed vocabulary of interaction commands: each name stored in page
// files maps to its title, the editor frame and parser that handle it, and
// whether the run time reports it finished before its step (it fires the
// target panel's own interaction). Editors and kinds refer to commands only
// by these names.
#include "base/texts/UMessageID.h"

#include <QString>

#include <array>

namespace InteractiveCommands {
inline const QString ChangeVisibility = QStringLiteral("Change Visibility");
inline const QString Move = QStringLiteral("Move");
inline const QString Resize = QStringLiteral("Resize");
inline const QString Scale = QStringLiteral("Scale");
inline const QString Rotate = QStringLiteral("Rotate");
inline const QString Terminate = QStringLiteral("Terminate");
inline const QString PopupStateChange = QStringLiteral("Popup State Change");
inline const QString Hover = QStringLiteral("Hover");
inline const QString SwitchStackPanel = QStringLiteral("Switch Stack Panel");
inline const QString ScrollPosition = QStringLiteral("Scroll Position");
inline const QString SetColor = QStringLiteral("Set Color");
inline const QString SetTextColor = QStringLiteral("Set Text Color");
inline const QString SetText = QStringLiteral("Set Text");
} // namespace InteractiveCommands

// One row of the table. Frame and parser are named by class; the editor kit
// and the run time make them from these names.
struct TInteractiveCommandMap {
    const char* Name;
    TVellMessageID TitleID;
    // Empty for a command without editor.
    const char* FrameClass;
    const char* ParserClass;
    bool IsFire;

    // The current language's title; empty until a language is loaded.
    QString Title() const { return MessageText(TitleID); }
};

class TInteractiveCommandFactory {
public:
    static constexpr int CommandCount = 13;
    static const std::array<TInteractiveCommandMap, CommandCount>& Commands();

    // Each compares the name exactly; an unknown name gives empty text,
    // false or an empty class name.
    static QString GetCommandTitle(const QString& name);
    static bool IsFireCommand(const QString& name);
    static QString GetCommandParserClass(const QString& name);

private:
    static const TInteractiveCommandMap* Find(const QString& name);
};
