#include "platform/catalog/LinhaCatalogo.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"
#include "platform/catalog/Nomes.h"

#include <QStringList>

#include <algorithm>

namespace orv {

namespace {

// An optional '-' and then at least one ASCII digit: "-12" passes, while "", "-", "+5" and "1.5"
// do not. Size is left to the caller.
bool EInteiro(QByteArrayView bytes)
{
    const qsizetype inicio = bytes.startsWith('-') ? 1 : 0;
    return bytes.size() > inicio &&
           std::all_of(bytes.begin() + inicio, bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LinhaCatalogo::LinhaCatalogo(const BdSqlite& bd, const Instrucao& instrucao, const char* tabela,
                             std::initializer_list<Chave> chaves)
    : mBd(bd), mInstrucao(instrucao), mTabela(tabela)
{
    for (const Chave& c : chaves)
        if (mContaChaves < mChaves.size()) mChaves[mContaChaves++] = c;
}

QString LinhaCatalogo::Texto(int coluna, const char* nome) const
{
    // The bytes as stored: SQLite hands a text's bytes out as they are.
    const QByteArrayView bytes = mInstrucao.Bytes(coluna);
    if (!bytes.isValidUtf8())
        Recusa(TextoPlataforma(8242, "The @1@ @2@ is not UTF-8 text", {QString::fromLatin1(nome), CitaBytes(bytes.toByteArray())}));
    return QString::fromUtf8(bytes);
}

int32_t LinhaCatalogo::Inteiro32(int coluna, const char* nome) const
{
    // Read as text, so that no conversion of SQLite's can hide what is there.
    const QByteArrayView bytes = mInstrucao.Bytes(coluna);
    bool ok = EInteiro(bytes);
    const qlonglong valor = ok ? bytes.toLongLong(&ok) : 0;
    if (!ok || valor < INT32_MIN || valor > INT32_MAX)
        Recusa(TextoPlataforma(8243, "The @1@ @2@ is not a whole number of 32 bits",
                               {QString::fromLatin1(nome),
                                mInstrucao.ENulo(coluna) ? QStringLiteral("NULL") : CitaBytes(bytes.toByteArray())}));
    return static_cast<int32_t>(valor);
}

bool LinhaCatalogo::Booleano(int coluna, const char* nome) const
{
    const QByteArrayView bytes = mInstrucao.Bytes(coluna);
    if (bytes != "0" && bytes != "1")
        Recusa(TextoPlataforma(8244, "The @1@ flag @2@ is neither 0 nor 1",
                               {QString::fromLatin1(nome),
                                mInstrucao.ENulo(coluna) ? QStringLiteral("NULL") : CitaBytes(bytes.toByteArray())}));
    return bytes == "1";
}

void LinhaCatalogo::Recusa(const QString& porque) const
{
    QStringList chaves;
    for (size_t k = 0; k < mContaChaves; ++k) {
        const QByteArray valor = mInstrucao.Blob(mChaves[k].coluna);
        chaves << QLatin1String(mChaves[k].nome) + u' ' +
                      (mChaves[k].texto || !EInteiro(valor) ? CitaBytes(valor) : QString::fromLatin1(valor));
    }
    Levanta(ErroPlataforma::CatalogoInvalido, QStringLiteral("ORVANTA.Catalogo"),
            TextoPlataforma(8241, "The catalog @1@ holds a row it does not accept, in table @2@ (@3@): @4@. Correct or "
                                  "remove that row (orvanta-admin never writes one like it)",
                            {mBd.Ficheiro(), QString::fromLatin1(mTabela), chaves.join(QStringLiteral(", ")), porque}));
}

}  // namespace orv
