// orvanta-admin: creates and edits an ORVANTA platform installation.
#include "platform/admin/Comandos.h"
#include "platform/base/TextosPlataforma.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanta-admin"));
    // Its own texts are English: so are the platform's descriptions it shows.
    const orv::FixaIdiomaPlataforma ingles(1033);
    // argv itself, not arguments(): decoding would have hidden a name that
    // is not UTF-8 behind replacement characters.
    return orv::admin::CorreArgumentos(argc, argv);
}
