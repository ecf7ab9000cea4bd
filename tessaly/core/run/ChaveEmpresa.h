// Company rows: how a row is read from the platform's company collection and
// the key that carries the company (and, in the third product line, the
// fiscal year) from the company list to the run.
#pragma once

#include "contract/Variante.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace tessaly {

// Third-line codes are exactly this long: the run reads the year from the
// characters after them.
inline constexpr int kTamanhoCodigoTerceiraLinha = 3;

struct LinhaEmpresa {
    QString chave;   // "E" + code (+ year)
    QString texto;   // the code
    QString sub1;    // the name, or the year in the third line
    QString sub2;    // the name in the third line
};

struct EmpresaDaChave {
    QString codigo;
    std::optional<int16_t> ano;
};

QString ChaveEmpresa(const QString& codigo, std::optional<int16_t> ano = std::nullopt);
// Reads a key back: the code is everything after the "E", or in the third
// line the three characters after it and the year the rest (error 13 when the
// year is not a number, 6 when it does not fit 16 bits).
EmpresaDaChave LeChaveEmpresa(const QString& chave, bool terceiraLinha);

// Reads the elements of a company collection in order, one row each, by the
// names Codigo, IDNome and (third line) Ano, and hands every row to `linha`,
// its name's control characters replaced (SemCaracteresControlo). Raises on
// the first element that lacks a property, whose code holds a control
// character, whose key repeats an earlier one, or (third line) whose code is
// not exactly three characters or whose year does not fit in 16 bits; the
// rows handed over before stay handed over.
void LeEmpresas(const orv::Variante& colecao, bool terceiraLinha, const std::function<void(LinhaEmpresa&&)>& linha);

}  // namespace tessaly
