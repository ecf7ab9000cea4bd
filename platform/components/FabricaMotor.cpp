#include "platform/components/FabricaMotor.h"

#include "platform/components/ArgumentoLinha.h"
#include "platform/components/MotorAdm.h"

namespace orv {

FabricaMotor::FabricaMotor(const Versao& versao, std::shared_ptr<Catalogo> catalogo)
    : mVersao(versao), mCatalogo(std::move(catalogo))
{
    Membro(QStringLiteral("CriaMotorAdm"), [this](Argumentos& a) { return CriaMotorAdm(a); });
}

// CriaMotorAdm([product line,] object, instance by reference): the product
// line as the release takes it (none in two releases), an object reference
// the engine does not use, and the instance name, which comes back spelled as
// the catalog holds it.
Variante FabricaMotor::CriaMotorAdm(Argumentos& a)
{
    const int primeiro = ArgumentosDaLinha(mVersao.linhaFabrica);
    a.ExigeConta(primeiro + 2);
    const int32_t linha = LeLinha(a, 0, mVersao.linhaFabrica, mVersao);
    a.ExigeValor(primeiro, TipoVariante::Objecto);
    Variante& nome = a.ExigeReferencia(primeiro + 1, TipoVariante::Texto);
    VerificaLinha(mVersao, linha, NomeClasse());
    Instancia instancia = mCatalogo->ExigeInstancia(mVersao.codigo, linha, nome.Texto(), NomeClasse());
    nome.Atribui(instancia.nome);
    return Variante(std::make_shared<MotorAdm>(mVersao, mCatalogo, std::move(instancia)));
}

}  // namespace orv
