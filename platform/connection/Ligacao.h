// The database connection a data service hands out, as late binding sees it
// (class "ADODB.Connection"): Execute runs a whole text as one command, Close
// closes, Errors lists the database's messages of the last Execute, each an
// item (ADODB.Error) whose members are the fields of an ItemErro:
// NativeError, SQLState, Severity, Line (Empty where none) and Description.
//
// ExecuteRows(text, receiver) runs the text exactly as Execute does, and also
// hands the caller's receiver object the rows of every result that has
// columns, as the engine gives them, one at a time (nothing is held):
//   receiver.Columns(names)  a result with columns begins: names is a
//                            collection (numbered from 0) of texts; it
//                            replaces whatever earlier result of the text the
//                            receiver was given, so that what the receiver
//                            keeps at the end is the last one's rows;
//   receiver.Row(values)     one row of it: a collection (numbered from 0) of
//                            the values as text, a binary value as its bytes
//                            (an empty one apart from NULL), Null for NULL,
//                            refilled in place for each row (read it during
//                            the call).
//   receiver.Altered(columns, types)  optional, after Columns: the columns
//                            (numbered from 0) whose values the driver may
//                            give otherwise than the engine holds them, and
//                            the engine's type of each; a receiver without
//                            the member is not asked.
//                            True goes on; False takes no more rows of this
//                            text, which still runs to its end.
// A receiver that raises gets no more rows; its error is not the text's.
#pragma once

#include "contract/ItemErro.h"
#include "contract/Objecto.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orv {

// One row handed to a receiver: its values in place, refilled for each row.
class LinhaResultado : public Colecao {
public:
    QString NomeClasse() const override { return QStringLiteral("ADODB.Fields"); }
    int32_t Conta() const override { return static_cast<int32_t>(valores.size()); }
    Variante Elemento(int32_t posicao) const override { return valores[static_cast<size_t>(posicao)]; }
    int32_t PrimeiroIndice() const override { return 0; }
    std::vector<Variante> valores;
};

class Ligacao : public ObjectoComTabela<Ligacao> {
public:
    // Execute, ExecuteRows, Close, Cancel and Errors: the same for every engine.
    static std::span<const MembroDaClasse<Ligacao>> Membros();
    QString NomeClasse() const override { return QStringLiteral("ADODB.Connection"); }

    // Runs the text as one command and discards any result. Errors are
    // cleared first and then hold the database's messages in order: notices
    // and warnings, the error that stopped the text, and last what the
    // connection found after it (a transaction the text left open). The text
    // fails, raising ExecucaoFalhou with the stopping item as TextoDoItem
    // writes it (or the last item, when no error stopped it), when the engine reports an
    // error, when it leaves a transaction open (rolled back here, never
    // committed), and, without being sent, when it holds a NUL character,
    // which every engine would take for its end.
    // With `receptor`, its Columns and Row are called as ExecuteRows says.
    void Executa(const QString& texto, const Variante* receptor = nullptr);
    // Closes the connection; later calls of Executa raise LigacaoFechada.
    // Closing again does nothing.
    void Fecha();
    // Asks the engine to interrupt the text running now, which then fails as
    // interrupted; nothing when none runs. Callable from another thread, or
    // from a thread watching for signals, while Executa runs: the caller
    // keeps the connection alive meanwhile.
    virtual void Cancela() = 0;
    bool Aberta() const { return mAberta; }
    const std::vector<ItemErro>& Erros() const { return mErros; }

protected:
    // The engine's part: runs the text and appends the messages it gets to
    // `erros`; true only when every statement of the text completed.
    virtual bool ExecutaTexto(const QString& texto, std::vector<ItemErro>& erros) = 0;
    // Asked after every text, whatever its outcome: when the connection is
    // still inside a transaction (or can no longer tell), rolls it back and
    // gives the item that says what became of it.
    virtual std::optional<ItemErro> TerminaTransaccaoDeixada() = 0;
    virtual void FechaLigacao() = 0;

    // The item of a text that left a transaction open. `falhaAoDesfazer` is
    // the engine's message when the rollback itself failed: closing the
    // connection then ends the transaction, keeping nothing of it either.
    static ItemErro TransaccaoDeixada(const QString& falhaAoDesfazer = {});
    // The item of a text whose connection the server ended before the text
    // did: nothing is open any more, and the server kept only what the text
    // had committed.
    static ItemErro LigacaoPerdida();

    // For the engines, while a text runs: whether its receiver takes rows
    // now; a result with these columns begins (the row is sized to them);
    // the row to fill, then hand over.
    bool QuerLinhas() const { return mReceptor != nullptr; }
    struct ColunaAlterada {
        int32_t posicao;  // from 0
        QString tipo;     // the engine's name for the column's type
    };
    void ComecaResultado(const QStringList& colunas, const std::vector<ColunaAlterada>& alteradas = {});
    std::vector<Variante>& Linha() { return mLinha->valores; }
    void EntregaLinha();

private:
    // Calls the receiver; any refusal or error ends its rows, except that a
    // receiver without an optional member goes on.
    void ChamaReceptor(const QString& membro, std::vector<Variante> argumentos, bool opcional = false);

    std::vector<ItemErro> mErros;
    const Variante* mReceptor = nullptr;  // while a text with a receiver runs and takes rows
    std::shared_ptr<LinhaResultado> mLinha = std::make_shared<LinhaResultado>();
    bool mAberta = true;
};

}  // namespace orv
