#pragma once
// Which handler answers which method and path, and what every request goes
// through first: a readable body, a valid signature (when it carries one or
// the endpoint demands one). Free of HTTP plumbing so that it can be tested
// directly.
#include "ServiceReply.h"
#include "RequestFields.h"
#include "RequestSignature.h"

#include <QHash>
#include <QString>

#include <functional>
#include <string>

namespace PlvService {

struct TRouteResult {
    int HttpStatus = 200;
    std::string Body;
    int Code = 0; // the reply's "code", for the request log
};

class TServiceRouter {
public:
    using THandler = std::function<TServiceReply(const TRequestFields&)>;

    // prefix: the path part of the service base ("/v5").
    TServiceRouter(const TRequestSignature& signer, QString prefix);

    void Add(const QString& method, const QString& path, THandler handler, bool signatureRequired = false);
    // An endpoint of the program that this service does not serve yet: any
    // method gets a reply the program can show.
    void AddNotAvailable(const QString& path);

    TRouteResult Dispatch(const QString& method, const QString& path, const TRequestFields& fields) const;

    // The JSON reply of a failure outside any handler (HTTP errors).
    static TRouteResult Failure(int httpStatus, TReplyCode code, const QString& message);

private:
    struct TRoute {
        QString Method;
        THandler Handler;
        bool SignatureRequired = false;
    };
    TRouteResult Run(const TRoute& route, const TRequestFields& fields) const;

    const TRequestSignature& FSigner;
    QString FPrefix;
    QHash<QString, TRoute> FRoutes;
};

} // namespace PlvService
