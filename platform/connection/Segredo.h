// A password given for one run of the platform's connections: held in a
// buffer of its own, wiped when it goes, never shown.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// Overwrites the characters the text holds (in its own buffer, taken apart
// from any copy first) and empties it.
void Apaga(QString& texto);
void Apaga(QByteArray& bytes);

class Segredo {
public:
    Segredo() = default;
    // Copied into a buffer of its own: the caller wipes what it gave.
    explicit Segredo(QStringView texto);
    ~Segredo() { Apaga(mTexto); }
    Segredo(const Segredo&) = delete;
    Segredo& operator=(const Segredo&) = delete;

    bool Vazio() const { return mTexto.isEmpty(); }
    // Never copy it into a text that is not wiped in its turn.
    const QString& Texto() const { return mTexto; }

private:
    QString mTexto;
};

}  // namespace orv
