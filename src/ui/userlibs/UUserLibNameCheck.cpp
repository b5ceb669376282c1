/*
 * Judges a typed library name and supplies the note that explains a refusal.
 */
#include "ui/userlibs/UUserLibNameCheck.h"

#include "base/core/TextCoding.h"
#include "base/texts/UMessageID.h"
#include "model/userlibs/UUserLibFormat.h"

#include <QLabel>

bool TUserLibNameCheck::IsValid(const QString& name)
{
    // The trimmed form is what gets judged, but it is not handed back to the caller.
    const QString trimmed = TrimControls(name);
    if (trimmed.isEmpty() || !TUserLibFormat::IsValidLibName(trimmed))
        return false;
    // A dot is refused anywhere in the name, so "v1.2" is invalid while "v1-2" passes this loop.
    for (const QChar c : trimmed)
        if (QStringLiteral(".\\/:*?\"<>|").contains(c))
            return false;
    return true;
}

QLabel* TUserLibNameCheck::MakeHint(QWidget* parent)
{
    auto* hint = new QLabel(MessageText(TVellMessageID::msgUserLibInvalidName), parent);
    hint->setObjectName(QStringLiteral("Pop_Prompt"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("QLabel { background: #FACF4E; color: #403102; border: 1px solid #725603; padding: 3px; }"));
    hint->hide();
    return hint;
}

void TUserLibNameCheck::ShowHint(QLabel* hint, bool shown)
{
    hint->setVisible(shown);
}
