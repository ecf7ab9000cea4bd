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

// What stands at `caminho` keeps a new file from taking the name: a folder, a
// FIFO, a device, a socket, or a link to one of these. The reason ("is a
// FIFO"), or empty when nothing stands there, a regular file does, or a link
// to one (the link itself is replaced; a link that leads nowhere too).
QString RazaoNaoSubstituivel(const QByteArray& caminho);

// Why a file written beside `caminho` cannot take its name: what stands there
// (as above), a folder that is missing or cannot be written, another user's
// file in a sticky folder. Empty when it can. "-" is always writable.
QString RazaoDestinoRecusado(const QString& caminho);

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
    QString razao;       // names the output (or both) and the file
};
std::optional<RecusaSaidas> VerificaSaidas(const std::vector<SaidaRun>& saidas);

}  // namespace tessaly
