/*
 * Installs a display function for basSubs' messages that blocks until the user closes the box.
 */
#include "tessaly/gui/common/CaixasMensagem.h"

#include "tessaly/core/common/basSubs.h"

#include <QApplication>
#include <QMessageBox>

namespace basSubs {

void UsaCaixasDoSistema()
{
    DefineMostradorCaixas([](TipoCaixa tipo, const QString& titulo, const QString& texto) {
        // Without an active window the parent is null and the box stands alone.
        QMessageBox caixa(tipo == TipoCaixa::Informacao ? QMessageBox::Information : QMessageBox::Warning, titulo,
                          texto, QMessageBox::Ok, QApplication::activeWindow());
        caixa.exec();
    });
}

}  // namespace basSubs
