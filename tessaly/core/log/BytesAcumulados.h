// Bytes added at the end, many small pieces at a time: the log's file as it
// grows. The room past the bytes in use is part of the block already, so
// that adding a piece is a bounds check and a copy.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>

class BytesAcumulados {
public:
    // Room for `extra` more bytes at the end, counted from now as in use.
    char* Alarga(qsizetype extra)
    {
        if (mBloco.size() - mUsados < extra) Cresce(extra);
        char* const fim = mBloco.data() + mUsados;
        mUsados += extra;
        return fim;
    }
    // Keeps the first `tamanho` bytes in use (no more than are).
    void Corta(qsizetype tamanho) { mUsados = std::min(mUsados, tamanho); }
    qsizetype Tamanho() const { return mUsados; }
    QByteArrayView Bytes() const { return QByteArrayView(mBloco.constData(), mUsados); }
    // No bytes in use; the room stays, for what comes next.
    void Esvazia() { mUsados = 0; }
    // No bytes and no room.
    void Liberta()
    {
        mBloco = QByteArray();
        mUsados = 0;
    }

private:
    void Cresce(qsizetype extra);

    QByteArray mBloco;  // its whole size is room; the first mUsados bytes are in use
    qsizetype mUsados = 0;
};
