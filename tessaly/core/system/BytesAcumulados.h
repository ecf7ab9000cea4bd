// Bytes added at the end, many small pieces at a time: the log's file or the
// report's document as it grows. The room past the bytes in use is part of
// the block already, so that adding a piece is a bounds check and a copy.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <utility>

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
    // Room for `extra` more bytes at the end, none of them in use yet.
    void Reserva(qsizetype extra)
    {
        if (mBloco.size() - mUsados < extra) Cresce(extra);
    }
    // Keeps the first `tamanho` bytes in use (no more than are).
    void Corta(qsizetype tamanho) { mUsados = std::min(mUsados, tamanho); }
    qsizetype Tamanho() const { return mUsados; }
    QByteArrayView Bytes() const { return QByteArrayView(mBloco.constData(), mUsados); }
    // No bytes in use; the room stays, for what comes next.
    void Esvazia() { mUsados = 0; }
    // The bytes in use, handed over; nothing is left here, not even the room.
    QByteArray Toma()
    {
        mBloco.truncate(mUsados);
        mUsados = 0;
        return std::exchange(mBloco, QByteArray());
    }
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
