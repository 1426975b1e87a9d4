// Template labels: a layout's ZPL text with "<<COLUMN>>" and "<<UNICODE COLUMN>>" placeholders,
// filled from one row of the layout's statement as the engine fills it; the hexadecimal UTF-16LE
// decoding of UNICODE columns; and the workstation's code page the decoding reads through.
//
// The input is the layout text, then a line "%%", then one "COLUMN=value" line per column.
//
// A text without "<<" comes out as it went in; any text written as hexadecimal UTF-16LE decodes
// back to itself; every byte goes through the code page and back unchanged.

#include "Fuzz.h"

#include "labels/CodePage.h"
#include "labels/Marcadores.h"
#include "session/Estacao.h"

namespace {

using namespace korva::labels;

// The text as the database would hold it for a UNICODE column: UTF-16LE, in hexadecimal.
QString emHexadecimal(const QString& texto) {
    QByteArray bytes;
    for (const QChar c : texto) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return QString::fromLatin1(bytes.toHex().toUpper());
}

void codigoHexadecimal(const QString& valor) {
    const QString decodificado = textoUnicode(valor);
    KORVA_FUZZ_EXIGE(decodificado.size() <= valor.size() / 4);
    KORVA_FUZZ_EXIGE(textoUnicode(emHexadecimal(valor)) == valor);
    KORVA_FUZZ_EXIGE(textoUnicode(emHexadecimal(valor).toLower()) == valor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray entrada = korva::fuzz::bytes(dados, tamanho);
    KORVA_FUZZ_EXIGE(paraCodePage(deCodePage(entrada)) == entrada);
    KORVA_FUZZ_EXIGE(korva::session::F_HexParaTexto(entrada).size() <= entrada.size() / 4);

    const korva::fuzz::Partes partes = korva::fuzz::partir(entrada, QByteArrayLiteral("\n%%\n"));
    const QString modelo = QString::fromUtf8(partes.antes);
    KORVA_FUZZ_EXIGE(paraCodePage(modelo).size() <= modelo.size());

    QString texto = modelo;
    for (const QString& linha : QString::fromUtf8(partes.depois).split(u'\n')) {
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0)
            continue;
        const QString coluna = nomeNoModelo(linha.left(igual));
        const QString valor = linha.mid(igual + 1);
        texto = substituirMarcador(texto, coluna, valor);
        texto = substituirMarcadorUnicode(texto, coluna, valor);
        codigoHexadecimal(valor);
    }
    if (!modelo.contains(QStringLiteral("<<")))
        KORVA_FUZZ_EXIGE(texto == modelo);
    return 0;
}
