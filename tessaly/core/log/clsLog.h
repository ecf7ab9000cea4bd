// The report of one run: its lines held as the file's bytes (the older ones,
// past a megabyte, in a private temporary file), then the file "Tessaly.txt"
// in the temporary folder that the user is shown at the end.
#pragma once

#include "tessaly/core/system/BytesAcumulados.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QTemporaryFile;

class clsLog {
public:
    // An entry added again and again (the outcome of every company), put in
    // the file's form once.
    class LinhaFixa {
    public:
        explicit LinhaFixa(const QString& texto);
        QByteArrayView Bytes() const { return mBytes; }

    private:
        QByteArray mBytes;  // CR LF included
    };

    clsLog();
    ~clsLog();
    clsLog(const clsLog&) = delete;
    clsLog& operator=(const clsLog&) = delete;

    // Empties the list, then adds the header text and the header rule.
    // Raises, as the lookup does, when the header text cannot be had.
    void Inicializa();
    // One entry; it may be empty or hold several lines of its own.
    void AdicionaLinha(const QString& strLinha);
    void AdicionaLinha(const LinhaFixa& linha) { AdicionaBytes(linha.Bytes()); }
    void AdicionaEspaco();
    void AdicionaSeparador();
    // Writes every entry, each followed by CR LF and with its own line
    // breaks written as CR LF, to "Tessaly.txt" in the temporary folder and gives the file's path. When the file cannot be
    // written, shows warning 8128 with the reason, which is left as the
    // current error, and gives the empty text. The entries stay as they are.
    QString GeraFicheiroLog();
    // The same at `caminho`; the temporary folder's file when it is empty.
    QString GeraFicheiroLog(const QString& caminho);
    // The file GeraFicheiroLog(caminho) writes: `caminho`, or the temporary
    // folder's; empty when there is no temporary folder.
    static QString CaminhoFicheiroLog(const QString& caminho);

private:
    void AdicionaRegua();
    // A whole line, CR LF included, already in the file's form.
    void AdicionaBytes(QByteArrayView linha);
    void TransbordaSeGrande();
    void Escreve(const QString& caminho) const;

    // The file's bytes, each entry encoded as it is added: the system's 8-bit
    // encoding, no byte-order mark, lines ending in CR LF. A run over many
    // companies holds its report once, in its final form, and past a
    // megabyte moves what it holds to a private temporary file of its own,
    // so that memory stays flat however many companies it reports on; the
    // newest bytes are in mConteudo, after the file's.
    BytesAcumulados mConteudo;
    std::unique_ptr<QTemporaryFile> mTransbordo;  // none until the first megabyte
    bool mSemTransbordo = false;  // the temporary file failed: everything stays in memory
};
