// The window's small pictures, drawn by the program itself.
#pragma once

#include <QIcon>

namespace tessaly {

namespace Icones {
QIcon Programa();     // the window's icon
QIcon Operacoes();    // the SQL editor's menu button
QIcon Empresa();      // in front of every company row
}  // namespace Icones

}  // namespace tessaly
