/*
 * Runs the commands of a Ligacao on a PostgreSQL server through libpq. The constructor connects
 * and either raises or leaves a working connection; ExecutaTexto then sends a whole text at once.
 * Notices arrive through a callback while that call runs and land in the same list as the final
 * error. Both go through ErroDoResultado, so they share one format. Ligacao refuses commands after
 * closing, so ExecutaTexto does not test the handle itself.
 */
#include "LigacaoPostgres.h"

#include "ErrosPlataforma.h"

#include <QCoreApplication>
#include <QStringList>

#include <libpq-fe.h>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ADODB.Connection");

struct FechaPg {
    void operator()(PGconn* ligacao) const { PQfinish(ligacao); }
};
struct LimpaPg {
    void operator()(PGresult* resultado) const { PQclear(resultado); }
};
using ResultadoPg = std::unique_ptr<PGresult, LimpaPg>;

// libpq gives null for a field the message does not have; here it becomes an empty string, which
// the caller tests with isEmpty.
QString Campo(const PGresult* resultado, int campo)
{
    const char* valor = PQresultErrorField(resultado, campo);
    return valor ? QString::fromUtf8(valor).trimmed() : QString();
}

ErroBd ErroDoResultado(const PGresult* resultado)
{
    const QString estado = Campo(resultado, PG_DIAG_SQLSTATE);
    QString descricao = Campo(resultado, PG_DIAG_MESSAGE_PRIMARY);
    // A result that libpq built itself may lack the primary field, so the complete message text
    // takes its place.
    if (descricao.isEmpty()) descricao = QString::fromUtf8(PQresultErrorMessage(resultado)).trimmed();
    // Both values go in with one arg call, so a "%1" inside the server's message is not taken for
    // a placeholder.
    if (!estado.isEmpty()) descricao = QStringLiteral("SQLSTATE %1: %2").arg(estado, descricao);
    const QString detalhe = Campo(resultado, PG_DIAG_MESSAGE_DETAIL);
    const QString sugestao = Campo(resultado, PG_DIAG_MESSAGE_HINT);
    if (!detalhe.isEmpty()) descricao += QStringLiteral("; DETAIL: ") + detalhe;
    if (!sugestao.isEmpty()) descricao += QStringLiteral("; HINT: ") + sugestao;
    return {NumeroSqlState(estado), descricao};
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
        // The two arrays are paired by position and end at the null, so an entry added to one
        // needs its partner in the other. They only point into the byte arrays above, which must
        // live until the connect call returns.
        const char* chaves[] = {"host",           "port",           "user", "dbname", "connect_timeout",
                                "application_name", "client_encoding", nullptr};
        const char* valores[] = {servidor.constData(), porta.constData(),     utilizador.constData(), base.constData(),
                                 espera.constData(),   aplicacao.constData(), "UTF8",                 nullptr};
        mLigacao.reset(PQconnectdbParams(chaves, valores, 0));
        // Null means only that libpq could not allocate the object. A refused or timed-out
        // connection still returns one, holding the message that the status check below reports;
        // mLigacao frees it when the constructor throws.
        if (!mLigacao)
            Levanta(ErroPlataforma::LigacaoFalhou, kOrigem, QStringLiteral("Out of memory connecting to PostgreSQL"));
        if (PQstatus(mLigacao.get()) != CONNECTION_OK)
            Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                    QStringLiteral("Cannot connect to database %1 on PostgreSQL server %2 port %3 as %4: %5")
                        .arg(p.baseDados, p.servidor)
                        .arg(p.porta)
                        .arg(p.utilizador, MensagemLigacao()));
        // libpq keeps this raw pointer for as long as the connection lives, so the object must
        // stay at its address.
        PQsetNoticeReceiver(mLigacao.get(), &LigacaoPostgres::RecebeAviso, this);
    }

protected:
    bool ExecutaTexto(const QString& texto, std::vector<ErroBd>& erros) override
    {
        // The list belongs to the caller and is valid only during this call. The pointer is
        // cleared straight after PQexec, so a notice at another time is dropped instead of written
        // to a dead list.
        mErros = &erros;
        // PQexec runs several statements of one text as a single transaction, unless the text has
        // its own transaction commands, and returns only the last result.
        const ResultadoPg resultado(PQexec(mLigacao.get(), texto.toUtf8().constData()));
        mErros = nullptr;
        // Without a result there is no SQLSTATE to read, so the message comes from the connection
        // and the number is 0.
        if (!resultado) {
            erros.push_back({0, MensagemLigacao()});
            return false;
        }
        switch (PQresultStatus(resultado.get())) {
        case PGRES_FATAL_ERROR:
        case PGRES_NONFATAL_ERROR:
        case PGRES_BAD_RESPONSE:
            erros.push_back(ErroDoResultado(resultado.get()));
            return false;
        default:
            return true;
        }
    }

    void FechaLigacao() override { mLigacao.reset(); }

private:
    // Static because libpq calls a plain function pointer. The notice still belongs to libpq, so
    // it is read here but not cleared.
    static void RecebeAviso(void* dono, const PGresult* aviso)
    {
        auto* ligacao = static_cast<LigacaoPostgres*>(dono);
        if (ligacao->mErros) ligacao->mErros->push_back(ErroDoResultado(aviso));
    }

    QString MensagemLigacao() const
    {
        // libpq's messages can span lines ("connection refused", then "Is the
        // server running..."); one line reads better in a message box.
        QStringList linhas = QString::fromUtf8(PQerrorMessage(mLigacao.get())).split(u'\n', Qt::SkipEmptyParts);
        for (QString& l : linhas) l = l.trimmed();
        return linhas.join(QStringLiteral(" "));
    }

    std::unique_ptr<PGconn, FechaPg> mLigacao;
    std::vector<ErroBd>* mErros = nullptr;  // where the notices of the running command go
};

}  // namespace

// Each character shifts the sum by one base-36 digit: "42P01" goes 4, 146, 5281, 190116, 6844177.
// The largest value, "ZZZZZ", is 60466175, so five characters cannot overflow an int32_t.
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
