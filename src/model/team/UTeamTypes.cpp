/*
 * Answers yes-or-no questions about a sync check record and works out a member's placeholder
 * avatar; the functions keep no state and leave their arguments unchanged.
 */
#include "model/team/UTeamTypes.h"

#include <QLocale>

#include <algorithm>

bool HasLocalUpdates(const TSyncCheckInfo& info)
{
    return !info.PageLocalInfo.AddPages.isEmpty() || !info.PageLocalInfo.UpdatePages.isEmpty()
        || !info.MasterLocalInfo.AddPages.isEmpty() || !info.MasterLocalInfo.UpdatePages.isEmpty();
}

bool HasPageRemoteChanges(const TSyncCheckInfo& info)
{
    return !info.PageRemoteInfo.IsEmpty();
}

bool HasPageConflict(const TSyncCheckInfo& info)
{
    return !info.PageConflictInfo.ServerMessage.isEmpty();
}

bool HasMasterConflict(const TSyncCheckInfo& info)
{
    return !info.MasterConflictInfo.ServerMessage.isEmpty();
}

bool HasMultiByteChars(const QString& text)
{
    // U+00FF still counts as single-byte; U+0100 is the first that does not.
    for (const QChar c : text.trimmed())
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

TMemberAvatar GetMemberAvatarInfo(const QString& name)
{
    static constexpr quint32 Colors[] = {0xFF9ACB5B, 0xFF47BDD8, 0xFFF4BE48, 0xFF6CC64F, 0xFFF4A852, 0xFFFF7E59};
    TMemberAvatar avatar{Colors[5], QString()};
    qsizetype from = 0, to = name.size();
    while (from < to && name[from].unicode() < 33)
        ++from;
    while (to > from && name[to - 1].unicode() < 33)
        --to;
    // A name of nothing but blanks and control characters keeps the last colour and gets no
    // letter.
    if (from == to)
        return avatar;
    const qsizetype step = HasMultiByteChars(name) ? 2 : 4;
    // Ten narrow characters give (10 - 1) / 4 = 2, the third colour; the cap of 5 is reached at 21
    // characters, or at 11 with step 2.
    const qsizetype index = std::min<qsizetype>((name.size() - 1) / step, 5);
    avatar.Color = Colors[index];
    avatar.Letter = QLocale().toUpper(name.left(1));
    return avatar;
}
