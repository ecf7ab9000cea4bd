// Trimming as the wizard's rules mean it: only the space character counts,
// tabs and line breaks are text.
#pragma once

#include <QStringView>

namespace tessaly {

QStringView SemEspacos(QStringView texto);

}  // namespace tessaly
