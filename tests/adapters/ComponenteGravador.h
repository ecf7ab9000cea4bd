// A strict recording stand-in for one platform release's components: the
// engine factory, the administration engine with its users and lists, and the
// data service. Every call is recorded with its arguments' types, by-reference
// flags and values; each release's argument counts and widths are enforced as
// the platform enforces them (450 for a wrong count, 13 for a wrong type,
// width or by-reference flag); answers and failures come from a script.
#pragma once

#include "contract/Erro.h"
#include "contract/Objecto.h"
#include "contract/Registo.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace gravador {

// An argument as the record shows it: "ByRef Long 1", "Integer 0",
// "Object Nothing", "String abc".
QString Descreve(const orv::Variante& valor);

// What the test tells the components to answer, and what they recorded.
struct Guiao {
    // ---- script
    int32_t utilizadores = 1;                    // ListaUtilizadores.Count
    std::map<QString, int32_t> utilizadoresPorInstancia;  // overrides, by the engine's instance name
    orv::Variante codigoLogin = int32_t{0};      // what Login returns
    bool administrador = true;                   // Edita(...).Administrador
    QString instanciaCatalogo;                   // non-empty: CriaMotorAdm hands this spelling back
    QString utilizadorCatalogo;                  // non-empty: Login hands this spelling back
    std::optional<int32_t> linhaDevolvida;       // the data service writes it through a by-reference line
    std::set<QString> naoInstaladas;             // class identifiers that cannot be created (429)
    std::map<QString, orv::Erro> erros;          // member name -> the error its call raises

    // ---- record
    QStringList criadas;                         // class identifiers created, in order
    QStringList chamadas;                        // "Class.Member(arg, arg)", in order
    std::map<QString, int> vivos;                // live objects by kind: "Fabrica", "Motor", "Servico"
    const orv::Objecto* ultimaLista = nullptr;   // the last company collection handed out (identity only)

    int Vivos(const QString& tipo) const;
    // The calls of one member, in order.
    QStringList ChamadasDe(const QString& membro) const;
};

// The components of every release, registered under their class identifiers
// for the life of this object, all writing to one script.
class Instalacao {
public:
    Instalacao();
    ~Instalacao();
    Instalacao(const Instalacao&) = delete;
    Instalacao& operator=(const Instalacao&) = delete;

    Guiao& G() { return *mGuiao; }

private:
    std::shared_ptr<Guiao> mGuiao;
    std::vector<std::unique_ptr<orv::RegistoTemporario>> mRegistos;
};

}  // namespace gravador
