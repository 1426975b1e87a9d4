// The station's port map (portas.ini): any file content, then the names looked up in it.
//
// A line added after any content maps its name; names are found in any case and with blanks
// around them; PRN goes where LPT1 goes unless the file maps PRN itself.

#include "Fuzz.h"

#include "labels/MapaPortas.h"

using korva::labels::MapaPortas;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const QString arquivo = korva::fuzz::arquivoTemporario(QStringLiteral("portas.ini"));
    const QByteArray conteudo = korva::fuzz::bytes(dados, tamanho);

    korva::fuzz::gravar(arquivo, conteudo);
    const MapaPortas mapa = MapaPortas::doArquivo(arquivo);
    for (const char* nome : {"LPT1", "LPT2", "LPT10", "LPT99", "COM1", "COM4", "PRN"}) {
        const QString porta = QString::fromLatin1(nome);
        const QString dispositivo = mapa.dispositivo(porta);
        KORVA_FUZZ_EXIGE(!dispositivo.isEmpty());
        KORVA_FUZZ_EXIGE(mapa.dispositivo(QStringLiteral("  ") + porta.toLower() + QStringLiteral("\t")) ==
                         dispositivo);
    }
    // Any other name leads where the file says, or is itself the device.
    for (const char* nome : {"TSPRN", "LPT0", "COM100", "/tmp/etiquetas.prn"})
        KORVA_FUZZ_EXIGE(!mapa.dispositivo(QString::fromLatin1(nome)).isEmpty());
    KORVA_FUZZ_EXIGE(mapa.dispositivo(QString()).isEmpty());

    korva::fuzz::gravar(arquivo, conteudo + QByteArrayLiteral("\nprn = /dev/fuzz/prn   # impressora\n"));
    const MapaPortas comPrn = MapaPortas::doArquivo(arquivo);
    KORVA_FUZZ_EXIGE(comPrn.dispositivo(QStringLiteral("PRN")) == QStringLiteral("/dev/fuzz/prn"));
    KORVA_FUZZ_EXIGE(comPrn.dispositivo(QStringLiteral("LPT1")) == mapa.dispositivo(QStringLiteral("LPT1")));

    // Without a line of its own, PRN is LPT1.
    korva::fuzz::gravar(arquivo, QByteArrayLiteral("LPT1=/dev/fuzz/lpt1\n") + conteudo);
    const MapaPortas comLpt1 = MapaPortas::doArquivo(arquivo);
    const bool mapeiaPrn = QString::fromUtf8(conteudo).toUpper().contains(QStringLiteral("PRN"));
    if (!mapeiaPrn && comLpt1.dispositivo(QStringLiteral("LPT1")) == QStringLiteral("/dev/fuzz/lpt1"))
        KORVA_FUZZ_EXIGE(comLpt1.dispositivo(QStringLiteral("PRN")) == QStringLiteral("/dev/fuzz/lpt1"));
    return 0;
}
