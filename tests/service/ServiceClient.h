#pragma once
// Raw HTTP calls to a running service, so that tests can send exactly what a
// client might, well-formed or not.
#include "TServiceProcess.h"

#include <httplib.h>
#include <rapidjson/document.h>

#include <QString>

#include <string>

struct TRawReply {
    int Status = 0; // 0: no reply at all
    std::string Body;
    rapidjson::Document Json;

    bool IsJsonObject() const { return Json.IsObject(); }
    int Code() const { return IsJsonObject() && Json.HasMember("code") && Json["code"].IsInt() ? Json["code"].GetInt() : -999; }
    QString Message() const
    {
        return IsJsonObject() && Json.HasMember("message") && Json["message"].IsString()
            ? QString::fromUtf8(Json["message"].GetString())
            : QString();
    }
};

class TServiceClient {
public:
    // readSeconds: longer for requests that run a child process (an export).
    explicit TServiceClient(const TServiceProcess& service, int readSeconds = 120) : FClient("127.0.0.1", service.Port())
    {
        FClient.set_connection_timeout(10);
        FClient.set_read_timeout(readSeconds);
    }

    // path: below the service base, with its query ("/message/all?Token=a").
    TRawReply Get(const std::string& path) { return Read(FClient.Get(Below(path))); }
    TRawReply Post(const std::string& path, const httplib::MultipartFormDataItems& items)
    {
        return Read(FClient.Post(Below(path), items));
    }
    TRawReply PostBody(const std::string& path, const std::string& body, const std::string& contentType)
    {
        return Read(FClient.Post(Below(path), body, contentType));
    }
    // Any method and a path not below the base.
    TRawReply Send(const std::string& method, const std::string& fullPath)
    {
        httplib::Request request;
        request.method = method;
        request.path = fullPath;
        return Read(FClient.send(request));
    }

    static httplib::MultipartFormData Field(const std::string& name, const std::string& value)
    {
        return {name, value, "", ""};
    }
    static httplib::MultipartFormData File(const std::string& name, const std::string& content, const std::string& fileName)
    {
        return {name, content, fileName, "application/octet-stream"};
    }

private:
    static std::string Below(const std::string& path) { return "/v5" + path; }

    static TRawReply Read(const httplib::Result& result)
    {
        TRawReply reply;
        if (!result)
            return reply;
        reply.Status = result->status;
        reply.Body = result->body;
        reply.Json.Parse(reply.Body.c_str());
        return reply;
    }

    httplib::Client FClient;
};
