#pragma once
// The checks an endpoint of a signed-in user makes before its own work: the
// request's token names a live account, and the fields the endpoint cannot
// do without are there. They live in one place so that every endpoint
// refuses such a request with the same code and the same words.
#include "AccountStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"

#include <initializer_list>
#include <optional>

namespace PlvService {

class TEndpointCheck {
public:
    // account := the account the request's token names; then each of
    // required must be a field holding more than blanks. The refusal of the
    // first check that failed; none when all passed.
    static std::optional<TServiceReply> SignedIn(TAccountStore& accounts, const TRequestFields& fields,
                                                 std::optional<TAccountRecord>& account,
                                                 std::initializer_list<const char*> required = {});
    // file := the file uploaded in that field; the refusal when there is none.
    static std::optional<TServiceReply> Uploaded(const TRequestFields& fields, const char* field,
                                                 const TUploadedFile*& file);

    static TServiceReply NoLogin();
    static TServiceReply Missing(const char* field);
};

} // namespace PlvService
