#pragma once
// A user's feedback posted to the service's feedback address: the text, an
// optional contact and at most one attachment of limited size. The contact
// is the user's own data: it goes only into the request's form, never into
// an address or a log.
#include "base/web/TParamHeaders.h"

#include <QString>

#include <functional>

struct TUserFeedbackContent {
    QString Description;
    QString Contact;
    QString AttachmentPath; // empty for none
    QString Token; // the session of the logged-in user
};

class TUserFeedback {
public:
    // The text's length in characters, both ends included.
    static constexpr int MinLength = 11;
    static constexpr int MaxLength = 999;
    static constexpr qint64 MaxAttachmentBytes = 10 * 1024 * 1024;

    using TDoneProc = std::function<void(bool sent, const QString& message)>;

    static bool IsValidLength(const QString& description);
    // Empty when the content may be sent, else why not (English).
    static QString Check(const TUserFeedbackContent& content);
    // The form fields, in posting order.
    static TParamHeaders Fields(const TUserFeedbackContent& content);
    // The feedback address below the service base.
    static QString URL();
    // Checks, then posts in the background; done runs on the main thread
    // with the service's answer (or why nothing was sent).
    static void Send(const TUserFeedbackContent& content, const TDoneProc& done);
};
