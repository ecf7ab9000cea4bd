// Finding a COPY from or to the client in a PostgreSQL text, as the server
// lexes it: what only looks like one (in a comment, a string, a dollar
// quote, a quoted name, a column list) is none, and each real one is found
// at its COPY.
#include "platform/connection/CopiaCliente.h"

#include <QString>

#include <gtest/gtest.h>

using namespace orv;

TEST(CopiaDoCliente, FindsOnlyACopyFromOrToTheClient)
{
    struct Caso {
        const char* texto;
        qsizetype posicao;  // of the COPY found; -1 for none
    } casos[] = {
        {"COPY (SELECT 1) TO STDOUT;", 0},
        {"copy t from stdin", 0},
        {"COPY BINARY t FROM STDIN", 0},
        {"COPY t (a, b) TO STDOUT WITH (FORMAT csv)", 0},
        {"INSERT INTO t VALUES (1);\n  COPY t TO stdout", 28},
        {"/* a /* nested */ comment */ COPY t TO STDOUT", 29},
        {"-- first\nCOPY t TO STDOUT", 9},
        {"SELECT 'it''s'; COPY t FROM STDIN", 16},
        {"SELECT E'\\'; COPY t TO STDOUT'; COPY t TO STDOUT", 32},
        {"SELECT $1; COPY t TO STDOUT", 11},
        // Not a COPY from or to the client.
        {"COPY t TO '/tmp/t.csv'", -1},
        {"COPY t FROM PROGRAM 'cat stdin'", -1},
        {"COPY (SELECT stdout FROM t) TO '/tmp/x'", -1},
        {"COPY t (stdin) FROM '/tmp/x'", -1},
        {"COPY \"stdin\" FROM '/tmp/x'", -1},
        {"SELECT 1 -- COPY t TO STDOUT", -1},
        {"SELECT 1 /* COPY t TO STDOUT */", -1},
        {"SELECT 'COPY t TO STDOUT'", -1},
        {"SELECT E'it\\'s; COPY t TO STDOUT'", -1},
        {"DO $$ BEGIN COPY t TO STDOUT; END $$", -1},
        {"DO $f$ BEGIN PERFORM '$$'; COPY t TO STDOUT; END $f$", -1},
        {"SELECT \"COPY t TO STDOUT\"", -1},
        {"SELECT copy FROM t; SELECT stdout FROM t", -1},
        {"SELECT 1; SELECT stdout", -1},
        {"", -1},
    };
    for (const Caso& c : casos) {
        const std::optional<qsizetype> achada = CopiaDoCliente(QString::fromUtf8(c.texto));
        EXPECT_EQ(achada.value_or(-1), c.posicao) << c.texto;
    }
}
