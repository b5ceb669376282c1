/*
 * Copies a named picture out of the resource manager.
 */
#include "ui/controls/UColorBoxImages.h"

#include "base/utils/UAppRes.h"

QImage ColorBoxImage(const QString& name)
{
    const QImage* image = GetResourceManager().GetPicRes(name);
    return image ? *image : QImage();
}
