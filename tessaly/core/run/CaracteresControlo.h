// Texts the platform hands over (company names, codes) are shown in the
// window and written in the log, one per line: a control character in one
// would break that line or forge others.
#pragma once

#include <QString>

namespace tessaly {

// The text with every control character (C0, DEL and C1, TAB, CR and LF
// among them) and every line or paragraph separator replaced by U+FFFD, one
// for one: the line stays one line, and the mark shows that something stood
// there. Without any such character the text is returned as it is.
QString SemCaracteresControlo(const QString& texto);

}  // namespace tessaly
