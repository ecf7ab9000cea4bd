/*
 * Counts a report's outcomes and puts them into localised texts, joined as lines. ResumoFalhas
 * gives the counts alone; ResumoCompleto adds a line for each failed company, made from
 * NomeEmpresaResumo and PrimeiroErroResumo. A text that cannot be had becomes an empty string
 * instead of an exception, so it does not cost the caller the rest of the summary.
 */
#include "tessaly/core/orchestration/ResumoRun.h"

#include "contract/Erro.h"
#include "contract/ItemErro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include <QStringList>
#include <algorithm>

namespace tessaly {

namespace {

// A text of the summary, with its counts; empty when it cannot be had, the
// current error as it was.
QString Formata(int32_t numero, std::initializer_list<int32_t> contas)
{
    // The lookup may change the current error before it throws, so a copy is taken first.
    const orv::EstadoErro antes = orv::ErroActual();
    try {
        std::vector<orv::Variante> valores(contas.begin(), contas.end());
        return StdGlobalizacao::FormataTexto(
            StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma), valores);
    } catch (...) {
        orv::ErroActual() = antes;
        return QString();
    }
}

int32_t Conta(const Relatorio& relatorio, Desfecho desfecho)
{
    return static_cast<int32_t>(ContaDesfecho(relatorio, desfecho));
}

}  // namespace

QString NomeEmpresaResumo(const DesfechoEmpresa& e)
{
    const QString codigo = e.ano ? QStringLiteral("%1/%2").arg(e.codigo).arg(*e.ano) : e.codigo;
    return QStringLiteral("%1 - %2").arg(codigo, e.nome);
}

QString PrimeiroErroResumo(const DesfechoEmpresa& empresa)
{
    if (empresa.erros.empty()) return QString();
    // Items that only inform are passed over; when the list holds nothing else, its first item is
    // used, so a list with items still gives a text.
    const auto erro = std::find_if(empresa.erros.cbegin(), empresa.erros.cend(), [](const ErroEmpresa& e) { return !e.SoInforma(); });
    const ErroEmpresa& item = erro != empresa.erros.cend() ? *erro : empresa.erros.front();
    // One line, however many the engine's description holds.
    const QString texto = orv::TextoDoItem(item).replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
    // The number goes in first, since it can hold no "%2" for the second call to fill.
    return QStringLiteral("%1 - %2").arg(item.nativo).arg(texto.trimmed());
}

QString ResumoFalhas(const Relatorio& relatorio)
{
    const int32_t falhas = Conta(relatorio, Desfecho::Falha);
    if (falhas == 0) return QString();
    // With 5 succeeded, 2 failed and 3 not run: 8139 gets 5 and 2, then 8140 gets 3 on a second
    // line.
    QString resumo = Formata(8139, {Conta(relatorio, Desfecho::Sucesso), falhas});
    if (const int32_t naoExecutadas = Conta(relatorio, Desfecho::NaoExecutada); naoExecutadas > 0)
        resumo += QStringLiteral("\r\n") + Formata(8140, {naoExecutadas});
    return resumo;
}

QString ResumoCompleto(const Relatorio& relatorio)
{
    // The mode decides which outcome counts as a failure; the same value picks the companies
    // listed below.
    const Desfecho falha = relatorio.ensaio ? Desfecho::Inalcancavel : Desfecho::Falha;
    const int32_t falhas = Conta(relatorio, falha);
    QStringList linhas;
    if (relatorio.ensaio)
        linhas.append(Formata(8182, {Conta(relatorio, Desfecho::Alcancavel), falhas}));
    else
        linhas.append(Formata(falhas > 0 ? 8139 : 8180, {Conta(relatorio, Desfecho::Sucesso), falhas}));
    linhas.append(Formata(8140, {Conta(relatorio, Desfecho::NaoExecutada)}));
    for (const DesfechoEmpresa& e : relatorio.empresas) {
        if (e.desfecho != falha) continue;
        QString linha = QStringLiteral("  ") + NomeEmpresaResumo(e);
        if (const QString erro = PrimeiroErroResumo(e); !erro.isEmpty()) linha += QStringLiteral(": ") + erro;
        linhas.append(linha);
    }
    // Drops the lines whose text Formata could not get. Company lines stay, as they begin with two
    // spaces.
    linhas.removeAll(QString());
    return linhas.join(QStringLiteral("\r\n"));
}

}  // namespace tessaly
