// LumarisA6.clsBranding: the pictures of the platform's wizards. Its member
// Imagens gives an object whose DaImagemAssistente(kind, index, flag) returns
// a picture: (0, 0) the tall watermark, (1, 4) the header graphic.
#pragma once

#include "contract/Objecto.h"

namespace orv {

inline const QString kClasseBranding = QStringLiteral("LumarisA6.clsBranding");

class Branding : public ObjectoComMembros {
public:
    // `pasta`: where the pictures are; empty for the program's own.
    explicit Branding(QString pasta = QString());
    QString NomeClasse() const override { return kClasseBranding; }
};

}  // namespace orv
