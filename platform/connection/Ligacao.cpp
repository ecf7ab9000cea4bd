#include "platform/connection/Ligacao.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"
#include "platform/connection/PosicaoTexto.h"

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ADODB.Connection");

// One item of the Errors collection: its fields, each a member.
class ObjectoItemErro : public ObjectoComMembros {
public:
    explicit ObjectoItemErro(ItemErro erro) : mErro(std::move(erro))
    {
        const auto campo = [this](const QString& nome, Variante (*valor)(const ItemErro&)) {
            Membro(nome, [this, valor](Argumentos& a) {
                a.ExigeConta(0);
                return valor(mErro);
            });
        };
        campo(QStringLiteral("NativeError"), [](const ItemErro& e) { return Variante(e.nativo); });
        campo(QStringLiteral("SQLState"), [](const ItemErro& e) { return Variante(e.sqlState); });
        campo(QStringLiteral("Severity"), [](const ItemErro& e) { return Variante(e.gravidade); });
        campo(QStringLiteral("Line"), [](const ItemErro& e) { return e.linha ? Variante(int32_t(*e.linha)) : Variante(); });
        campo(QStringLiteral("Description"), [](const ItemErro& e) { return Variante(e.descricao); });
    }
    QString NomeClasse() const override { return QStringLiteral("ADODB.Error"); }

private:
    ItemErro mErro;
};

// Execute(text, [records affected], [options]): the text by value or by
// reference; the records-affected output is not filled and must be empty;
// the options (a Long, -1 for "let the provider decide") do not change how
// the text runs.
Variante Execute(Ligacao& ligacao, Argumentos& a)
{
    a.ExigeConta(1, 3);
    const QString texto = a.Texto(0);
    if (a.Conta() > 1) a.ExigeTipo(1, TipoVariante::Vazio);
    if (a.Conta() > 2) a.Inteiro32(2);
    ligacao.Executa(texto);
    return Variante();
}

// ExecuteRows(text, receiver): as Execute, with the rows of its results
// handed to the receiver.
Variante ExecuteRows(Ligacao& ligacao, Argumentos& a)
{
    a.ExigeConta(2);
    const QString texto = a.Texto(0);
    a.ExigeTipo(1, TipoVariante::Objecto);
    const Variante receptor = a[1].Valor();
    if (!receptor.Objecto()) LevantaObjectoNaoDefinido(kOrigem);
    ligacao.Executa(texto, &receptor);
    return Variante();
}

Variante Close(Ligacao& ligacao, Argumentos& a)
{
    a.ExigeConta(0);
    ligacao.Fecha();
    return Variante();
}

// Cancel(): as ADO's, it interrupts the command running on another thread.
Variante Cancel(Ligacao& ligacao, Argumentos& a)
{
    a.ExigeConta(0);
    ligacao.Cancela();
    return Variante();
}

Variante Errors(Ligacao& ligacao, Argumentos& a)
{
    a.ExigeConta(0);
    std::vector<Variante> itens;
    itens.reserve(ligacao.Erros().size());
    for (const ItemErro& e : ligacao.Erros()) itens.emplace_back(std::make_shared<ObjectoItemErro>(e));
    // A snapshot, numbered from 0 as ADO numbers its errors.
    return Variante(std::make_shared<ColecaoValores>(QStringLiteral("ADODB.Errors"), std::move(itens), 0));
}

constexpr MembroDaClasse<Ligacao> kMembros[] = {
    {u"Execute", Execute},
    {u"ExecuteRows", ExecuteRows},
    {u"Close", Close},
    {u"Cancel", Cancel},
    {u"Errors", Errors},
};

}  // namespace

std::span<const MembroDaClasse<Ligacao>> Ligacao::Membros()
{
    return kMembros;
}

void Ligacao::Executa(const QString& texto, const Variante* receptor)
{
    mErros.clear();
    // The receiver is the engines' only while this text runs, not while the
    // transaction is checked after it, and never once this call has ended.
    struct Esquece {
        const Variante*& receptor;
        ~Esquece() { receptor = nullptr; }
    } esquece{mReceptor};
    if (!mAberta)
        Levanta(ErroPlataforma::LigacaoFechada, kOrigem, TextoPlataforma(8204, "The connection is closed"));
    // The engines read the text as a C string: whatever follows a NUL would
    // silently not run. Refused here, so that no caller can send half a text.
    if (const qsizetype nul = texto.indexOf(QChar(u'\0')); nul >= 0) {
        mErros.push_back({0, TextoPlataforma(8205, "The text holds a NUL character (U+0000) on line @1@; nothing of it was "
                                                   "sent to the database",
                                             {QString::number(LinhaDe(texto, nul))})});
        Levanta(ErroPlataforma::ExecucaoFalhou, kOrigem, TextoDoItem(mErros.back()));
    }
    mReceptor = receptor;
    const bool correu = ExecutaTexto(texto, mErros);
    mReceptor = nullptr;
    if (!correu && mErros.empty()) mErros.push_back({0, TextoPlataforma(8206, "The command failed without a message from the database")});
    // Warnings may come before the error; the error, last, is what stopped the text.
    std::optional<QString> causa;
    if (!correu) causa = TextoDoItem(mErros.back());
    if (std::optional<ItemErro> transaccao = TerminaTransaccaoDeixada()) {
        mErros.push_back(std::move(*transaccao));
        // An item that only informs (a state that could not be checked) fails nothing.
        if (!causa && !mErros.back().SoInforma()) causa = TextoDoItem(mErros.back());
    }
    if (causa) Levanta(ErroPlataforma::ExecucaoFalhou, kOrigem, *causa);
}

void Ligacao::ComecaResultado(const QStringList& colunas, const std::vector<ColunaAlterada>& alteradas)
{
    if (!mReceptor) return;
    std::vector<Variante> nomes(colunas.begin(), colunas.end());
    mLinha->valores.assign(nomes.size(), Variante());
    ChamaReceptor(QStringLiteral("Columns"),
                  {std::make_shared<ColecaoValores>(QStringLiteral("ADODB.Columns"), std::move(nomes), 0)});
    if (!mReceptor || alteradas.empty()) return;
    std::vector<Variante> posicoes, tipos;
    for (const ColunaAlterada& a : alteradas) {
        posicoes.emplace_back(a.posicao);
        tipos.emplace_back(a.tipo);
    }
    ChamaReceptor(QStringLiteral("Altered"),
                  {std::make_shared<ColecaoValores>(QStringLiteral("ADODB.Columns"), std::move(posicoes), 0),
                   std::make_shared<ColecaoValores>(QStringLiteral("ADODB.Columns"), std::move(tipos), 0)},
                  true);
}

void Ligacao::EntregaLinha()
{
    if (mReceptor) ChamaReceptor(QStringLiteral("Row"), {mLinha});
}

void Ligacao::ChamaReceptor(const QString& membro, std::vector<Variante> argumentos, bool opcional)
{
    const EstadoErro antes = ErroActual();
    try {
        const Variante segue = ChamaMembro(*mReceptor, membro, argumentos);
        if (segue.Tipo() == TipoVariante::Booleano && !segue.Booleano()) mReceptor = nullptr;
    } catch (const Erro& e) {
        ErroActual() = antes;
        if (!opcional || e.Numero() != CodigoErro::MembroDesconhecido) mReceptor = nullptr;
    } catch (...) {
        ErroActual() = antes;
        mReceptor = nullptr;
    }
}

ItemErro Ligacao::TransaccaoDeixada(const QString& falhaAoDesfazer)
{
    if (falhaAoDesfazer.isEmpty())
        return {0, TextoPlataforma(8207, "The text left a transaction open; it was rolled back, and nothing done in "
                                         "that transaction was kept")};
    return {0, TextoPlataforma(8208, "The text left a transaction open; rolling it back failed (@1@), so it ends when "
                                     "the connection closes, and nothing done in that transaction is kept",
                               {falhaAoDesfazer})};
}

ItemErro Ligacao::LigacaoPerdida()
{
    return {0, TextoPlataforma(8209, "The connection to the server was lost before the text ended; the server rolls "
                                     "back whatever the text had not committed")};
}

void Ligacao::Fecha()
{
    if (!mAberta) return;
    mAberta = false;
    FechaLigacao();
}

}  // namespace orv
