// Replacing a file in a folder that other users can write to, such as the
// shared temporary folder: whatever stands at the path (a link planted there,
// another user's file, an older copy) is never opened, only replaced as a
// whole, so the content goes nowhere but into a new file of our own.
#pragma once

#include <QByteArray>
#include <QString>

namespace tessaly {

namespace TessalyLog {

// Writes `conteudo` to a new file beside `caminho` (created exclusively, under
// a random name, readable by its owner only), flushes it to disk, then renames
// it over `caminho`. On any failure the new file is removed, what stood at
// `caminho` stays as it was, and an orv::Erro is raised with source `origem`,
// naming the path and the system's reason: 70 permission denied, 61 disk
// full, 75 any other failure.
void SubstituiFicheiro(const QString& caminho, const QByteArray& conteudo, const QString& origem);

}  // namespace TessalyLog

}  // namespace tessaly
