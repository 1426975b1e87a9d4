/*
 * Combines the badge and command decoders into one Leitura value, holding no state between calls.
 * A packet is filtered and classified first, then decoded either as a command or as a badge; the
 * badge field's text can only give a badge or nothing. A result left at its defaults means nothing
 * was read.
 */
#include "station/codigos/Leitura.h"

namespace korva::station {
namespace {

CodigoFase2 fase2(const QString& codigo) {
    return {decodificarFase2(codigo), valorDoCodigo(codigo)};
}

// The label date the recording checks, for a packet's reading: the date read written as the
// recording reads dates, or the text as read when it is no date.
QString dataParaGravar(const DataLida& lida, MetodoIdentificacao metodo) {
    // A complete code carries no label date of its own, so none is passed on for checking.
    if (metodo == MetodoIdentificacao::Completo)
        return {};
    // Rewriting the date expands short years: packet "1234011226" reads as "01/12/26" and, in
    // 2026, becomes "01/12/2026".
    return lida.data.isValid() ? lida.data.toString(QStringLiteral("dd/MM/yyyy")) : lida.texto;
}

}  // namespace

ComandoLido decodificarComando(const QString& codigo) {
    const Fase1 fase1 = decodificarFase1(codigo);
    // Both decodings are prepared because the choice depends on conditions known at run time.
    // "XF5AB" gives F5 with remainder value "AB", and "F5AB" for the whole code.
    return {fase1.comando, fase2(fase1.restante), fase2(codigo)};
}

Leitura decodificarPacote(const QString& pacote, MetodoIdentificacao metodo, const QString& textoDataAbate,
                          int anoAtual) {
    const QString filtrado = filtrarPacote(pacote);
    Leitura leitura;
    switch (tipoPacote(filtrado)) {
        case TipoPacote::Vazio:
            return leitura;
        case TipoPacote::Comando:
            leitura.tipo = Leitura::Tipo::Comando;
            // Uses the packet as received, since filtering would have removed most of a command's
            // letters.
            leitura.comando = decodificarComando(pacote.toUpper());
            return leitura;
        case TipoPacote::Cracha:
            break;
    }
    const LeituraPacote lido = lerPacote(filtrado, metodo, textoDataAbate);
    leitura.tipo = Leitura::Tipo::Cracha;
    // Must be filled before the badge, whose recording date is derived from it.
    leitura.dataLida = {lido.dataEtiqueta, dataDaEtiquetaLida(lido.dataEtiqueta, anoAtual)};
    leitura.cracha = {filtrado, lido.cracha, lido.banda, dataParaGravar(leitura.dataLida, metodo),
                      lido.cracha};
    leitura.valor = codigoValor(lido.cracha);
    return leitura;
}

Leitura decodificarCampoCracha(const QString& texto, MetodoIdentificacao metodo) {
    const LeituraTeclado teclado = lerTeclado(texto, metodo);
    Leitura leitura;
    if (teclado.cracha.isEmpty())
        return leitura;
    leitura.tipo = Leitura::Tipo::Cracha;
    leitura.cracha = {teclado.texto, teclado.cracha, teclado.banda, QString(), teclado.crachaConsulta};
    if (metodo == MetodoIdentificacao::Posicional) {
        // Trimmed as lerTeclado does for the badge, so both count from the same start:
        // "23401122026" becomes "023401122026", badge "0234", date "01/12/2026".
        const QString codigo = teclado.texto.trimmed();
        leitura.cracha.dataEtiqueta =
            codigo.mid(4, 2) + QLatin1Char('/') + codigo.mid(6, 2) + QLatin1Char('/') + codigo.mid(8, 4);
    }
    return leitura;
}

}  // namespace korva::station
