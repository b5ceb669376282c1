#pragma once
// The parameters of one request in one shape, whatever way they came: query
// pairs from the address, and form fields from a multipart body, a
// URL-encoded body or a JSON object body.
#include "RequestSignature.h" // TFieldPairs

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace httplib {
struct Request;
}

namespace PlvService {

struct TUploadedFile {
    QString Field;
    QString FileName; // as the client sent it; unchecked
    QString ContentType;
    std::string Content;
};

class TRequestFields {
public:
    static TRequestFields FromRequest(const httplib::Request& request);
    // For tests and for callers that already split the address.
    static TRequestFields FromParts(const std::string& target, const std::string& contentType, const std::string& body);

    // For tests and callers that assemble a multipart request themselves.
    void AddFile(TUploadedFile file) { FFiles.push_back(std::move(file)); }

    const TFieldPairs& Query() const { return FQuery; }
    const TFieldPairs& Form() const { return FForm; }
    const std::vector<TUploadedFile>& Files() const { return FFiles; }

    // A body that could not be read (bad JSON, a JSON body that is no
    // object); empty when the body was fine.
    const QString& BodyError() const { return FBodyError; }

    // The first form field of that name, else the first query pair.
    QString Value(const QString& name) const;
    bool Has(const QString& name) const;
    // The logged-in user's token ("Token" of the query); empty for nobody.
    QString Token() const;
    // The client's address, for limits per client ("" when not from the network).
    const QString& Remote() const { return FRemote; }

    // The pairs that a signature covers: the form fields (file fields by
    // their file name) when the form carries the signature, else the query.
    TFieldPairs SignedPairs() const;
    bool IsSigned() const;

    // '+' and %XX decoding of one query or form component; a bad escape stays as it is.
    static QString DecodeComponent(const std::string& text);
    static TFieldPairs ParseQueryText(const std::string& text);

private:
    void ReadBody(const std::string& contentType, const std::string& body);
    void ReadJsonBody(const std::string& body);

    TFieldPairs FQuery;
    TFieldPairs FForm;
    std::vector<TUploadedFile> FFiles;
    QString FBodyError;
    QString FRemote;
};

} // namespace PlvService
