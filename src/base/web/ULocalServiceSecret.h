#pragma once
// The signing secret of a service on this computer that keeps it in a
// settings file other than the program's own: a second data folder trying
// team work against the service the first one started. The service names its
// file ("/service/secretfile"); the program reads it only when the file is
// this user's own and nobody else may read or change it, so the secret never
// travels and another user's service cannot hand over a secret of its own.
#include <QString>

class TLocalServiceSecret {
public:
    // The secret for the service at that base ("http://127.0.0.1:PORT/v5"),
    // or empty when the service is not on this computer, does not answer,
    // or names a file the program may not trust. The answer is kept for a
    // few seconds, then the service is asked again.
    static QString For(const QString& serviceBase);

    // The rule for the named file: absolute, a plain file, owned by the
    // user running the program, and closed to group and others.
    static bool IsPrivateFileOfThisUser(const QString& path);
};
