#include "tessaly/core/report/EscritorJson.h"

#include "tessaly/core/run/RecolhaLinhas.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace tessaly {

namespace {
constexpr qsizetype kPedaco = 64 * 1024;
}  // namespace

EscritorJson::EscritorJson(qsizetype reserva)
{
    mTexto.reserve(reserva);
}

EscritorJson::EscritorJson(Destino destino) : mDestino(std::move(destino))
{
    mTexto.reserve(2 * kPedaco);
}

char* EscritorJson::Acrescenta(qsizetype n)
{
    const qsizetype antes = mTexto.size();
    mTexto.resize(antes + n);
    return mTexto.data() + antes;
}

EscritorJson& EscritorJson::Chave(std::string_view nome)
{
    Separa();
    const auto tamanho = static_cast<qsizetype>(nome.size());
    char* p = Acrescenta(tamanho + 4);
    *p++ = '"';
    std::memcpy(p, nome.data(), nome.size());
    std::memcpy(p + tamanho, "\": ", 3);
    mAposChave = true;
    return *this;
}

void EscritorJson::Texto(const QString& valor)
{
    Elemento();
    JuntaTextoJson(mTexto, valor);
}

void EscritorJson::Inteiro(qint64 valor)
{
    Elemento();
    char algarismos[24];
    const std::to_chars_result fim = std::to_chars(algarismos, algarismos + sizeof algarismos, valor);
    mTexto.append(algarismos, fim.ptr - algarismos);
}

void EscritorJson::Logico(bool valor)
{
    Elemento();
    mTexto += valor ? "true" : "false";
}

void EscritorJson::Nulo()
{
    Elemento();
    mTexto += "null";
}

QByteArray EscritorJson::Termina()
{
    mTexto += '\n';
    if (!mDestino) return std::move(mTexto);
    mDestino(mTexto);
    mTexto.resize(0);
    return {};
}

void EscritorJson::Abre(char sinal)
{
    Elemento();
    mTexto += sinal;
    mTexto += '\n';
    ++mNivel;
    mVazio = true;
}

void EscritorJson::Fecha(char sinal)
{
    if (!mVazio) mTexto += '\n';
    --mNivel;
    Indenta();
    mTexto += sinal;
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
    if (mDestino && mTexto.size() >= kPedaco) {
        mDestino(mTexto);
        mTexto.resize(0);
    }
    // The comma, the line break and the indentation in one piece.
    const qsizetype virgula = mVazio ? 0 : 2;
    char* p = Acrescenta(virgula + 4 * mNivel);
    if (virgula) std::memcpy(p, ",\n", 2);
    std::memset(p + virgula, ' ', static_cast<size_t>(4 * mNivel));
    mVazio = false;
}

}  // namespace tessaly
