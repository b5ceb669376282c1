#pragma once
// Reading what the service says about cloud projects: the list of "My cloud
// projects" and the reply to a publication. Replies come from outside: an
// address that is not http or https is no address, a number that is none
// is refused, and a publication reply without its address (or, for phone
// and tablet projects, its access code) is a failure, never "published".
#include "base/web/TJsonReply.h"
#include "model/cloud/UCloudProjectInfo.h"

#include <QString>

#include <vector>

class TCloudProjectList {
public:
    // The records of the "projects" array in reply order; false with a
    // message when the reply holds no such array.
    static bool Parse(const TJsonReply& reply, std::vector<TCloudProjectInfo>& projects, QString& error);
    static TCloudProjectInfo ParseProject(const TJsonReply& item);
    // Fills the publication fields of the record from a publish reply.
    static bool ReadPublishReply(const TJsonReply& reply, TCloudProjectInfo& info, QString& error);
    // An absolute http or https address with a host.
    static bool IsWebAddress(const QString& text);
};
