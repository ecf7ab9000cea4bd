/*
 * Paints the window's icons with QPainter on transparent square pixmaps, a fresh one at each call.
 * Shapes sit at fixed coordinates, so changing a canvas size means redrawing its picture. Later
 * shapes cover earlier ones, so the drawing order matters.
 */
#include "tessaly/gui/wizard/Icones.h"

#include <QPainter>
#include <QPixmap>

namespace tessaly {

namespace Icones {

namespace {

QPixmap Tela(int lado)
{
    QPixmap p(lado, lado);
    // A new QPixmap starts with undefined pixels, so it is cleared before anything paints on it.
    p.fill(Qt::transparent);
    return p;
}

// A database drum: three stacked discs.
void Tambor(QPainter& g, QRectF caixa, QColor cor)
{
    const qreal h = caixa.height() / 4;
    g.setPen(QPen(cor.darker(160), 1));
    g.setBrush(cor);
    g.drawRect(QRectF(caixa.left(), caixa.top() + h / 2, caixa.width(), caixa.height() - h));
    // Drawn bottom to top, so the top disc stays whole. In a box 26 high from y = 3, h is 6.5 and
    // the discs start at 22.5, 12.75 and 3.
    for (int i = 2; i >= 0; --i)
        g.drawEllipse(QRectF(caixa.left(), caixa.top() + i * (caixa.height() - h) / 2, caixa.width(), h));
}

}  // namespace

QIcon Programa()
{
    QPixmap p = Tela(32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    Tambor(g, QRectF(3, 3, 18, 26), QColor(0x2e, 0x6d, 0xb4));
    g.setPen(QPen(QColor(0xe0, 0x8a, 0x1e), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(QPolygonF({QPointF(18, 20), QPointF(23, 26), QPointF(30, 12)}));
    return QIcon(p);
}

QIcon Operacoes()
{
    QPixmap p = Tela(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(2.5, 1.5, 9, 12));
    g.setPen(QPen(QColor(0x2e, 0x6d, 0xb4), 1));
    // The half unit centres the one-wide pen on a pixel row, keeping the four lines sharp.
    for (int y = 4; y <= 10; y += 2) g.drawLine(QPointF(4, y + 0.5), QPointF(10, y + 0.5));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x20, 0x20, 0x20));
    g.drawPolygon(QPolygonF({QPointF(10, 12), QPointF(16, 12), QPointF(13, 15.5)}));
    return QIcon(p);
}

QIcon Empresa()
{
    QPixmap p = Tela(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    g.setBrush(QColor(0xd8, 0xe4, 0xf2));
    g.drawRect(QRectF(3.5, 2.5, 9, 12));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x2e, 0x6d, 0xb4));
    // Rows start at 4, 7 and 10; the last ends at 12, where the door begins.
    for (int linha = 0; linha < 3; ++linha)
        for (int coluna = 0; coluna < 2; ++coluna) g.drawRect(QRectF(5 + coluna * 4, 4 + linha * 3, 2, 2));
    g.setBrush(QColor(0x55, 0x55, 0x55));
    g.drawRect(QRectF(7, 12, 2, 3));
    return QIcon(p);
}

}  // namespace Icones

}  // namespace tessaly
