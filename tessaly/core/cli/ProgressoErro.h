// The run's progress on standard error: on a terminal one line redrawn with
// the count, the percentage and the company, cut to the terminal's width so
// that it never wraps; otherwise one plain line per company as it starts,
// and the last company's again as it ends; nothing when quiet. Messages
// written meanwhile start on a line of their own.
#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>

namespace tessaly {

class ProgressoErro {
public:
    ProgressoErro(std::size_t total, bool silencioso, bool terminal);
    ~ProgressoErro();
    ProgressoErro(const ProgressoErro&) = delete;
    ProgressoErro& operator=(const ProgressoErro&) = delete;

    // What the run reports: the company's line (empty at the start) and the percentage.
    void Mostra(const QString& texto, int16_t percentagem);
    // Ends a redrawn line, before a message or at the end.
    void TerminaLinha();

private:
    std::size_t mTotal;
    std::size_t mEmpresa = 0;
    bool mSilencioso, mTerminal;
    bool mLinhaAberta = false;
    QString mUltima;
};

// The longest start of `texto` that takes at most `colunas` columns of a
// terminal: a wide character takes two, a combining mark none, and a
// character the locale cannot show one (it is written as '?').
QString CortaColunas(const QString& texto, int colunas);

}  // namespace tessaly
