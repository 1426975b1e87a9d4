// The main() of a fuzz target outside libFuzzer: runs every file given, or every file of every
// folder given (in name order), through the target once. An argument that names nothing, or a
// run that found no input at all, fails: a seed corpus that went missing must not pass.

#include "Fuzz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

bool executar(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "não foi possível ler %s\n", qPrintable(caminho));
        return false;
    }
    const QByteArray conteudo = arquivo.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(conteudo.constData()),
                           std::size_t(conteudo.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int executados = 0;
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo info(QString::fromLocal8Bit(argv[i]));
        if (info.isDir()) {
            const QFileInfoList arquivos = QDir(info.filePath()).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo& arquivo : arquivos) {
                ok = executar(arquivo.filePath()) && ok;
                ++executados;
            }
        } else if (info.isFile()) {
            ok = executar(info.filePath()) && ok;
            ++executados;
        } else {
            std::fprintf(stderr, "%s não existe\n", argv[i]);
            ok = false;
        }
    }
    std::printf("%d entradas executadas\n", executados);
    return ok && executados > 0 ? 0 : 1;
}
