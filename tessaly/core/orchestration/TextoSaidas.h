// Why a run's outputs cannot be written where they are named, told in the
// user's language: both programs check them before anything runs.
#pragma once

#include "tessaly/core/system/DestinoEscrita.h"

#include <QString>
#include <vector>

namespace tessaly {

// "is a FIFO", "the folder /x does not exist", ...
QString TextoRazaoDestino(const RazaoDestino& razao);

// The refusal of `saidas` (as VerificaSaidas gave it), naming the output (or
// both) and the file: "--report /x: is a FIFO", "--log and --report name one
// file: /x".
QString TextoRecusaSaidas(const std::vector<SaidaRun>& saidas, const RecusaSaidas& recusa);

}  // namespace tessaly
