#include "ui/userlibs/UUserLibAddTarget.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "model/userlibs/UVellUserLib.h"

void TUserLibAddTarget::Add(const TVellUserLibComAssetEntry& entry)
{
    // A library whose folder went away takes nothing; that is a failure the
    // user must hear of, not a silent success.
    if (!FLib.Add({entry.Name, entry.Source, entry.Thumb}))
        throw EKarvexError(MessageText(TVellMessageID::msgAssetAddFavError));
}
