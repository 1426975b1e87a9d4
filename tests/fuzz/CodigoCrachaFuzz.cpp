// Badge codes: a reader packet filtered, classified and read under both identification methods,
// the label date checked, the badge field read on Enter, and value codes; the reading each of
// them is decoded into.

#include "Fuzz.h"

#include "station/codigos/CodigoCracha.h"
#include "station/codigos/Leitura.h"

namespace {

using namespace korva::station;

// The only three band values a badge reading may give; an empty band is not one of them.
bool banda(const QString& b) {
    return b == u"A" || b == u"B" || b == u"AB";
}

bool soDoCodigo(const QString& texto) {
    for (const QChar c : texto)
        if (!((c >= u'0' && c <= u'9') || c == u'A' || c == u'B'))
            return false;
    return true;
}

// Filters one raw packet and, if it is a badge, reads it under both identification methods. Empty
// and command packets stop after the classification.
void pacote(const QString& pacote) {
    const QString filtrado = filtrarPacote(pacote);
    KORVA_FUZZ_EXIGE(filtrado.size() <= pacote.size());
    KORVA_FUZZ_EXIGE(soDoCodigo(filtrado));
    // Filtering twice must change nothing, so code that receives an already filtered packet can
    // filter it again.
    KORVA_FUZZ_EXIGE(filtrarPacote(filtrado) == filtrado);
    const TipoPacote tipo = tipoPacote(filtrado);
    KORVA_FUZZ_EXIGE((tipo == TipoPacote::Vazio) == filtrado.isEmpty());
    if (tipo != TipoPacote::Cracha)
        return;

    const QString dataAbate = QStringLiteral("05/03/2024");
    const LeituraPacote completo = lerPacote(filtrado, MetodoIdentificacao::Completo, dataAbate);
    // The complete method keeps the whole filtered text as the badge, takes the slaughter date it
    // was given and sets the band to AB.
    KORVA_FUZZ_EXIGE(completo.cracha == filtrado && completo.dataEtiqueta == dataAbate &&
                     completo.banda == u"AB");

    const LeituraPacote posicional = lerPacote(filtrado, MetodoIdentificacao::Posicional, dataAbate);
    KORVA_FUZZ_EXIGE(posicional.cracha == filtrado.left(4));
    // Two slashes are present even when the packet is too short to fill the date; a full one has
    // 2+1+2+1+4 = 10 characters.
    KORVA_FUZZ_EXIGE(posicional.dataEtiqueta.count(u'/') == 2 && posicional.dataEtiqueta.size() <= 10);
    KORVA_FUZZ_EXIGE(banda(posicional.banda));
    const QDate data = dataDaEtiqueta(posicional.dataEtiqueta);
    // A date accepted as valid must print back to the same text, so a loose form such as
    // "5/3/2024" may not be accepted.
    if (data.isValid())
        KORVA_FUZZ_EXIGE(data.toString(QStringLiteral("dd/MM/yyyy")) == posicional.dataEtiqueta);
}

// The reading a packet is decoded into agrees with the pieces it is made of.
void leituraDoPacote(const QString& pacote, MetodoIdentificacao metodo) {
    const QString dataAbate = QStringLiteral("05/03/2024");
    const Leitura leitura = decodificarPacote(pacote, metodo, dataAbate, 2024);
    const QString filtrado = filtrarPacote(pacote);
    switch (tipoPacote(filtrado)) {
        case TipoPacote::Vazio:
            KORVA_FUZZ_EXIGE(leitura.tipo == Leitura::Tipo::Nada);
            return;
        case TipoPacote::Comando:
            KORVA_FUZZ_EXIGE(leitura.tipo == Leitura::Tipo::Comando);
            // The command is decoded from the raw packet upper-cased, not from the filtered text,
            // which keeps only digits, A and B.
            KORVA_FUZZ_EXIGE(leitura.comando.comando == decodificarFase1(pacote.toUpper()).comando);
            return;
        case TipoPacote::Cracha:
            KORVA_FUZZ_EXIGE(leitura.tipo == Leitura::Tipo::Cracha);
            break;
    }
    const CrachaLido& cracha = leitura.cracha;
    KORVA_FUZZ_EXIGE(cracha.texto == filtrado && !cracha.cracha.isEmpty() &&
                     cracha.consulta == cracha.cracha);
    KORVA_FUZZ_EXIGE(banda(cracha.banda));
    KORVA_FUZZ_EXIGE(leitura.valor.acao == codigoValor(cracha.cracha).acao);
    // Under the complete method the badge carries no label date and the given date appears as the
    // date read. Under the positional one the label text must parse to the same date, or be passed
    // on unchanged when it is not a valid date.
    if (metodo == MetodoIdentificacao::Completo)
        KORVA_FUZZ_EXIGE(cracha.dataEtiqueta.isEmpty() && leitura.dataLida.texto == dataAbate);
    else if (leitura.dataLida.data.isValid())
        KORVA_FUZZ_EXIGE(dataDaEtiqueta(cracha.dataEtiqueta) == leitura.dataLida.data);
    else
        KORVA_FUZZ_EXIGE(cracha.dataEtiqueta == leitura.dataLida.texto);
}

// Checks the badge field as typed, which unlike a packet is not filtered and can hold any
// character.
void teclado(const QString& texto) {
    const LeituraTeclado completo = lerTeclado(texto, MetodoIdentificacao::Completo);
    KORVA_FUZZ_EXIGE(completo.cracha == texto.trimmed() && completo.crachaConsulta == completo.cracha);
    KORVA_FUZZ_EXIGE(completo.cracha.isEmpty() ? completo.banda.isEmpty() : completo.banda == u"AB");

    LeituraTeclado posicional;
    // Positional reading converts part of the text to a number and may throw; only the invalid
    // integer message is accepted, and any other exception type ends the run as a failure.
    try {
        posicional = lerTeclado(texto, MetodoIdentificacao::Posicional);
    } catch (const ErroConversao& e) {
        KORVA_FUZZ_EXIGE(e.mensagem().endsWith(QStringLiteral("não é um valor inteiro válido")));
        return;
    }
    KORVA_FUZZ_EXIGE(posicional.cracha.size() <= 4);
    // Enter decodes the field into the same badge; the label date is positions 5-12 of the code
    // with "/" put in, which the recording's strict check reads back.
    const Leitura lida = decodificarCampoCracha(texto, MetodoIdentificacao::Posicional);
    // A field that gives an empty badge must not come out as a badge reading.
    KORVA_FUZZ_EXIGE((lida.tipo == Leitura::Tipo::Cracha) == !posicional.cracha.isEmpty());
    if (lida.tipo == Leitura::Tipo::Cracha) {
        const CrachaLido& c = lida.cracha;
        KORVA_FUZZ_EXIGE(c.texto == posicional.texto && c.cracha == posicional.cracha &&
                         c.banda == posicional.banda && c.consulta == posicional.crachaConsulta);
        // The slashes go in even around empty pieces, hence at least 2 characters, and 8 positions
        // plus 2 slashes give at most 10. The count may pass two because the typed text can
        // contain slashes itself.
        KORVA_FUZZ_EXIGE(c.dataEtiqueta.size() >= 2 && c.dataEtiqueta.size() <= 10 &&
                         c.dataEtiqueta.count(u'/') >= 2);
        // For "000105032024" the eight characters from index 4 are "05032024", which must match
        // the label date 05/03/2024.
        const QDate data = dataDaEtiqueta(c.dataEtiqueta);
        if (data.isValid())
            KORVA_FUZZ_EXIGE(c.texto.trimmed().mid(4, 8) == data.toString(QStringLiteral("ddMMyyyy")));
    }
    // With no badge there must be neither band nor search text, and the number checks below do not
    // apply.
    if (posicional.cracha.isEmpty()) {
        KORVA_FUZZ_EXIGE(posicional.banda.isEmpty() && posicional.crachaConsulta.isEmpty());
        return;
    }
    KORVA_FUZZ_EXIGE(banda(posicional.banda));
    // The search text is a sign and four digits, naming the number the badge names.
    const QString digitos = posicional.crachaConsulta.startsWith(u'-') ? posicional.crachaConsulta.mid(1)
                                                                       : posicional.crachaConsulta;
    KORVA_FUZZ_EXIGE(digitos.size() == 4);
    for (const QChar c : digitos)
        KORVA_FUZZ_EXIGE(c >= u'0' && c <= u'9');
    bool ok = false;
    // Compared as numbers because the padding may differ: "12" and "0012" name the same badge.
    const int numero = posicional.cracha.toInt(&ok);
    KORVA_FUZZ_EXIGE(ok && numero == posicional.crachaConsulta.toInt());
}

// A value code has exactly six characters: the first two are not part of the identifier, which is
// the remaining four. When there is no action the identifier must be empty.
void valor(const QString& cracha) {
    const CodigoValor v = codigoValor(cracha);
    if (v.acao == AcaoValor::Nenhuma)
        KORVA_FUZZ_EXIGE(v.identificador.isEmpty());
    else
        KORVA_FUZZ_EXIGE(cracha.size() == 6 && v.identificador == cracha.mid(2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString texto = korva::fuzz::textoUtf8(dados, tamanho);
    pacote(texto);
    // Latin-1 turns each byte into one character from 0 to 255, so the filter also meets the raw
    // bytes without UTF-8 decoding.
    pacote(QString::fromLatin1(korva::fuzz::bytes(dados, tamanho)));
    leituraDoPacote(texto, MetodoIdentificacao::Posicional);
    leituraDoPacote(texto, MetodoIdentificacao::Completo);
    teclado(texto);
    valor(texto);
    // Tries value codes on filtered text as well, the form in which a reader's packet arrives.
    valor(filtrarPacote(texto).trimmed());
    // Only "C", with surrounding blanks ignored, selects the complete method; a lower-case "c"
    // does not.
    KORVA_FUZZ_EXIGE((metodoIdentificacao(texto) == MetodoIdentificacao::Completo) ==
                     (texto.trimmed() == u"C"));
    // The band must be one of the three valid values for any text, even an empty one.
    KORVA_FUZZ_EXIGE(banda(bandaDoCodigo(texto)));
    const QDate data = dataDaEtiqueta(texto);
    if (data.isValid())
        KORVA_FUZZ_EXIGE(data.toString(QStringLiteral("dd/MM/yyyy")) == texto);
    return 0;
}
