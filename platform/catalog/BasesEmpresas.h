// Every company code of a release's product line and the database it names
// there, as a run asks for them, one code per company: read from the catalog
// once, the names' bytes held in one block, sorted by code and found through
// a hash table of positions, so that thousands of rows cost no allocation
// each and a code is found in one or two comparisons.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

namespace orv {

class BasesEmpresas {
public:
    // One row: a company code and its database, both plain ASCII names.
    void Junta(QByteArrayView codigo, QByteArrayView baseDados);
    // Once, after the last row, before any search.
    void Ordena();
    // The distinct databases `codigo` names, sorted: none when no company
    // has that code, more than one where the instances disagree.
    QStringList Da(const QString& codigo) const;
    // The database when `codigo` names exactly one, as a run asks for it with
    // no list made; empty when it names none or several (Da tells which).
    QString Unica(const QString& codigo) const;
    // The first code (in code order) that names more than one database;
    // empty when every code names one.
    const QString& Ambigua() const { return mAmbigua; }

private:
    struct Entrada {
        qsizetype inicio;  // of the code in mBytes; the database follows it
        int tamanhoCodigo;
        int tamanhoBase;
    };
    QByteArrayView Codigo(const Entrada& e) const { return QByteArrayView(mBytes.constData() + e.inicio, e.tamanhoCodigo); }
    QByteArrayView Base(const Entrada& e) const
    {
        return QByteArrayView(mBytes.constData() + e.inicio + e.tamanhoCodigo, e.tamanhoBase);
    }

    // The slot where a code's search starts, and the one after `lugar`. The
    // process's seed: no choice of codes makes every search long.
    size_t Lugar(QByteArrayView codigo) const
    {
        return qHash(codigo, QHashSeed::globalSeed()) & (mTabela.size() - 1);
    }
    size_t Seguinte(size_t lugar) const { return (lugar + 1) & (mTabela.size() - 1); }
    // The first entry of the code, and the end of its entries; both end() when absent.
    std::pair<std::vector<Entrada>::const_iterator, std::vector<Entrada>::const_iterator>
    Entradas(const QString& codigo) const;

    QByteArray mBytes;
    std::vector<Entrada> mEntradas;
    // Open addressing, a power of two at least twice the distinct codes:
    // the position in mEntradas, plus one, of each code's first entry; 0 is
    // an empty slot.
    std::vector<uint32_t> mTabela;
    QString mAmbigua;
};

}  // namespace orv
