#pragma once
// The reply envelope of every endpoint: {"code": n, "message": text} and, on
// success, whatever the endpoint adds (usually "payload").
#include <QString>

#include <rapidjson/document.h>

#include <stdexcept>
#include <string>

namespace PlvService {

class TRequestSignature;

// Non-zero codes of the local service; the README lists them.
enum class TReplyCode : int {
    Ok = 0,
    MissingField = 1001,
    BadBody = 1002,
    BadSignature = 1003,
    NotFound = 1004,
    BadPath = 1005,
    PayloadTooLarge = 1006,
    UnknownEndpoint = 1007,
    NotAvailable = 1008,
    QuotaExceeded = 1009,
    // The account endpoints. On "/user/login" the program reads 1003 as an
    // account the service refuses (abnormal), whatever the signature check
    // means by it elsewhere.
    AbnormalAccount = 1003,
    WrongCredentials = 1010,
    BadToken = 1011,
    TooManyFailures = 1012,
    EmailTaken = 1013,
    // The template endpoints: a field out of range (title, version, type,
    // platform, size) and an upload that is no sound project package.
    BadTemplateField = 1014,
    BadArchive = 1015,
    // The personal cloud: the cloud copy moved on since the client's check;
    // a patch that does not match the index it was announced with.
    StaleVersion = 1016,
    BadPatch = 1017,
    // Too many uploads are being unpacked at once; the request may be sent
    // again a little later.
    ServiceBusy = 1018,
    // What the request asks for is larger than the whole room the service
    // keeps for it (a download archive beyond --link-files): asking again
    // does not help.
    TooLargeForRoom = 1019,
    // Team projects: a commit based on a version that is no longer the
    // current one (check again), a patch or diff naming entries its index
    // does not declare, a request of an account that is no member, a page
    // another member holds, an index or version that cannot be read.
    TeamStaleBase = 1020,
    TeamBadPatch = 1021,
    TeamNotMember = 1022,
    TeamPageLocked = 1023,
    TeamBadIndex = 1024,
    // Team members and revisions: a request only the project's owner may
    // make, a revision number that is no number or out of range, an e-mail
    // that is no address or names the owner or no member, a display name
    // that is empty or too long, a share password that breaks its rule.
    TeamOwnerOnly = 1025,
    TeamNoRevision = 1026,
    TeamBadMember = 1027,
    TeamBadName = 1028,
    TeamBadPassword = 1029,
    // Publishing personal cloud projects: a project of another account, a
    // share password out of bounds, a review notice to too many people or
    // too long, a revision the project never had, a preview the export tool
    // could not make (the previous preview stays).
    CloudNotOwner = 1040,
    BadSharePassword = 1041,
    TooManyRecipients = 1042,
    NoSuchRevision = 1043,
    PreviewFailed = 1044,
    InternalError = 1099,
};

class TServiceReply {
public:
    static TServiceReply Success(const QString& message = QStringLiteral("OK"));
    static TServiceReply Failure(TReplyCode code, const QString& message);

    TServiceReply(TServiceReply&&) = default;
    TServiceReply& operator=(TServiceReply&&) = default;

    int Code() const;
    rapidjson::Document::AllocatorType& Allocator() { return FDocument.GetAllocator(); }
    // Adds a top-level member (after "code" and "message").
    void Add(const char* name, rapidjson::Value value);
    void AddText(const char* name, const QString& value);

    // The JSON text; with a signer, a "sign" member over the other members
    // is added first, so a signed request gets a reply it can check.
    std::string Text(const TRequestSignature* signer = nullptr);
    // The "sign" member covers the reply's canonical JSON text, which tells
    // every field and item apart, for replies the program acts on unasked
    // (the update offer).
    void SignCanonically() { FCanonical = true; }

private:
    TServiceReply(TReplyCode code, const QString& message);
    rapidjson::Document FDocument;
    bool FCanonical = false;
};

// A refusal raised deep inside a handler, where no reply can be returned:
// the router answers it with its code and message (HTTP 200).
class EServiceRefusal : public std::runtime_error {
public:
    EServiceRefusal(TReplyCode code, const QString& message) : std::runtime_error(message.toStdString()), FCode(code), FMessage(message) {}
    TReplyCode Code() const { return FCode; }
    const QString& Message() const { return FMessage; }

private:
    TReplyCode FCode;
    QString FMessage;
};

rapidjson::Value JsonText(const QString& text, rapidjson::Document::AllocatorType& allocator);

} // namespace PlvService
