// A JSON document written straight into one byte array (or, with a
// destination, handed to it in pieces as it grows), laid out as
// QJsonDocument::Indented lays it out: four spaces a level, ": " after a
// key, an empty object or list closed on the line after its opening. Keys
// are written as given, in the order given (the caller gives them sorted, as
// QJsonObject keeps them, and plain ASCII); strings are escaped.
#pragma once

#include "tessaly/core/system/BytesAcumulados.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <string_view>

namespace tessaly {

class EscritorJson {
public:
    // Where the bytes go as they are written, in pieces of some tens of
    // kilobytes: a report over many companies is never held whole.
    using Destino = std::function<void(QByteArrayView pedaco)>;

    // `reserva`: the bytes the document is expected to take.
    explicit EscritorJson(qsizetype reserva);
    // Written to `destino` as it goes; Termina hands it the last piece.
    explicit EscritorJson(Destino destino);

    void AbreObjecto() { Abre('{'); }
    void FechaObjecto() { Fecha('}'); }
    void AbreLista() { Abre('['); }
    void FechaLista() { Fecha(']'); }

    // The key of the open object's next value.
    EscritorJson& Chave(std::string_view nome);

    void Texto(const QString& valor);
    void Inteiro(qint64 valor);
    void Logico(bool valor);
    void Nulo();
    template <typename T>
    void Opcional(const std::optional<T>& valor)
    {
        if (valor) Inteiro(*valor);
        else Nulo();
    }

    // The document, ended by a line break, as QJsonDocument ends it; with a
    // destination, what it has not yet been handed (and nothing is returned).
    QByteArray Termina();

private:
    void Abre(char sinal);
    void Fecha(char sinal);
    // What goes before a value: nothing after a key, else the separator from
    // the element before it and the indentation.
    void Elemento();
    void Separa();
    // `n` more bytes at the end, to be written.
    char* Acrescenta(qsizetype n) { return mTexto.Alarga(n); }
    void AcrescentaBytes(std::string_view bytes);
    void Indenta();

    BytesAcumulados mTexto;
    Destino mDestino;
    int mNivel = 0;
    bool mVazio = true;     // the open object or list has no element yet
    bool mAposChave = false;
};

}  // namespace tessaly
