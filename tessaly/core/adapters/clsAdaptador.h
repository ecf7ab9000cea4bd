// The release adapter: binds to an instance of its release, checks an
// administrator's login, lists the companies and opens the platform through
// the release's own engine factory and data service. One body for the nine
// releases, instantiated over each release's row of DiferencasVersoes.h; the
// nine are classes of their own with no common base, named at the end.
//
// The row gives the adapter its shape: a main-line release, whose engine
// factory and data service are lent the product line, takes `enuLinha` in
// Inicializa and AbrePlataforma; the other lines take none.
#pragma once

#include "contract/Variante.h"
#include "tessaly/core/adapters/DiferencasVersoes.h"
#include "tessaly/core/adapters/RotinasAdaptador.h"

#include <QString>
#include <cstdint>
#include <string_view>

namespace tessaly {

template <const DiferencasVersoes::Versao& V>
class clsAdaptador final {
    using Forma = DiferencasVersoes::FormaArgumento;

public:
    // True for a main-line release: Inicializa and AbrePlataforma take the product line.
    static constexpr bool kLinhaPrincipal = V.linhaMotor.forma == Forma::PorReferencia;
    static_assert((V.linhaServico.forma == Forma::PorReferencia) == kLinhaPrincipal,
                  "a release lends the product line to both its engine factory and its data service, or to neither");
    static_assert(V.linhaServico.forma != Forma::Nenhum,
                  "the data service's AbrePlataforma always takes a product line before the key");
    static_assert(V.argumentoLista.forma != Forma::PorReferencia, "the company list takes no product line");

    // The class's name, as the release table shows it.
    static constexpr const char* kClasse = V.classe;
    // True when the engine lists one element per company and fiscal year.
    static constexpr bool kListaExercicios = std::string_view(V.lista) == "ListaExercicios";

    clsAdaptador() = default;
    clsAdaptador(const clsAdaptador&) = delete;
    clsAdaptador& operator=(const clsAdaptador&) = delete;

    // The instance name given to the last Inicializa, as the platform spells it.
    QString Instancia() const { return mstrInstancia; }

    // Binds to the instance and makes its engine. The name is kept even when
    // that fails; a failure drops any engine bound before and raises.
    void Inicializa(const QString& strInstancia, int32_t enuLinha)
        requires kLinhaPrincipal
    {
        mstrInstancia = strInstancia;
        CarregaMotor(enuLinha);
    }
    void Inicializa(const QString& strInstancia)
        requires(!kLinhaPrincipal)
    {
        mstrInstancia = strInstancia;
        CarregaMotor();
    }

    // True when the instance has at least one user.
    bool ExistemUtilizadores() { return RotinasAdaptador::ExistemUtilizadores(mobjMotor); }

    // True only for an administrator whom the platform accepts. Shows its own
    // message for each refusal and never raises.
    bool ValidaLogin(const QString& strUtilizador, const QString& strPassword)
    {
        return RotinasAdaptador::ValidaLogin(mobjMotor, strUtilizador, strPassword, V.textoPalavraChave);
    }

    // The engine's collection of companies (Codigo, IDNome), or, where it
    // lists fiscal years, one element per company and year (Codigo, Ano, IDNome).
    orv::Variante ListaEmpresas()
    {
        return RotinasAdaptador::ListaEmpresas(mobjMotor, QString::fromLatin1(V.lista),
                                               RotinasAdaptador::Constante(V.argumentoLista));
    }

    // A new data service, opened for the release; the caller closes it. The
    // service may change the caller's `enuLinha`.
    orv::Variante AbrePlataforma(int32_t& enuLinha)
        requires kLinhaPrincipal
    {
        RotinasAdaptador::Emprestimo linha(enuLinha);
        return RotinasAdaptador::AbrePlataforma(QString::fromLatin1(V.servico), linha.Referencia(), V.chave);
    }
    orv::Variante AbrePlataforma()
        requires(!kLinhaPrincipal)
    {
        return RotinasAdaptador::AbrePlataforma(QString::fromLatin1(V.servico),
                                                *RotinasAdaptador::Constante(V.linhaServico), V.chave);
    }

private:
    void CarregaMotor(int32_t& enuLinha)
        requires kLinhaPrincipal
    {
        RotinasAdaptador::Emprestimo linha(enuLinha);
        RotinasAdaptador::CarregaMotor(mobjMotor, QString::fromLatin1(V.fabrica), linha.Referencia(), mstrInstancia);
    }
    void CarregaMotor()
        requires(!kLinhaPrincipal)
    {
        RotinasAdaptador::CarregaMotor(mobjMotor, QString::fromLatin1(V.fabrica),
                                       RotinasAdaptador::Constante(V.linhaMotor), mstrInstancia);
    }

    orv::Variante mobjMotor{orv::RefObjecto()};
    QString mstrInstancia;
};

// The nine release adapters, one per row of the table of differences.
using clsA1 = clsAdaptador<DiferencasVersoes::kA1>;
using clsA2 = clsAdaptador<DiferencasVersoes::kA2>;
using clsA3 = clsAdaptador<DiferencasVersoes::kA3>;
using clsA4 = clsAdaptador<DiferencasVersoes::kA4>;
using clsA5 = clsAdaptador<DiferencasVersoes::kA5>;
using clsA6 = clsAdaptador<DiferencasVersoes::kA6>;
using clsB1 = clsAdaptador<DiferencasVersoes::kB1>;
using clsB2 = clsAdaptador<DiferencasVersoes::kB2>;
using clsC1 = clsAdaptador<DiferencasVersoes::kC1>;

}  // namespace tessaly
// The adapters keep their own names, as the platform's releases know them.
using tessaly::clsA1;
using tessaly::clsA2;
using tessaly::clsA3;
using tessaly::clsA4;
using tessaly::clsA5;
using tessaly::clsA6;
using tessaly::clsB1;
using tessaly::clsB2;
using tessaly::clsC1;
