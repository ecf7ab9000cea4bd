// The database connection a data service hands out, as late binding sees it
// (class "ADODB.Connection"): Execute runs a whole text as one command, Close
// closes, Errors lists the database's messages of the last Execute.
#pragma once

#include "Objecto.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace orv {

// One message of the database: a warning it sent while running, or the error
// that stopped the command.
struct ErroBd {
    int32_t nativo;
    QString descricao;
};

class Ligacao : public ObjectoComMembros {
public:
    Ligacao();
    QString NomeClasse() const override { return QStringLiteral("ADODB.Connection"); }

    // Runs the text as one command and discards any result. Errors are
    // cleared first; on failure they hold the database's messages (warnings
    // first, the error last) and ExecucaoFalhou is raised with the error's
    // description.
    void Executa(const QString& texto);
    // Closes the connection; later calls of Executa raise LigacaoFechada.
    // Closing again does nothing.
    void Fecha();
    bool Aberta() const { return mAberta; }
    const std::vector<ErroBd>& Erros() const { return mErros; }

protected:
    // The engine's part: runs the text and appends the messages it gets to
    // `erros`; true when the command succeeded.
    virtual bool ExecutaTexto(const QString& texto, std::vector<ErroBd>& erros) = 0;
    virtual void FechaLigacao() = 0;

private:
    std::vector<ErroBd> mErros;
    bool mAberta = true;
};

}  // namespace orv
