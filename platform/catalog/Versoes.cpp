/*
 * Holds the fixed table of releases and answers lookups into it by code or by class identifier.
 * The table is built on the first call of Versoes() and lives until the program ends, so the
 * references and pointers handed out here stay valid. The lookups scan it in order and return the
 * first match.
 */
#include "platform/catalog/Versoes.h"

#include <algorithm>

namespace orv {

bool Versao::TemLinha(int32_t linha) const
{
    return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}

// Each row needs at least one entry in linhas, because LinhaFixa() takes the front one: 0 for B1
// and 1 for C, the two rows that use Nenhuma.
const std::vector<Versao>& Versoes()
{
    using F = FormaLinha;
    const QStringList curta{QStringLiteral("Short")};
    // DovraneA6 serves two releases of the main line: A6 with the second long
    // key and A4, which has no components of its own, with the first.
    static const std::vector<Versao> versoes{
        {"A0", "MorvexA0.clsCriaMotorAdm", "DovraneA0.Dovrane", {0}, F::Valor32, F::Valor32, false, false, curta},
        {"A1", "MorvexA1.clsCriaMotorAdm", "DovraneA1.Dovrane", {0, 1}, F::Referencia32, F::Referencia32, false, false,
         curta},
        {"A2", "MorvexA2.clsCriaMotorAdm", "DovraneA2.Dovrane", {0, 1}, F::Referencia32, F::Referencia32, false, false,
         curta},
        {"A3", "MorvexA3.clsCriaMotorAdm", "DovraneA3.Dovrane", {0, 1}, F::Referencia32, F::Referencia32, false, false,
         curta},
        {"A5", "MorvexA5.clsCriaMotorAdm", "DovraneA5.Dovrane", {0, 1}, F::Referencia32, F::Referencia32, false, false,
         {QStringLiteral("Long1")}},
        {"A6", "MorvexA6.clsCriaMotorAdm", "DovraneA6.Dovrane", {0, 1}, F::Referencia32, F::Referencia32, true, false,
         {QStringLiteral("Long1"), QStringLiteral("Long2")}},
        {"B1", "MorvexB1.clsCriaMotorAdm", "DovraneB1.Dovrane", {0}, F::Nenhuma, F::Valor16, false, false, curta},
        {"C", "MorvexC.clsCriaMotorAdm", "DovraneC1.Dovrane", {1}, F::Nenhuma, F::Valor16, false, true, curta},
    };
    return versoes;
}

const Versao* VersaoPorCodigo(const QString& codigo)
{
    for (const Versao& v : Versoes())
        if (v.codigo.compare(codigo, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

const Versao* VersaoPorClasse(const QString& classId)
{
    // Either identifier leads to the same row, so "dovranec1.dovrane" finds release C, whose
    // service name cannot be built from its code alone.
    for (const Versao& v : Versoes())
        if (v.classeFabrica.compare(classId, Qt::CaseInsensitive) == 0 ||
            v.classeServico.compare(classId, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

QString CodigosVersoes()
{
    QStringList codigos;
    for (const Versao& v : Versoes()) codigos << v.codigo;
    return codigos.join(QStringLiteral(", "));
}

}  // namespace orv
