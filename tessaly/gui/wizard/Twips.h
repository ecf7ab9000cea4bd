// The window is laid out in twips, as designed: 15 twips a pixel at 96 dpi
// (Qt scales pixels for other screens).
#pragma once

#include <QRect>

namespace tessaly {

namespace Twips {

constexpr int Px(int twips)
{
    return (twips >= 0 ? twips + 7 : twips - 7) / 15;
}

inline QRect Rect(int esquerda, int topo, int largura, int altura)
{
    return QRect(Px(esquerda), Px(topo), Px(largura), Px(altura));
}

}  // namespace Twips

}  // namespace tessaly
