/*
 * Swaps the file name in a log's path for the record's, keeping the folder.
 */
#include "tessaly/core/orchestration/RelatorioDoLog.h"

#include <QDir>
#include <QFileInfo>

namespace tessaly {

QString CaminhoRelatorioDoLog(const QString& caminhoLog)
{
    return QFileInfo(caminhoLog).dir().filePath(QLatin1String(kNomeRelatorioDoLog));
}

}  // namespace tessaly
