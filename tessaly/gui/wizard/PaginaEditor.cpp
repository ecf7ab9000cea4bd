// Page 5: the SQL text, typed, pasted, or loaded from and saved to a script file.
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/run/Espacos.h"
#include "tessaly/core/run/FicheirosTexto.h"
#include "tessaly/gui/wizard/DialogosFicheiro.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>

using namespace tessaly;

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
            ConteudoFicheiro ficheiro = LeFicheiroTexto(ComExtensaoDefeito(*escolhido, definicoes.extensaoDefeito));
            txtQuerySQL->setPlainText(ficheiro.texto);
            mTextoSQL.DefineFicheiro(std::move(ficheiro), txtQuerySQL->document()->toRawText());
        }
        ExecutaEdicao(3);
    } catch (...) {
        orv::CapturaErro();
        basSubs::MostraErro(TextoSeguro(1857), false);
    }
}

void frmWizard2000::GravaFicheiroSQL()
{
    const QString documento = txtQuerySQL->document()->toRawText();
    if (documento.isEmpty()) return;
    try {
        const DefinicoesDialogo definicoes{Texto(8093), kFiltroScripts, QStringLiteral("sql"), QString()};
        const std::optional<QString> escolhido = MostraDialogoFicheiro(this, TipoDialogo::Gravar, definicoes);
        if (!escolhido) return;
        PonteiroEspera espera;
        // What is saved is what would run.
        GravaFicheiroTexto(ComExtensaoDefeito(*escolhido, definicoes.extensaoDefeito), mTextoSQL.ConteudoGravar(documento));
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

QString frmWizard2000::DaTextoSQL() const
{
    return mTextoSQL.TextoExecutar(txtQuerySQL->document()->toRawText());
}

bool frmWizard2000::ValidaTextoSQL()
{
    const QString documento = txtQuerySQL->document()->toRawText();
    if (SemEspacos(mTextoSQL.TextoExecutar(documento)).isEmpty()) {
        basSubs::MostraMensagem(Texto(8107));
        txtQuerySQL->setFocus();
        return false;
    }
    // A NUL would cut the text short in every database. The document holds
    // the same characters as the text that runs, line breaks aside, so its
    // position is the one to select and its lines are the ones shown.
    if (const auto nulo = ProcuraNulo(documento)) {
        const orv::Variante linha[] = {static_cast<int32_t>(nulo->linha)};
        basSubs::MostraMensagem(StdGlobalizacao::FormataTexto(Texto(8129), linha));
        QTextCursor cursor = txtQuerySQL->textCursor();
        cursor.setPosition(static_cast<int>(nulo->posicao));
        cursor.setPosition(static_cast<int>(nulo->posicao) + 1, QTextCursor::KeepAnchor);
        txtQuerySQL->setTextCursor(cursor);
        txtQuerySQL->setFocus();
        return false;
    }
    return true;
}
