// Every company code of a release's product line and the database it names
// there, as a run asks for them, one code per company: read from the catalog
// once, the names' bytes held in one block and found by code in a sorted
// index, so that thousands of rows cost no allocation each.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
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

    QByteArray mBytes;
    std::vector<Entrada> mEntradas;
};

}  // namespace orv
