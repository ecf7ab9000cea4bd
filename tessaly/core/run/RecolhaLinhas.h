// The rows a text returns in every company, gathered into one file: the
// rows of each company's last result that has columns (ExecuteRows hands
// them over one at a time), each led by the company's code, year (third
// line) and name; CSV (RFC 4180, UTF-8, the header once) or, for a name
// ending in ".jsonl", JSON lines. Both name the columns as NomesRecolha
// does, and keep NULL apart from the empty text.
//
// The rows stream to a new file beside the target as they come, so memory
// stays flat whatever their number. A company's rows are its segment at the
// end of that file: a later result of its text cuts the segment back to its
// start, and so does a failure of its text, or a result whose columns are
// not the first company's; a company that succeeds keeps its segment. The
// file takes the target's place only on Conclui, whole.
//
// "-" is standard output (CSV): a company's segment is kept in a private
// temporary file until its text ends, and the rows it keeps are copied out
// then, so that only rows that stay ever reach the reader.
#pragma once

#include "contract/Erro.h"
#include "contract/Variante.h"
#include "tessaly/core/system/SubstituiFicheiro.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessaly {

enum class FormatoRecolha { Csv, LinhasJson };

// JSON lines for a name ending in ".jsonl" (any letter case), else CSV.
FormatoRecolha FormatoDoNome(const QString& caminho);

// One field as RFC 4180 writes it: in double quotes, each doubled, when it
// holds a comma, a quote or a line break, and when it is empty, so that an
// empty text ("") stays apart from NULL (an empty field, unquoted), as
// PostgreSQL's COPY writes CSV.
QByteArray CampoCsv(const QString& valor);

// The names the file gives a result's columns, none equal to another or to
// a leading column (company_code, company_year, company_name), the same in
// both formats. A column keeps its name when it has one that no earlier
// column and no leading column has; each of the others takes, in order, the
// first of NAME, NAME_2, NAME_3, ... that no column of the result, no
// leading column and no earlier one of these is named, NAME being "column"
// for a column without a name. Names are compared exactly (letter case
// counts).
QStringList NomesRecolha(const QStringList& colunas);

// How one company's rows ended.
struct RecolhaEmpresa {
    // The columns of its last result when they are not the first company's
    // (another count or other names): its rows were left out.
    std::optional<QStringList> outrasColunas;
    qint64 linhas = 0;  // rows gathered
};

// A column of the file whose values the driver may have given otherwise than
// the engine holds them, and the engine's type for it.
struct ColunaAlterada {
    QString coluna;  // its name in the file
    QString tipo;
    bool operator==(const ColunaAlterada&) const = default;
};

class RecolhaLinhas {
public:
    // Creates the new file beside `caminho` (for "-", in the temporary
    // folder); raises as FicheiroSubstituto does.
    explicit RecolhaLinhas(const QString& caminho);
    ~RecolhaLinhas();
    RecolhaLinhas(const RecolhaLinhas&) = delete;
    RecolhaLinhas& operator=(const RecolhaLinhas&) = delete;

    // The target as an absolute path (so the report and the log name it
    // wherever they are read), or "-".
    const QString& Caminho() const { return mCaminho; }
    // The write failure that ended the gathering, if any: the file can no
    // longer take the target's place.
    const std::optional<orv::Erro>& Falha() const { return mFalha; }
    // The file took the target's place (Conclui succeeded).
    bool Colocada() const { return mColocada; }
    // Some company kept a result (rows or none), so the file has columns.
    bool TemColunas() const { return mReferencia.has_value(); }
    // The file's columns that some kept company's driver may have altered,
    // in the order first met, each once.
    const std::vector<ColunaAlterada>& Alteradas() const { return mAlteradas; }

    // A company's text is about to run: the receiver to hand ExecuteRows
    // with it (valid while this object lives).
    orv::Variante ComecaEmpresa(const QString& codigo, std::optional<int16_t> ano, const QString& nome);
    // Its text ended: its rows are kept when it succeeded and its last result
    // has the first company's columns (the first company to keep a result
    // sets them), and copied to standard output for "-". Raises the write
    // failure met while its rows came, or on that copy.
    RecolhaEmpresa TerminaEmpresa(bool sucesso);
    // Leaves out the company whose text was running, and puts the file in
    // the target's place. Raises a write failure met on the way (kept as
    // Falha).
    void Conclui();
    // Removes the new file from another thread than the run's, which may be
    // stuck writing it: a run left before its end. What stands at the
    // target's name stays as it was.
    void Descarta() const { mFicheiro.RemoveNovo(); }

    // The receiver's members, and the failure of one of them, which ends
    // the gathering (the first one is kept).
    void Colunas(const QStringList& nomes);
    void Linha(const orv::Variante& valores);
    void Alteradas(const orv::Variante& posicoes, const orv::Variante& tipos);
    void GuardaFalha(const orv::Erro& erro);

private:
    void CortaPara(qint64 posicao);
    void Despeja();
    void EntregaSaidaPadrao();
    qint64 Posicao() const { return mEscritos + mPendente.size(); }
    void EscreveCabecalho(const QStringList& nomes);

    QString mCaminho;
    FormatoRecolha mFormato;
    bool mSaidaPadrao;
    FicheiroSubstituto mFicheiro;
    QByteArray mPendente;  // written to the file in large pieces
    qint64 mEscritos = 0;  // bytes in the file
    std::optional<QStringList> mReferencia;  // the first company's columns, once one kept a result
    std::optional<orv::Erro> mFalha;         // a write failure met while rows came, or on Conclui
    bool mColocada = false;
    std::vector<ColunaAlterada> mAlteradas;

    // The company whose text runs.
    bool mEmEmpresa = false;
    qint64 mInicio = 0;                 // where its segment begins
    QByteArray mCabeca;                 // its leading fields, as the format writes them
    std::optional<QStringList> mColunas;  // of its latest result
    std::vector<QByteArray> mChaves;      // their names in the file, as JSON keys and colon
    std::vector<ColunaAlterada> mAlteradasResultado;  // of its latest result
    bool mDiferente = false;            // those are not the first company's
    qint64 mLinhas = 0;
};

}  // namespace tessaly
