#include "platform/connection/LigacaoOdbc.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"
#include "platform/connection/ClienteOdbc.h"
#include "platform/connection/CopiaCliente.h"
#include "platform/connection/PosicaoTexto.h"

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ADODB.Connection");

// The wide calls take UTF-16, as QString holds it: the text reaches the
// driver manager unchanged, whatever the driver's own character set.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC built with 2-byte SQLWCHAR");

const SQLWCHAR* Largo(const QString& texto)
{
    return reinterpret_cast<const SQLWCHAR*>(texto.utf16());
}

QString DeLargo(const SQLWCHAR* texto, qsizetype tamanho)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(texto), tamanho);
}

// One ODBC handle, freed with its kind; a connection handle is disconnected
// first when it was connected.
class Punho {
public:
    Punho(SQLSMALLINT tipo, SQLHANDLE pai) : mTipo(tipo)
    {
        if (!SQL_SUCCEEDED(odbc::SQLAllocHandle(tipo, pai, &mPunho))) mPunho = SQL_NULL_HANDLE;
    }
    ~Punho()
    {
        if (mPunho == SQL_NULL_HANDLE) return;
        if (mLigado) odbc::SQLDisconnect(mPunho);
        odbc::SQLFreeHandle(mTipo, mPunho);
    }
    Punho(const Punho&) = delete;
    Punho& operator=(const Punho&) = delete;

    SQLHANDLE get() const { return mPunho; }
    SQLSMALLINT Tipo() const { return mTipo; }
    void MarcaLigado() { mLigado = true; }

private:
    SQLSMALLINT mTipo;
    SQLHANDLE mPunho = SQL_NULL_HANDLE;
    bool mLigado = false;
};

// Whether a diagnostic record only informs: the call it came with
// succeeded, or its SQLSTATE is of the success (00) or warning (01) class.
bool SoInforma(SQLRETURN retorno, const QString& estado)
{
    return retorno == SQL_SUCCESS_WITH_INFO || estado.startsWith(QLatin1String("00")) ||
           estado.startsWith(QLatin1String("01"));
}

// Appends every diagnostic record of the handle, each as one item, after a
// call that returned `retorno`; those that only inform are marked, unless
// the caller tells a failure with them. Gives how many it appended.
size_t RecolheDiagnosticos(const Punho& punho, SQLRETURN retorno, std::vector<ItemErro>& erros, bool marca = true)
{
    size_t recolhidos = 0;
    std::vector<SQLWCHAR> mensagem(1024);
    for (SQLSMALLINT registo = 1;; ++registo) {
        SQLWCHAR estado[6] = {};
        SQLINTEGER nativo = 0;
        SQLSMALLINT tamanho = 0;
        SQLRETURN r = odbc::SQLGetDiagRecW(punho.Tipo(), punho.get(), registo, estado, &nativo, mensagem.data(),
                                     static_cast<SQLSMALLINT>(mensagem.size()), &tamanho);
        if (r == SQL_SUCCESS_WITH_INFO && static_cast<size_t>(tamanho) >= mensagem.size()) {
            mensagem.resize(static_cast<size_t>(tamanho) + 1);
            r = odbc::SQLGetDiagRecW(punho.Tipo(), punho.get(), registo, estado, &nativo, mensagem.data(),
                               static_cast<SQLSMALLINT>(mensagem.size()), &tamanho);
        }
        if (!SQL_SUCCEEDED(r)) break;
        const QString sqlState = DeLargo(estado, 5);
        const qsizetype lidos = std::min<qsizetype>(tamanho, static_cast<qsizetype>(mensagem.size()) - 1);
        erros.push_back({static_cast<int32_t>(nativo), DeLargo(mensagem.data(), lidos).trimmed(), sqlState,
                         marca && SoInforma(retorno, sqlState) ? QStringLiteral("WARNING") : QStringLiteral("ERROR")});
        ++recolhidos;
    }
    return recolhidos;
}

// The records of a failed call, joined on one line, for a raised message.
QString MensagensDe(const std::vector<ItemErro>& erros, SQLRETURN retorno)
{
    QStringList textos;
    for (const ItemErro& e : erros) textos << TextoDoItem(e);
    if (textos.isEmpty()) return TextoPlataforma(8220, "the driver manager gave no message (return code @1@)", {QString::number(retorno)});
    return textos.join(QStringLiteral("; "));
}

QString MensagensDe(const Punho& punho, SQLRETURN retorno)
{
    std::vector<ItemErro> erros;
    RecolheDiagnosticos(punho, retorno, erros, false);
    return MensagensDe(erros, retorno);
}

// For a driver that takes only narrow texts, the driver manager converts a
// wide text by the locale's character set, and a character it cannot convert
// is cut to its low byte: a euro sign becomes another character, and half of
// a character beyond U+FFFF can become a NUL that ends the text early, so
// that only its start runs and succeeds. SQLNativeSqlW takes the same way to
// the driver and back: the text's own characters beyond ASCII, and a euro
// sign (which no single-byte fallback keeps), must come back unchanged, or
// the text is not sent. A text in ASCII passes every way unchanged.
std::optional<QString> CaminhoQueAltera(SQLHDBC ligacao, const QString& texto)
{
    QString prova;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i].unicode() < 0x80) continue;
        const qsizetype tamanho = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QStringView caracter = QStringView(texto).mid(i, tamanho);
        if (!prova.contains(caracter)) prova += caracter;
        i += tamanho - 1;
    }
    if (prova.isEmpty()) return std::nullopt;
    prova.prepend(QChar(0x20AC));
    std::vector<SQLWCHAR> volta(static_cast<size_t>(prova.size()) * 2 + 16);
    SQLINTEGER tamanhoVolta = 0;  // not trusted, see below
    const SQLRETURN r = odbc::SQLNativeSqlW(ligacao, const_cast<SQLWCHAR*>(Largo(prova)), static_cast<SQLINTEGER>(prova.size()),
                                      volta.data(), static_cast<SQLINTEGER>(volta.size()), &tamanhoVolta);
    // The length it gives back is, through some driver managers, the narrow
    // text's in bytes: the answer is read to its terminating NUL instead.
    const auto fim = std::find(volta.begin(), volta.end(), SQLWCHAR(0));
    if (SQL_SUCCEEDED(r) && fim != volta.end() && DeLargo(volta.data(), fim - volta.begin()) == prova)
        return std::nullopt;
    return TextoPlataforma(8221, "The text was not sent: it holds characters beyond ASCII, and the ODBC driver manager "
                                 "@1@. Use the driver's Unicode version, or run in a UTF-8 locale for characters up to "
                                 "U+FFFF",
                           {SQL_SUCCEEDED(r) ? TextoPlataforma(8222, "would not pass them to the driver unchanged")
                                             : TextoPlataforma(8223, "cannot show that it passes them to the driver "
                                                                     "unchanged (SQLNativeSqlW, return code @1@)",
                                                               {QString::number(r)})});
}

// What the server is, to know how to ask it whether a transaction is open.
enum class Motor { Postgres, SqlServer, Sqlite, MariaDb, Outro };

Motor MotorDe(const QString& nome)
{
    if (nome.startsWith(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)) return Motor::Postgres;
    if (nome.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)) return Motor::SqlServer;
    if (nome.startsWith(QLatin1String("SQLite"), Qt::CaseInsensitive)) return Motor::Sqlite;
    if (nome.startsWith(QLatin1String("MariaDB"), Qt::CaseInsensitive)) return Motor::MariaDb;
    return Motor::Outro;
}

class LigacaoOdbc : public Ligacao {
public:
    explicit LigacaoOdbc(const ParametrosOdbc& p)
    {
        if (!mAmbiente.get())
            Levanta(ErroPlataforma::LigacaoFalhou, kOrigem, TextoPlataforma(8224, "The ODBC driver manager cannot start"));
        odbc::SQLSetEnvAttr(mAmbiente.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        mLigacao = std::make_unique<Punho>(SQL_HANDLE_DBC, mAmbiente.get());
        if (!mLigacao->get())
            Levanta(ErroPlataforma::LigacaoFalhou, kOrigem, MensagensDe(mAmbiente, SQL_ERROR));
        odbc::SQLSetConnectAttrW(mLigacao->get(), SQL_ATTR_LOGIN_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(p.segundosLigacao)), 0);
        QString texto = TextoLigacaoOdbc(p);
        const auto apaga = qScopeGuard([&] { Apaga(texto); });
        // The driver manager's lengths are 16 bits: a longer string is cut
        // (or worse), even given as SQL_NTS, and the database's attribute,
        // last, would be lost.
        if (texto.size() > kMaximoTextoLigacaoOdbc)
            Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                    TextoPlataforma(8225, "Cannot connect to database @1@ through ODBC: the connection string is @2@ "
                                          "UTF-16 units long, and the ODBC driver manager takes at most @3@",
                                    {p.baseDados, QString::number(texto.size()), QString::number(kMaximoTextoLigacaoOdbc)}));
        const SQLRETURN r = odbc::SQLDriverConnectW(mLigacao->get(), nullptr, const_cast<SQLWCHAR*>(Largo(texto)), SQL_NTS,
                                              nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(r)) {
            std::vector<ItemErro> erros;
            RecolheDiagnosticos(*mLigacao, r, erros, false);
            // 28000: the login was refused (a wrong password or user).
            const bool recusada = std::any_of(erros.begin(), erros.end(),
                                              [](const ItemErro& e) { return e.sqlState == QLatin1String("28000"); });
            Levanta(recusada ? ErroPlataforma::AutenticacaoRecusada : ErroPlataforma::LigacaoFalhou, kOrigem,
                    TextoPlataforma(8226, "Cannot connect to database @1@ through ODBC (@2@): @3@",
                                    {p.baseDados, p.ligacao, MensagensDe(erros, r)}));
        }
        mLigacao->MarcaLigado();
        // Autocommit is every driver's default; said again, since a data
        // source's settings could turn it off, and a text's work would then
        // wait for a COMMIT that never comes.
        if (!SQL_SUCCEEDED(odbc::SQLSetConnectAttrW(mLigacao->get(), SQL_ATTR_AUTOCOMMIT,
                                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0)))
            Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                    TextoPlataforma(8227, "Database @1@ through ODBC cannot be put in autocommit: @2@",
                                    {p.baseDados, MensagensDe(*mLigacao, SQL_ERROR)}));
        SQLWCHAR nome[256] = {};
        SQLSMALLINT tamanhoNome = 0;
        if (SQL_SUCCEEDED(odbc::SQLGetInfoW(mLigacao->get(), SQL_DBMS_NAME, nome, sizeof nome, &tamanhoNome)))
            mMotor = MotorDe(DeLargo(nome, std::min<qsizetype>(tamanhoNome / 2, 255)));
    }

protected:
    bool ExecutaTexto(const QString& texto, std::vector<ItemErro>& erros) override
    {
        if (!mLigacao) {
            erros.push_back({0, TextoPlataforma(8228, "The connection was closed after the last text, whose end it "
                                                      "could not tell; nothing of this text was sent")});
            return false;
        }
        if (const std::optional<QString> altera = CaminhoQueAltera(mLigacao->get(), texto)) {
            erros.push_back({0, *altera});
            return false;
        }
        // Rather than run and then fail as its rows come ("Received an
        // unsupported type"): that driver hands over no value as text.
        if (QuerLinhas() && ControladorAnsiPostgres()) {
            erros.push_back({0, TextoPlataforma(8370, "The text was not sent: the ANSI psqlODBC driver (psqlodbca.so) "
                                                      "cannot hand over the values of its rows. Use its Unicode driver, "
                                                      "psqlodbcw.so")});
            return false;
        }
        if (mMotor == Motor::Postgres) {
            if (const std::optional<qsizetype> copia = CopiaDoCliente(texto)) {
                erros.push_back({0, TextoPlataforma(8229, "The text was not sent: its COPY statement on line @1@ takes "
                                                          "its data from the client (FROM STDIN) or gives it to the "
                                                          "client (TO STDOUT), which ODBC cannot carry and psqlODBC "
                                                          "never returns from; copy to or from a file on the server "
                                                          "instead",
                                                    {QString::number(LinhaDe(texto, *copia))})});
                return false;
            }
        }
        const Punho instrucao(SQL_HANDLE_STMT, mLigacao->get());
        if (!instrucao.get()) {
            erros.push_back({0, MensagensDe(*mLigacao, SQL_ERROR)});
            return false;
        }
        // Declared after the handle, so it is withdrawn before the handle is freed.
        const InstrucaoCorrente corrente(*this, instrucao.get());
        SQLRETURN r = odbc::SQLExecDirectW(instrucao.get(), const_cast<SQLWCHAR*>(Largo(texto)),
                                     SQL_NTS);
        bool correu = Toma(instrucao, r, erros);
        if (r == SQL_NEED_DATA || r == SQL_STILL_EXECUTING || r == SQL_INVALID_HANDLE) {
            // A parameter marker waiting for data, or a call the driver did
            // not finish: the text did not run as one whole command.
            erros.push_back({0, TextoPlataforma(8230, "The driver did not run the text (return code @1@); a '?' "
                                                      "outside quotes is a parameter marker to ODBC",
                                                {QString::number(r)})});
            return false;
        }
        // Every result to its end: a batch's later statement can fail only
        // there. SQL_NO_DATA from SQLExecDirect is a statement that touched
        // no rows, not the end of the results.
        for (;;) {
            if (SQL_SUCCEEDED(r) && !TomaLinhas(instrucao, erros)) correu = false;
            const size_t antes = erros.size();
            r = odbc::SQLMoreResults(instrucao.get());
            if (r == SQL_NO_DATA) break;
            if (!Toma(instrucao, r, erros)) correu = false;
            if (r == SQL_INVALID_HANDLE || r == SQL_NEED_DATA || r == SQL_STILL_EXECUTING) break;
            // A driver that keeps failing with nothing new to say has no
            // further result to give.
            if (r == SQL_ERROR && (erros.size() == antes || Repetido(erros, antes))) break;
        }
        return correu;
    }

    std::optional<ItemErro> TerminaTransaccaoDeixada() override
    {
        switch (EstadoTransaccao()) {
        case Estado::Fechada:
            return std::nullopt;
        case Estado::Aberta: {
            const std::optional<QString> falha = Comando(Desfaz());
            odbc::SQLSetConnectAttrW(mLigacao->get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
            return falha ? TransaccaoDeixada(*falha) : TransaccaoDeixada();
        }
        case Estado::Perdida:
            mLigacao.reset();
            return LigacaoPerdida();
        case Estado::Desconhecido:
            break;
        case Estado::NaoVerificavel:
            // Nothing is claimed: the text's outcome stands, and the log
            // says what could not be checked.
            return ItemErro{0,
                            TextoPlataforma(8350, "The server's engine gives no way to tell whether the text left a "
                                                  "transaction open; it could not be checked, and a transaction left "
                                                  "open would end uncommitted when the connection closes"),
                            {}, QStringLiteral("INFO")};
        }
        // No state to trust: closing the connection ends whatever is open,
        // and the server keeps nothing of it.
        mLigacao.reset();
        return ItemErro{0, TextoPlataforma(8231, "The connection cannot tell whether the text left a transaction open; "
                                               "it was closed, and the server rolls back whatever the text had not "
                                               "committed")};
    }

    void FechaLigacao() override { mLigacao.reset(); }

public:
    // SQLCancel on the statement running now, from another thread, as ODBC
    // allows for a function running synchronously; the lock keeps it from
    // meeting the statement's end.
    void Cancela() override
    {
        const std::lock_guard fecho(mFechoCorrente);
        if (mCorrente != SQL_NULL_HANDLE) odbc::SQLCancel(mCorrente);
    }

private:
    // Makes a statement the one Cancela reaches while it lives.
    class InstrucaoCorrente {
    public:
        InstrucaoCorrente(LigacaoOdbc& ligacao, SQLHSTMT instrucao) : mDona(ligacao)
        {
            const std::lock_guard fecho(mDona.mFechoCorrente);
            mDona.mCorrente = instrucao;
        }
        ~InstrucaoCorrente()
        {
            const std::lock_guard fecho(mDona.mFechoCorrente);
            mDona.mCorrente = SQL_NULL_HANDLE;
        }
        InstrucaoCorrente(const InstrucaoCorrente&) = delete;
        InstrucaoCorrente& operator=(const InstrucaoCorrente&) = delete;

    private:
        LigacaoOdbc& mDona;
    };

    // NaoVerificavel: the engine has no way to be asked.
    enum class Estado { Fechada, Aberta, Perdida, Desconhecido, NaoVerificavel };

    // Appends the records of a call's return; false when the call failed.
    static bool Toma(const Punho& instrucao, SQLRETURN r, std::vector<ItemErro>& erros)
    {
        if (r == SQL_ERROR || r == SQL_SUCCESS_WITH_INFO) RecolheDiagnosticos(instrucao, r, erros);
        return SQL_SUCCEEDED(r) || r == SQL_NO_DATA;
    }

    // True when the records from `antes` on are those just before them.
    static bool Repetido(const std::vector<ItemErro>& erros, size_t antes)
    {
        const size_t novos = erros.size() - antes;
        if (novos > antes) return false;
        for (size_t i = 0; i < novos; ++i)
            if (erros[antes + i] != erros[antes - novos + i]) return false;
        return true;
    }

    // Fetches the rows of the current result, if it has any, handing them
    // to the receiver or dropping them; false when the driver fails while
    // giving them.
    bool TomaLinhas(const Punho& instrucao, std::vector<ItemErro>& erros)
    {
        SQLSMALLINT colunas = 0;
        const SQLRETURN r = odbc::SQLNumResultCols(instrucao.get(), &colunas);
        if (!Toma(instrucao, r, erros)) return false;
        if (colunas == 0) return true;
        const bool entrega = QuerLinhas();
        std::vector<bool> binarias;
        if (entrega) {
            ComecaResultado(NomesColunas(instrucao, colunas), ColunasAlteradas(instrucao, colunas));
            binarias = ColunasBinarias(instrucao, colunas);
        }
        for (;;) {
            const SQLRETURN f = odbc::SQLFetch(instrucao.get());
            if (f == SQL_NO_DATA) return true;
            if (!Toma(instrucao, f, erros)) return false;
            if (!SQL_SUCCEEDED(f)) return false;
            if (!entrega || !QuerLinhas()) continue;
            std::vector<Variante>& linha = Linha();
            for (SQLSMALLINT c = 0; c < colunas; ++c) {
                const auto coluna = static_cast<SQLUSMALLINT>(c + 1);
                Variante& valor = linha[static_cast<size_t>(c)];
                if (!LeValor(instrucao, coluna, binarias[static_cast<size_t>(c)], valor, erros)) return false;
            }
            EntregaLinha();
        }
    }

    // The columns whose values psqlODBC gives otherwise than the server
    // wrote them, whatever its settings: a boolean as 1 or 0, a date or
    // timestamp without its era and with infinity as a date, a timestamp
    // with time zone without the zone. None for another driver.
    std::vector<ColunaAlterada> ColunasAlteradas(const Punho& instrucao, SQLSMALLINT colunas) const
    {
        std::vector<ColunaAlterada> alteradas;
        if (!NomeControlador().startsWith(QLatin1String("psqlodbc"), Qt::CaseInsensitive)) return alteradas;
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(colunas); ++c) {
            SQLWCHAR nome[64] = {};
            SQLSMALLINT bytes = 0;
            odbc::SQLColAttributeW(instrucao.get(), c, SQL_DESC_TYPE_NAME, nome, sizeof nome, &bytes, nullptr);
            const QString tipo = DeLargo(nome, std::min<qsizetype>(bytes / 2, 63));
            for (const char* alterado : {"bool", "date", "timestamp", "timestamp without time zone", "timestamptz"})
                if (tipo == QLatin1String(alterado)) alteradas.push_back({c - 1, tipo});
        }
        return alteradas;
    }

    // The driver's file name, as it gives it.
    QString NomeControlador() const
    {
        SQLWCHAR nome[256] = {};
        SQLSMALLINT tamanho = 0;
        if (!SQL_SUCCEEDED(odbc::SQLGetInfoW(mLigacao->get(), SQL_DRIVER_NAME, nome, sizeof nome, &tamanho))) return {};
        return DeLargo(nome, std::min<qsizetype>(tamanho / 2, 255));
    }

    // Whether the driver is psqlODBC's ANSI one, which gives no value as
    // wide text.
    bool ControladorAnsiPostgres() const
    {
        return NomeControlador().compare(QLatin1String("psqlodbca.so"), Qt::CaseInsensitive) == 0;
    }

    // Which columns hold binary values, read as bytes: as wide text a
    // driver writes them in a form of its own (psqlODBC in bare
    // hexadecimal, the SQLite driver as X'...', the same text as a string
    // of those characters), or fails to convert them. The descriptor's
    // type, not its concise type, which the SQLite driver gives as SQL_CHAR
    // for every text and blob column (the two differ only for dates and
    // intervals).
    static std::vector<bool> ColunasBinarias(const Punho& instrucao, SQLSMALLINT colunas)
    {
        std::vector<bool> binarias(static_cast<size_t>(colunas));
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(colunas); ++c) {
            SQLLEN tipo = 0;
            odbc::SQLColAttributeW(instrucao.get(), c, SQL_DESC_TYPE, nullptr, 0, nullptr, &tipo);
            binarias[c - 1u] = tipo == SQL_BINARY || tipo == SQL_VARBINARY || tipo == SQL_LONGVARBINARY;
        }
        return binarias;
    }

    static QStringList NomesColunas(const Punho& instrucao, SQLSMALLINT colunas)
    {
        QStringList nomes;
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(colunas); ++c) {
            SQLWCHAR nome[512] = {};
            SQLSMALLINT bytes = 0;
            odbc::SQLColAttributeW(instrucao.get(), c, SQL_DESC_LABEL, nome, sizeof nome, &bytes, nullptr);
            nomes.append(DeLargo(nome, std::min<qsizetype>(bytes / 2, 511)));
        }
        return nomes;
    }

    // One value of the current row, read in pieces: binary values as their
    // bytes, others as text; NULL apart from an empty value (length 0).
    // False when the driver fails.
    static bool LeValor(const Punho& instrucao, SQLUSMALLINT coluna, bool binario, Variante& valor,
                        std::vector<ItemErro>& erros)
    {
        QByteArray lido;
        // The text's pieces end in a NUL, not counted; bytes have no terminator.
        const SQLLEN fim = binario ? 0 : static_cast<SQLLEN>(sizeof(SQLWCHAR));
        char pedaco[8192];
        for (;;) {
            SQLLEN indicador = 0;
            const SQLRETURN r = odbc::SQLGetData(instrucao.get(), coluna, binario ? SQL_C_BINARY : SQL_C_WCHAR, pedaco,
                                                 sizeof pedaco, &indicador);
            if (r == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(r)) {
                Toma(instrucao, r, erros);
                return false;
            }
            if (indicador == SQL_NULL_DATA) {
                valor = Variante(Variante::Nulo{});
                return true;
            }
            // A piece that fills the buffer is followed by more.
            const SQLLEN cabe = static_cast<SQLLEN>(sizeof pedaco) - fim;
            lido.append(pedaco, indicador == SQL_NO_TOTAL || indicador > cabe ? cabe : indicador);
            if (r == SQL_SUCCESS) break;
        }
        if (binario)
            valor = std::move(lido);
        else
            valor = DeLargo(reinterpret_cast<const SQLWCHAR*>(lido.constData()), lido.size() / 2);
        return true;
    }

    // Asks the server, in the way its engine allows, whether the text left
    // a transaction open. Autocommit turned off by the text (SQL Server's
    // SET IMPLICIT_TRANSACTIONS shows in @@TRANCOUNT instead) is one on
    // every engine.
    Estado EstadoTransaccao()
    {
        if (!mLigacao) return Estado::Desconhecido;
        // A connection the server ended (terminated, restarted, the network
        // gone) has no transaction left to roll back: the server rolled it
        // back as the connection ended.
        SQLUINTEGER morta = SQL_CD_FALSE;
        if (SQL_SUCCEEDED(odbc::SQLGetConnectAttrW(mLigacao->get(), SQL_ATTR_CONNECTION_DEAD, &morta, 0, nullptr)) &&
            morta == SQL_CD_TRUE)
            return Estado::Perdida;
        SQLULEN automatico = SQL_AUTOCOMMIT_ON;
        if (SQL_SUCCEEDED(odbc::SQLGetConnectAttrW(mLigacao->get(), SQL_ATTR_AUTOCOMMIT, &automatico, 0, nullptr)) &&
            automatico == SQL_AUTOCOMMIT_OFF)
            return Estado::Aberta;
        switch (mMotor) {
        case Motor::Postgres:
            // Inside a transaction a new statement starts later than the
            // transaction did; outside, it starts its own at the same
            // instant. In a transaction a failure aborted, the query itself
            // fails: that transaction is open too.
            return DaContagem(Numero("SELECT CASE WHEN transaction_timestamp() = statement_timestamp() THEN 0 ELSE 1 END"));
        case Motor::SqlServer:
            return DaContagem(Numero("SELECT @@TRANCOUNT"));
        case Motor::Sqlite:
            // SQLite refuses a BEGIN inside a transaction; outside, the
            // BEGIN opens an empty one, ended at once.
            if (!Comando("BEGIN")) return Comando("ROLLBACK") ? Estado::Desconhecido : Estado::Fechada;
            return Estado::Aberta;
        case Motor::MariaDb:
            return DaContagem(Numero("SELECT @@in_transaction"));
        case Motor::Outro:
            break;
        }
        return Estado::NaoVerificavel;
    }

    // The state a count of open transactions tells. A query that failed
    // tells an open one (a transaction a failure aborted refuses every
    // query), unless its failure was the connection's (SQLSTATE class 08),
    // for a driver that does not say it is dead.
    Estado DaContagem(const std::optional<int64_t>& contagem) const
    {
        if (contagem) return *contagem == 0 ? Estado::Fechada : Estado::Aberta;
        return mFalhaDaLigacao ? Estado::Perdida : Estado::Aberta;
    }

    const char* Desfaz() const
    {
        return mMotor == Motor::SqlServer ? "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION" : "ROLLBACK";
    }

    // Runs a command of this file's own; empty when it succeeded, else the
    // driver's messages.
    std::optional<QString> Comando(const char* sql)
    {
        const Punho instrucao(SQL_HANDLE_STMT, mLigacao->get());
        if (!instrucao.get()) return MensagensDe(*mLigacao, SQL_ERROR);
        const QString texto = QString::fromLatin1(sql);
        const SQLRETURN r = odbc::SQLExecDirectW(instrucao.get(), const_cast<SQLWCHAR*>(Largo(texto)), SQL_NTS);
        if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA) return std::nullopt;
        return MensagensDe(instrucao, r);
    }

    // The first column of a one-value query of this file's own; none when
    // it fails.
    std::optional<int64_t> Numero(const char* sql)
    {
        mFalhaDaLigacao = false;
        const Punho instrucao(SQL_HANDLE_STMT, mLigacao->get());
        if (!instrucao.get()) return std::nullopt;
        const QString texto = QString::fromLatin1(sql);
        if (!SQL_SUCCEEDED(odbc::SQLExecDirectW(instrucao.get(), const_cast<SQLWCHAR*>(Largo(texto)), SQL_NTS)) ||
            !SQL_SUCCEEDED(odbc::SQLFetch(instrucao.get()))) {
            SQLWCHAR estado[6] = {};
            SQLINTEGER nativo = 0;
            SQLSMALLINT tamanho = 0;
            mFalhaDaLigacao = SQL_SUCCEEDED(odbc::SQLGetDiagRecW(SQL_HANDLE_STMT, instrucao.get(), 1, estado, &nativo,
                                                                  nullptr, 0, &tamanho)) &&
                              estado[0] == u'0' && estado[1] == u'8';
            return std::nullopt;
        }
        SQLBIGINT valor = 0;
        SQLLEN indicador = 0;
        if (!SQL_SUCCEEDED(odbc::SQLGetData(instrucao.get(), 1, SQL_C_SBIGINT, &valor, 0, &indicador)) ||
            indicador == SQL_NULL_DATA)
            return std::nullopt;
        return valor;
    }

    Punho mAmbiente{SQL_HANDLE_ENV, SQL_NULL_HANDLE};
    std::unique_ptr<Punho> mLigacao;  // null once closed
    Motor mMotor = Motor::Outro;
    bool mFalhaDaLigacao = false;  // the last Numero failed for the connection's sake
    std::mutex mFechoCorrente;             // between a statement's end and a cancel from another thread
    SQLHSTMT mCorrente = SQL_NULL_HANDLE;  // the statement running the text, while it runs
};

}  // namespace

namespace {

// Appends the value as CitaValorOdbc gives it, into room already reserved.
void AcrescentaValorOdbc(QString& saida, QStringView valor)
{
    // A value that nothing in it would end or change goes bare: drivers
    // (psqlODBC, the SQLite driver) keep a braced value's braces as part of
    // it, so braces are for the values that need them.
    const bool simples = !valor.isEmpty() && !valor.front().isSpace() && !valor.back().isSpace() &&
                         !valor.contains(u';') && !valor.contains(u'{') && !valor.contains(u'}');
    if (simples) {
        saida += valor;
        return;
    }
    saida += u'{';
    for (const QChar c : valor) {
        saida += c;
        if (c == u'}') saida += c;
    }
    saida += u'}';
}

}  // namespace

QString CitaValorOdbc(const QString& valor)
{
    QString citado;
    citado.reserve(2 * valor.size() + 2);
    AcrescentaValorOdbc(citado, valor);
    return citado;
}

QString TextoLigacaoOdbc(const ParametrosOdbc& p)
{
    // NoCreat=1 first, where the first of an attribute given twice is the
    // one a driver takes: the SQLite driver otherwise creates a missing
    // database file, and which driver a DSN or a registered name leads to is
    // known only once connected, after the file was made. Other drivers
    // ignore an attribute they do not know (at most warning of it, 01S00),
    // as ODBC has them do.
    const QStringView password = p.password ? QStringView(p.password->Texto()) : QStringView();
    QString texto;
    // Room for the most every part can take, quoting doubling each brace.
    texto.reserve(64 + p.ligacao.size() + 2 * (p.baseDados.size() + password.size()));
    texto += QStringLiteral("NoCreat=1;");
    texto += QStringView(p.ligacao).trimmed();
    if (!texto.endsWith(u';')) texto += u';';
    if (!password.isEmpty()) {
        texto += QStringLiteral("PWD=");
        AcrescentaValorOdbc(texto, password);
        texto += u';';
    }
    texto += QStringLiteral("DATABASE=");
    AcrescentaValorOdbc(texto, p.baseDados);
    return texto;
}

std::shared_ptr<Ligacao> AbreLigacaoOdbc(const ParametrosOdbc& parametros)
{
    return std::make_shared<LigacaoOdbc>(parametros);
}

}  // namespace orv
