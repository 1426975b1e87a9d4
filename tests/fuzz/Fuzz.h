#pragma once
// What every fuzz target shares: the libFuzzer entry point, the check that stops the run on a
// broken property, and the ways to turn the input bytes into the texts a parser receives.
//
// A target is built two ways (tests/fuzz/CMakeLists.txt): with clang and KORVA_FUZZ=ON as a
// libFuzzer program, and in every other build as a plain program that runs its seed corpus once
// (ExecutaCorpus.cpp), so the seeds are regression tests of the normal suite.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho);

namespace korva::fuzz {

// Reports the property that failed and aborts: libFuzzer keeps the input as a crash, and the
// corpus run fails its ctest entry.
[[noreturn]] void falhou(const char* condicao, const char* arquivo, int linha);

// The input as bytes, and as text read the way most outside text reaches the module.
QByteArray bytes(const std::uint8_t* dados, std::size_t tamanho);
QString textoUtf8(const std::uint8_t* dados, std::size_t tamanho);

// Everything up to the first separator, and the rest after it (empty without a separator).
struct Partes {
    QByteArray antes;
    QByteArray depois;
};
Partes partir(const QByteArray& entrada, const QByteArray& separador);

// A file of the process's own temporary folder (removed at exit), for parsers that read files.
QString arquivoTemporario(const QString& nome);
void gravar(const QString& caminho, const QByteArray& conteudo);

}  // namespace korva::fuzz

#define KORVA_FUZZ_EXIGE(condicao) \
    ((condicao) ? void(0) : ::korva::fuzz::falhou(#condicao, __FILE__, __LINE__))
