#pragma once
// Passwords at rest: PBKDF2-HMAC-SHA256 with a random salt per account, and
// the secure random tokens handed out at login. Nothing here keeps a
// password or a token in clear beyond the call.
#include <QByteArray>
#include <QString>

namespace PlvService {

class TPasswordHash {
public:
    static constexpr int Iterations = 210000;
    static constexpr int SaltBytes = 16;
    static constexpr int HashBytes = 32;

    // Random bytes from the system's secure generator; raises std::runtime_error when it fails.
    static QByteArray RandomBytes(int count);
    static QByteArray NewSalt() { return RandomBytes(SaltBytes); }
    static QByteArray Derive(const QString& password, const QByteArray& salt, int iterations = Iterations);
    // Constant-time comparison of equal-length digests.
    static bool SameDigest(const QByteArray& a, const QByteArray& b);
    // 256 random bits as hexadecimal text.
    static QString NewToken();
    // What the database keeps of a token: its SHA-256, hexadecimal.
    static QString TokenDigest(const QString& token);
};

} // namespace PlvService
