// company import: many companies from a CSV file, in one transaction.
#include "platform/admin/BaseDadosNova.h"
#include "platform/admin/Comandos.h"
#include "platform/admin/Csv.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/catalog/Nomes.h"

#include <QFile>

#include <unordered_map>

namespace orv::admin {

namespace {

const QString kOrigem = QStringLiteral("orvanta-admin");

// The columns of each line's file, in this order, as its header names them.
const QStringList kColunas{QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("database")};
// The third column is the one that differs: a database by name, or a year for which the catalog
// gives back the database. ImportaEmpresas reads fields by position, so the order here must match
// its use of campos[0] to campos[2].
const QStringList kColunasExercicios{QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("year")};

// Runs what a row asks; its error is raised again naming the file and the row.
template <class F>
void NaLinha(const QString& ficheiro, int linha, F&& trabalho)
{
    // The error number passes through unchanged, so a caller that tests it sees the same failure;
    // only the text grows. An exception that is not an Erro leaves without file or line.
    try {
        trabalho();
    } catch (const Erro& e) {
        Levanta(e.Numero(), kOrigem,
                QStringLiteral("%1, line %2: %3; nothing was imported").arg(ficheiro).arg(linha).arg(e.Descricao()));
    }
}

// Where a code first stood: the line serves messages, the name is what later rows of the same
// company are held to.
struct Vista {
    int linha;
    QString nome;
};

// Arguments, instance, header and catalog pages are all checked before the transaction begins.
// Rows are then added inside it, databases are created if asked for, and the commit comes last. A
// throw between the start of the transaction and its commit unwinds through t, whose destructor
// rolls every row back.
int ImportaEmpresas(const QCommandLineParser& p)
{
    if (p.positionalArguments().size() != 1) throw ErroUso{QStringLiteral("Name one CSV file")};
    const QString ficheiro = p.positionalArguments().first();
    auto catalogo = AbreInstalacao();
    const Instancia instancia = InstanciaDe(*catalogo, p);
    const Versao& versao = VersaoDe(instancia.versao);
    const bool criar = p.isSet(QStringLiteral("create-database"));
    // Asked before the file is read, so a refusal here comes before any row is written.
    if (criar) ExigeCriacaoPossivel(instancia);
    QFile entrada(ficheiro);
    if (!entrada.open(QIODevice::ReadOnly))
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, QStringLiteral("Cannot read %1: %2").arg(ficheiro, entrada.errorString()));
    const std::vector<RegistoCsv> registos = LeCsv(entrada.readAll(), ficheiro);
    const QStringList& colunas = versao.exercicios ? kColunasExercicios : kColunas;
    // The header must match whole: same names, same order, same case. empty() is tested first
    // because front() on an empty vector is undefined.
    if (registos.empty() || registos.front().campos != colunas)
        LevantaValorInvalido(QStringLiteral("%1, line 1: the header of a file of release %2's companies is %3, not %4; "
                                            "nothing was imported")
                                 .arg(ficheiro, versao.codigo, colunas.join(u','),
                                      registos.empty() ? QStringLiteral("an empty file")
                                                       : CitaValor(registos.front().campos.join(u','))));
    // Many rows are about to be written: the pages they go into are checked
    // first, once, at a cost no greater than the import's own.
    catalogo->VerificaPaginas();

    // A Transaccao opened on this same connection while this one is open joins it, so it cannot
    // commit a row on its own.
    Transaccao t(catalogo->Bd());
    std::unordered_map<QString, Vista> vistas;  // each code, where the file first gives it
    std::vector<std::pair<int, QString>> bases;  // each row's database
    bases.reserve(registos.size());
    int empresas = 0;
    // Record 0 is the header. A file with nothing after it adds no company and still commits.
    for (size_t r = 1; r < registos.size(); ++r) {
        const RegistoCsv& registo = registos[r];
        NaLinha(ficheiro, registo.linha, [&] {
            Empresa e{registo.campos[0], registo.campos[1], {}};
            // try_emplace leaves an existing entry as it was, so vista points at the code's first
            // row whether or not this one is new. Keys compare by exact characters: a1 and A1 are
            // two codes here.
            const auto [vista, nova] = vistas.try_emplace(e.codigo, Vista{registo.linha, e.nome});
            if (!versao.exercicios) {
                if (!nova)
                    Levanta(ErroPlataforma::JaExiste, kOrigem,
                            QStringLiteral("company code %1 is also at line %2").arg(CitaValor(e.codigo)).arg(vista->second.linha));
                // As company add names it when no database is given.
                e.baseDados = registo.campos[2].isEmpty() ? QStringLiteral("EMP") + e.codigo : registo.campos[2];
                catalogo->AdicionaEmpresa(instancia, e);
                ++empresas;
                // The line travels with the database name, so that a failure to create it further
                // down can still name the row.
                bases.emplace_back(registo.linha, e.baseDados);
                // Leaves the lambda, not the import: the loop goes on to the next row.
                return;
            }
            // For an empty field, or one like 2024.5, toInt returns 0 and clears the flag; without
            // the flag that 0 would go on as a year.
            bool inteiro = false;
            const int ano = registo.campos[2].toInt(&inteiro);
            if (!inteiro) LevantaValorInvalido(QStringLiteral("A fiscal year must be a whole number, not %1").arg(CitaValor(registo.campos[2])));
            // One company in several years: each of its rows names it alike.
            if (!nova && vista->second.nome != e.nome)
                LevantaValorInvalido(QStringLiteral("company %1 is named %2 here and %3 at line %4")
                                         .arg(e.codigo, CitaValor(e.nome), CitaValor(vista->second.nome))
                                         .arg(vista->second.linha));
            // The company is added at its first row only, while each row adds a year: A1,Alfa,2023
            // and A1,Alfa,2024 give one company and two entries in bases.
            if (nova) {
                catalogo->AdicionaEmpresa(instancia, e);
                ++empresas;
            }
            bases.emplace_back(registo.linha, catalogo->AdicionaExercicio(instancia, e.codigo, ano));
        });
    }
    // Databases are created after every row has been accepted and before the commit: a creation
    // that raises an error takes the rows back with it.
    BasesNovas novas;
    if (criar)
        for (const auto& [linha, baseDados] : bases)
            NaLinha(ficheiro, linha, [&] { novas.Cria(instancia.FicheiroBaseDados(baseDados)); });
    t.Confirma();
    // Mantem is reached only once Confirma has returned; if the commit throws, novas is destroyed
    // without that call.
    const qsizetype criadas = novas.Quantas();
    novas.Mantem();
    Diz(versao.exercicios
            ? QStringLiteral("Imported %1 companies in %2 fiscal years into instance %3 from %4").arg(empresas).arg(bases.size()).arg(instancia.nome, ficheiro)
            : QStringLiteral("Imported %1 companies into instance %2 from %3").arg(empresas).arg(instancia.nome, ficheiro));
    if (criar) Diz(QStringLiteral("Created %1 empty databases in %2").arg(criadas).arg(instancia.pasta));
    return 0;
}

}  // namespace

// The help text repeats rules that ImportaEmpresas enforces (the header, the EMP default, the
// repeated code), so a change to one needs the other changed too.
Comando ComandoImportaEmpresas()
{
    return {QStringLiteral("company import"), QStringLiteral("FILE.csv"),
            QStringLiteral("Add the companies of a CSV file to an instance, all or none."),
            QStringLiteral("The file is UTF-8 CSV (RFC 4180: commas, CR LF or LF between rows, a field in double "
                           "quotes holding commas, quotes doubled or line breaks). Its first row is the header "
                           "code,name,database; in release C code,name,year, one row per company and fiscal year, "
                           "a company's rows naming it alike. An empty database is EMP followed by the code, as in "
                           "'company add'. Every row is checked as 'company add' (and 'year add') checks it, in one "
                           "transaction: one refused row, or a code already in the instance or twice in the file, "
                           "refuses the whole file, naming its line and the value, and nothing is written."),
            Mais({kCriaBase}), ImportaEmpresas};
}

}  // namespace orv::admin
