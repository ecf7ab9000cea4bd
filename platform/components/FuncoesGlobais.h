// TarvendA6.StdGlobalFunctions: the platform's global functions — resource
// texts (DaResString), numbers in words (ParaExtenso) and the EmTestes flag.
#pragma once

#include "contract/Objecto.h"

namespace orv {

inline const QString kClasseFuncoesGlobais = QStringLiteral("TarvendA6.StdGlobalFunctions");

class FuncoesGlobais : public ObjectoComMembros {
public:
    // `pastaTextos`: the store's folder; empty for the program's own.
    explicit FuncoesGlobais(QString pastaTextos = QString());
    ~FuncoesGlobais() override;
    QString NomeClasse() const override { return kClasseFuncoesGlobais; }

    // How many objects of this class exist now: lookups create and release
    // one each, and tests check that none is kept.
    static int Vivos();

private:
    QString mPastaTextos;
    bool mEmTestes = false;
};

// A whole number in words, followed by the unit in singular or plural:
// Portuguese for 2070 and 1046, English for any other language.
QString NumeroPorExtenso(double valor, const QString& singular, const QString& plural, int32_t idioma);

}  // namespace orv
