/*
 * Packs rows of code and database into one byte block, then answers searches by code from a sorted
 * list and a hash table over it. Junta appends a row; Ordena sorts the entries and builds the
 * table from their final positions, so a row added afterwards is not in it. Da and Unica both go
 * through Entradas, which hashes to a code's first entry and walks to the end of its run.
 */
#include "platform/catalog/BasesEmpresas.h"

#include <QVarLengthArray>
#include <algorithm>

namespace orv {

void BasesEmpresas::Junta(QByteArrayView codigo, QByteArrayView baseDados)
{
    const qsizetype inicio = mBytes.size();
    // An offset stays good when mBytes moves as it grows; a pointer would not. Code "A1" with
    // database "DB1" added at 40 gives {40, 2, 3}: the database starts at 42, the next row at 45.
    mEntradas.push_back({inicio, static_cast<int>(codigo.size()), static_cast<int>(baseDados.size())});
    // One growth for both names (geometric, as any append's).
    mBytes.resize(inicio + codigo.size() + baseDados.size());
    char* p = std::copy(codigo.begin(), codigo.end(), mBytes.data() + inicio);
    std::copy(baseDados.begin(), baseDados.end(), p);
}

void BasesEmpresas::Ordena()
{
    // Ordering by database within a code puts equal names side by side, so comparing neighbours is
    // enough below and in Da.
    const auto antes = [this](const Entrada& a, const Entrada& b) {
        const int porCodigo = Codigo(a).compare(Codigo(b));
        return porCodigo < 0 || (porCodigo == 0 && Base(a) < Base(b));
    };
    // One instance's rows come in the catalog's order, already by code.
    if (!std::is_sorted(mEntradas.begin(), mEntradas.end(), antes)) std::sort(mEntradas.begin(), mEntradas.end(), antes);

    // At least half the slots stay empty, so every probe ends. Eight rows keep 16 slots; nine need
    // 18 and get 32.
    size_t lugares = 16;
    while (lugares < 2 * mEntradas.size()) lugares *= 2;
    mTabela.assign(lugares, 0);
    mAmbigua.clear();
    for (size_t i = 0; i < mEntradas.size(); ++i) {
        if (i > 0 && Codigo(mEntradas[i]) == Codigo(mEntradas[i - 1])) {
            if (mAmbigua.isEmpty() && Base(mEntradas[i]) != Base(mEntradas[i - 1]))
                mAmbigua = QString::fromLatin1(Codigo(mEntradas[i]));
            continue;
        }
        size_t lugar = Lugar(Codigo(mEntradas[i]));
        while (mTabela[lugar] != 0) lugar = Seguinte(lugar);
        mTabela[lugar] = static_cast<uint32_t>(i + 1);
    }
}

auto BasesEmpresas::Entradas(const QString& codigo) const
    -> std::pair<std::vector<Entrada>::const_iterator, std::vector<Entrada>::const_iterator>
{
    const auto nenhuma = std::pair(mEntradas.end(), mEntradas.end());
    // A code is ASCII: one with any other character names no company.
    QVarLengthArray<char, 32> chave(codigo.size());
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const char16_t u = codigo[i].unicode();
        if (u >= 0x80) return nenhuma;
        chave[i] = static_cast<char>(u);
    }
    const QByteArrayView procurado(chave.constData(), chave.size());
    // Before Ordena there are no slots, and Lugar's mask would wrap round.
    if (mTabela.empty()) return nenhuma;
    size_t lugar = Lugar(procurado);
    while (mTabela[lugar] != 0 && Codigo(mEntradas[mTabela[lugar] - 1]) != procurado) lugar = Seguinte(lugar);
    if (mTabela[lugar] == 0) return nenhuma;
    const auto primeira = mEntradas.begin() + (mTabela[lugar] - 1);
    auto fim = primeira + 1;
    while (fim != mEntradas.end() && Codigo(*fim) == procurado) ++fim;
    return {primeira, fim};
}

QStringList BasesEmpresas::Da(const QString& codigo) const
{
    const auto [primeira, fim] = Entradas(codigo);
    QStringList bases;
    for (auto e = primeira; e != fim; ++e)
        if (e == primeira || Base(*e) != Base(*(e - 1))) bases << QString::fromLatin1(Base(*e));
    return bases;
}

QString BasesEmpresas::Unica(const QString& codigo) const
{
    const auto [primeira, fim] = Entradas(codigo);
    // Must come first: an empty run has no last entry to read.
    if (primeira == fim) return {};
    // Sorted by database within a code: one database when the last is the first's.
    if (Base(*(fim - 1)) != Base(*primeira)) return {};
    return QString::fromLatin1(Base(*primeira));
}

}  // namespace orv
