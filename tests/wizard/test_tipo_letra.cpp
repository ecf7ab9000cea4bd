// The titles' bold as drawn, not only as asked for: a face that calls itself
// bold but draws regular strokes leaves the titles plain. And the titles,
// bold, still fit their labels in every language the window speaks.
#include "AssistenteTeste.h"
#include "tessaly/core/system/Locale.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <climits>

namespace {

// How much ink `texto` takes drawn in `fonte`, per pixel of its width: a bold
// face puts more into each letter than the regular one, however wide it is.
double Tinta(const QFont& fonte, const QString& texto)
{
    const QRect caixa = QFontMetrics(fonte).boundingRect(texto);
    QImage imagem(caixa.size() + QSize(4, 4), QImage::Format_Grayscale8);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        pintor.setFont(fonte);
        pintor.setPen(Qt::black);
        pintor.drawText(2 - caixa.x(), 2 - caixa.y(), texto);
    }
    qint64 soma = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        const uchar* linha = imagem.constScanLine(y);
        for (int x = 0; x < imagem.width(); ++x) soma += 255 - linha[x];
    }
    return double(soma) / std::max(1, caixa.width());
}

QFont Regular(QFont fonte)
{
    fonte.setBold(false);
    return fonte;
}

}  // namespace

TEST_F(AssistenteTeste, TheTitlesAreDrawnBoldInTahoma)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();  // page 2: the heading shows its title
    for (QLabel* titulo : {j.WelcomeMsg, j.CompletionMsg, j.HeaderTitle}) {
        const std::string nome = titulo->objectName().toStdString();
        ASSERT_FALSE(titulo->text().isEmpty()) << nome;
        const QFontInfo resolvida(titulo->font());
        EXPECT_EQ(resolvida.family(), "Tahoma") << nome;
        EXPECT_TRUE(resolvida.bold()) << nome;
        const double negrito = Tinta(titulo->font(), titulo->text());
        const double normal = Tinta(Regular(titulo->font()), titulo->text());
        EXPECT_GT(negrito, normal * 1.2) << nome << ": the bold face draws strokes no heavier than the regular one ("
                                          << negrito << " against " << normal << ")";
    }
}

// Each title in its label as the label lays it out: the welcome and completion
// titles wrapped to the label's width within its height, each page heading on
// its one line within the width.
TEST_F(AssistenteTeste, TheBoldTitlesFitTheirLabelsInEveryLanguage)
{
    for (const char* nomeLocale : {"en_US", "en_GB", "fr_FR", "pt_BR", "pt_PT", "es_ES"}) {
        tessaly::SubstituiLocale locale(tessaly::DadosDoLocale(QLocale(QString::fromLatin1(nomeLocale))));
        frmWizard2000& j = Abre();
        for (QLabel* titulo : {j.WelcomeMsg, j.CompletionMsg}) {
            const QRect ocupa = QFontMetrics(titulo->font())
                                    .boundingRect(QRect(0, 0, titulo->width(), INT_MAX), Qt::TextWordWrap, titulo->text());
            EXPECT_LE(ocupa.width(), titulo->width()) << nomeLocale << " " << titulo->objectName().toStdString();
            EXPECT_LE(ocupa.height(), titulo->height()) << nomeLocale << " " << titulo->objectName().toStdString();
        }
        const QFontMetrics medida(j.HeaderTitle->font());
        EXPECT_LE(medida.height(), j.HeaderTitle->height()) << nomeLocale;
        for (int passo = 2; passo <= 5; ++passo) {
            const QString& texto = j.TitulosPassos[passo - 1];
            ASSERT_FALSE(texto.isEmpty()) << nomeLocale << " page " << passo;
            EXPECT_LE(medida.horizontalAdvance(texto), j.HeaderTitle->width()) << nomeLocale << " " << texto.toStdString();
        }
    }
}
