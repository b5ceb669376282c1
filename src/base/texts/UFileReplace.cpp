/*
 * Asks before an existing path is overwritten, naming the file without its folder; closing the box
 * counts as No and gives false.
 */
#include "base/texts/UFileReplace.h"

#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"

#include <QFileInfo>

bool MayReplaceFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    QString text = MessageText(TVellMessageID::msgExportHtmlFileExistToReplace);
    text.replace(QStringLiteral("%s"), QFileInfo(fileName).fileName());
    return TAlert::YesNo(text, MessageText(TVellMessageID::msgReplace)) == mrYes;
}
