// The components an installation holds: class identifiers and access keys.
#include "platform/catalog/Catalogo.h"
#include "platform/catalog/Segredos.h"

namespace orv {

bool Catalogo::ClasseInstalada(const QString& classId)
{
    // Only the presence of a row counts, so the query selects a constant and the first step
    // already gives the answer.
    Instrucao i(mBd, "SELECT 1 FROM classes WHERE class_id = ?1");
    i.Liga(1, classId);
    return i.Passo();
}

QStringList Catalogo::ClassesInstaladas()
{
    Instrucao i(mBd, "SELECT class_id FROM classes ORDER BY class_id");
    QStringList classes;
    while (i.Passo()) classes << i.Texto(0);
    return classes;
}

bool Catalogo::VersaoInstalada(const Versao& versao)
{
    // Both identifiers must be there: a release with only its factory or only its service
    // registered counts as not installed.
    return ClasseInstalada(versao.classeFabrica) && ClasseInstalada(versao.classeServico);
}

void Catalogo::InstalaVersao(const Versao& versao, const QStringList& chaves)
{
    // Refused before the transaction starts: the old keys are deleted below, and with none to
    // replace them ChaveAceite would turn down every key.
    if (chaves.isEmpty()) LevantaValorInvalido(QStringLiteral("Release %1 needs at least one access key").arg(versao.codigo));
    Transaccao t(mBd);
    for (const QString& classe : {versao.classeFabrica, versao.classeServico}) {
        // Installing a release again updates the row instead of failing on the identifier already
        // there.
        Instrucao i(mBd, "INSERT INTO classes (class_id, release) VALUES (?1, ?2) "
                         "ON CONFLICT (class_id) DO UPDATE SET release = excluded.release");
        i.Liga(1, classe).Liga(2, versao.codigo).Executa();
    }
    Instrucao(mBd, "DELETE FROM access_keys WHERE class_id = ?1").Liga(1, versao.classeServico).Executa();
    for (const QString& chave : chaves) {
        // A key listed twice gives the same hash twice, and OR IGNORE skips the second row.
        Instrucao i(mBd, "INSERT OR IGNORE INTO access_keys (class_id, key_hash) VALUES (?1, ?2)");
        i.Liga(1, versao.classeServico).Liga(2, ResumoChave(chave)).Executa();
    }
    t.Confirma();
}

void Catalogo::RemoveVersao(const Versao& versao)
{
    Transaccao t(mBd);
    for (const QString& classe : {versao.classeFabrica, versao.classeServico})
        Instrucao(mBd, "DELETE FROM classes WHERE class_id = ?1").Liga(1, classe).Executa();
    t.Confirma();
}

bool Catalogo::ChaveAceite(const QString& classeServico, const QString& chave)
{
    const QByteArray resumo = ResumoChave(chave);
    // A class with no keys yields no rows and so accepts nothing. In the loop the comparison
    // stands to the left of the ||; the other way round, it would be skipped once a key had
    // matched.
    Instrucao i(mBd, "SELECT key_hash FROM access_keys WHERE class_id = ?1");
    i.Liga(1, classeServico);
    // Every stored key is compared, in constant time, whatever matches first.
    bool aceite = false;
    while (i.Passo()) aceite = ResumosIguais(i.Blob(0), resumo) || aceite;
    return aceite;
}

}  // namespace orv
