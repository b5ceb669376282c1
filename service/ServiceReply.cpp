/*
 * Builds a reply as one JSON document and writes it out, signed on request. Both factories go
 * through the constructor, which sets the code that Code() later reads. Members are added next,
 * and Text comes last.
 */
#include "ServiceReply.h"

#include "RequestSignature.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace PlvService {

rapidjson::Value JsonText(const QString& text, rapidjson::Document::AllocatorType& allocator)
{
    // The allocator gets its own copy, since bytes dies on return.
    const QByteArray bytes = text.toUtf8();
    return rapidjson::Value(bytes.constData(), rapidjson::SizeType(bytes.size()), allocator);
}

TServiceReply::TServiceReply(TReplyCode code, const QString& message)
{
    FDocument.SetObject();
    FDocument.AddMember("code", int(code), Allocator());
    FDocument.AddMember("message", JsonText(message, Allocator()), Allocator());
}

TServiceReply TServiceReply::Success(const QString& message)
{
    return TServiceReply(TReplyCode::Ok, message);
}

TServiceReply TServiceReply::Failure(TReplyCode code, const QString& message)
{
    return TServiceReply(code, message);
}

int TServiceReply::Code() const
{
    return FDocument["code"].GetInt();
}

void TServiceReply::Add(const char* name, rapidjson::Value value)
{
    // The name is copied, but value is moved in, so whatever it holds must come from this reply's
    // Allocator().
    FDocument.AddMember(rapidjson::Value(name, Allocator()), value, Allocator());
}

void TServiceReply::AddText(const char* name, const QString& value)
{
    Add(name, JsonText(value, Allocator()));
}

std::string TServiceReply::Text(const TRequestSignature* signer)
{
    // The digest is computed before the member is added. A later call keeps the existing
    // signature, so add all members before the first signed Text.
    if (signer && !FDocument.HasMember(TRequestSignature::KSignKey))
        AddText(TRequestSignature::KSignKey, FCanonical ? signer->SignCanonical(FDocument)
                                                        : signer->Sign(TRequestSignature::JsonSource(FDocument)));
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    FDocument.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace PlvService
