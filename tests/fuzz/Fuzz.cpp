#include "Fuzz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace korva::fuzz {

void falhou(const char* condicao, const char* arquivo, int linha) {
    std::fprintf(stderr, "%s:%d: propriedade violada: %s\n", arquivo, linha, condicao);
    std::fflush(stderr);
    std::abort();
}

QByteArray bytes(const std::uint8_t* dados, std::size_t tamanho) {
    return QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
}

QString textoUtf8(const std::uint8_t* dados, std::size_t tamanho) {
    return QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
}

Partes partir(const QByteArray& entrada, const QByteArray& separador) {
    const qsizetype em = entrada.indexOf(separador);
    if (em < 0)
        return {entrada, {}};
    return {entrada.left(em), entrada.mid(em + separador.size())};
}

QString arquivoTemporario(const QString& nome) {
    // One folder per process: libFuzzer's -jobs and -fork run several at once. In memory when
    // the system has a tmpfs for it: rewriting a truncated file on ext4 waits for the disk
    // (auto_da_alloc), which cut the runs to a few dozen a second.
    const QFileInfo memoria(QStringLiteral("/dev/shm"));
    const QString base = memoria.isDir() && memoria.isWritable() ? memoria.filePath() : QDir::tempPath();
    static QTemporaryDir pasta(base + QStringLiteral("/korva-fuzz-XXXXXX"));
    if (!pasta.isValid())
        falhou("pasta temporária", __FILE__, __LINE__);
    return pasta.filePath(nome);
}

void gravar(const QString& caminho, const QByteArray& conteudo) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(conteudo) != conteudo.size())
        falhou("gravar arquivo temporário", __FILE__, __LINE__);
}

}  // namespace korva::fuzz
