// One row of a catalog query, read as strictly as the catalog writes it. A
// row edited by hand that holds what writing refuses is refused where it is
// read, naming the file, the table, the row and the value: never used in some
// other form (a relative folder, a number cut to fewer bits, text whose bytes
// are not UTF-8 turned into other characters).
#pragma once

#include "contract/Erro.h"
#include "platform/base/Sqlite.h"

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace orv {

class LinhaCatalogo {
public:
    // A column that tells the row apart, for the message.
    struct Chave {
        const char* nome;
        int coluna;
        bool texto = false;  // shown quoted
    };

    // `chaves` (up to three) name the row as someone editing the file finds it.
    LinhaCatalogo(const BdSqlite& bd, const Instrucao& instrucao, const char* tabela, std::initializer_list<Chave> chaves);

    // The text of a column (empty for NULL); refused when its bytes are not UTF-8.
    QString Texto(int coluna, const char* nome) const;
    // A whole number of 32 bits; refused for anything else: NULL, text, a
    // fraction, a number of more bits.
    int32_t Inteiro32(int coluna, const char* nome) const;
    // 0 or 1, as the catalog writes flags.
    bool Booleano(int coluna, const char* nome) const;

    // Runs the checks writing makes; an error they raise is raised again as
    // CatalogoInvalido, naming the file and the row.
    template <class F>
    void Verifica(F&& verifica) const
    {
        try {
            verifica();
        } catch (const Erro& e) {
            Recusa(e.Descricao());
        }
    }

    // Raises CatalogoInvalido: the row holds a value the catalog does not accept.
    [[noreturn]] void Recusa(const QString& porque) const;

private:
    const BdSqlite& mBd;
    const Instrucao& mInstrucao;
    const char* mTabela;
    std::array<Chave, 3> mChaves{};
    size_t mContaChaves = 0;
};

}  // namespace orv
