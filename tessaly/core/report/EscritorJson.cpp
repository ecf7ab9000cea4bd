/*
 * Builds indented JSON text in mTexto. A value first goes through Elemento, which writes the
 * separator unless a key has just done so; mAposChave carries that from Chave to the value. mVazio
 * tells whether a comma is due. With a destination, Separa and Termina hand the buffer on and
 * empty it.
 */
#include "tessaly/core/report/EscritorJson.h"

#include "tessaly/core/run/TextoJson.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace tessaly {

namespace {
constexpr qsizetype kPedaco = 64 * 1024;
}  // namespace

EscritorJson::EscritorJson(qsizetype reserva)
{
    mTexto.Reserva(reserva);
}

EscritorJson::EscritorJson(Destino destino) : mDestino(std::move(destino))
{
    // Twice the piece size, because the buffer is handed on only between elements and can pass
    // kPedaco before that.
    mTexto.Reserva(2 * kPedaco);
}

void EscritorJson::AcrescentaBytes(std::string_view bytes)
{
    std::memcpy(Acrescenta(static_cast<qsizetype>(bytes.size())), bytes.data(), bytes.size());
}

void EscritorJson::Indenta()
{
    std::memset(Acrescenta(4 * mNivel), ' ', static_cast<size_t>(4 * mNivel));
}

void EscritorJson::Chave(std::string_view nome)
{
    Separa();
    const auto tamanho = static_cast<qsizetype>(nome.size());
    // The four extra bytes are the two quotes, the colon and the space. The key is copied
    // unescaped, so it must need no escaping.
    char* p = Acrescenta(tamanho + 4);
    *p++ = '"';
    std::memcpy(p, nome.data(), nome.size());
    std::memcpy(p + tamanho, "\": ", 3);
    mAposChave = true;
}

void EscritorJson::Texto(const QString& valor)
{
    Elemento();
    // Read after Elemento, which may empty the buffer, and before Acrescenta, which lengthens it
    // by the worst case that Corta then trims.
    const qsizetype antes = mTexto.Tamanho();
    char* const inicio = Acrescenta(MaximoTextoJson(valor.size()));
    mTexto.Corta(antes + (EscreveTextoJson(inicio, valor) - inicio));
}

void EscritorJson::Textos(const QStringList& valores)
{
    AbreLista();
    for (const QString& valor : valores) Texto(valor);
    FechaLista();
}

void EscritorJson::Inteiro(qint64 valor)
{
    Elemento();
    constexpr qsizetype kAlgarismos = 24;  // a 64-bit integer and its sign
    const qsizetype antes = mTexto.Tamanho();
    char* const inicio = Acrescenta(kAlgarismos);
    mTexto.Corta(antes + (std::to_chars(inicio, inicio + kAlgarismos, valor).ptr - inicio));
}

void EscritorJson::Logico(bool valor)
{
    Elemento();
    AcrescentaBytes(valor ? "true" : "false");
}

void EscritorJson::Nulo()
{
    Elemento();
    AcrescentaBytes("null");
}

QByteArray EscritorJson::Termina()
{
    AcrescentaBytes("\n");
    if (!mDestino) return mTexto.Toma();
    mDestino(mTexto.Bytes());
    mTexto.Esvazia();
    return {};
}

void EscritorJson::Abre(char sinal)
{
    // Comes before the level rises, so that the sign is laid out as an element of the enclosing
    // level.
    Elemento();
    char* p = Acrescenta(2);
    p[0] = sinal;
    p[1] = '\n';
    ++mNivel;
    mVazio = true;
}

void EscritorJson::Fecha(char sinal)
{
    // Abre already ended its line, so an empty object or list needs no second break.
    if (!mVazio) AcrescentaBytes("\n");
    --mNivel;
    Indenta();
    *Acrescenta(1) = sinal;
    mVazio = false;
}

void EscritorJson::Elemento()
{
    if (mAposChave) {
        mAposChave = false;
        return;
    }
    if (mNivel > 0) Separa();
}

void EscritorJson::Separa()
{
    // Between two elements, a full piece goes on to the destination.
    if (mDestino && mTexto.Tamanho() >= kPedaco) {
        mDestino(mTexto.Bytes());
        mTexto.Esvazia();
    }
    // The comma, the line break and the indentation in one piece.
    const qsizetype virgula = mVazio ? 0 : 2;
    // At level 2 a later element takes 10 bytes, the comma, the break and eight spaces; a first
    // one takes 8.
    char* p = Acrescenta(virgula + 4 * mNivel);
    if (virgula) std::memcpy(p, ",\n", 2);
    std::memset(p + virgula, ' ', static_cast<size_t>(4 * mNivel));
    mVazio = false;
}

}  // namespace tessaly
