#include "tessaly/gui/wizard/LimiteEscrita.h"

#include <QLineEdit>
#include <algorithm>

namespace tessaly {

// QLineEdit's own limit is used for typing and pasting, but it also cuts what
// setText is given; so the limit rises to a longer text before the program
// puts it in, and after every change it is the larger of the limit and the
// text's length: the user can shorten a long text, never lengthen it past
// `limite`.
void LimitaEscrita(QLineEdit* caixa, int limite)
{
    caixa->setMaxLength(limite);
    QObject::connect(caixa, &QLineEdit::textChanged, caixa, [caixa, limite](const QString& texto) {
        caixa->setMaxLength(std::max(limite, static_cast<int>(texto.size())));
    });
}

void PoeTextoInteiro(QLineEdit* caixa, const QString& texto)
{
    caixa->setMaxLength(std::max(caixa->maxLength(), static_cast<int>(texto.size())));
    caixa->setText(texto);
}

}  // namespace tessaly
