/*
 * Turns a page lock into a one-line refusal, taking user 0 as no holder.
 */
#include "ui/editor/UPageLockHint.h"

#include "base/texts/UMessageFormat.h"
#include "base/texts/UMessageID.h"
#include "model/document/UVellAbstractNode.h"

#include <QRegularExpression>

QString PageLockRefusalHint(const TEnterprisePageLockInfo& lock)
{
    if (lock.UserID == 0)
        return MessageText(TVellMessageID::msgEnterpriseProjectCanNotEdit);
    // The hint's second line invites a click on the mark.
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]+"));
    // A run of breaks counts as one; text without a break comes back whole.
    return MessageFormat(TVellMessageID::msgProjectLockOthersHint, {lock.UserName}).split(lineBreak).first();
}
