/*
 * Answers each request with success, without reading its fields.
 */
#include "ProxyTestHandler.h"

namespace PlvService {

TServiceReply TProxyTestHandler::Test(const TRequestFields&)
{
    return TServiceReply::Success(QStringLiteral("The service is reachable"));
}

} // namespace PlvService
