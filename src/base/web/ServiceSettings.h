#pragma once
// Where the web service is, which addresses we send to, the client version and
// the signing secret shared with the service.
//
// The secret lives in "service.ini" in the config folder, section "Service",
// key "signSecret" (40 lower-case letters and digits); the program and the
// local service read the same file. When the file or the key is missing, the
// first reader writes a fresh random secret (created atomically, so two
// processes starting together agree on one).
#include <QString>
#include <QUrl>

inline constexpr char DefaultServiceBaseURL[] = "http://127.0.0.1:8457";
inline constexpr char ClientVersionText[] = "3.2.8";

// The base every service endpoint is appended to; DefaultServiceBaseURL until
// the program (from its options) or a test sets another. No trailing "/".
QString ServiceBaseURL();
void SetServiceBaseURL(const QString& url);

// At start-up: the environment variable PLOTVANE_SERVICE_URL (set by ./run.sh
// for the local service it starts) wins over "serviceUrl" in section
// "Service" of the settings file; with neither the default stays.
void ApplyServiceBaseURLSetting();

// 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const QString& host);
// https anywhere, plain http only to a loopback host. Otherwise false with the
// reason in English (for the failure report) in whyNot.
bool IsAllowedRequestURL(const QUrl& url, QString* whyNot = nullptr);

// GetConfigFolder() + "/service.ini".
QString ServiceSettingsFile();
// Reads the secret (creating the file when needed) from ServiceSettingsFile()
// or the given file. Empty only when the file can neither be read nor written.
// SignSecret takes the secret of a service on this computer from the file the
// service names, when that is this user's own private file.
QString SignSecret();
QString SignSecretFrom(const QString& settingsFile);
