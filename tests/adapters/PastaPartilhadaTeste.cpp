/*
 * Prepares one temporary share before the first test runs and takes it away after the last.
 * Ambiente writes the texts and keys, sets TESSALY_SHARE and registers the global functions.
 * Texto, Chave and ConteudoChaves compute the same values again, so tests compare against them
 * without reading the files. OutraPasta moves the variable elsewhere for a while and then puts it
 * back.
 */
#include "PastaPartilhadaTeste.h"

#include "contract/Registo.h"
#include "platform/components/FuncoesGlobais.h"
#include "tessaly/core/common/basSubs.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace tessaly;

namespace PastaPartilhadaTeste {

namespace {

// Names the text file and is also set as basSubs::lngIdioma; the two must agree for the texts to
// be found.
constexpr int32_t kIdioma = 2057;

// Each text names its number, so a box shows which one it was.
const int32_t kNumeros[] = {8122, 8123, 8124, 8125, 8126, 1712};

QString TextoDe(int32_t numero)
{
    return QStringLiteral("Text %1 of the tests").arg(numero);
}

// Test keys of each setting's length and alphabet, none of them a real key.
QString ChaveDe(ChavesAdaptadores::Chave chave)
{
    switch (chave) {
    case ChavesAdaptadores::Chave::Curta: return QStringLiteral("TESTSHORTKEY0123456789ABCDEFGHI");
    case ChavesAdaptadores::Chave::Longa1: {
        // 552 bytes are 184 whole groups of three, so the base64 text is exactly 736 characters
        // with no padding.
        QByteArray bytes(552, '\0');
        for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
        return QString::fromLatin1(bytes.toBase64());
    }
    case ChavesAdaptadores::Chave::Longa2: break;
    }
    const QString alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-=");
    QString chave;
    // The alphabet has 65 characters and 7 shares no factor with 65, so the steps (3, 10, 17, ...)
    // visit every character before repeating.
    for (int i = 0; i < 736; ++i) chave += alfabeto[(i * 7 + 3) % alfabeto.size()];
    return chave;
}

bool EscreveFicheiro(const QString& caminho, const QByteArray& conteudo)
{
    // A folder that cannot be made shows up as a failed open below. A short write counts as a
    // failure too.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    const bool escrito = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(conteudo) == conteudo.size();
    if (!escrito) ADD_FAILURE() << "cannot write " << caminho.toStdString();
    return escrito;
}

class Ambiente : public ::testing::Environment {
public:
    void SetUp() override
    {
        mPasta = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(mPasta->isValid());
        QByteArray textos;
        // Gives lines such as "8122=Text 8122 of the tests".
        for (int32_t n : kNumeros) textos += QStringLiteral("%1=%2\n").arg(n).arg(TextoDe(n)).toUtf8();
        ASSERT_TRUE(EscreveFicheiro(mPasta->filePath(QStringLiteral("texts/ADM/%1.txt").arg(kIdioma)), textos));
        // Must come before the key file is written, because Ficheiro() gives a path inside the
        // folder the variable names.
        qputenv("TESSALY_SHARE", QFile::encodeName(mPasta->path()));
        ASSERT_TRUE(EscreveFicheiro(ChavesAdaptadores::Ficheiro(), ConteudoChaves()));
        basSubs::lngIdioma = kIdioma;
        // The platform's global functions serve the texts of the shared folder.
        orv::RegistoClasses::Global().Regista(orv::kClasseFuncoesGlobais, [] { return std::make_shared<orv::FuncoesGlobais>(); });
    }
    void TearDown() override
    {
        // The registration and the variable go first, so neither is left pointing at a deleted
        // folder.
        orv::RegistoClasses::Global().Remove(orv::kClasseFuncoesGlobais);
        qunsetenv("TESSALY_SHARE");
        mPasta.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> mPasta;
};

// Registered during static initialisation, before the tests are run. GoogleTest takes ownership of
// the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kAmbiente = ::testing::AddGlobalTestEnvironment(new Ambiente);

}  // namespace

QString Texto(int32_t numero)
{
    return TextoDe(numero);
}

QString Chave(ChavesAdaptadores::Chave chave)
{
    return ChaveDe(chave);
}

QByteArray ConteudoChaves()
{
    // The Long2 value contains "=" itself, so a reader has to split each line at the first one.
    return QStringLiteral("; test keys\n[General]\nShort=%1\nLong1=%2\nLong2=%3\n")
        .arg(ChaveDe(ChavesAdaptadores::Chave::Curta), ChaveDe(ChavesAdaptadores::Chave::Longa1), ChaveDe(ChavesAdaptadores::Chave::Longa2))
        .toUtf8();
}

// The old value is saved in the initialiser list, before the body replaces it. Objects of this
// class must end in the reverse order of their creation for the right value to return.
OutraPasta::OutraPasta() : mAnterior(qgetenv("TESSALY_SHARE"))
{
    EXPECT_TRUE(mPasta.isValid());
    qputenv("TESSALY_SHARE", QFile::encodeName(mPasta.path()));
}

OutraPasta::~OutraPasta()
{
    qputenv("TESSALY_SHARE", mAnterior);
}

void OutraPasta::EscreveChaves(const QByteArray& conteudo)
{
    // Writes wherever TESSALY_SHARE points at the time of the call.
    EscreveFicheiro(ChavesAdaptadores::Ficheiro(), conteudo);
}

void OutraPasta::PoePastaNoLugarDasChaves()
{
    // The path then exists but cannot be read as a file, which is a different failure from a
    // missing file.
    QDir().mkpath(ChavesAdaptadores::Ficheiro());
}

}  // namespace PastaPartilhadaTeste
