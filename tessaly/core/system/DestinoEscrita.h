// The names a run writes its outputs to (log, report, gathered rows), checked
// before anything runs: each output is a new file written beside its name and
// renamed over it, so the name must be one that such a file may take, and no
// two outputs may name one file.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace tessaly {

// "-": standard output, for the outputs that take it.
bool ESaidaPadrao(const QString& caminho);

// Why a new file written beside a name cannot take it, as a kind the caller
// tells in the user's language, with what the telling names.
struct RazaoDestino {
    enum class Tipo {
        // What stands at the name, or what a link there leads to.
        Pasta, Fifo, Dispositivo, Socket, NaoRegular,
        LigacaoPasta, LigacaoFifo, LigacaoDispositivo, LigacaoSocket, LigacaoNaoRegular,
        LigacaoProcesso,  // a link through a process's open files (as /dev/stdout is)
        SemNome,
        NomeiaPasta,       // the name ends in a slash
        PastaInexistente,  // of the folder that holds the name (`pasta`) ...
        PastaInacessivel,  // ... `erro` from the system
        NaoEPasta,
        PastaSemEscrita,   // `erro` from the system
        FicheiroAlheio,    // another user's file in a sticky folder
    };
    Tipo tipo;
    QString pasta = QString();  // the folder, for the four kinds about it
    int erro = 0;   // the system's errno, where the kind carries one
    bool operator==(const RazaoDestino&) const = default;
};

// What stands at `caminho` keeps a new file from taking the name: a folder, a
// FIFO, a device, a socket, or a link to one of these. None when nothing
// stands there, a regular file does, or a link to one (the link itself is
// replaced; a link that leads nowhere too).
std::optional<RazaoDestino> RazaoNaoSubstituivel(const QByteArray& caminho);

// Why a file written beside `caminho` cannot take its name: what stands there
// (as above), a folder that is missing or cannot be written, another user's
// file in a sticky folder. None when it can. "-" is always writable.
std::optional<RazaoDestino> RazaoDestinoRecusado(const QString& caminho);

// One output of a run, by the name its messages give it ("--log").
struct SaidaRun {
    QString nome;
    QString caminho;  // "-" for standard output
};

// The first reason why the outputs cannot all be written, in their order.
struct RecusaSaidas {
    enum class Tipo {
        Destino,   // one of them cannot be written there
        MesmoFicheiro  // two of them name one file (also through links, or both standard output)
    };
    Tipo tipo;
    std::size_t indice;  // the output refused (of two on one file, the later)
    std::size_t anterior = 0;            // MesmoFicheiro: the earlier of the two
    std::optional<RazaoDestino> razao;   // Destino: why
};
std::optional<RecusaSaidas> VerificaSaidas(const std::vector<SaidaRun>& saidas);

}  // namespace tessaly
