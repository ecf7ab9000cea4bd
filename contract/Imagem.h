// A picture handed across the contract, as the system's picture object
// ("StdPicture") carries one: a component makes it, a caller shows it.
#pragma once

#include "contract/Objecto.h"

#include <QImage>

namespace orv {

class Imagem : public Objecto {
public:
    explicit Imagem(QImage imagem) : mImagem(std::move(imagem)) {}
    QString NomeClasse() const override { return QStringLiteral("StdPicture"); }
    // Width and Height in pixels, as a picture object answers them.
    Variante Chama(const QString& membro, Argumentos& args) override;
    const QImage& Figura() const { return mImagem; }

private:
    QImage mImagem;
};

}  // namespace orv
