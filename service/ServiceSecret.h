#pragma once
// The request-signing secret that the program and the service share. It
// lives in a settings file of the user ("service.ini" in the program's config
// folder, section "Service", key "signSecret"), never in code; the first of
// the two to start writes a fresh random one.
#include <QString>

namespace PlvService {

class TServiceSecret {
public:
    static QString DefaultFile();
    // Reads the secret; when the file or the key is missing, writes a new
    // random secret (file readable by the user only) and returns it. Raises
    // std::runtime_error when neither works.
    static QString LoadOrCreate(const QString& fileName);
    // The value of the key in the section (names in any letter case); empty when absent.
    static QString ReadKey(const QByteArray& iniText);
};

} // namespace PlvService
