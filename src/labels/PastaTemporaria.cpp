#include "PastaTemporaria.h"

#include <QDir>

namespace korva::labels {

QString pastaTemporaria() {
    // $TMPDIR as given (QDir::tempPath() answers nothing for a folder not yet made), else /tmp.
    QString sistema = qEnvironmentVariable("TMPDIR");
    if (sistema.isEmpty())
        sistema = QDir::tempPath();
    const QString pasta = sistema.isEmpty() ? QStringLiteral("/tmp/KORVA/")
                                            : QDir(sistema).filePath(QStringLiteral("QUINTARA")) + u'/';
    QDir().mkpath(pasta);
    return pasta;
}

}  // namespace korva::labels
