/*
 * Creates a small sales schema in a company database and fills it with customers, items and
 * invoices, in that order, since invoices draw on the other two. Every random choice comes from
 * one generator started with the seed, so adding, removing or reordering a draw changes all the
 * data drawn after it. The schema variant decides whether items have a category, which the example
 * script relies on.
 */
#include "platform/admin/DadosDemo.h"

#include <QDate>
#include <QStringList>

#include <random>

namespace orv::admin {

namespace {

constexpr const char* kClientes = R"sql(
CREATE TABLE customers (
    id         INTEGER PRIMARY KEY,
    code       TEXT NOT NULL UNIQUE,
    name       TEXT NOT NULL,
    vat_number TEXT,
    city       TEXT,
    email      TEXT
);
)sql";

// The fill never gives vat_rate, so its items take the default; category has no default and must
// be given.
constexpr const char* kArtigosActual = R"sql(
CREATE TABLE items (
    id          INTEGER PRIMARY KEY,
    code        TEXT NOT NULL UNIQUE,
    description TEXT NOT NULL,
    category    TEXT NOT NULL,
    price       NUMERIC NOT NULL,
    vat_rate    NUMERIC NOT NULL DEFAULT 23
);
)sql";

// Items before they had a category.
constexpr const char* kArtigosAntigo = R"sql(
CREATE TABLE items (
    id          INTEGER PRIMARY KEY,
    code        TEXT NOT NULL UNIQUE,
    description TEXT NOT NULL,
    price       NUMERIC NOT NULL,
    vat_rate    NUMERIC NOT NULL DEFAULT 23
);
)sql";

// Lines are keyed by invoice and line number, so numbering starts again at 1 in each invoice.
constexpr const char* kFacturas = R"sql(
CREATE TABLE invoices (
    id          INTEGER PRIMARY KEY,
    number      TEXT NOT NULL UNIQUE,
    customer_id INTEGER NOT NULL REFERENCES customers (id),
    issued_on   TEXT NOT NULL,
    status      TEXT NOT NULL DEFAULT 'issued'
);
CREATE TABLE invoice_lines (
    invoice_id INTEGER NOT NULL REFERENCES invoices (id),
    line       INTEGER NOT NULL,
    item_id    INTEGER NOT NULL REFERENCES items (id),
    quantity   NUMERIC NOT NULL,
    unit_price NUMERIC NOT NULL,
    PRIMARY KEY (invoice_id, line)
);
)sql";

// The list sizes enter the draws, so a name added here changes the companies made from the same
// seed.
const QStringList kApelidos{"Almeida", "Barros", "Carvalho", "Duarte", "Esteves", "Ferreira", "Gomes", "Henriques",
                            "Lopes",   "Macedo", "Nunes",    "Oliveira", "Pereira", "Queiroz",  "Ramos", "Sousa"};
const QStringList kFormas{"Lda", "SA", "& Filhos", "Unipessoal"};
const QStringList kCidades{"Lisboa", "Porto", "Braga", "Coimbra", "Faro", "Aveiro", "Évora", "Viseu"};

struct Artigo {
    const char* descricao;
    const char* categoria;
    double preco;
};
// The position gives the id and the code: the first is 1 and A001, the tenth 10 and A010. An entry
// put in the middle renumbers those after it.
const Artigo kArtigos[] = {
    {"Office chair", "Furniture", 149.90},   {"Desk, 160 cm", "Furniture", 289.00},
    {"Laptop 14\"", "Hardware", 899.00},     {"Monitor 27\"", "Hardware", 279.50},
    {"Keyboard", "Hardware", 39.90},         {"Printer paper, box", "Supplies", 24.75},
    {"Toner cartridge", "Supplies", 64.20},  {"On-site support, hour", "Services", 55.00},
    {"Installation", "Services", 120.00},    {"Annual maintenance", "Services", 480.00},
};

}  // namespace

// Expects a database without these tables, as CREATE TABLE fails on one that exists. Tables and
// rows are confirmed together at the end.
void PreencheEmpresaDemo(BdSqlite& bd, int semente, EsquemaDemo esquema)
{
    std::mt19937 gerador(static_cast<std::mt19937::result_type>(semente));
    // A number from 0 to n - 1; n must be above zero. The plain remainder doesn't depend on the
    // standard library, as std::uniform_int_distribution would.
    auto ao = [&](int n) { return static_cast<int>(gerador() % static_cast<unsigned>(n)); };
    const bool antigo = esquema == EsquemaDemo::Antigo;

    Transaccao t(bd);
    bd.Executa(kClientes);
    bd.Executa(antigo ? kArtigosAntigo : kArtigosActual);
    bd.Executa(kFacturas);

    const int clientes = 6 + ao(5);
    for (int c = 1; c <= clientes; ++c) {
        const QString nome = QStringLiteral("%1 %2, %3")
                                 .arg(kApelidos[ao(kApelidos.size())], kApelidos[ao(kApelidos.size())], kFormas[ao(kFormas.size())]);
        Instrucao i(bd, "INSERT INTO customers (id, code, name, vat_number, city, email) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        i.Liga(1, int64_t{c}).Liga(2, QStringLiteral("C%1").arg(c, 4, 10, QLatin1Char('0'))).Liga(3, nome);
        // The draw gives 10000000 to 99999998, so the number has nine digits with the leading 5.
        i.Liga(4, QStringLiteral("5%1").arg(10000000 + ao(89999999), 8, 10, QLatin1Char('0')));
        i.Liga(5, kCidades[ao(kCidades.size())]);
        i.Liga(6, QStringLiteral("geral%1@example.com").arg(c)).Executa();
    }
    const int artigos = static_cast<int>(std::size(kArtigos));
    for (int a = 0; a < artigos; ++a) {
        // Each company has its own prices, within a few percent of the list.
        const double preco = kArtigos[a].preco * (0.95 + ao(11) / 100.0);
        // The price is bound in whole hundredths and divided by 100.0, a real number, so the cents
        // are kept.
        Instrucao i(bd, antigo ? "INSERT INTO items (id, code, description, price) VALUES (?1, ?2, ?3, round(?4 / 100.0, 2))"
                               : "INSERT INTO items (id, code, description, price, category) "
                                 "VALUES (?1, ?2, ?3, round(?4 / 100.0, 2), ?5)");
        i.Liga(1, int64_t{a + 1}).Liga(2, QStringLiteral("A%1").arg(a + 1, 3, 10, QLatin1Char('0')));
        // The cast drops fractions of a cent: 149.90 at the highest factor, 1.05, is 157.395,
        // bound as 15739 and stored as 157.39.
        i.Liga(3, QString::fromUtf8(kArtigos[a].descricao)).Liga(4, static_cast<int64_t>(preco * 100));
        // The statement for the old schema has no fifth parameter to bind.
        if (!antigo) i.Liga(5, QString::fromUtf8(kArtigos[a].categoria));
        i.Executa();
    }
    const int facturas = 10 + ao(11);
    const QDate inicio(2025, 1, 2);
    for (int f = 1; f <= facturas; ++f) {
        Instrucao i(bd, "INSERT INTO invoices (id, number, customer_id, issued_on, status) VALUES (?1, ?2, ?3, ?4, ?5)");
        i.Liga(1, int64_t{f}).Liga(2, QStringLiteral("FT 2025/%1").arg(f));
        // Each invoice falls in its own nine days (the first 9 to 17 days after the start, the
        // second 18 to 26), so dates rise with the numbers.
        i.Liga(3, int64_t{1 + ao(clientes)}).Liga(4, inicio.addDays(f * 9 + ao(9)).toString(Qt::ISODate));
        i.Liga(5, ao(6) == 0 ? QStringLiteral("paid") : QStringLiteral("issued")).Executa();
        const int linhas = 1 + ao(4);
        for (int l = 1; l <= linhas; ++l) {
            // The unit price is copied from this company's own item. An id not in items would
            // insert no line and raise nothing, so the draw stays within 1 to the number of items.
            Instrucao li(bd, "INSERT INTO invoice_lines (invoice_id, line, item_id, quantity, unit_price) "
                             "SELECT ?1, ?2, id, ?3, price FROM items WHERE id = ?4");
            li.Liga(1, int64_t{f}).Liga(2, int64_t{l}).Liga(3, int64_t{1 + ao(5)}).Liga(4, int64_t{1 + ao(artigos)}).Executa();
        }
    }
    t.Confirma();
}

// Both statements name category, so the old schema fails at the first. A100 lies outside the codes
// of the fill, but it is unique: a second run on the same database fails at the insert.
const char* ScriptExemploDemo()
{
    return "-- Services go up 5% from next month.\n"
           "UPDATE items SET price = round(price * 1.05, 2) WHERE category = 'Services';\n"
           "INSERT INTO items (code, description, category, price) VALUES ('A100', 'Remote support, hour', 'Services', 45);\n";
}

}  // namespace orv::admin
