/*
 * Turns the result rows of successive companies into one CSV or JSON-lines output. ComecaEmpresa
 * marks where a company's segment starts and returns a receiver whose calls reach Colunas, Linha
 * and Alteradas; these append bytes to a pending buffer that Despeja moves to the new file.
 * TerminaEmpresa then keeps the segment or cuts it back to its start, and Conclui comes last,
 * putting the file in place. Positions count file bytes plus pending bytes, so a flush never
 * shifts them. The first failure is kept in shared state, and the later gathering steps raise it
 * again instead of writing.
 */
#include "tessaly/core/run/RecolhaLinhas.h"

#include "contract/Objecto.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/system/SaidaPadrao.h"
#include "tessaly/core/run/TextoJson.h"
#include "tessaly/core/system/DestinoEscrita.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <memory>

namespace tessaly {

namespace {

const QString kOrigem = QStringLiteral("Tessaly");

// Written to the file whenever this much is pending.
constexpr qsizetype kPedaco = 256 * 1024;

// The object ExecuteRows calls: Columns and Row, passed on to the gathering.
// A failure to write is kept there and ends the rows (False); it never
// reaches the connection.
class ReceptorLinhas : public orv::ObjectoComMembros {
public:
    // The members hold this object's address and a reference to the gathering, so the gathering
    // must outlive the receiver.
    explicit ReceptorLinhas(RecolhaLinhas& recolha) : mRecolha(recolha)
    {
        Membro(QStringLiteral("Columns"), [this](orv::Argumentos& a) {
            a.ExigeConta(1);
            QStringList nomes;
            orv::ParaCada(a[0], [&](const orv::Variante& nome) { nomes.append(nome.ComoTexto()); });
            return Entrega([&] { mRecolha.Colunas(nomes); });
        });
        Membro(QStringLiteral("Row"), [this](orv::Argumentos& a) {
            a.ExigeConta(1);
            return Entrega([&] { mRecolha.Linha(a[0]); });
        });
        Membro(QStringLiteral("Altered"), [this](orv::Argumentos& a) {
            a.ExigeConta(2);
            return Entrega([&] { mRecolha.Alteradas(a[0], a[1]); });
        });
    }
    QString NomeClasse() const override { return QStringLiteral("Tessaly.RowReceiver"); }

private:
    // Runs one step and answers True, or keeps whatever was thrown as an orv::Erro and answers
    // False.
    template <typename F>
    orv::Variante Entrega(F&& accao)
    {
        try {
            accao();
            return orv::Variante(true);
        } catch (...) {
            // Kept, so that the company's rows, now incomplete, are never
            // taken for whole: TerminaEmpresa raises it.
            mRecolha.GuardaFalha(orv::ErroDaExcepcao(std::current_exception()));
            return orv::Variante(false);
        }
    }

    RecolhaLinhas& mRecolha;
};

// A value as the file writes it: a binary value as \x and its bytes in
// hexadecimal, as PostgreSQL writes a bytea (so an empty one is \x,
// never NULL's empty field), anything else as its text.
QString TextoValor(const orv::Variante& valor)
{
    if (valor.Tipo() == orv::TipoVariante::Bytes) return QStringLiteral("\\x") + QString::fromLatin1(valor.Bytes().toHex());
    return valor.ComoTexto();
}

// NULL becomes the bare word null, while a text reading "null" goes through TextoJson like any
// other text.
QByteArray CampoJson(const orv::Variante& valor)
{
    return valor.ENulo() ? QByteArrayLiteral("null") : TextoJson(TextoValor(valor));
}

QByteArray CampoCsvDe(const orv::Variante& valor)
{
    return valor.ENulo() ? QByteArray() : CampoCsv(TextoValor(valor));
}

// The order matters: ComecaEmpresa writes code, year and name in this same order, and the CSV
// header takes its first three names from here.
const QString kLideres[] = {QStringLiteral("company_code"), QStringLiteral("company_year"),
                            QStringLiteral("company_name")};

// A target named from the working folder, made absolute; "-" as it is.
QString Absoluto(const QString& caminho)
{
    return ESaidaPadrao(caminho) ? caminho : QDir::current().absoluteFilePath(caminho);
}

// Where the rows are written while they come: beside the target, or for
// standard output in the temporary folder.
QString FicheiroEscrita(const QString& caminho)
{
    if (!ESaidaPadrao(caminho)) return caminho;
    const QString pasta = basSubs::DaPastaTemporaria();
    return QDir(pasta.isEmpty() ? QDir::tempPath() : pasta).filePath(QStringLiteral("Tessaly-collect"));
}

}  // namespace

FormatoRecolha FormatoDoNome(const QString& caminho)
{
    return caminho.endsWith(QLatin1String(".jsonl"), Qt::CaseInsensitive) ? FormatoRecolha::LinhasJson
                                                                          : FormatoRecolha::Csv;
}

QByteArray CampoCsv(const QString& valor)
{
    // Scanning bytes is enough: in UTF-8 the comma, quote and line-break bytes never occur inside
    // a longer character.
    const QByteArray utf8 = valor.toUtf8();
    bool cita = utf8.isEmpty();
    for (const char c : utf8)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            cita = true;
            break;
        }
    if (!cita) return utf8;
    QByteArray citado;
    citado.reserve(utf8.size() + 2);
    citado += '"';
    for (const char c : utf8) {
        // A quote is written twice, so a"b becomes "a""b".
        if (c == '"') citado += '"';
        citado += c;
    }
    citado += '"';
    return citado;
}

// Works in two passes. For the columns a, a, a_2 and an unnamed one, the first pass keeps the
// first a and a_2; the second finds a and a_2 taken and names the other a a_3, then names the last
// one column. The result is a, a_3, a_2, column, in the columns' own order.
QStringList NomesRecolha(const QStringList& colunas)
{
    QSet<QString> tomados(std::begin(kLideres), std::end(kLideres));
    // First the names kept, then every name of the result is out of reach
    // of the others, so that no column loses its name to another's.
    QStringList nomes;
    nomes.reserve(colunas.size());
    std::vector<bool> mantido(static_cast<size_t>(colunas.size()), false);
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const QString& n = colunas[i];
        if (n.isEmpty() || tomados.contains(n)) continue;
        tomados.insert(n);
        mantido[static_cast<size_t>(i)] = true;
    }
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        if (mantido[static_cast<size_t>(i)]) {
            nomes.append(colunas[i]);
            continue;
        }
        const QString base = colunas[i].isEmpty() ? QStringLiteral("column") : colunas[i];
        QString nome = base;
        for (int k = 2; tomados.contains(nome); ++k) nome = base + u'_' + QString::number(k);
        tomados.insert(nome);
        nomes.append(nome);
    }
    return nomes;
}

// mFicheiro is built from mCaminho, so mCaminho must stay declared before it in the class.
RecolhaLinhas::RecolhaLinhas(const QString& caminho)
    : mCaminho(Absoluto(caminho)),
      mFormato(FormatoDoNome(caminho)),
      mSaidaPadrao(ESaidaPadrao(caminho)),
      mFicheiro(FicheiroEscrita(mCaminho), kOrigem)
{
    // Linha flushes only after a whole row, so the buffer can pass kPedaco; the extra quarter (64
    // KiB) takes that overrun without growing.
    mPendente.reserve(kPedaco + kPedaco / 4);
}

RecolhaLinhas::~RecolhaLinhas() = default;

// Resets the state of the previous company and builds mCabeca once, since each of this company's
// rows starts with the same bytes. A missing year is an empty CSV field or a JSON null. The JSON
// form leaves two braces open, which Linha closes after the values.
orv::Variante RecolhaLinhas::ComecaEmpresa(const QString& codigo, std::optional<int16_t> ano, const QString& nome)
{
    mEmEmpresa = true;
    mInicio = Posicao();
    mColunas.reset();
    mDiferente = false;
    mLinhas = 0;
    const QString anoTexto = ano ? QString::number(*ano) : QString();
    if (mFormato == FormatoRecolha::Csv) {
        mCabeca = CampoCsv(codigo) + ',' + anoTexto.toLatin1() + ',' + CampoCsv(nome);
    } else {
        mCabeca = '{' + TextoJson(kLideres[0]) + ':' + TextoJson(codigo) + ',' + TextoJson(kLideres[1]) + ':' +
                  (ano ? anoTexto.toLatin1() : QByteArrayLiteral("null")) + ',' + TextoJson(kLideres[2]) + ':' +
                  TextoJson(nome) + ",\"row\":{";
    }
    return orv::Variante(std::make_shared<ReceptorLinhas>(*this));
}

void RecolhaLinhas::EscreveCabecalho(const QStringList& nomes)
{
    if (mFormato != FormatoRecolha::Csv) return;
    // Each leading name brings a comma after it and each column name one before it, so the last
    // comma is chopped; a result without columns then ends cleanly too.
    for (const QString& n : kLideres) mPendente += CampoCsv(n) + ',';
    mPendente.chop(1);
    for (const QString& n : NomesRecolha(nomes)) mPendente += ',' + CampoCsv(n);
    mPendente += "\r\n";
}

void RecolhaLinhas::Colunas(const QStringList& nomes)
{
    if (mFalha) throw *mFalha;
    // A later result replaces the earlier one's rows.
    CortaPara(mInicio);
    mColunas = nomes;
    mLinhas = 0;
    // Compared by the result's own names, in order, before NomesRecolha changes any. With no
    // reference yet nothing counts as different.
    mDiferente = mReferencia && *mReferencia != nomes;
    mChaves.clear();
    mAlteradasResultado.clear();
    if (mFormato == FormatoRecolha::LinhasJson && !mDiferente)
        for (const QString& n : NomesRecolha(nomes)) mChaves.push_back(TextoJson(n) + ':');
    // Until a company keeps a result, the header is part of the segment.
    if (!mReferencia) EscreveCabecalho(nomes);
}

void RecolhaLinhas::Linha(const orv::Variante& valores)
{
    if (mFalha) throw *mFalha;
    // Rows of a result that will be left out are skipped without an error, so the text still runs
    // to its end.
    if (mDiferente || !mColunas) return;
    const orv::Colecao& linha = orv::ComoColecao(valores);
    const int32_t conta = linha.Conta();
    // A value without its column would be written under another's name.
    if (conta != mColunas->size())
        orv::Levanta(orv::CodigoErro::ChamadaInvalida, kOrigem,
                     QStringLiteral("A row of %1 values came for %2 columns").arg(conta).arg(mColunas->size()));
    // If reading a value throws midway, part of a row stays pending; the receiver keeps that
    // failure, which stops Conclui from ever placing the file.
    mPendente += mCabeca;
    if (mFormato == FormatoRecolha::Csv) {
        for (int32_t i = 0; i < conta; ++i) mPendente += ',' + CampoCsvDe(linha.Elemento(i));
        mPendente += "\r\n";
    } else {
        for (int32_t i = 0; i < conta; ++i) {
            if (i > 0) mPendente += ',';
            mPendente += mChaves[static_cast<size_t>(i)];
            mPendente += CampoJson(linha.Elemento(i));
        }
        mPendente += "}}\n";
    }
    ++mLinhas;
    if (mPendente.size() >= kPedaco) Despeja();
}

void RecolhaLinhas::GuardaFalha(const orv::Erro& erro)
{
    // The same failure can come twice, from Despeja and then from the receiver that caught it;
    // later ones never replace the first.
    if (!mFalha) mFalha = erro;
}

// Pairs the two lists by index: positions 2 and 0 with types X and Y mark the third column as X
// and the first as Y. Positions count from zero. Must follow Colunas, which sets the names and
// empties the list.
void RecolhaLinhas::Alteradas(const orv::Variante& posicoes, const orv::Variante& tipos)
{
    if (mFalha) throw *mFalha;
    if (!mColunas) return;
    const QStringList nomes = NomesRecolha(*mColunas);
    std::vector<int32_t> lista;
    orv::ParaCada(posicoes, [&](const orv::Variante& p) { lista.push_back(p.ComoInteiro32()); });
    size_t i = 0;
    orv::ParaCada(tipos, [&](const orv::Variante& t) {
        if (i < lista.size() && lista[i] >= 0 && lista[i] < nomes.size())
            mAlteradasResultado.push_back({nomes[lista[i]], t.ComoTexto()});
        // Advances even when a position is out of range, so the remaining types stay with their
        // own positions.
        ++i;
    });
}

// A kept failure is raised whatever `sucesso` says. Otherwise the segment is cut when the text
// failed, gave no columns or gave other columns; only a successful text reports those other
// columns.
RecolhaEmpresa RecolhaLinhas::TerminaEmpresa(bool sucesso)
{
    mEmEmpresa = false;
    if (mFalha) throw *mFalha;
    RecolhaEmpresa r;
    if (!sucesso || !mColunas || mDiferente) {
        CortaPara(mInicio);
        if (sucesso && mColunas) r.outrasColunas = mColunas;
        return r;
    }
    // Set even by a result without rows: its header is then kept, and later companies must match
    // it.
    if (!mReferencia) mReferencia = mColunas;
    for (const ColunaAlterada& a : mAlteradasResultado)
        if (std::find(mAlteradas.begin(), mAlteradas.end(), a) == mAlteradas.end()) mAlteradas.push_back(a);
    r.linhas = mLinhas;
    if (mSaidaPadrao) EntregaSaidaPadrao();
    return r;
}

// Copies the file's part first and the pending bytes after it, which is the order they were
// gathered in. With 600 KiB in the file, the pieces asked for are at most 256 KiB and `lido` moves
// by what was really read.
void RecolhaLinhas::EntregaSaidaPadrao()
{
    try {
        if (mEscritos > 0) {
            QByteArray pedaco(kPedaco, Qt::Uninitialized);
            for (qint64 lido = 0; lido < mEscritos;) {
                const qint64 n = mFicheiro.Le(lido, pedaco.data(), std::min<qint64>(pedaco.size(), mEscritos - lido));
                // Without this, a read that gives nothing would repeat forever.
                if (n <= 0)
                    orv::Levanta(orv::CodigoErro::ErroAcessoFicheiro, kOrigem,
                                 QStringLiteral("The gathered rows kept in a temporary file were cut short"));
                EscreveSaidaPadrao(QByteArrayView(pedaco.constData(), n), kOrigem);
                lido += n;
            }
            // Emptying the file brings positions back to zero, so the next company's segment
            // starts there and nothing is copied twice.
            mFicheiro.Corta(0);
            mEscritos = 0;
        }
        EscreveSaidaPadrao(mPendente, kOrigem);
    } catch (const orv::Erro& erro) {
        GuardaFalha(erro);
        throw;
    }
    mPendente.resize(0);  // keeps its room
}

void RecolhaLinhas::Conclui()
{
    if (mFalha) throw *mFalha;
    // Still set only when TerminaEmpresa was not called for the last company, whose rows may be
    // incomplete.
    if (mEmEmpresa) CortaPara(mInicio);
    mEmEmpresa = false;
    if (mSaidaPadrao) return;  // every kept row is out already
    // The pending bytes must reach the file before it is placed, or its end would be lost.
    Despeja();
    try {
        mFicheiro.Coloca();
    } catch (const orv::Erro& erro) {
        GuardaFalha(erro);
        throw;
    }
    mColocada = true;
}

void RecolhaLinhas::Despeja()
{
    try {
        mFicheiro.Escreve(mPendente);
    } catch (const orv::Erro& erro) {
        GuardaFalha(erro);
        throw;
    }
    // Counted only after the write succeeded; the bytes pass from pending to written, so Posicao
    // stays the same and mInicio stays valid.
    mEscritos += mPendente.size();
    mPendente.resize(0);  // keeps its room
}

// Drops everything from `posicao` on. With 300000 bytes in the file and 1000 pending, cutting to
// 300400 keeps 400 pending bytes and leaves the file alone; cutting to 200000 shortens the file
// and drops all that is pending.
void RecolhaLinhas::CortaPara(qint64 posicao)
{
    if (posicao >= mEscritos) {
        mPendente.truncate(posicao - mEscritos);
        return;
    }
    try {
        mFicheiro.Corta(posicao);
    } catch (const orv::Erro& erro) {
        GuardaFalha(erro);
        throw;
    }
    mEscritos = posicao;
    mPendente.resize(0);  // keeps its room
}

}  // namespace tessaly
