/*
 * Turns passwords and access keys into forms that can be stored and checked without the original,
 * using libsodium. A password gets a fresh random salt, so hashing it twice gives two different
 * strings and a match has to go through VerificaPassword. A key's digest has no salt, so the same
 * key gives the same bytes again and ResumosIguais can compare two digests. The functions that
 * hash, or parse a hash, start the library first.
 */
#include "platform/catalog/Segredos.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"

#include <sodium.h>

namespace orv {

namespace {
const QString kOrigem = QStringLiteral("ORVANTA.Catalogo");

void IniciaSodium()
{
    // Safe to call again; it only fails when the system has no random source.
    if (sodium_init() < 0)
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, TextoPlataforma(8249, "The cryptography library cannot start"));
}
}  // namespace

QString CifraPassword(const QString& password)
{
    IniciaSodium();
    const QByteArray utf8 = password.toUtf8();
    char cifra[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(cifra, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, QStringLiteral("Not enough memory to hash a password"));
    // libsodium ends the string with a NUL and writes only ASCII, so Latin-1 keeps it whole.
    return QString::fromLatin1(cifra);
}

bool VerificaPassword(const QString& cifra, const QString& password)
{
    IniciaSodium();
    const QByteArray guardada = cifra.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(guardada.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

// The prefix is tested as well because the cost check alone also accepts argon2i strings.
bool ECifraPassword(const QString& cifra)
{
    IniciaSodium();
    const QByteArray guardada = cifra.toLatin1();
    // -1: not a hash of this algorithm; 0 or 1: one, of this cost or another.
    return cifra.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)) &&
           crypto_pwhash_str_needs_rehash(guardada.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

QByteArray ResumoChave(const QString& chave)
{
    IniciaSodium();
    const QByteArray utf8 = chave.toUtf8();
    QByteArray resumo(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(resumo.data()), static_cast<size_t>(resumo.size()),
                       reinterpret_cast<const unsigned char*>(utf8.constData()), static_cast<size_t>(utf8.size()),
                       nullptr, 0);
    return resumo;
}

bool ResumosIguais(const QByteArray& a, const QByteArray& b)
{
    // Sizes go first: sodium_memcmp reads the same count of bytes from both arrays.
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

}  // namespace orv
