#include "Ligacao.h"

#include "ErrosPlataforma.h"

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ADODB.Connection");

// One item of the Errors collection.
class ItemErro : public ObjectoComMembros {
public:
    explicit ItemErro(ErroBd erro) : mErro(std::move(erro))
    {
        Membro(QStringLiteral("NativeError"), [this](Argumentos& a) {
            a.ExigeConta(0);
            return Variante(mErro.nativo);
        });
        Membro(QStringLiteral("Description"), [this](Argumentos& a) {
            a.ExigeConta(0);
            return Variante(mErro.descricao);
        });
    }
    QString NomeClasse() const override { return QStringLiteral("ADODB.Error"); }

private:
    ErroBd mErro;
};

}  // namespace

Ligacao::Ligacao()
{
    // Execute(text, [records affected], [options]): the text by value or by
    // reference; the records-affected output is not filled and must be
    // empty; the options (a Long, -1 for "let the provider decide") do not
    // change how the text runs.
    Membro(QStringLiteral("Execute"), [this](Argumentos& a) {
        a.ExigeConta(1, 3);
        const QString texto = a.Texto(0);
        if (a.Conta() > 1) a.ExigeTipo(1, TipoVariante::Vazio);
        if (a.Conta() > 2) a.Inteiro32(2);
        Executa(texto);
        return Variante();
    });
    Membro(QStringLiteral("Close"), [this](Argumentos& a) {
        a.ExigeConta(0);
        Fecha();
        return Variante();
    });
    Membro(QStringLiteral("Errors"), [this](Argumentos& a) {
        a.ExigeConta(0);
        std::vector<Variante> itens;
        itens.reserve(mErros.size());
        for (const ErroBd& e : mErros) itens.emplace_back(std::make_shared<ItemErro>(e));
        // A snapshot, numbered from 0 as ADO numbers its errors.
        return Variante(std::make_shared<ColecaoValores>(QStringLiteral("ADODB.Errors"), std::move(itens), 0));
    });
}

void Ligacao::Executa(const QString& texto)
{
    mErros.clear();
    if (!mAberta)
        Levanta(ErroPlataforma::LigacaoFechada, kOrigem, QStringLiteral("The connection is closed"));
    if (ExecutaTexto(texto, mErros)) return;
    if (mErros.empty()) mErros.push_back({0, QStringLiteral("The command failed without a message from the database")});
    // A warning may come before the error; the error is what stopped the command.
    Levanta(ErroPlataforma::ExecucaoFalhou, kOrigem, mErros.back().descricao);
}

void Ligacao::Fecha()
{
    if (!mAberta) return;
    mAberta = false;
    FechaLigacao();
}

}  // namespace orv
