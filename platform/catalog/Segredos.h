// Users' passwords and data services' access keys, as the catalog keeps them:
// never in clear. Passwords are argon2id strings (salt and cost included);
// access keys, long random values, are kept as a BLAKE2b digest.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// The argon2id string of a password (libsodium's interactive cost).
QString CifraPassword(const QString& password);

// True when the password matches the stored argon2id string. A string that
// is not a valid hash matches nothing.
bool VerificaPassword(const QString& cifra, const QString& password);

// True when the text is an argon2id string as CifraPassword makes them.
bool ECifraPassword(const QString& cifra);

// The 32-byte digest under which an access key is stored.
QByteArray ResumoChave(const QString& chave);

// Compares two digests in constant time.
bool ResumosIguais(const QByteArray& a, const QByteArray& b);

}  // namespace orv
