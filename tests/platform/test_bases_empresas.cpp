#include "platform/catalog/BasesEmpresas.h"

#include <QString>
#include <gtest/gtest.h>

using orv::BasesEmpresas;

namespace {
QByteArray Codigo(int i)
{
    return QByteArray::number(i).rightJustified(4, '0');
}
}  // namespace

// Many codes, in no order, several rows for some: every code finds exactly
// its own databases, whatever slot its search starts at and however many
// codes share it.
TEST(BasesEmpresas, EveryCodeFindsItsOwnDatabasesAmongMany)
{
    constexpr int kCodigos = 3000;
    BasesEmpresas bases;
    // Backwards, so that the rows must be sorted; every third code has a
    // second row naming the same database, every seventh a second database.
    for (int i = kCodigos - 1; i >= 0; --i) {
        bases.Junta(Codigo(i), "BD" + Codigo(i));
        if (i % 3 == 0) bases.Junta(Codigo(i), "BD" + Codigo(i));
        if (i % 7 == 0) bases.Junta(Codigo(i), "AA" + Codigo(i));
    }
    bases.Ordena();
    for (int i = 0; i < kCodigos; ++i) {
        const QString bd = "BD" + QString::fromLatin1(Codigo(i));
        const QStringList esperadas = i % 7 == 0 ? QStringList{"AA" + QString::fromLatin1(Codigo(i)), bd} : QStringList{bd};
        ASSERT_EQ(bases.Da(QString::fromLatin1(Codigo(i))), esperadas) << i;
        // The run's own question: one database, or none where there are two.
        ASSERT_EQ(bases.Unica(QString::fromLatin1(Codigo(i))), esperadas.size() == 1 ? bd : QString()) << i;
    }
    // The first code, in code order, that names two databases.
    EXPECT_EQ(bases.Ambigua(), "0000");
    for (const char* ausente : {"", "0", "000", "00000", "3000", "9999", "00a1"}) {
        EXPECT_TRUE(bases.Da(QString::fromLatin1(ausente)).isEmpty()) << ausente;
        EXPECT_TRUE(bases.Unica(QString::fromLatin1(ausente)).isEmpty()) << ausente;
    }
}

TEST(BasesEmpresas, NoRowsFindNothing)
{
    BasesEmpresas bases;
    bases.Ordena();
    EXPECT_TRUE(bases.Da("0001").isEmpty());
    EXPECT_TRUE(bases.Unica("0001").isEmpty());
    EXPECT_TRUE(bases.Ambigua().isEmpty());
}

TEST(BasesEmpresas, TheFirstCodeNamingTwoDatabasesIsFoundAndOneNamedTwiceIsNone)
{
    BasesEmpresas bases;
    for (const char* codigo : {"003", "001", "002", "001", "003"}) bases.Junta(codigo, QByteArray("E") + codigo);
    bases.Junta("004", "E004");
    bases.Junta("004", "F004");
    bases.Junta("002", "A002");
    bases.Ordena();
    EXPECT_EQ(bases.Ambigua(), "002");
}
