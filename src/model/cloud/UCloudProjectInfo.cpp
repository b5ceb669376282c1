/*
 * Sets the version time together with its display text, so an invalid time also empties the text.
 */
#include "model/cloud/UCloudProjectInfo.h"

void TCloudProjectInfo::SetLatestVersionTime(const QDateTime& time)
{
    FLatestVersionTime = time;
    if (!time.isValid()) {
        LastDate.clear();
        return;
    }
    LastDate = time.toString(QStringLiteral("MM/dd/yyyy"));
    if (time.time() != QTime(0, 0))
        LastDate += time.toString(QStringLiteral(" hh:mm"));
}
