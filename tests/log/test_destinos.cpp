// The names outputs are written to: what a check before the run refuses
// (and leaves as it was), what the final replacement refuses when something
// was planted after the check, two outputs on one file, and standard output
// whose reader has gone.
#include "FicheirosTeste.h"
#include "SaidaRedirigida.h"
#include "contract/Erro.h"
#include "tessaly/core/system/SaidaPadrao.h"
#include "tessaly/core/system/SubstituiFicheiro.h"
#include "tessaly/core/system/DestinoEscrita.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tessaly;

namespace {

QByteArray Nome(const QString& caminho)
{
    return QFile::encodeName(caminho);
}

mode_t Modo(const QString& caminho)
{
    struct stat s{};
    return ::lstat(Nome(caminho).constData(), &s) == 0 ? s.st_mode : 0;
}

// A socket bound at a name, while it lives.
struct Tomada {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    explicit Tomada(const QString& caminho)
    {
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        qstrncpy(endereco.sun_path, Nome(caminho).constData(), sizeof endereco.sun_path);
        ::bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
    }
    ~Tomada() { ::close(fd); }
};

// Every kind of thing a name can hold, made in `pasta`: what stands there
// after the check or the replacement refused it must be what was made.
class Destinos : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mPasta.isValid()); }
    QString Caminho(const QString& nome) const { return mPasta.filePath(nome); }

    struct Coisa {
        const char* nome;
        std::function<void(const QString&)> faz;
        std::optional<RazaoDestino::Tipo> razao;  // none: a new file may take the name
    };
    using T = RazaoDestino::Tipo;
    std::vector<Coisa> Coisas()
    {
        const QString ficheiro = Caminho("ficheiro.txt");
        Escreve(ficheiro, "alvo");
        const QString pasta = Caminho("pasta");
        QDir().mkpath(pasta);
        const QString fifo = Caminho("fifo");
        ::mkfifo(Nome(fifo).constData(), 0600);
        mTomadas.push_back(std::make_unique<Tomada>(Caminho("tomada")));
        const auto liga = [](const QString& alvo) {
            return [alvo](const QString& c) { ASSERT_TRUE(QFile::link(alvo, c)); };
        };
        std::vector<Coisa> coisas = {
            {"nothing", [](const QString&) {}, std::nullopt},
            {"a regular file", [](const QString& c) { Escreve(c, "antes"); }, std::nullopt},
            {"a link to a regular file", liga(ficheiro), std::nullopt},
            {"a link that leads nowhere", liga(Caminho("nada")), std::nullopt},
            {"a folder", [](const QString& c) { QDir().mkpath(c); }, T::Pasta},
            {"a FIFO", [](const QString& c) { ::mkfifo(Nome(c).constData(), 0600); }, T::Fifo},
            {"a socket", [this](const QString& c) { mTomadas.push_back(std::make_unique<Tomada>(c)); }, T::Socket},
            {"a link to a folder", liga(pasta), T::LigacaoPasta},
            {"a link to a FIFO", liga(fifo), T::LigacaoFifo},
            {"a link to a device", liga("/dev/null"), T::LigacaoDispositivo},
            {"a link to a socket", liga(Caminho("tomada")), T::LigacaoSocket},
        };
        // A process's open file (a regular one here), as /dev/stdout leads to
        // standard output: the name is the system's, never replaced.
        mAberto = ::open(Nome(ficheiro).constData(), O_RDONLY | O_CLOEXEC);
        coisas.push_back({"a link to a process's open file", liga(QStringLiteral("/proc/self/fd/%1").arg(mAberto)),
                          T::LigacaoProcesso});
        coisas.push_back({"a link to a link to one", liga(Caminho("alvo%1").arg(coisas.size())), T::LigacaoProcesso});
        // A device node of its own only the superuser can make.
        if (::geteuid() == 0)
            coisas.push_back({"a device", [](const QString& c) { ::mknod(Nome(c).constData(), S_IFCHR | 0600, makedev(1, 3)); },
                              T::Dispositivo});
        return coisas;
    }

    void TearDown() override
    {
        if (mAberto >= 0) ::close(mAberto);
    }

    QTemporaryDir mPasta;
    std::vector<std::unique_ptr<Tomada>> mTomadas;
    int mAberto = -1;
};

}  // namespace

// The check before a run and the replacement at its end agree: what one
// refuses, the other refuses too, and either leaves it as it was.
TEST_F(Destinos, WhatStandsAtTheNameIsRefusedOrReplacedAndARefusedOneStaysAsItWas)
{
    int n = 0;
    for (const Coisa& c : Coisas()) {
        SCOPED_TRACE(c.nome);
        const QString alvo = Caminho(QStringLiteral("alvo%1").arg(++n));
        c.faz(alvo);
        const mode_t antes = Modo(alvo);
        const QString ligacao = QFileInfo(alvo).symLinkTarget();
        const std::optional<RazaoDestino> razao = RazaoDestinoRecusado(alvo);
        EXPECT_EQ(razao.has_value(), c.razao.has_value());
        if (razao && c.razao) {
            EXPECT_EQ(razao->tipo, *c.razao);
        }

        int32_t numero = 0;
        QString descricao;
        try {
            FicheiroSubstituto novo(alvo, "teste");
            novo.Escreve("novo");
            novo.Coloca();
        } catch (const orv::Erro& e) {
            numero = e.Numero();
            descricao = e.Descricao();
        }
        if (!c.razao) {
            EXPECT_EQ(numero, 0) << descricao.toStdString();
            EXPECT_TRUE(S_ISREG(Modo(alvo)));
            EXPECT_EQ(Le(alvo), "novo");
        } else {
            EXPECT_EQ(numero, orv::CodigoErro::ErroAcessoFicheiro);
            EXPECT_TRUE(descricao.contains(alvo)) << descricao.toStdString();
            EXPECT_EQ(Modo(alvo), antes) << "left as it was";
            EXPECT_EQ(QFileInfo(alvo).symLinkTarget(), ligacao);
        }
    }
    EXPECT_EQ(Le(Caminho("ficheiro.txt")), "alvo") << "a link's target is never written";
    for (const QString& nome : Conteudo(mPasta.path())) EXPECT_FALSE(nome.startsWith('.')) << "left beside: " << nome.toStdString();
}

// Nothing stood at the name when the run began, and a FIFO or a link to a
// device is planted while it lasts: the replacement leaves it there.
TEST_F(Destinos, WhatIsPlantedAfterTheCheckIsNeverReplaced)
{
    const QString fifo = Caminho("fifo");
    const QString dispositivo = Caminho("dispositivo");
    for (const auto& [alvo, planta] : std::vector<std::pair<QString, std::function<void()>>>{
             {fifo, [&] { ::mkfifo(Nome(fifo).constData(), 0600); }},
             {dispositivo, [&] { QFile::link("/dev/null", dispositivo); }}}) {
        SCOPED_TRACE(alvo.toStdString());
        ASSERT_EQ(RazaoDestinoRecusado(alvo), std::nullopt);
        FicheiroSubstituto novo(alvo, "teste");
        novo.Escreve("novo");
        planta();
        EXPECT_THROW(novo.Coloca(), orv::Erro);
    }
    EXPECT_TRUE(S_ISFIFO(Modo(fifo)));
    EXPECT_EQ(QFileInfo(dispositivo).symLinkTarget(), "/dev/null");
    EXPECT_EQ(Conteudo(mPasta.path()), (QStringList{"dispositivo", "fifo"}));
}

TEST_F(Destinos, AFolderThatIsNotThereOrCannotBeWrittenIsRefused)
{
    Escreve(Caminho("ficheiro"), "x");
    using T = RazaoDestino::Tipo;
    EXPECT_EQ(RazaoDestinoRecusado(Caminho("nada/saida.csv")), (RazaoDestino{T::PastaInexistente, Caminho("nada")}));
    EXPECT_EQ(RazaoDestinoRecusado(Caminho("ficheiro/saida.csv")), (RazaoDestino{T::NaoEPasta, Caminho("ficheiro")}));
    EXPECT_EQ(RazaoDestinoRecusado(Caminho("pasta/")), RazaoDestino{T::NomeiaPasta});
    EXPECT_EQ(RazaoDestinoRecusado(QString()), RazaoDestino{T::SemNome});
    EXPECT_EQ(RazaoDestinoRecusado("-"), std::nullopt) << "standard output";
}

// Another user's file in a sticky folder (as the shared temporary folder is),
// and a folder of another user's: refused for what the final rename would
// meet. Acted as a second user in a child process.
TEST_F(Destinos, AnotherUsersFileInAStickyFolderAndAnotherUsersFolderAreRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs to act as a second user";
    QTemporaryDir partilhada(QStringLiteral("/tmp/tessaly-destinos-XXXXXX"));
    ASSERT_TRUE(partilhada.isValid());
    ASSERT_EQ(::chmod(Nome(partilhada.path()).constData(), 01777), 0);
    const QString alheio = partilhada.filePath("Tessaly.txt");
    Escreve(alheio, "de outro utilizador");
    ASSERT_EQ(::chmod(Nome(alheio).constData(), 0666), 0);
    QTemporaryDir fechada(QStringLiteral("/tmp/tessaly-fechada-XXXXXX"));
    ASSERT_EQ(::chmod(Nome(fechada.path()).constData(), 0755), 0);

    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
            using T = RazaoDestino::Tipo;
            const bool alheioRecusado = RazaoDestinoRecusado(alheio) == RazaoDestino{T::FicheiroAlheio};
            const bool proprioAceite = !RazaoDestinoRecusado(partilhada.filePath("outro.txt"));
            const bool fechadaRecusada =
                RazaoDestinoRecusado(fechada.filePath("x.txt")) == (RazaoDestino{T::PastaSemEscrita, fechada.path(), EACCES});
            std::_Exit(alheioRecusado && proprioAceite && fechadaRecusada ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(RazaoDestinoRecusado(alheio), std::nullopt) << "the superuser may replace it";
    EXPECT_EQ(Le(alheio), "de outro utilizador");
}

TEST_F(Destinos, TwoOutputsOnOneFileAreRefusedThroughLinksAndStandardOutput)
{
    const QString log = Caminho("log.txt");
    Escreve(log, "");
    QFile::link(log, Caminho("ligado.txt"));
    QFile::link(mPasta.path(), Caminho("mesma"));
    QDir().mkpath(Caminho("sub"));
    ::link(Nome(log).constData(), Nome(Caminho("rigido.txt")).constData());
    struct Caso {
        const char* nome;
        QString outro;
        bool mesmo;
    } casos[] = {
        {"the same name", log, true},
        {"a link to it", Caminho("ligado.txt"), true},
        {"through a link to its folder", Caminho("mesma/log.txt"), true},
        {"another name of its file", Caminho("rigido.txt"), true},
        {"with . and ..", mPasta.path() + "/./sub/../log.txt", true},
        {"a file not there yet, twice", Caminho("novo.csv"), false},
        {"another file", Caminho("outro.csv"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<RecusaSaidas> r = VerificaSaidas({{"--log", log}, {"--collect", c.outro}});
        EXPECT_EQ(r.has_value(), c.mesmo);
        if (r) {
            EXPECT_EQ(r->tipo, RecusaSaidas::Tipo::MesmoFicheiro);
            EXPECT_EQ(r->indice, 1u);
            EXPECT_EQ(r->anterior, 0u);
        }
    }
    EXPECT_TRUE(VerificaSaidas({{"--report", Caminho("novo.csv")}, {"--collect", Caminho("novo.csv")}}));
    const std::optional<RecusaSaidas> padrao = VerificaSaidas({{"--log", log}, {"--report", "-"}, {"--collect", "-"}});
    ASSERT_TRUE(padrao);
    EXPECT_EQ(padrao->tipo, RecusaSaidas::Tipo::MesmoFicheiro);
    EXPECT_EQ(padrao->anterior, 1u);
    EXPECT_EQ(padrao->indice, 2u);

    // Standard output redirected to the log's file is that file.
    const int fd = ::open(Nome(log).constData(), O_WRONLY);
    std::optional<RecusaSaidas> redirigida;
    {
        SaidaRedirigida saida(fd);
        redirigida = VerificaSaidas({{"--log", log}, {"--report", "-"}});
    }
    ::close(fd);
    ASSERT_TRUE(redirigida);
    EXPECT_EQ(redirigida->tipo, RecusaSaidas::Tipo::MesmoFicheiro);

    // The first output that cannot be written, by its option.
    const std::optional<RecusaSaidas> destino = VerificaSaidas({{"--log", log}, {"--collect", Caminho("mesma")}});
    ASSERT_TRUE(destino);
    EXPECT_EQ(destino->tipo, RecusaSaidas::Tipo::Destino);
    EXPECT_EQ(destino->indice, 1u);
    EXPECT_EQ(destino->razao, RazaoDestino{RazaoDestino::Tipo::LigacaoPasta});
}

// A reader that has gone (a closed pipe): the write fails as the output's
// failure, raised, and the program lives on whatever SIGPIPE would do; the
// signal is not left pending either.
TEST_F(Destinos, StandardOutputWhoseReaderHasGoneIsAFailureNotTheEnd)
{
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    ::close(tubo[0]);
    const auto antes = std::signal(SIGPIPE, SIG_DFL);
    int32_t numero = 0;
    QString descricao;
    {
        SaidaRedirigida saida(tubo[1]);
        try {
            EscreveSaidaPadrao("linhas\n", "teste");
        } catch (const orv::Erro& e) {
            numero = e.Numero();
            descricao = e.Descricao();
        }
    }
    ::close(tubo[1]);
    sigset_t pendentes;
    sigpending(&pendentes);
    std::signal(SIGPIPE, antes);
    EXPECT_EQ(numero, orv::CodigoErro::ErroAcessoFicheiro);
    EXPECT_EQ(descricao, "Cannot write to standard output: Broken pipe");
    EXPECT_EQ(sigismember(&pendentes, SIGPIPE), 0);

    // A reader that is there gets every byte.
    ASSERT_EQ(::pipe(tubo), 0);
    {
        SaidaRedirigida saida(tubo[1]);
        EscreveSaidaPadrao("linhas\n", "teste");
    }
    ::close(tubo[1]);
    char lido[16] = {};
    EXPECT_EQ(::read(tubo[0], lido, sizeof lido), 7);
    EXPECT_STREQ(lido, "linhas\n");
    ::close(tubo[0]);
}
