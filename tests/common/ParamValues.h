#pragma once
// What a list of request parameters holds under a name, for the checks on
// what a request or a report carries.
#include "base/web/TParamHeaders.h"

#include <QString>

inline QString ParamValue(const TParamHeaders& params, const QString& name)
{
    for (const TParamPair& pair : params.Pairs()) {
        if (pair.Header == name)
            return pair.Value;
    }
    return QString();
}
