// The access-key file shipped with the program (keys/access-keys.ini in the
// shared folder): the keys a release's data service accepts, as settings
// Short, Long1 and Long2. orvanta-admin registers them, hashed, when it
// installs a release.
#pragma once

#include "platform/base/Sistema.h"
#include "platform/catalog/Versoes.h"

#include <QString>
#include <QStringList>

namespace orv {

// The keys of the release's data service, read from `ficheiro`. Raises
// CatalogoInacessivel when the file cannot be read and ValorInvalido when a
// setting is missing or empty.
QStringList LeChavesDaVersao(const Versao& versao, const QString& ficheiro);

}  // namespace orv
