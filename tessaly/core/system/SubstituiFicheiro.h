// Replacing a file in a folder that other users can write to, such as the
// shared temporary folder: whatever stands at the path (a link planted there,
// another user's file, an older copy) is never opened, only replaced as a
// whole, so the content goes nowhere but into a new file of our own.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>

namespace tessaly {

// A file's replacement, its content written piece by piece: a new file
// beside `caminho` (created exclusively, under a random name, readable by its
// owner only) is created at once, written (and cut back) as the content
// comes, flushed to disk and renamed over `caminho` on Coloca. Destroyed
// before, it is removed and `caminho` stays as it was. Every failure removes
// the new file, leaves what stood at `caminho` as it was, and raises an
// orv::Erro with source `origem`, naming the path and the system's reason:
// 70 permission denied, 61 disk full, 75 any other failure. What stands at
// `caminho` is replaced only when it is a regular file or a link to one
// (the link itself); a folder, a FIFO, a device, or a link to one, found or
// planted meanwhile, is left as it was, and Coloca fails (75).
class FicheiroSubstituto {
public:
    FicheiroSubstituto(const QString& caminho, const QString& origem);
    ~FicheiroSubstituto();
    FicheiroSubstituto(const FicheiroSubstituto&) = delete;
    FicheiroSubstituto& operator=(const FicheiroSubstituto&) = delete;

    // Appends at the end.
    void Escreve(QByteArrayView dados);
    // Cuts the file back to its first `tamanho` bytes; what follows is
    // written from there.
    void Corta(qint64 tamanho);
    // Reads back up to `tamanho` bytes written from `posicao` on; gives how
    // many were read.
    qint64 Le(qint64 posicao, char* dados, qint64 tamanho);
    // Flushes to disk, closes, and renames over the path.
    void Coloca();
    // Removes the new file by its name and nothing else, from any thread:
    // for a process about to end while the thread writing it is stuck.
    void RemoveNovo() const;

private:
    class Novo;
    std::unique_ptr<Novo> mNovo;
    QString mCaminho;
    QString mOrigem;
};

// Writes all of `dados` to the open descriptor, again where the system
// wrote only part or was interrupted: 0, or the errno of the failure.
int EscreveTudo(int descritor, QByteArrayView dados);

// Raises the failure `erro` (an errno) of `accao` on `caminho` as the class
// above does.
[[noreturn]] void FalhaEscrita(int erro, const QString& origem, const QString& accao, const QString& caminho);

}  // namespace tessaly
