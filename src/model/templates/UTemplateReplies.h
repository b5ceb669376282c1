#pragma once
// The service's template replies read into the catalogue's types. A reply is
// outside input: anything missing reads as 0 or empty, a reply that is no
// object with an integer "code" is a failure, and entries that cannot be
// used (no plain id) are dropped by the catalogue, not here.
#include "model/templates/UAbstractTemplate.h"

#include <QList>

class TJsonReply;

class TTemplateReplies {
public:
    static QList<TTemplateTypeIDItem> Categories(const TJsonReply& reply, TTemplateCategory kind);
    // "templates" (project templates) or "samples" (example projects) of the payload.
    static QList<TAbstractTemplate> Templates(const TJsonReply& reply, TVellTemplateType type);
    // One page of page templates; total: the count over all pages.
    static QList<TAbstractTemplate> Pages(const TJsonReply& reply, int& total);
    static TAbstractTemplate Entry(const TJsonReply& item, TVellTemplateType type);
    // The payload's "URL" and "size" (-1 when not announced) of a download reply.
    static QString DownloadURL(const TJsonReply& reply, qint64& size);
};
