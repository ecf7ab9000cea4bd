// The shared folder of the whole test program: resource texts of module ADM
// and an access-key file with test keys, in one temporary folder that
// TESSALY_SHARE points at. The text store reads each file once per process,
// so every test uses this one folder.
#pragma once

#include "tessaly/core/adapters/ChavesAdaptadores.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>

namespace PastaPartilhadaTeste {

// The text the fixture holds for a number, as a box would show it.
QString Texto(int32_t numero);
// The test key of the fixture's key file.
QString Chave(tessaly::ChavesAdaptadores::Chave chave);
// The content of the fixture's key file.
QByteArray ConteudoChaves();

// Points TESSALY_SHARE at a folder of its own while it lives, for cases
// that need another key file: a new path each time, so that nothing read
// from an earlier file can answer for it. Holds no texts.
class OutraPasta {
public:
    OutraPasta();
    ~OutraPasta();
    OutraPasta(const OutraPasta&) = delete;
    OutraPasta& operator=(const OutraPasta&) = delete;

    void EscreveChaves(const QByteArray& conteudo);
    // A folder where the key file should be.
    void PoePastaNoLugarDasChaves();

private:
    QTemporaryDir mPasta;
    QByteArray mAnterior;
};

}  // namespace PastaPartilhadaTeste
