// The installation itself and the releases it holds.
#include "platform/admin/Comandos.h"
#include "platform/catalog/ChavesAcesso.h"

namespace orv::admin {

namespace {

// The releases named by the positional arguments, all checked before any is touched.
std::vector<const Versao*> VersoesDosArgumentos(const QCommandLineParser& p)
{
    // None of the commands that use this takes an empty list to mean every release; the user has
    // to name them.
    if (p.positionalArguments().isEmpty()) throw ErroUso{QStringLiteral("Name at least one release: %1").arg(CodigosVersoes())};
    std::vector<const Versao*> versoes;
    // VersaoDe throws at the first unknown code, so "install C X9", with X9 unknown, ends here
    // before the callers open the catalog.
    for (const QString& codigo : p.positionalArguments()) versoes.push_back(&VersaoDe(codigo));
    return versoes;
}

int Cria(const QCommandLineParser&)
{
    const QString pasta = Catalogo::PastaInstalacao();
    // The qualified name picks the catalog's function, not this one. Its errors pass up to
    // CorreLinha, so the message below is printed only when the installation was made.
    Catalogo::Cria(pasta);
    Diz(QStringLiteral("Created an empty installation at %1").arg(pasta));
    return 0;
}

int Instala(const QCommandLineParser& p)
{
    const std::vector<const Versao*> versoes = VersoesDosArgumentos(p);
    const QString ficheiro = FicheiroChaves(p);
    // Every key is read before the catalog changes, so a bad key file changes nothing.
    std::vector<QStringList> chaves;
    // `chaves` runs parallel to `versoes`: the keys at index i belong to the release at index i,
    // and the loop below relies on it.
    for (const Versao* v : versoes) chaves.push_back(LeChavesDaVersao(*v, ficheiro));
    auto catalogo = AbreInstalacao();
    // One transaction covers all the releases named. If the second of three fails, Confirma() is
    // not reached and the first is not installed alone.
    Transaccao t(catalogo->Bd());
    for (size_t i = 0; i < versoes.size(); ++i) catalogo->InstalaVersao(*versoes[i], chaves[i]);
    t.Confirma();
    // Reported only after Confirma(), so no line claims a release whose installation was not
    // committed.
    for (const Versao* v : versoes)
        Diz(QStringLiteral("Installed release %1: %2, %3").arg(v->codigo, v->classeFabrica, v->classeServico));
    return 0;
}

int Remove(const QCommandLineParser& p)
{
    const std::vector<const Versao*> versoes = VersoesDosArgumentos(p);
    auto catalogo = AbreInstalacao();
    // As in Instala, all the named releases go in one transaction and are reported once it is
    // confirmed.
    Transaccao t(catalogo->Bd());
    for (const Versao* v : versoes) catalogo->RemoveVersao(*v);
    t.Confirma();
    for (const Versao* v : versoes)
        Diz(QStringLiteral("Removed release %1 (its instances stay in the catalog)").arg(v->codigo));
    return 0;
}

int Lista(const QCommandLineParser&)
{
    auto catalogo = AbreInstalacao();
    // Goes through every release the program knows, not just those installed. Both state texts are
    // 13 characters wide and the code is padded to 3, which keeps the class names in one column.
    for (const Versao& v : Versoes())
        Diz(QStringLiteral("%1  %2  %3, %4")
                .arg(v.codigo.leftJustified(3), catalogo->VersaoInstalada(v) ? QStringLiteral("installed    ")
                                                                               : QStringLiteral("not installed"),
                     v.classeFabrica, v.classeServico));
    return 0;
}

int Verifica(const QCommandLineParser&)
{
    // For reading: nothing is changed, not even the file's mode.
    auto catalogo = AbreInstalacao(Catalogo::Modo::Leitura);
    // A fault leaves by an exception, which CorreLinha prints with exit 1. Reaching the next line
    // therefore means the whole check passed, and the counts come from that same pass.
    const Catalogo::Contagens c = catalogo->VerificaTudo();
    Diz(QStringLiteral("%1 is sound: %2 instances, %3 users, %4 companies, %5 fiscal years")
            .arg(catalogo->Ficheiro())
            .arg(c.instancias)
            .arg(c.utilizadores)
            .arg(c.empresas)
            .arg(c.exercicios));
    return 0;
}

}  // namespace

std::vector<Comando> ComandosInstalacao()
{
    return {
        {QStringLiteral("create"), {}, QStringLiteral("Create an empty installation in $ORVANTA_HOME."),
         QStringLiteral("Refuses when the folder already holds a catalog."), {}, Cria},
        {QStringLiteral("install"), QStringLiteral("RELEASE..."),
         QStringLiteral("Install the components of releases and register their access keys."),
         QStringLiteral("Each release (%1) installs its engine factory and data service, and registers, hashed, "
                        "the keys its data service accepts, read from the access-key file.")
             .arg(CodigosVersoes()),
         {OpcaoChaves()}, Instala},
        {QStringLiteral("remove"), QStringLiteral("RELEASE..."), QStringLiteral("Remove the components of releases."),
         QStringLiteral("Their instances, users and companies stay in the catalog."), {}, Remove},
        {QStringLiteral("releases"), {}, QStringLiteral("List the releases and whether each is installed."), {}, {}, Lista},
        {QStringLiteral("check"), {}, QStringLiteral("Check the whole catalog: every page, reference and row."),
         QStringLiteral("Every opening checks the catalog's header and schema; writing one row reads only the pages "
                        "it needs, so that it costs the same in a catalog of any size. This reads all of it: every "
                        "page and index (as Tessaly does before it uses the catalog), every row pointing at one that "
                        "is there, every row held to the checks made on writing it, and no company code naming "
                        "two databases in the instances of a release's line. Exit 1 names the first fault."),
         {}, Verifica},
    };
}

}  // namespace orv::admin
