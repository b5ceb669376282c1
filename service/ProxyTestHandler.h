#pragma once
// "/test/proxy": proves that a request got through (the program's proxy
// settings dialog reads only the code).
#include "ServiceReply.h"
#include "RequestFields.h"

namespace PlvService {

class TProxyTestHandler {
public:
    TServiceReply Test(const TRequestFields& fields);
};

} // namespace PlvService
