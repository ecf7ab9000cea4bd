/*
 * Fetches resource texts and written-out amounts by calling methods by name on a late-bound
 * object. Each lookup asks EscolheObjecto for its target: the shared object between
 * IniciaFuncoesGlobais and TerminaFuncoesGlobais, otherwise a new one that lasts for that call.
 * Failures of whatever kind leave through orv::CapturaErro, so callers see them in one form.
 */
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include "contract/Erro.h"
#include "contract/Registo.h"

namespace StdGlobalizacao {

namespace {

// Module state: the shared object, when one has been started, and the
// caller's error saved across a lookup.
struct Estado {
    // True only once `objecto` has been created, so a lookup never picks a shared object that
    // failed to start.
    bool partilhado = false;
    orv::RefObjecto objecto;
    orv::EstadoErro erroGuardado;
};

Estado& Modulo()
{
    // Built at the first call, so it does not depend on the order in which files initialise their
    // statics.
    static Estado estado;
    return estado;
}

const QString kClasse = QStringLiteral("TarvendA6.StdGlobalFunctions");

orv::RefObjecto EscolheObjecto()
{
    return Modulo().partilhado ? Modulo().objecto : CriaFuncoesGlobais();
}

}  // namespace

orv::RefObjecto CriaFuncoesGlobais()
{
    return orv::CriaObjecto(kClasse);
}

QString DaTextoRecurso(const QString& modulo, int32_t numero, int32_t idioma)
{
    Modulo().erroGuardado = orv::ErroActual();
    try {
        QString texto;
        {
            orv::Variante objecto(EscolheObjecto());
            // Named copies, because Referencia needs variables that outlive the call; anything
            // written back lands here, not in the caller's arguments.
            orv::Variante m(modulo), n(numero), i(idioma);
            texto = orv::Chama(objecto, QStringLiteral("DaResString"), orv::Variante::Referencia(m),
                               orv::Variante::Referencia(n), orv::Variante::Referencia(i))
                        .ComoTexto();
        }  // the object is released here, before the caller's error comes back
        // Reached only on success; a failure skips it, so the lookup's own error stays current.
        orv::ErroActual() = Modulo().erroGuardado;
        return texto;
    } catch (...) {
        throw orv::CapturaErro();
    }
}

QString DaTextoOuDefeito(const QString& modulo, int32_t numero, int32_t idioma, const QString& defeito)
{
    QString texto = DaTextoRecurso(modulo, numero, idioma);
    return texto.isEmpty() ? defeito : texto;
}

void TerminaFuncoesGlobais()
{
    Modulo().partilhado = false;
    Modulo().objecto.reset();
}

void IniciaFuncoesGlobais()
{
    // A second start drops the earlier object before creating its successor.
    TerminaFuncoesGlobais();
    try {
        Modulo().objecto = CriaFuncoesGlobais();
        Modulo().partilhado = true;
    } catch (...) {
        Modulo().objecto.reset();
        Modulo().partilhado = false;
        throw orv::CapturaErro();
    }
}

void DefineEmTestes(bool valor)
{
    // Without a shared object there is nothing to keep the flag: the next lookup would create a
    // fresh one.
    if (!Modulo().partilhado) return;
    orv::DefineMembro(orv::Variante(Modulo().objecto), QStringLiteral("EmTestes"), valor);
}

QString DaValorExtenso(double valor, const QString& texto1, const QString& texto2, int32_t numero)
{
    // Unlike DaTextoRecurso, this does not save or put back the caller's current error.
    try {
        orv::Variante objecto(EscolheObjecto());
        orv::Variante v(valor), t1(texto1), t2(texto2), n(numero);
        return orv::Chama(objecto, QStringLiteral("ParaExtenso"), orv::Variante::Referencia(v),
                          orv::Variante::Referencia(t1), orv::Variante::Referencia(t2), orv::Variante::Referencia(n))
            .ComoTexto();
    } catch (...) {
        throw orv::CapturaErro();
    }
}

}  // namespace StdGlobalizacao
