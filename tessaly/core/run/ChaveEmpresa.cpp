#include "tessaly/core/run/ChaveEmpresa.h"

#include "contract/Erro.h"
#include "contract/Objecto.h"
#include "tessaly/core/run/CaracteresControlo.h"

#include <QSet>

namespace tessaly {

namespace {
const QString kOrigem = QStringLiteral("Tessaly");
}

QString ChaveEmpresa(const QString& codigo, std::optional<int16_t> ano)
{
    // One allocation: the key is made for every row of the company list.
    QString chave;
    chave.reserve(1 + codigo.size() + (ano ? 6 : 0));
    chave += QLatin1Char('E');
    chave += codigo;
    if (ano) chave += QString::number(*ano);
    return chave;
}

EmpresaDaChave LeChaveEmpresa(const QString& chave, bool terceiraLinha)
{
    if (!terceiraLinha) return {chave.mid(1), std::nullopt};
    const QString ano = chave.mid(1 + kTamanhoCodigoTerceiraLinha);
    const int32_t valor = orv::Variante(ano).ComoInteiro32();
    if (valor < INT16_MIN || valor > INT16_MAX) orv::Levanta(orv::CodigoErro::Transbordo, kOrigem, QStringLiteral("Overflow"));
    return {chave.mid(1, kTamanhoCodigoTerceiraLinha), static_cast<int16_t>(valor)};
}

void LeEmpresas(const orv::Variante& colecao, bool terceiraLinha, const std::function<void(LinhaEmpresa&&)>& linha)
{
    static const QString kCodigo = QStringLiteral("Codigo"), kNome = QStringLiteral("IDNome"), kAno = QStringLiteral("Ano");
    const orv::Colecao& lista = orv::ComoColecao(colecao);
    QSet<QString> chaves;
    chaves.reserve(lista.Conta());
    orv::ParaCada(colecao, [&](const orv::Variante& elemento) {
        LinhaEmpresa l;
        l.texto = orv::Chama(elemento, kCodigo).ComoTexto();
        // The code goes to the run in the key, as it is: it must name the
        // company's database unchanged, so one that could not be shown or
        // logged as it is is refused rather than changed.
        const QString codigoVisivel = SemCaracteresControlo(l.texto);
        if (codigoVisivel != l.texto)
            orv::Levanta(orv::CodigoErro::ChamadaInvalida, kOrigem,
                         QStringLiteral("Company code '%1' holds a control character").arg(codigoVisivel));
        const QString nome = SemCaracteresControlo(orv::Chama(elemento, kNome).ComoTexto());
        if (terceiraLinha) {
            const int32_t ano = orv::Chama(elemento, kAno).ComoInteiro32();
            if (ano < INT16_MIN || ano > INT16_MAX)
                orv::Levanta(orv::CodigoErro::Transbordo, kOrigem,
                             QStringLiteral("Overflow: fiscal year %1 of company %2 does not fit in 16 bits")
                                 .arg(ano)
                                 .arg(l.texto));
            // The key carries the code in three characters: any other length
            // would be read back as another company or another year.
            if (l.texto.size() != kTamanhoCodigoTerceiraLinha)
                orv::Levanta(orv::CodigoErro::ChamadaInvalida, kOrigem,
                             QStringLiteral("Company code '%1' is not %2 characters long")
                                 .arg(l.texto)
                                 .arg(kTamanhoCodigoTerceiraLinha));
            l.chave = ChaveEmpresa(l.texto, static_cast<int16_t>(ano));
            l.sub1 = QString::number(ano);
            l.sub2 = nome;
        } else {
            l.chave = ChaveEmpresa(l.texto);
            l.sub1 = nome;
        }
        const qsizetype antes = chaves.size();
        chaves.insert(l.chave);
        if (chaves.size() == antes)
            orv::Levanta(orv::CodigoErro::ChaveRepetida, kOrigem, QStringLiteral("Key is not unique in collection: %1").arg(l.chave));
        linha(std::move(l));
    });
}

}  // namespace tessaly
