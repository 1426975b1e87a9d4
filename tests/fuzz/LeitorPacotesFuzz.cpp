// The badge reader's packet framing (extrairPacotes): any start and end strings, any bytes
// arriving in chunks of any size.
//
// The input's first three bytes choose the start string's length (0-3), the end string's
// (0-3) and the chunk size (1-16); the strings follow, then the bytes the reader sends.
//
// With an end string, how the bytes are cut into chunks changes nothing: the same packets
// come out, in order, and the same bytes wait in the buffer. No packet holds the end string,
// and the buffer never keeps bytes before a start string it could still be part of.

#include "Fuzz.h"

#include "labels/CodePage.h"
#include "labels/LeitorPacotes.h"

namespace {

using korva::labels::extrairPacotes;
using korva::labels::paraCodePage;

struct Leitura {
    QStringList pacotes;
    QByteArray buffer;
};

Leitura emPedacos(const QByteArray& fluxo, const QByteArray& inicio, const QByteArray& fim,
                  qsizetype pedaco) {
    Leitura l;
    for (qsizetype de = 0; de < fluxo.size(); de += pedaco) {
        l.buffer += fluxo.mid(de, pedaco);
        l.pacotes += extrairPacotes(l.buffer, inicio, fim);
        KORVA_FUZZ_EXIGE(inicio.isEmpty() || l.buffer.size() < inicio.size() || l.buffer.startsWith(inicio));
    }
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 3)
        return 0;
    const QByteArray entrada = korva::fuzz::bytes(dados, tamanho);
    const qsizetype tamanhoInicio = dados[0] % 4;
    const qsizetype tamanhoFim = dados[1] % 4;
    const qsizetype pedaco = 1 + dados[2] % 16;
    const QByteArray inicio = entrada.mid(3, tamanhoInicio);
    const QByteArray fim = entrada.mid(3 + tamanhoInicio, tamanhoFim);
    const QByteArray fluxo = entrada.mid(3 + tamanhoInicio + tamanhoFim);

    const Leitura picado = emPedacos(fluxo, inicio, fim, pedaco);
    qsizetype emPacotes = 0;
    for (const QString& p : picado.pacotes) {
        const QByteArray bytes = paraCodePage(p);
        KORVA_FUZZ_EXIGE(bytes.size() == p.size());
        KORVA_FUZZ_EXIGE(fim.isEmpty() || !bytes.contains(fim));
        emPacotes += bytes.size();
    }
    KORVA_FUZZ_EXIGE(emPacotes + picado.buffer.size() <= fluxo.size());

    if (fim.isEmpty()) {
        // Every chunk that arrives is taken whole, after its start string when there is one.
        KORVA_FUZZ_EXIGE(picado.buffer.size() < qMax<qsizetype>(inicio.size(), 1));
        if (inicio.isEmpty())
            KORVA_FUZZ_EXIGE(picado.pacotes.size() == (fluxo.size() + pedaco - 1) / pedaco);
        return 0;
    }
    KORVA_FUZZ_EXIGE(inicio.isEmpty() ? !picado.buffer.contains(fim) : true);
    const Leitura inteiro = emPedacos(fluxo, inicio, fim, qMax<qsizetype>(fluxo.size(), 1));
    KORVA_FUZZ_EXIGE(picado.pacotes == inteiro.pacotes);
    KORVA_FUZZ_EXIGE(picado.buffer == inteiro.buffer);
    return 0;
}
