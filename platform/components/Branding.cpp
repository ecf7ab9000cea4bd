#include "platform/components/Branding.h"

#include "contract/Imagem.h"

#include "platform/base/Sistema.h"

#include <QFile>
#include <QImageReader>

namespace orv {

namespace {

// The pictures' object: one picture file per kind and index.
class ImagensBranding : public ObjectoComMembros {
public:
    explicit ImagensBranding(QString pasta) : mPasta(std::move(pasta))
    {
        Membro("DaImagemAssistente", [this](Argumentos& a) {
            a.ExigeConta(3);
            const int32_t tipo = a[0].ComoInteiro32();
            const int32_t indice = a[1].ComoInteiro32();
            (void)a[2].ComoBooleano();
            // A kind and index without a picture give an empty picture reference.
            const QString ficheiro = mPasta + QStringLiteral("/wizard-%1-%2.png").arg(tipo).arg(indice);
            if (!QFile::exists(ficheiro)) return Variante(RefObjecto());
            // Read as the PNG its name says, without probing its contents:
            // probing loads every image plugin installed, at every start.
            QImageReader leitor(ficheiro, QByteArrayLiteral("png"));
            leitor.setAutoDetectImageFormat(false);
            QImage imagem;
            if (!leitor.read(&imagem)) return Variante(RefObjecto());
            return Variante(std::make_shared<Imagem>(std::move(imagem)));
        });
    }
    QString NomeClasse() const override { return QStringLiteral("LumarisA6.clsImagens"); }

private:
    QString mPasta;
};

}  // namespace

Branding::Branding(QString pasta)
{
    const QString folder = pasta.isEmpty() ? PastaPartilhada() + QStringLiteral("/branding") : std::move(pasta);
    Membro("Imagens", [folder](Argumentos& a) {
        a.ExigeConta(0);
        return Variante(std::make_shared<ImagensBranding>(folder));
    });
}

}  // namespace orv
