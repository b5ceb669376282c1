/*
 * Finds the handler for a request and turns its outcome into a status, a code and a body. Dispatch
 * settles path, method and body errors with unsigned replies, then Run checks the signature and
 * calls the handler. Routes are added beforehand; Dispatch itself changes nothing in the router.
 */
#include "ServiceRouter.h"

#include <iostream>

namespace PlvService {

namespace {

TRouteResult Finish(int httpStatus, TServiceReply& reply, const TRequestSignature* signer)
{
    TRouteResult result;
    result.HttpStatus = httpStatus;
    result.Code = reply.Code();
    result.Body = reply.Text(signer);
    return result;
}

} // namespace

// The signer is kept by reference, so it must outlive the router.
TServiceRouter::TServiceRouter(const TRequestSignature& signer, QString prefix) : FSigner(signer), FPrefix(std::move(prefix))
{
}

void TServiceRouter::Add(const QString& method, const QString& path, THandler handler, bool signatureRequired)
{
    // The path alone is the key: adding the same path again replaces the earlier route, even for
    // another method.
    FRoutes.insert(path, TRoute{method, std::move(handler), signatureRequired});
}

void TServiceRouter::AddNotAvailable(const QString& path)
{
    // The empty method is what makes Dispatch skip its method check.
    Add(QString(), path, [](const TRequestFields&) {
        return TServiceReply::Failure(TReplyCode::NotAvailable, QStringLiteral("This feature is not available in the local service yet"));
    });
}

TRouteResult TServiceRouter::Failure(int httpStatus, TReplyCode code, const QString& message)
{
    TServiceReply reply = TServiceReply::Failure(code, message);
    return Finish(httpStatus, reply, nullptr);
}

TRouteResult TServiceRouter::Dispatch(const QString& method, const QString& path, const TRequestFields& fields) const
{
    // The slash belongs to the test: with prefix "/v5", "/v5/user/login" is looked up as
    // "/user/login", while "/v50/user" and "/v5" itself get 404.
    const bool underPrefix = path.startsWith(FPrefix + QLatin1Char('/'));
    const auto found = underPrefix ? FRoutes.constFind(path.mid(FPrefix.size())) : FRoutes.constEnd();
    if (found == FRoutes.constEnd())
        return Failure(404, TReplyCode::UnknownEndpoint, QStringLiteral("Unknown endpoint"));
    if (!found->Method.isEmpty() && found->Method != method)
        return Failure(405, TReplyCode::UnknownEndpoint, QStringLiteral("Method %1 is not allowed here").arg(method));
    if (!fields.BodyError().isEmpty())
        return Failure(400, TReplyCode::BadBody, fields.BodyError());
    return Run(*found, fields);
}

TRouteResult TServiceRouter::Run(const TRoute& route, const TRequestFields& fields) const
{
    const bool isSigned = fields.IsSigned();
    // A signed request gets a signed reply, whatever its outcome, so that the
    // program can read the code.
    const TRequestSignature* replySigner = isSigned ? &FSigner : nullptr;
    if (route.SignatureRequired && !isSigned) {
        TServiceReply reply = TServiceReply::Failure(TReplyCode::BadSignature, QStringLiteral("This request must be signed"));
        return Finish(200, reply, nullptr);
    }
    // Checked even where the route does not demand a signature: one that is present must be right
    // before the handler runs.
    if (isSigned && !FSigner.Verify(fields.SignedPairs())) {
        TServiceReply reply = TServiceReply::Failure(TReplyCode::BadSignature, QStringLiteral("Bad signature"));
        return Finish(200, reply, replySigner);
    }
    try {
        TServiceReply reply = route.Handler(fields);
        // Refusals by a handler also travel with HTTP 200; the reply's code tells them apart.
        return Finish(200, reply, replySigner);
    } catch (const EServiceRefusal& refusal) {
        // This catch must stay first: EServiceRefusal is a std::exception too, and the next one
        // would turn it into an internal error.
        TServiceReply reply = TServiceReply::Failure(refusal.Code(), refusal.Message());
        return Finish(200, reply, replySigner);
    } catch (const std::exception& error) {
        // The reason goes to the service's own error output, never to the client.
        std::cerr << "handler failed: " << error.what() << std::endl;
        TServiceReply reply = TServiceReply::Failure(TReplyCode::InternalError, QStringLiteral("Internal error"));
        return Finish(500, reply, replySigner);
    }
}

} // namespace PlvService
