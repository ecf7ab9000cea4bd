// Not QDesktopServices::openUrl: it is Qt GUI's and needs a GUI application, which the core runs without.
#include "tessaly/core/system/AbreFicheiro.h"

#include <QDir>
#include <QProcess>

namespace tessaly {

namespace {

// Holds the launcher in use; being a function-local static, it exists from the first call,
// whatever the order of static initialisation.
LancadorFicheiros& Lancador()
{
    static LancadorFicheiros lancador = LancaDestacado;
    return lancador;
}

}  // namespace

bool LancaDestacado(const QString& programa, const QStringList& argumentos, QString* razao)
{
    QProcess processo;
    processo.setProgram(programa);
    processo.setArguments(argumentos);
    // The viewer reads end of file at once instead of sharing this program's standard input.
    processo.setStandardInputFile(QProcess::nullDevice());
    if (processo.startDetached()) return true;
    if (razao) *razao = QStringLiteral("%1: %2").arg(programa, processo.errorString());
    return false;
}

LancadorFicheiros DefineLancador(LancadorFicheiros lancador)
{
    LancadorFicheiros anterior = std::move(Lancador());
    // The move above leaves the slot unspecified, so it is assigned in both cases. An empty
    // launcher becomes LancaDestacado, because calling an empty std::function would throw.
    Lancador() = lancador ? std::move(lancador) : LancadorFicheiros(LancaDestacado);
    return anterior;
}

bool AbreFicheiroParaUtilizador(const QString& caminho, QString* razao)
{
#if defined(Q_OS_WIN)
    const QString programa = QStringLiteral("notepad.exe");
    const QStringList argumentos{QDir::toNativeSeparators(caminho)};
#elif defined(Q_OS_MACOS)
    const QString programa = QStringLiteral("open");
    // With -t, open picks the default text editor, whatever application the file's extension is
    // tied to.
    const QStringList argumentos{QStringLiteral("-t"), caminho};
#else
    const QString programa = QStringLiteral("xdg-open");
    const QStringList argumentos{caminho};
#endif
    return Lancador()(programa, argumentos, razao);
}

}  // namespace tessaly
