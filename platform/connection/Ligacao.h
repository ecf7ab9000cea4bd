// The database connection a data service hands out, as late binding sees it
// (class "ADODB.Connection"): Execute runs a whole text as one command, Close
// closes, Errors lists the database's messages of the last Execute.
#pragma once

#include "contract/Objecto.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv {

// One message of the database: a warning it sent while running, or the error
// that stopped the command.
struct ErroBd {
    int32_t nativo;
    QString descricao;
};

class Ligacao : public ObjectoComTabela<Ligacao> {
public:
    // Execute, Close, Cancel and Errors: the same for every engine.
    static std::span<const MembroDaClasse<Ligacao>> Membros();
    QString NomeClasse() const override { return QStringLiteral("ADODB.Connection"); }

    // Runs the text as one command and discards any result. Errors are
    // cleared first and then hold the database's messages in order: notices
    // and warnings, the error that stopped the text, and last what the
    // connection found after it (a transaction the text left open). The text
    // fails, raising ExecucaoFalhou with the stopping error's description (or
    // the last item's, when no error stopped it), when the engine reports an
    // error, when it leaves a transaction open (rolled back here, never
    // committed), and, without being sent, when it holds a NUL character,
    // which every engine would take for its end.
    void Executa(const QString& texto);
    // Closes the connection; later calls of Executa raise LigacaoFechada.
    // Closing again does nothing.
    void Fecha();
    // Asks the engine to interrupt the text running now, which then fails as
    // interrupted; nothing when none runs. Callable from another thread, or
    // from a thread watching for signals, while Executa runs: the caller
    // keeps the connection alive meanwhile.
    virtual void Cancela() = 0;
    bool Aberta() const { return mAberta; }
    const std::vector<ErroBd>& Erros() const { return mErros; }

protected:
    // The engine's part: runs the text and appends the messages it gets to
    // `erros`; true only when every statement of the text completed.
    virtual bool ExecutaTexto(const QString& texto, std::vector<ErroBd>& erros) = 0;
    // Asked after every text, whatever its outcome: when the connection is
    // still inside a transaction (or can no longer tell), rolls it back and
    // gives the item that says what became of it.
    virtual std::optional<ErroBd> TerminaTransaccaoDeixada() = 0;
    virtual void FechaLigacao() = 0;

    // The item of a text that left a transaction open. `falhaAoDesfazer` is
    // the engine's message when the rollback itself failed: closing the
    // connection then ends the transaction, keeping nothing of it either.
    static ErroBd TransaccaoDeixada(const QString& falhaAoDesfazer = {});

private:
    std::vector<ErroBd> mErros;
    bool mAberta = true;
};

}  // namespace orv
