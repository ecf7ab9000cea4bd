/*
 * Registers makers for the engine factory and data service of each release. Both kinds go through
 * Cria, which opens the catalog anew for each object, checks that the class is installed and hands
 * the catalog over to the new component.
 */
#include "platform/components/ComponentesVersoes.h"

#include "contract/Registo.h"
#include "platform/catalog/Catalogo.h"
#include "platform/components/FabricaMotor.h"
#include "platform/components/ServicoDados.h"

#include <QFileInfo>

namespace orv {

namespace {

enum class Componente { Fabrica, Servico };

RefObjecto Cria(const Versao& versao, Componente componente)
{
    const QString& classe = componente == Componente::Fabrica ? versao.classeFabrica : versao.classeServico;
    const QString pasta = Catalogo::PastaInstalacao();
    // Tested before opening, so that a machine without an installation gets this error and not one
    // from the catalog.
    if (!QFileInfo::exists(Catalogo::FicheiroCatalogo(pasta)))
        Levanta(CodigoErro::ComponenteNaoCria, classe,
                QStringLiteral("ActiveX component can't create object: %1 (there is no ORVANTA installation at %2)")
                    .arg(classe, pasta));
    std::shared_ptr<Catalogo> catalogo = Catalogo::Abre(pasta, Catalogo::Modo::Leitura);
    if (!catalogo->ClasseInstalada(classe))
        Levanta(CodigoErro::ComponenteNaoCria, classe,
                QStringLiteral("ActiveX component can't create object: %1 (release %2 is not installed at %3)")
                    .arg(classe, versao.codigo, pasta));
    if (componente == Componente::Fabrica) return std::make_shared<FabricaMotor>(versao, std::move(catalogo));
    return std::make_shared<ServicoDados>(versao, std::move(catalogo));
}

}  // namespace

void RegistaComponentesVersoes()
{
    for (const Versao& versao : Versoes()) {
        // The makers keep a reference to the table row, not a copy; this holds because the table
        // behind Versoes() lasts as long as the program.
        RegistoClasses::Global().Regista(versao.classeFabrica, [&versao] { return Cria(versao, Componente::Fabrica); });
        RegistoClasses::Global().Regista(versao.classeServico, [&versao] { return Cria(versao, Componente::Servico); });
    }
}

}  // namespace orv
