#pragma once
// Addresses go to logs only through MaskUrlSecrets: the values of tokens,
// passwords, keys and signatures and any user information are replaced by "***".
#include <QString>

// True for a query name that carries a secret ("Token", "sign", "password"...),
// in any letter case.
bool IsSecretParameterName(const QString& name);
QString MaskUrlSecrets(const QString& url);
