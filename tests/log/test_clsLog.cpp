// The execution log: the file byte for byte, its replacement, and the ways a
// shared temporary folder can fail or be tampered with.
#include "CapturaCaixas.h"
#include "FicheirosTeste.h"
#include "ImpressaoQt.h"
#include "contract/Erro.h"
#include "contract/Registo.h"
#include "platform/components/FuncoesGlobais.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/log/clsLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// File contents print as escaped text in failure messages.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (const char c : bytes) {
        // Plain char may be signed, and a byte such as 0xC3 would then be negative and index the
        // digits wrongly. As 195 it prints \xc3: 195 >> 4 is 12, the digit c, and 195 & 15 is 3.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') *os << "\\r";
        else if (c == '\n') *os << "\\n";
        else if (u < 0x20 || u >= 0x7f) *os << "\\x" << "0123456789abcdef"[u >> 4] << "0123456789abcdef"[u & 15];
        else *os << c;
    }
    *os << '"';
}

namespace {

const QString kAviso8128 = QStringLiteral("Não foi possível gravar o ficheiro de registo.");
// The header text and the header rule, as every log begins.
const QByteArray kCabecalho = QByteArray("Registo de execu\xc3\xa7\xc3\xa3o SQL\r\n") + QByteArray(69, '=') + "\r\n";
const QByteArray kSeparador = QByteArray(69, '-') + "\r\n";

// A temporary folder of its own (through TMPDIR), the log's texts in
// Portuguese from a store of its own, and every message box captured.
class Log : public ::testing::Test {
protected:
    // Order matters: both folders are made with the fixture, under the environment as it was, and
    // TMPDIR is turned to mTemp after its old value is saved. The language is set to 2070 because
    // the store holds just that file.
    void SetUp() override
    {
        ASSERT_TRUE(mTextos.isValid());
        ASSERT_TRUE(mTemp.isValid());
        ASSERT_TRUE(QDir(mTextos.path()).mkpath("ADM"));
        Escreve(mTextos.filePath("ADM/2070.txt"),
                "8127=Registo de execução SQL\n8128=" + kAviso8128.toUtf8() + "\n");
        mRegisto = std::make_unique<orv::RegistoTemporario>(orv::kClasseFuncoesGlobais, [p = mTextos.path()] {
            return std::make_shared<orv::FuncoesGlobais>(p);
        });
        mIdioma = basSubs::lngIdioma;
        basSubs::lngIdioma = 2070;
        // Kept apart from the value: qgetenv gives an empty array both for a variable that is
        // unset and for one set to nothing.
        mTmpdirDefinido = qEnvironmentVariableIsSet("TMPDIR");
        mTmpdir = qgetenv("TMPDIR");
        ApontaTemporaria(mTemp.path());
        orv::LimpaErroActual();
    }
    void TearDown() override
    {
        if (mTmpdirDefinido) qputenv("TMPDIR", mTmpdir);
        else qunsetenv("TMPDIR");
        basSubs::lngIdioma = mIdioma;
        orv::LimpaErroActual();
    }

    static void ApontaTemporaria(const QString& pasta) { qputenv("TMPDIR", QFile::encodeName(pasta)); }
    QString Caminho() const { return mTemp.filePath("Tessaly.txt"); }

    // Checks the one warning a failed write shows, with the failure left
    // current; `numero` 0 accepts any number.
    void EsperaAviso8128(int32_t numero, const QString& caminhoNaRazao)
    {
        // The count is fatal because the next line takes the first box. The failure leaves this
        // helper alone, and the calling test goes on.
        ASSERT_EQ(mCaixas.Caixas().size(), 1u);
        const CaixaMostrada& caixa = mCaixas.Caixas()[0];
        EXPECT_EQ(caixa.tipo, basSubs::TipoCaixa::Aviso);
        const orv::EstadoErro& erro = orv::ErroActual();
        EXPECT_NE(erro.Numero, 0);
        if (numero) {
            EXPECT_EQ(erro.Numero, numero);
        }
        EXPECT_EQ(erro.Origem, "clsLog");
        EXPECT_TRUE(erro.Descricao.contains(caminhoNaRazao)) << erro.Descricao.toStdString();
        // The box shows the store's text, an empty line and then the error: with number 76 the
        // last line begins "76 - " and goes on with the description.
        EXPECT_EQ(caixa.texto, kAviso8128 + QStringLiteral("\r\n\r\n%1 - %2").arg(erro.Numero).arg(erro.Descricao));
    }

    QTemporaryDir mTextos;
    QTemporaryDir mTemp;
    CapturaCaixas mCaixas;

private:
    std::unique_ptr<orv::RegistoTemporario> mRegisto;
    int32_t mIdioma = 0;
    bool mTmpdirDefinido = false;
    QByteArray mTmpdir;
};

}  // namespace

TEST_F(Log, WritesEveryEntryWithCrLfInTheSystemEncodingWithoutBom)
{
    // Each fill runs on a log that Inicializa has just emptied, and the expected bytes are the
    // whole file, header included. The first row, which adds nothing, shows that the header comes
    // from the log and not from an entry.
    struct Caso {
        const char* nome;
        std::function<void(clsLog&)> preenche;
        QByteArray esperado;
    } casos[] = {
        {"header text and rule only: two lines", [](clsLog&) {}, kCabecalho},
        {"an empty entry is a bare CR LF", [](clsLog& l) { l.AdicionaLinha(""); }, kCabecalho + "\r\n"},
        {"two spaces, two empty lines",
         [](clsLog& l) {
             l.AdicionaEspaco();
             l.AdicionaEspaco();
         },
         kCabecalho + "\r\n\r\n"},
        {"an entry of two lines of its own, then an empty line",
         [](clsLog& l) { l.AdicionaLinha("1: um\r\n2: dois\r\n"); }, kCabecalho + "1: um\r\n2: dois\r\n\r\n"},
        {"a company block",
         [](clsLog& l) {
             l.AdicionaEspaco();
             l.AdicionaSeparador();
             l.AdicionaLinha("0001 - Alfa");
             l.AdicionaSeparador();
             l.AdicionaEspaco();
             l.AdicionaLinha("Falhou.");
             l.AdicionaEspaco();
             l.AdicionaLinha("5 - Invalid call");
         },
         kCabecalho + "\r\n" + kSeparador + "0001 - Alfa\r\n" + kSeparador + "\r\nFalhou.\r\n\r\n5 - Invalid call\r\n"},
        // A database's message may hold line breaks of any convention.
        {"a bare LF inside an entry", [](clsLog& l) { l.AdicionaLinha("1: primeira\nsegunda"); },
         kCabecalho + "1: primeira\r\nsegunda\r\n"},
        {"a lone CR inside an entry", [](clsLog& l) { l.AdicionaLinha("1: primeira\rsegunda"); },
         kCabecalho + "1: primeira\r\nsegunda\r\n"},
        {"LF CR is two line breaks, CR CR two, LF LF two",
         [](clsLog& l) { l.AdicionaLinha("a\n\rb\r\rc\n\nd"); }, kCabecalho + "a\r\n\r\nb\r\n\r\nc\r\n\r\nd\r\n"},
        {"breaks at either end of an entry, and an entry that is one",
         [](clsLog& l) {
             // After "meio" come four line ends: the entry's own CR, the end of that entry, the LF
             // that is the second entry, and the end of that one.
             l.AdicionaLinha("\nmeio\r");
             l.AdicionaLinha("\n");
         },
         kCabecalho + "\r\nmeio\r\n\r\n\r\n\r\n"},
        {"text beyond ASCII in the locale's encoding",
         [](clsLog& l) { l.AdicionaLinha(QStringLiteral("Açores € 株式会社")); },
         kCabecalho + "A\xc3\xa7ores \xe2\x82\xac \xe6\xa0\xaa\xe5\xbc\x8f\xe4\xbc\x9a\xe7\xa4\xbe\r\n"},
        {"a character the encoding cannot hold is replaced, the rest written",
         [](clsLog& l) { l.AdicionaLinha(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")); },
         kCabecalho + "a\xef\xbf\xbd" "b\r\n"},
        {"characters beyond the basic plane whole, on either side of a line break, and a lone half before one replaced",
         [](clsLog& l) {
             // The lone half, 0xD83D, stands just before a CR LF: it must not swallow the CR as
             // its pair, so it comes out as the replacement bytes EF BF BD and the break stays
             // whole.
             l.AdicionaLinha(QString::fromUtf8("\xf0\x9f\x98\x80\n\xf0\x9f\x98\x80") + QChar(0xD83D) + QStringLiteral("\r\nz"));
         },
         kCabecalho + "\xf0\x9f\x98\x80\r\n\xf0\x9f\x98\x80\xef\xbf\xbd\r\nz\r\n"},
        // Long ASCII entries are copied in blocks: a break or a character
        // beyond ASCII anywhere in one still sends it the long way.
        {"a break past a long entry's first block",
         [](clsLog& l) { l.AdicionaLinha("0123456789abcdef-x\ny"); }, kCabecalho + "0123456789abcdef-x\r\ny\r\n"},
        {"a character beyond ASCII inside a long entry's first block",
         [](clsLog& l) { l.AdicionaLinha(QStringLiteral("abcdefghijklm\u00e7-and-more-text")); },
         kCabecalho + "abcdefghijklm\xc3\xa7-and-more-text\r\n"},
        {"a character beyond ASCII only in a long entry's last place",
         [](clsLog& l) { l.AdicionaLinha(QString(32, u'x') + QChar(0xE9)); },
         kCabecalho + QByteArray(32, 'x') + "\xc3\xa9\r\n"},
        // An entry put in the file's form once is added as the same entry
        // would be, every time.
        {"a fixed entry beyond ASCII with a break, added twice",
         [](clsLog& l) {
             const clsLog::LinhaFixa linha(QStringLiteral("Instruções\nexecutadas"));
             l.AdicionaLinha(linha);
             l.AdicionaLinha(linha);
         },
         kCabecalho + "Instru\xc3\xa7\xc3\xb5" "es\r\nexecutadas\r\n" + "Instru\xc3\xa7\xc3\xb5" "es\r\nexecutadas\r\n"},
        {"a fixed ASCII entry, and an empty one",
         [](clsLog& l) {
             l.AdicionaLinha(clsLog::LinhaFixa("Statements executed successfully."));
             l.AdicionaLinha(clsLog::LinhaFixa(""));
         },
         kCabecalho + "Statements executed successfully.\r\n\r\n"},
        {"Inicializa empties the list first",
         [](clsLog& l) {
             l.AdicionaLinha("velha");
             l.Inicializa();
         },
         kCabecalho},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        clsLog log;
        log.Inicializa();
        c.preenche(log);
        EXPECT_EQ(log.GeraFicheiroLog(), Caminho());
        EXPECT_EQ(Le(Caminho()), c.esperado);
    }
    EXPECT_TRUE(mCaixas.Caixas().empty());
    EXPECT_EQ(orv::ErroActual(), orv::EstadoErro{});
}

TEST_F(Log, EachFileReplacesTheLastWholeAndStaysPrivate)
{
    clsLog primeiro;
    primeiro.Inicializa();
    for (int i = 0; i < 200; ++i) primeiro.AdicionaLinha(QStringLiteral("linha antiga %1").arg(i));
    ASSERT_EQ(primeiro.GeraFicheiroLog(), Caminho());

    clsLog segundo;
    segundo.Inicializa();
    segundo.AdicionaLinha("nova");
    EXPECT_EQ(segundo.GeraFicheiroLog(), Caminho());
    EXPECT_EQ(Le(Caminho()), kCabecalho + "nova\r\n") << "nothing of the longer old file survives";
    EXPECT_EQ(segundo.GeraFicheiroLog(), Caminho()) << "a second call gives the same path";
    EXPECT_EQ(Le(Caminho()), kCabecalho + "nova\r\n") << "and the same file";

    // Conteudo lists hidden entries too, so a working file left under a dotted name would show.
    EXPECT_EQ(Conteudo(mTemp.path()), QStringList{"Tessaly.txt"}) << "nothing left beside it";
    const QFileInfo ficheiro(Caminho());
    EXPECT_FALSE(ficheiro.permissions() & (QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther))
        << "a shared folder: the report is its owner's";
    EXPECT_TRUE(mCaixas.Caixas().empty());
}

TEST_F(Log, AFolderGivenWithItsSeparatorGetsNoSecondOne)
{
    ApontaTemporaria(mTemp.path() + "/");
    clsLog log;
    log.Inicializa();
    EXPECT_EQ(log.GeraFicheiroLog(), mTemp.path() + "/Tessaly.txt");
}

TEST_F(Log, APlantedLinkIsReplacedNeverFollowed)
{
    // A second folder holds the links' targets, so that its listing after each case shows whether
    // something was written through a link.
    QTemporaryDir outra;
    ASSERT_TRUE(outra.isValid());
    const QString vitima = outra.filePath("vitima.txt");
    Escreve(vitima, "conteudo da vitima");
    struct Caso {
        const char* nome;
        QString alvo;
        bool substituida;  // else the link stays, and the log is refused
    } casos[] = {
        {"a link to another file", vitima, true},
        {"a link to a file not there yet", outra.filePath("criado-pelo-log.txt"), true},
        {"a link to a folder", outra.path(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Takes away what the case before left at the name, which the new link needs free; on a
        // link this removes the link and not its target. On the first pass there is nothing to
        // remove, hence no check.
        QFile::remove(Caminho());
        ASSERT_TRUE(QFile::link(c.alvo, Caminho()));
        mCaixas.Limpa();
        clsLog log;
        log.Inicializa();
        log.AdicionaLinha("relatorio");
        // A link to a file gives way to the new file at its name; a link to a folder is refused as
        // a real folder there would be, with an empty path returned.
        EXPECT_EQ(log.GeraFicheiroLog(), c.substituida ? Caminho() : QString());
        const QFileInfo ficheiro(Caminho());
        EXPECT_EQ(ficheiro.isSymLink(), !c.substituida);
        if (c.substituida) {
            EXPECT_TRUE(ficheiro.isFile());
            EXPECT_EQ(Le(Caminho()), kCabecalho + "relatorio\r\n");
            EXPECT_TRUE(mCaixas.Caixas().empty());
        } else {
            EXPECT_EQ(ficheiro.symLinkTarget(), c.alvo);
            EsperaAviso8128(orv::CodigoErro::ErroAcessoFicheiro, Caminho());
        }
        EXPECT_EQ(Le(vitima), "conteudo da vitima");
        EXPECT_EQ(Conteudo(outra.path()), QStringList{"vitima.txt"}) << "nothing written where the link pointed";
    }
}

TEST_F(Log, AFolderPlantedAtTheNameIsReportedAndTheEntriesKept)
{
    // The folder is not empty, so neither a rename over it nor a plain rmdir could clear the name.
    ASSERT_TRUE(QDir(mTemp.path()).mkpath("Tessaly.txt/dentro"));
    clsLog log;
    log.Inicializa();
    log.AdicionaLinha("primeira");
    log.AdicionaEspaco();
    EXPECT_EQ(log.GeraFicheiroLog(), "");
    EsperaAviso8128(orv::CodigoErro::ErroAcessoFicheiro, Caminho());
    EXPECT_TRUE(QFileInfo(mTemp.filePath("Tessaly.txt/dentro")).isDir()) << "the folder is left alone";
    EXPECT_EQ(Conteudo(mTemp.path()), QStringList{"Tessaly.txt"}) << "no new file left beside it";

    // Once the name is free the same log writes every entry it had.
    ASSERT_TRUE(QDir(Caminho()).removeRecursively());
    // The failed call must not have used up the entries: the header, "primeira" and the empty line
    // all come out on this second try, with no new Inicializa.
    EXPECT_EQ(log.GeraFicheiroLog(), Caminho());
    EXPECT_EQ(Le(Caminho()), kCabecalho + "primeira\r\n\r\n");
}

TEST_F(Log, AFolderThatCannotBeWrittenIsReported)
{
    QTemporaryDir soLeitura;
    ASSERT_TRUE(soLeitura.isValid());
    ASSERT_TRUE(QFile::setPermissions(soLeitura.path(), QFile::ReadOwner | QFile::ExeOwner));
    // A privileged user writes into any folder of a normal file system; the
    // process file system refuses everyone.
    const bool privilegiado = ::access(QFile::encodeName(soLeitura.path()).constData(), W_OK) == 0;
    // /proc is tried for every user; the read-only folder joins it only where the access check
    // says that it really refuses writes.
    QStringList pastas{"/proc"};
    if (!privilegiado) pastas << soLeitura.path();
    for (const QString& pasta : pastas) {
        SCOPED_TRACE(pasta.toStdString());
        mCaixas.Limpa();
        orv::LimpaErroActual();
        ApontaTemporaria(pasta);
        clsLog log;
        log.Inicializa();
        EXPECT_EQ(log.GeraFicheiroLog(), "");
        EsperaAviso8128(0, pasta + "/Tessaly.txt");
        EXPECT_FALSE(QFileInfo::exists(pasta + "/Tessaly.txt"));
    }
    // The write bit returns before soLeitura removes itself: a file left inside could not be
    // deleted without it.
    QFile::setPermissions(soLeitura.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Log, NoTemporaryFolderIsReportedRatherThanWritingToTheRoot)
{
    ApontaTemporaria("/no/such/folder/anywhere");
    // An empty folder joined to the file's name would give /Tessaly.txt, at the root of the file
    // system, which is what the log must refuse.
    ASSERT_EQ(basSubs::DaPastaTemporaria(), "");
    // The root may hold such a file already, so the test compares before and after instead of
    // expecting none.
    const bool existia = QFileInfo::exists("/Tessaly.txt");
    clsLog log;
    log.Inicializa();
    EXPECT_EQ(log.GeraFicheiroLog(), "");
    EsperaAviso8128(76, "Tessaly.txt");
    EXPECT_EQ(QFileInfo::exists("/Tessaly.txt"), existia);
}

TEST_F(Log, AFullDiskLeavesTheLastLogWholeAndNothingBeside)
{
    clsLog anterior;
    anterior.Inicializa();
    ASSERT_EQ(anterior.GeraFicheiroLog(), Caminho());

    clsLog grande;
    grande.Inicializa();
    // A hundred entries of some 38 bytes come to nearly 3900 bytes with the header, well past the
    // 1024 allowed below, so the write is cut off part of the way.
    for (int i = 0; i < 100; ++i) grande.AdicionaLinha(QStringLiteral("empresa %1 com um texto bem comprido").arg(i));
    {
        // The process may grow no file past 1 KiB while this lives: a disk
        // that fills up half way through the log.
        struct LimiteFicheiros {
            rlimit antes{};
            void (*sinal)(int) = SIG_DFL;
            LimiteFicheiros()
            {
                getrlimit(RLIMIT_FSIZE, &antes);
                // Writing past the limit sends SIGXFSZ, which by default ends the process;
                // ignored, it lets the write fail with an error that the log can report.
                sinal = std::signal(SIGXFSZ, SIG_IGN);
                rlimit limite = antes;
                // Lowering the soft limit alone keeps the hard one, so the destructor may raise it
                // again without privileges.
                limite.rlim_cur = 1024;
                setrlimit(RLIMIT_FSIZE, &limite);
            }
            ~LimiteFicheiros()
            {
                setrlimit(RLIMIT_FSIZE, &antes);
                std::signal(SIGXFSZ, sinal);
            }
        } limite;
        // The limit holds for every regular file the process writes, the test's own output too if
        // that goes to a file, so the block holds this one call and the checks wait until after
        // it.
        EXPECT_EQ(grande.GeraFicheiroLog(), "");
    }
    EsperaAviso8128(61, Caminho());
    EXPECT_EQ(Le(Caminho()), kCabecalho) << "the last log stays as it was, never a part of the new one";
    EXPECT_EQ(Conteudo(mTemp.path()), QStringList{"Tessaly.txt"}) << "the part written is removed";
}

TEST_F(Log, AnotherUsersFileAtTheNameIsNeitherWrittenNorReplaced)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs to act as a second user";
    // A folder shared as the system's temporary folder is: anyone may add
    // files, only their owner may remove or replace them.
    QTemporaryDir partilhada(QStringLiteral("/tmp/tessaly-log-XXXXXX"));
    // Made under /tmp by name, because TMPDIR now points to mTemp, which is private to its owner:
    // a second user could not reach a folder inside it.
    ASSERT_TRUE(partilhada.isValid());
    // Octal: the leading 1 is the sticky bit, which leaves removing and renaming to the owner of
    // the file or of the folder, and 777 opens the folder to all.
    ASSERT_EQ(::chmod(QFile::encodeName(partilhada.path()).constData(), 01777), 0);
    const QString alheio = partilhada.filePath("Tessaly.txt");
    Escreve(alheio, "de outro utilizador");
    // Even one that anyone may write to: opening it would write into it.
    ASSERT_EQ(::chmod(QFile::encodeName(alheio).constData(), 0666), 0);
    ApontaTemporaria(partilhada.path());
    clsLog log;
    log.Inicializa();
    log.AdicionaLinha("relatorio");

    // The fast style forks and runs the statement at once, so the child has the log, the captured
    // boxes and TMPDIR as prepared above; the threadsafe style would run the test again from its
    // start.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Runs in a child, since a process that gives up root this way cannot take it back. The group
    // changes first, while the process still may change it. Exit 3 means the change of user
    // failed, 1 that the log did not refuse as expected, 0 success. _Exit skips destructors, so
    // the child deletes none of the parent's temporary folders.
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
            const bool vazio = log.GeraFicheiroLog().isEmpty();
            const bool avisou = mCaixas.Caixas().size() == 1 && orv::ErroActual().Numero == orv::CodigoErro::PermissaoNegada;
            std::_Exit(vazio && avisou ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Le(alheio), "de outro utilizador");
    EXPECT_EQ(QFileInfo(alheio).ownerId(), 0u);
    EXPECT_EQ(Conteudo(partilhada.path()), QStringList{"Tessaly.txt"});
}

namespace {

// A long run's log: entries of both kinds (ASCII, and beyond it, which are
// encoded another way), past the megabyte the log holds in memory. Gives the
// bytes expected of the file.
QByteArray PreencheLongo(clsLog& log, int entradas)
{
    QByteArray esperado = kCabecalho;
    for (int i = 0; i < entradas; ++i) {
        // Entry 0 is "0 - Açores, companhia de seguros"; entry 1 is "1 - Empresa de demonstração
        // número 1", since one arg call fills both places of %1.
        const QString entrada = i % 3 == 0 ? QStringLiteral("%1 - Açores, companhia de seguros").arg(i)
                                           : QStringLiteral("%1 - Empresa de demonstração número %1").arg(i);
        log.AdicionaLinha(entrada);
        esperado += entrada.toUtf8() + "\r\n";
    }
    return esperado;
}

}  // namespace

TEST_F(Log, ALogPastAMegabyteIsWrittenWholeEachTimeAndLeavesNoOtherFile)
{
    const QString outro = mTemp.filePath("outro.txt");
    {
        clsLog log;
        log.Inicializa();
        QByteArray esperado = PreencheLongo(log, 40000);
        // At about 45 bytes an entry, 40000 entries make some 1.8 million bytes. The check stops
        // the test if shorter texts ever brought the log near what fits in memory.
        ASSERT_GT(esperado.size(), 1536 * 1024);
        EXPECT_EQ(log.GeraFicheiroLog(), Caminho());
        EXPECT_EQ(Le(Caminho()), esperado);
        // Written again after more entries: the first bytes once, the new ones after them.
        log.AdicionaLinha("fim");
        esperado += "fim\r\n";
        // A path given in the call is used in place of Tessaly.txt in the temporary folder, and
        // comes back as the result. The log must still have its first 40000 entries after one
        // write.
        EXPECT_EQ(log.GeraFicheiroLog(outro), outro);
        EXPECT_EQ(Le(outro), esperado);
        // Inicializa starts again from nothing.
        log.Inicializa();
        EXPECT_EQ(log.GeraFicheiroLog(outro), outro);
        EXPECT_EQ(Le(outro), kCabecalho);
    }
    // Listed after the block, when the log has been destroyed: anything it kept in the folder for
    // its long content must be gone by then.
    QStringList ficheiros = Conteudo(mTemp.path());
    ficheiros.sort();
    EXPECT_EQ(ficheiros, (QStringList{"Tessaly.txt", "outro.txt"}));
    EXPECT_TRUE(mCaixas.Caixas().empty());
}

TEST_F(Log, WithoutATemporaryFolderALongLogStaysInMemoryAndIsWrittenWhole)
{
    // mTemp itself stands, and receives registo.txt; it is the folder named by TMPDIR that does
    // not exist.
    ApontaTemporaria(mTemp.filePath("nao-existe"));
    clsLog log;
    log.Inicializa();
    const QByteArray esperado = PreencheLongo(log, 40000);
    const QString destino = mTemp.filePath("registo.txt");
    EXPECT_EQ(log.GeraFicheiroLog(destino), destino);
    EXPECT_EQ(Le(destino), esperado);
    // With a destination given, the missing temporary folder is no failure and shows no warning,
    // unlike a call that has to place the file there itself.
    EXPECT_TRUE(mCaixas.Caixas().empty());
}
