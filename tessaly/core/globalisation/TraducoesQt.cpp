#include "tessaly/core/globalisation/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace tessaly {

namespace {

// The locales Qt's catalogues are looked for in, best first; none for
// English, the language Qt's own texts are written in.
QList<QLocale> LocalesDoIdioma(int32_t idioma)
{
    switch (idioma) {
    case 1036: return {QLocale(QLocale::French, QLocale::France)};
    case 1046: return {QLocale(QLocale::Portuguese, QLocale::Brazil)};
    case 2070: return {QLocale(QLocale::Portuguese, QLocale::Portugal), QLocale(QLocale::Portuguese, QLocale::Brazil)};
    case 3082: return {QLocale(QLocale::Spanish, QLocale::Spain)};
    default: return {};  // English: Qt's own
    }
}

}  // namespace

bool CarregaTraducoesQt(int32_t idioma)
{
    static QPointer<QTranslator> instalado;
    // Its destruction takes it out of the application.
    delete instalado.data();
    QCoreApplication* aplicacao = QCoreApplication::instance();
    if (!aplicacao) return false;
    const QList<QLocale> locales = LocalesDoIdioma(idioma);
    if (locales.isEmpty()) return true;
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto tradutor = std::make_unique<QTranslator>();
    for (const QLocale& locale : locales) {
        if (!tradutor->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) continue;
        tradutor->setParent(aplicacao);
        instalado = tradutor.get();
        return QCoreApplication::installTranslator(tradutor.release());
    }
    return false;
}

}  // namespace tessaly
