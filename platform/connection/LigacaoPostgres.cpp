#include "platform/connection/LigacaoPostgres.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"
#include "platform/connection/ClientePostgres.h"
#include "platform/connection/PosicaoTexto.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>

#include <libpq-fe.h>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ADODB.Connection");

struct FechaPg {
    void operator()(PGconn* ligacao) const { libpq::PQfinish(ligacao); }
};
struct LibertaCancelamento {
    void operator()(PGcancel* cancelamento) const { libpq::PQfreeCancel(cancelamento); }
};
struct LimpaPg {
    void operator()(PGresult* resultado) const { libpq::PQclear(resultado); }
};
using ResultadoPg = std::unique_ptr<PGresult, LimpaPg>;

// The text as the server got it, to place its messages' positions in.
struct TextoEnviado {
    QByteArrayView utf8;
    bool posicaoEmBytes = false;  // a SQL_ASCII database counts bytes as characters
};

QString Campo(const PGresult* resultado, int campo)
{
    const char* valor = libpq::PQresultErrorField(resultado, campo);
    return valor ? QString::fromUtf8(valor).trimmed() : QString();
}

// libpq's own messages can span lines ("connection refused", then "Is the
// server running..."); one line reads better in a message box and a log.
QString UmaLinha(const char* mensagem)
{
    QStringList linhas = QString::fromUtf8(mensagem).split(u'\n', Qt::SkipEmptyParts);
    for (QString& l : linhas) l = l.trimmed();
    return linhas.join(QStringLiteral(" "));
}

// A position the server gives (characters from 1) as a byte of the text.
qsizetype ByteDaPosicao(const TextoEnviado& texto, QByteArrayView utf8, int posicao)
{
    if (texto.posicaoEmBytes) return posicao - 1;
    qsizetype caracteres = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (++caracteres == posicao) return i;
    }
    return utf8.size();
}

int Posicao(const PGresult* resultado, int campo)
{
    const char* valor = libpq::PQresultErrorField(resultado, campo);
    return valor ? QByteArray(valor).toInt() : 0;
}

// The line of the text a message points at: the statement position, or,
// for a statement the server ran inside another (a DO block, a function),
// the position in that inner statement when it is found once in the text
// (a function's body from elsewhere may be nowhere in it).
std::optional<int> LinhaDoResultado(const PGresult* resultado, const TextoEnviado& texto)
{
    if (const int posicao = Posicao(resultado, PG_DIAG_STATEMENT_POSITION); posicao > 0)
        return LinhaDe(texto.utf8, ByteDaPosicao(texto, texto.utf8, posicao));
    const int interna = Posicao(resultado, PG_DIAG_INTERNAL_POSITION);
    const char* consulta = libpq::PQresultErrorField(resultado, PG_DIAG_INTERNAL_QUERY);
    if (interna <= 0 || !consulta || !*consulta) return std::nullopt;
    const QByteArrayView dentro(consulta);
    const qsizetype onde = texto.utf8.indexOf(dentro);
    if (onde < 0 || texto.utf8.indexOf(dentro, onde + 1) >= 0) return std::nullopt;
    return LinhaDe(texto.utf8, onde + ByteDaPosicao(texto, dentro, interna));
}

ItemErro ErroDoResultado(const PGresult* resultado, const TextoEnviado& texto)
{
    const QString estado = Campo(resultado, PG_DIAG_SQLSTATE);
    QString descricao = Campo(resultado, PG_DIAG_MESSAGE_PRIMARY);
    if (descricao.isEmpty()) descricao = UmaLinha(libpq::PQresultErrorMessage(resultado));
    // Notices, warnings, a FATAL that ended the session: the severity as the
    // server names it in any language.
    QString severidade = Campo(resultado, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severidade.isEmpty()) severidade = Campo(resultado, PG_DIAG_SEVERITY);  // servers before 9.6
    if (severidade.isEmpty()) severidade = QStringLiteral("ERROR");
    const QString detalhe = Campo(resultado, PG_DIAG_MESSAGE_DETAIL);
    const QString sugestao = Campo(resultado, PG_DIAG_MESSAGE_HINT);
    if (!detalhe.isEmpty()) descricao += QStringLiteral("; DETAIL: ") + detalhe;
    if (!sugestao.isEmpty()) descricao += QStringLiteral("; HINT: ") + sugestao;
    return {NumeroSqlState(estado), descricao, estado, severidade, LinhaDoResultado(resultado, texto)};
}

QString NomeAplicacao()
{
    const QString nome = QCoreApplication::applicationName();
    return nome.isEmpty() ? QStringLiteral("orvanta") : nome;
}

class LigacaoPostgres : public Ligacao {
public:
    explicit LigacaoPostgres(const ParametrosPostgres& p)
    {
        // Keywords and values apart, and expand_dbname 0: no value is ever
        // read as a connection string.
        const QByteArray servidor = p.servidor.toUtf8(), porta = QByteArray::number(p.porta),
                         utilizador = p.utilizador.toUtf8(), base = p.baseDados.toUtf8(),
                         espera = QByteArray::number(p.segundosLigacao), aplicacao = NomeAplicacao().toUtf8();
        // The password only when one was given (libpq skips a keyword whose
        // value is null, and then looks in ~/.pgpass and PGPASSWORD). Wiped
        // once connected.
        QByteArray password = p.password ? p.password->Texto().toUtf8() : QByteArray();
        const auto apaga = qScopeGuard([&] { Apaga(password); });
        const char* chaves[] = {"host",           "port",           "user", "dbname", "connect_timeout",
                                "application_name", "client_encoding", "password", nullptr};
        const char* valores[] = {servidor.constData(), porta.constData(),     utilizador.constData(), base.constData(),
                                 espera.constData(),   aplicacao.constData(), "UTF8",
                                 password.isEmpty() ? nullptr : password.constData(), nullptr};
        mLigacao.reset(libpq::PQconnectdbParams(chaves, valores, 0));
        if (!mLigacao)
            Levanta(ErroPlataforma::LigacaoFalhou, kOrigem, TextoPlataforma(8217, "Out of memory connecting to PostgreSQL"));
        if (libpq::PQstatus(mLigacao.get()) != CONNECTION_OK)
            Levanta(ErroDeLigacao(), kOrigem,
                    TextoPlataforma(8218, "Cannot connect to database @1@ on PostgreSQL server @2@ port @3@ as @4@: @5@",
                                    {p.baseDados, p.servidor, QString::number(p.porta), p.utilizador, MensagemLigacao()}));
        libpq::PQsetNoticeReceiver(mLigacao.get(), &LigacaoPostgres::RecebeAviso, this);
        // Kept apart from the connection, so that a cancel from another
        // thread never meets the connection being closed.
        mCancelamento.reset(libpq::PQgetCancel(mLigacao.get()));
    }

    // PQcancel may be called from any thread, and from a signal handler:
    // it asks the server to stop the query running now.
    void Cancela() override
    {
        if (!mCancelamento) return;
        char razao[256];
        libpq::PQcancel(mCancelamento.get(), razao, sizeof razao);
    }

protected:
    // The whole text in one simple query; then every result it gives, to
    // the end, so that every statement is either completed or reported.
    bool ExecutaTexto(const QString& texto, std::vector<ItemErro>& erros) override
    {
        const QByteArray utf8 = texto.toUtf8();
        const char* codificacao = libpq::PQparameterStatus(mLigacao.get(), "server_encoding");
        const RecolheAvisos avisos(*this, erros, {utf8, codificacao && qstrcmp(codificacao, "SQL_ASCII") == 0});
        if (!libpq::PQsendQuery(mLigacao.get(), utf8.constData())) {
            erros.push_back({0, MensagemLigacao()});
            return false;
        }
        // Rows come one at a time and are handed over or dropped as they
        // come, however many a statement returns.
        libpq::PQsetSingleRowMode(mLigacao.get());
        mNasLinhas = false;
        bool correu = true;
        while (const ResultadoPg resultado{libpq::PQgetResult(mLigacao.get())})
            if (!TomaResultado(resultado.get(), erros)) correu = false;
        return correu;
    }

    std::optional<ItemErro> TerminaTransaccaoDeixada() override
    {
        switch (libpq::PQtransactionStatus(mLigacao.get())) {
        case PQTRANS_IDLE:
            return std::nullopt;
        case PQTRANS_INTRANS:
        case PQTRANS_INERROR: {
            const ResultadoPg resultado(libpq::PQexec(mLigacao.get(), "ROLLBACK"));
            if (libpq::PQresultStatus(resultado.get()) == PGRES_COMMAND_OK) return TransaccaoDeixada();
            return TransaccaoDeixada(MensagemLigacao());
        }
        case PQTRANS_ACTIVE:
            // A command still running after its last result: no state to
            // trust. Closing makes the server roll back what is open.
            mLigacao.reset();
            break;
        case PQTRANS_UNKNOWN:
            break;
        }
        return LigacaoPerdida();
    }

    void FechaLigacao() override { mLigacao.reset(); }

private:
    // One result of the text; false when it tells that the text failed.
    bool TomaResultado(const PGresult* resultado, std::vector<ItemErro>& erros)
    {
        switch (const ExecStatusType estado = libpq::PQresultStatus(resultado)) {
        case PGRES_EMPTY_QUERY:   // nothing but blanks and comments
        case PGRES_COMMAND_OK:
            return true;
        case PGRES_SINGLE_TUPLE:  // one row: to the receiver, or dropped
            if (QuerLinhas()) {
                if (!std::exchange(mNasLinhas, true)) ComecaResultado(Colunas(resultado));
                EntregaLinha(resultado);
            }
            return true;
        case PGRES_TUPLES_OK:     // the end of a query's rows, the whole of a query with none
            if (QuerLinhas() && !mNasLinhas) ComecaResultado(Colunas(resultado));
            mNasLinhas = false;
            return true;
        case PGRES_NONFATAL_ERROR:  // a notice as a result: a message, not the command's end
            erros.push_back(ErroDoResultado(resultado, mDestino->texto));
            return true;
        case PGRES_FATAL_ERROR:
        case PGRES_BAD_RESPONSE:
            // The server skips the rest of the text; its last result follows.
            erros.push_back(ErroDoResultado(resultado, mDestino->texto));
            return false;
        case PGRES_COPY_OUT:
            // Read to its end and dropped; the COPY's own result follows.
            return DescartaCopia(erros);
        case PGRES_COPY_IN:
            // A text is one command and brings no rows to copy. The server
            // answers the end with the COPY's error and skips the rest.
            if (libpq::PQputCopyEnd(mLigacao.get(), "the text brings no data for COPY FROM STDIN") != 1)
                erros.push_back({0, MensagemLigacao()});
            return false;
        case PGRES_COPY_BOTH:        // replication only, which this connection never asks for
        case PGRES_PIPELINE_SYNC:    // pipeline mode only, never entered here
        case PGRES_PIPELINE_ABORTED:
        default:
            // Nothing more can be read in a known state: closing makes the
            // server roll back whatever is open, and ends the results.
            erros.push_back({0, TextoPlataforma(8219, "The server gave an answer a text cannot take (@1@); the "
                                                      "connection was closed",
                                                {QString::fromUtf8(libpq::PQresStatus(estado))})});
            mLigacao.reset();
            return false;
        }
    }

    static QStringList Colunas(const PGresult* resultado)
    {
        QStringList nomes;
        const int n = libpq::PQnfields(resultado);
        nomes.reserve(n);
        for (int c = 0; c < n; ++c) nomes.append(QString::fromUtf8(libpq::PQfname(resultado, c)));
        return nomes;
    }

    // The row of a single-row result, as the server wrote its values; a
    // bytea as its bytes, whichever form the session's bytea_output gave.
    void EntregaLinha(const PGresult* resultado)
    {
        std::vector<Variante>& linha = Linha();
        for (int c = 0; c < static_cast<int>(linha.size()); ++c)
            linha[static_cast<size_t>(c)] = libpq::PQgetisnull(resultado, 0, c) ? Variante(Variante::Nulo{})
                                            : libpq::PQftype(resultado, c) == kOidBytea ? Bytes(resultado, c)
                                            : Variante(QString::fromUtf8(libpq::PQgetvalue(resultado, 0, c),
                                                                         libpq::PQgetlength(resultado, 0, c)));
        Ligacao::EntregaLinha();
    }

    static constexpr Oid kOidBytea = 17;

    static Variante Bytes(const PGresult* resultado, int coluna)
    {
        size_t tamanho = 0;
        const auto liberta = [](unsigned char* p) { libpq::PQfreemem(p); };
        const std::unique_ptr<unsigned char, decltype(liberta)> bytes(
            libpq::PQunescapeBytea(reinterpret_cast<const unsigned char*>(libpq::PQgetvalue(resultado, 0, coluna)), &tamanho),
            liberta);
        if (!bytes) throw std::bad_alloc();
        return Variante(QByteArray(reinterpret_cast<const char*>(bytes.get()), static_cast<qsizetype>(tamanho)));
    }

    bool DescartaCopia(std::vector<ItemErro>& erros)
    {
        char* linha = nullptr;
        int tamanho;
        while ((tamanho = libpq::PQgetCopyData(mLigacao.get(), &linha, 0)) > 0) libpq::PQfreemem(linha);
        if (tamanho == -1) return true;
        erros.push_back({0, MensagemLigacao()});
        return false;
    }

    static void RecebeAviso(void* dono, const PGresult* aviso)
    {
        auto* ligacao = static_cast<LigacaoPostgres*>(dono);
        if (ligacao->mDestino) ligacao->mDestino->erros->push_back(ErroDoResultado(aviso, ligacao->mDestino->texto));
    }

    // Why the server refused the connection: a password it wants and none
    // gave, a login it refused after a password was sent, or anything else.
    // libpq gives no SQLSTATE for a connection: a database missing after a
    // password was accepted reads as a refused login too.
    int32_t ErroDeLigacao() const
    {
        if (libpq::PQconnectionNeedsPassword(mLigacao.get())) return ErroPlataforma::PasswordEmFalta;
        if (libpq::PQconnectionUsedPassword(mLigacao.get())) return ErroPlataforma::AutenticacaoRecusada;
        return ErroPlataforma::LigacaoFalhou;
    }

    QString MensagemLigacao() const { return UmaLinha(libpq::PQerrorMessage(mLigacao.get())); }

    // Where the messages of the running text go, for as long as it runs.
    struct Destino {
        std::vector<ItemErro>* erros;
        TextoEnviado texto;
    };
    class RecolheAvisos {
    public:
        RecolheAvisos(LigacaoPostgres& ligacao, std::vector<ItemErro>& erros, TextoEnviado texto) : mLigacao(ligacao)
        {
            mLigacao.mDestino = Destino{&erros, texto};
        }
        ~RecolheAvisos() { mLigacao.mDestino.reset(); }
        RecolheAvisos(const RecolheAvisos&) = delete;
        RecolheAvisos& operator=(const RecolheAvisos&) = delete;

    private:
        LigacaoPostgres& mLigacao;
    };

    std::unique_ptr<PGconn, FechaPg> mLigacao;  // null once closed: libpq then answers "no connection"
    std::unique_ptr<PGcancel, LibertaCancelamento> mCancelamento;
    std::optional<Destino> mDestino;
    bool mNasLinhas = false;  // within the rows of a result, its columns given
};

}  // namespace

int32_t NumeroSqlState(const QString& sqlState)
{
    if (sqlState.size() != 5) return 0;
    int32_t numero = 0;
    for (QChar c : sqlState) {
        const char16_t u = c.unicode();
        int digito;
        if (u >= '0' && u <= '9')
            digito = u - '0';
        else if (u >= 'A' && u <= 'Z')
            digito = u - 'A' + 10;
        else
            return 0;
        numero = numero * 36 + digito;
    }
    return numero;
}

std::shared_ptr<Ligacao> AbreLigacaoPostgres(const ParametrosPostgres& parametros)
{
    return std::make_shared<LigacaoPostgres>(parametros);
}

}  // namespace orv
