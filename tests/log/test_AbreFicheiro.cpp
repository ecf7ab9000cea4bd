// Opening a file for the user: the path reaches the viewer as one argument,
// exactly as given, and a viewer that cannot be started is reported.
#include "Costura.h"
#include "ImpressaoQt.h"
#include "tessaly/core/system/AbreFicheiro.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Stands in for the desktop while it lives.
using SubstituiLancador = SubstituiCostura<tessaly::LancadorFicheiros, &tessaly::DefineLancador>;

// The name gathers what a shell would split or expand: spaces, both kinds of quotes, a dollar
// name, a semicolon and a star, with a letter beyond ASCII as well. The tests that use it only
// compare the text, so no such file has to exist.
const QString kCaminhoDificil = QStringLiteral("/tmp/pasta com espaço/it's \"aspas\" $HOME;*/Tessaly.txt");

}  // namespace

TEST(AbreFicheiroParaUtilizador, HandsThePathToTheViewerAsOneArgumentUnchanged)
{
    QString programa;
    QStringList argumentos;
    SubstituiLancador lancador([&](const QString& p, const QStringList& a, QString*) {
        programa = p;
        argumentos = a;
        return true;
    });
    // Filled beforehand, so that a call which clears the reason on success fails the test too.
    QString razao = "intacta";
    EXPECT_TRUE(tessaly::AbreFicheiroParaUtilizador(kCaminhoDificil, &razao));
    EXPECT_EQ(programa, "xdg-open");
    EXPECT_EQ(argumentos, QStringList{kCaminhoDificil});
    EXPECT_EQ(razao, "intacta") << "a started viewer leaves no reason";
}

TEST(AbreFicheiroParaUtilizador, ReportsAViewerThatCannotBeStarted)
{
    SubstituiLancador lancador([](const QString&, const QStringList&, QString* razao) {
        // The guard covers a call made with no place for the reason.
        if (razao) *razao = "sem visualizador";
        return false;
    });
    QString razao;
    EXPECT_FALSE(tessaly::AbreFicheiroParaUtilizador(kCaminhoDificil, &razao));
    EXPECT_EQ(razao, "sem visualizador");
    EXPECT_FALSE(tessaly::AbreFicheiroParaUtilizador(kCaminhoDificil)) << "the reason may be left unasked";
}

TEST(LancaDestacado, GivesTheProgramEachArgumentAsItIsWithoutAShell)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString alvo = pasta.path() + QStringLiteral("/pasta com espaço/it's \"aspas\" $HOME;*.txt");
    // touch creates the file but not its folders, so the parent must exist before the launch.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(alvo).path()));
    QString razao;
    ASSERT_TRUE(tessaly::LancaDestacado("touch", {alvo}, &razao)) << razao.toStdString();
    // The program runs on its own: wait for its work, not for it.
    const QDeadlineTimer prazo(10000);
    while (!QFileInfo::exists(alvo) && !prazo.hasExpired()) QThread::msleep(10);
    EXPECT_TRUE(QFileInfo::exists(alvo)) << "the file named by the whole argument";
    // Hidden entries are listed as well, so one extra file of whatever name in this folder breaks
    // the equality.
    EXPECT_EQ(QDir(QFileInfo(alvo).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QFileInfo(alvo).fileName()})
        << "no file named by a piece of the argument";
}

TEST(LancaDestacado, ReportsAProgramThatCannotBeStarted)
{
    QString razao;
    EXPECT_FALSE(tessaly::LancaDestacado("/no/such/viewer", {"x"}, &razao));
    EXPECT_TRUE(razao.contains("/no/such/viewer")) << razao.toStdString();
    // A null reason must still give false.
    EXPECT_FALSE(tessaly::LancaDestacado("/no/such/viewer", {"x"}, nullptr));
}
