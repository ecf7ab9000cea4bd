// Page 5: the SQL text, typed, pasted, or loaded from and saved to a script file.
#include "DialogosFicheiro.h"
#include "FicheirosTexto.h"
#include "basSubs.h"
#include "frmWizard2000.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

// The wait pointer while a file is read or written, restored on every path.
struct PonteiroEspera {
    PonteiroEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PonteiroEspera() { QApplication::restoreOverrideCursor(); }
    PonteiroEspera(const PonteiroEspera&) = delete;
    PonteiroEspera& operator=(const PonteiroEspera&) = delete;
};

const QString kFiltroScripts =
    QStringLiteral("Scripts SQL (*.sql)|*.sql|Ficheiros de Texto (*.txt)|*.txt|Todos os Ficheiros (*.*)|*.*");

}  // namespace

void frmWizard2000::AbreFicheiroSQL()
{
    try {
        const DefinicoesDialogo definicoes{Texto(8092), kFiltroScripts, QStringLiteral("sql"), QString()};
        const std::optional<QString> escolhido = MostraDialogoFicheiro(this, TipoDialogo::Abrir, definicoes);
        if (!escolhido) return;
        {
            PonteiroEspera espera;
            // Read first: a file that cannot be had leaves the editor's text alone.
            txtQuerySQL->setPlainText(LeFicheiroTexto(ComExtensaoDefeito(*escolhido, definicoes.extensaoDefeito)));
        }
        ExecutaEdicao(3);
    } catch (...) {
        orv::CapturaErro();
        basSubs::MostraErro(TextoSeguro(1857), false);
    }
}

void frmWizard2000::GravaFicheiroSQL()
{
    if (txtQuerySQL->toPlainText().isEmpty()) return;
    try {
        const DefinicoesDialogo definicoes{Texto(8093), kFiltroScripts, QStringLiteral("sql"), QString()};
        const std::optional<QString> escolhido = MostraDialogoFicheiro(this, TipoDialogo::Gravar, definicoes);
        if (!escolhido) return;
        PonteiroEspera espera;
        GravaFicheiroTexto(ComExtensaoDefeito(*escolhido, definicoes.extensaoDefeito), txtQuerySQL->toPlainText());
    } catch (...) {
        orv::CapturaErro();
        basSubs::MostraErro(TextoSeguro(1857), false);
    }
}

void frmWizard2000::ExecutaEdicao(int16_t comando)
{
    switch (comando) {
    case 0: txtQuerySQL->cut(); break;
    case 1: txtQuerySQL->copy(); break;
    case 2: txtQuerySQL->paste(); break;
    case 3: txtQuerySQL->selectAll(); break;
    case 4: txtQuerySQL->textCursor().removeSelectedText(); break;
    default: return;
    }
    txtQuerySQL->setFocus();
}
