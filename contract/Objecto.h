// Objects called by member name, and the arguments of one call.
#pragma once

#include "contract/Erro.h"
#include "contract/Variante.h"

#include <QString>
#include <QVarLengthArray>
#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace orv {

class Objecto;

// Whether two member or class names are the same name, letter case aside.
// Compares in place: no lowered copy is made of either.
bool MesmoNome(QStringView a, QStringView b);

// The arguments of one call, in order, with the strict checks a component
// makes of them. Every failed check raises 450 (count) or 13 (type) with the
// member's name.
class Argumentos {
public:
    // The object and the member name must outlive the call (they do: both
    // belong to the caller of ChamaMembro).
    Argumentos(const Objecto& alvo, const QString& membro, std::span<Variante> valores);

    int Conta() const { return static_cast<int>(mValores.size()); }
    const QString& Membro() const { return mMembro; }
    // The class of the called object: what every error of the call names.
    QString Origem() const;
    Variante& operator[](int i) { return mValores[static_cast<size_t>(i)]; }
    const Variante& operator[](int i) const { return mValores[static_cast<size_t>(i)]; }

    void ExigeConta(int n) const;
    void ExigeConta(int minimo, int maximo) const;

    // Argument i passed by value with exactly this type.
    void ExigeValor(int i, TipoVariante tipo) const;
    // Argument i passed by reference to a variable of exactly this type.
    Variante& ExigeReferencia(int i, TipoVariante tipo);
    // Argument i of exactly this type, by value or by reference.
    void ExigeTipo(int i, TipoVariante tipo) const;

    // Readers that accept a value or a reference of the given type.
    QString Texto(int i) const;
    int16_t Inteiro16(int i) const;
    int32_t Inteiro32(int i) const;

private:
    [[noreturn]] void Incompativel(int i, const QString& quer) const;

    const Objecto& mAlvo;
    const QString& mMembro;
    std::span<Variante> mValores;
};

// An object of the platform: answers calls by member name. Reading a property
// and calling a method are the same call; writing a property is Define.
class Objecto {
public:
    virtual ~Objecto() = default;
    virtual QString NomeClasse() const = 0;
    virtual Variante Chama(const QString& membro, Argumentos& args);
    virtual void Define(const QString& membro, Argumentos& args, const Variante& valor);
};

// An object whose members are registered by name (matched without regard to
// case). The few members an object has are kept in place and found by a
// short scan: registering them allocates nothing per member, and a call
// lowers no name.
class ObjectoComMembros : public Objecto {
public:
    Variante Chama(const QString& membro, Argumentos& args) override;
    void Define(const QString& membro, Argumentos& args, const Variante& valor) override;

protected:
    using Metodo = std::function<Variante(Argumentos&)>;
    using Escritor = std::function<void(Argumentos&, const Variante&)>;
    void Membro(const QString& nome, Metodo metodo);
    void Escrita(const QString& nome, Escritor escritor);

private:
    template <typename F>
    struct Entrada {
        QString nome;
        F funcao;
    };
    template <typename F>
    using Tabela = QVarLengthArray<Entrada<F>, 6>;
    template <typename F>
    static void Regista(Tabela<F>& tabela, const QString& nome, F funcao);
    template <typename F>
    static const F* Procura(const Tabela<F>& tabela, const QString& nome);

    Tabela<Metodo> mMetodos;
    Tabela<Escritor> mEscritores;
};

// An object whose members are one table for its whole class, written once
// in the program: making an object registers nothing, which counts where
// thousands are made and dropped (a connection per company of a run). The
// class gives `static std::span<const MembroDaClasse<Classe>> Membros()`; a
// name is matched without regard to case, the first entry of that name
// answering.
template <typename Classe>
struct MembroDaClasse {
    std::u16string_view nome;
    Variante (*metodo)(Classe& objecto, Argumentos& args);
};

template <typename Classe>
class ObjectoComTabela : public Objecto {
public:
    Variante Chama(const QString& membro, Argumentos& args) override
    {
        for (const MembroDaClasse<Classe>& m : Classe::Membros())
            if (MesmoNome(m.nome, membro)) return m.metodo(static_cast<Classe&>(*this), args);
        return Objecto::Chama(membro, args);
    }
};

// A collection: Count and Item by name, and enumeration from C++.
class Colecao : public Objecto {
public:
    virtual int32_t Conta() const = 0;
    // Element at position 0 .. Conta()-1.
    virtual Variante Elemento(int32_t posicao) const = 0;
    // The index Item takes for the first element (1 for platform lists, 0 for ADO's).
    virtual int32_t PrimeiroIndice() const { return 1; }

    Variante Chama(const QString& membro, Argumentos& args) override;
};

// A collection over a vector of values.
class ColecaoValores : public Colecao {
public:
    explicit ColecaoValores(QString nomeClasse, std::vector<Variante> valores = {}, int32_t primeiroIndice = 1);
    QString NomeClasse() const override { return mNomeClasse; }
    int32_t Conta() const override { return static_cast<int32_t>(mValores.size()); }
    Variante Elemento(int32_t posicao) const override { return mValores[static_cast<size_t>(posicao)]; }
    int32_t PrimeiroIndice() const override { return mPrimeiroIndice; }
    void Adiciona(Variante valor) { mValores.push_back(std::move(valor)); }

private:
    QString mNomeClasse;
    std::vector<Variante> mValores;
    int32_t mPrimeiroIndice;
};

// Late-bound call on an object held by a value: an empty reference raises 91,
// a value that is not an object raises 13.
Variante ChamaMembro(const Variante& objecto, const QString& membro, std::span<Variante> args);
void DefineMembro(const Variante& objecto, const QString& membro, const Variante& valor);

template <typename... Args>
Variante Chama(const Variante& objecto, const QString& membro, Args&&... args)
{
    std::array<Variante, sizeof...(Args)> valores{Variante(std::forward<Args>(args))...};
    return ChamaMembro(objecto, membro, valores);
}

// The collection a value holds, or error 438 when it is not one (13 when it is
// not an object, 91 when the reference is empty).
const Colecao& ComoColecao(const Variante& valor);

// Visits every element of a collection in order.
template <typename F>
void ParaCada(const Variante& colecao, F&& visita)
{
    const Colecao& c = ComoColecao(colecao);
    const int32_t n = c.Conta();
    for (int32_t i = 0; i < n; ++i) visita(c.Elemento(i));
}

}  // namespace orv
