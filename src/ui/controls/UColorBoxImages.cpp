#include "Libs/QxComs/UColorBoxImages.h"

#include "Libs/QxLib/UAppRes.h"

QImage ColorBoxImage(const QString& name)
{
    const QImage* image = GetResourceManager().GetPicRes(name);
    return image ? *image : QImage();
}
