// orvanta-admin: creates and edits an ORVANTA platform installation.
#include "Comandos.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanta-admin"));
    return orv::admin::CorreLinha(QCoreApplication::arguments().mid(1));
}
