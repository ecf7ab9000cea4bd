// A JSON document written straight into one byte array (or, with a
// destination, handed to it in pieces as it grows), laid out as
// QJsonDocument::Indented lays it out: four spaces a level, ": " after a
// key, an empty object or list closed on the line after its opening.
// Objects are written from tables of fields, which put their keys in
// QJsonObject's order themselves; strings are escaped.
#pragma once

#include "tessaly/core/system/BytesAcumulados.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace tessaly {

class EscritorJson;

// One field of an object written from a T: its key (plain ASCII), how its
// value is written, and, for a field not every object has, when it is there.
template <typename T>
struct CampoJson {
    std::string_view chave;
    void (*valor)(EscritorJson& j, const T& de);
    bool (*presente)(const T& de) = nullptr;
};

// An object's fields in the order they are written, whatever order they are
// listed in: by key, as QJsonObject keeps its keys. A key listed twice does
// not compile.
template <typename T, std::size_t N>
consteval std::array<CampoJson<T>, N> CamposJson(const CampoJson<T> (&campos)[N])
{
    std::array<CampoJson<T>, N> ordem = std::to_array(campos);
    std::sort(ordem.begin(), ordem.end(), [](const CampoJson<T>& a, const CampoJson<T>& b) { return a.chave < b.chave; });
    for (std::size_t i = 1; i < N; ++i)
        if (ordem[i - 1].chave == ordem[i].chave) throw "a key listed twice";
    return ordem;
}

class EscritorJson {
public:
    // Where the bytes go as they are written, in pieces of some tens of
    // kilobytes: a report over many companies is never held whole.
    using Destino = std::function<void(QByteArrayView pedaco)>;

    // `reserva`: the bytes the document is expected to take.
    explicit EscritorJson(qsizetype reserva);
    // Written to `destino` as it goes; Termina hands it the last piece.
    explicit EscritorJson(Destino destino);

    // The object of `de`'s fields, from a table made by CamposJson.
    template <typename T, std::size_t N>
    void Objecto(const std::array<CampoJson<T>, N>& campos, const T& de)
    {
        Abre('{');
        for (const CampoJson<T>& c : campos) {
            if (c.presente && !c.presente(de)) continue;
            Chave(c.chave);
            c.valor(*this, de);
        }
        Fecha('}');
    }
    // A list of the objects of `lista`'s elements.
    template <typename T, std::size_t N, typename Lista>
    void Objectos(const std::array<CampoJson<T>, N>& campos, const Lista& lista)
    {
        AbreLista();
        for (const T& de : lista) Objecto(campos, de);
        FechaLista();
    }
    void AbreLista() { Abre('['); }
    void FechaLista() { Fecha(']'); }

    void Texto(const QString& valor);
    // A list of texts.
    void Textos(const QStringList& valores);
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
    // The key of the open object's next value.
    void Chave(std::string_view nome);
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
