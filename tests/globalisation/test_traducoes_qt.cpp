// Qt's own dialogs in the program's language: a message box's standard
// buttons and Qt's file dialog (not the desktop's), from the catalogues the
// system installs; skipped where they are not installed.
#include "tessaly/core/globalisation/TraducoesQt.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

TEST(TraducoesQt, DialogsOfQtSpeakTheProgramsLanguage)
{
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(pasta + QStringLiteral("/qtbase_fr.qm")))
        GTEST_SKIP() << "Qt's translations are not installed in " << pasta.toStdString();
    struct Caso {
        int32_t idioma;
        const char* cancelar;
        const char* sim;
        const char* tipo;  // the file dialog's "Files of type:"
    };
    // English last: each call takes the place of the one before.
    const Caso casos[] = {
        {1036, "Annuler", "&Oui", "Fichiers de type :"},
        {3082, "Cancelar", "&Sí", "Ficheros de tipo:"},
        {1046, "Cancelar", "&Sim", "Arquivos do tipo:"},
        {2070, "Cancelar", "&Sim", "Arquivos do tipo:"},  // Qt has no Portugal's own: Brazil's
        {1033, "Cancel", "&Yes", "Files of type:"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        EXPECT_TRUE(CarregaTraducoesQt(c.idioma));
        QMessageBox caixa(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                          QMessageBox::Yes | QMessageBox::Cancel);
        EXPECT_EQ(caixa.button(QMessageBox::Cancel)->text().toStdString(), c.cancelar);
        EXPECT_EQ(caixa.button(QMessageBox::Yes)->text().toStdString(), c.sim);

        QFileDialog dialogo;
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        const QLabel* tipo = dialogo.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        const QDialogButtonBox* botoes = dialogo.findChild<QDialogButtonBox*>();
        ASSERT_TRUE(tipo && botoes);
        EXPECT_EQ(tipo->text().toStdString(), c.tipo);
        ASSERT_TRUE(botoes->button(QDialogButtonBox::Cancel));
        EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text().toStdString(), c.cancelar);
    }
}

}  // namespace
