/*
 * Cuts badge text into badge, label date and band by character position, and converts those pieces
 * without keeping any state. A reader packet goes through filtrarPacote, then tipoPacote, then
 * lerPacote, since the last two rely on the stray characters being gone. Text typed in the badge
 * field goes through lerTeclado alone, which can throw on a badge that is no number. Both routes
 * take the positional band from bandaDoCodigo, so they agree on the "AB" fallback.
 */
#include "station/codigos/CodigoCracha.h"

namespace korva::station {
namespace {

// Accepts ASCII digits alone, unlike QChar::isDigit; lerNumero's subtraction of '0' depends on
// that.
bool digito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Empty text is false, so a badge made of a lone sign is refused as a number.
bool soDigitos(QStringView texto) {
    for (const QChar c : texto)
        if (!digito(c))
            return false;
    return !texto.isEmpty();
}

// The badge as a number written with at least four digits, as the animal table keeps it.
QString crachaComQuatroDigitos(const QString& cracha) {
    QStringView digitos(cracha);
    QString sinal;
    if (!digitos.isEmpty() && (digitos.front() == u'-' || digitos.front() == u'+')) {
        if (digitos.front() == u'-')
            sinal = QStringLiteral("-");
        // The sign comes off before the digit check; a plus is accepted but not written back, so
        // "+12" gives "0012".
        digitos = digitos.mid(1);
    }
    if (!soDigitos(digitos))
        throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(cracha));
    // At most four characters: the number always fits.
    const int numero = digitos.toInt();
    // Zero loses its minus: "-0" becomes "0000".
    if (numero == 0)
        sinal.clear();
    // The sign stands outside the four-digit width, so "-12" becomes "-0012", five characters
    // long.
    return sinal + QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0'));
}

}  // namespace

MetodoIdentificacao metodoIdentificacao(const QString& parametro) {
    return parametro.trimmed() == u"C" ? MetodoIdentificacao::Completo : MetodoIdentificacao::Posicional;
}

QString bandaDoCodigo(const QString& codigo) {
    // The length test must come first, because at(12) needs a 13th character.
    if (codigo.size() >= 13) {
        const QChar banda = codigo.at(12);
        if (banda == u'A' || banda == u'B')
            return QString(banda);
    }
    return QStringLiteral("AB");
}

QString filtrarPacote(const QString& pacote) {
    QString filtrado;
    filtrado.reserve(pacote.size());
    for (const QChar c : pacote)
        if (digito(c) || c == u'A' || c == u'B')
            filtrado.append(c);
    return filtrado;
}

TipoPacote tipoPacote(const QString& filtrado) {
    if (filtrado.isEmpty())
        return TipoPacote::Vazio;
    // Filtering leaves digits, A and B, so a command is a packet whose first surviving character
    // is a letter: "XALTS" is reduced to "A".
    return digito(filtrado.front()) ? TipoPacote::Cracha : TipoPacote::Comando;
}

LeituraPacote lerPacote(const QString& filtrado, MetodoIdentificacao metodo, const QString& textoDataAbate) {
    if (metodo == MetodoIdentificacao::Completo)
        return {filtrado.trimmed(), textoDataAbate, QStringLiteral("AB")};
    // left and mid stop at the end of the text instead of failing: "123405" gives badge "1234" and
    // date "05//".
    return {filtrado.left(4), filtrado.mid(4, 2) + u'/' + filtrado.mid(6, 2) + u'/' + filtrado.mid(8, 4),
            bandaDoCodigo(filtrado)};
}

QDate dataDaEtiqueta(const QString& texto) {
    const QStringView t(texto);
    if (t.size() != 10 || t.at(2) != u'/' || t.at(5) != u'/')
        return {};
    const QStringView dia = t.mid(0, 2), mes = t.mid(3, 2), ano = t.mid(6, 4);
    // toInt would also take a sign or blanks, so "+1/12/2026" has to be refused here.
    if (!soDigitos(dia) || !soDigitos(mes) || !soDigitos(ano))
        return {};
    const QDate data(ano.toInt(), mes.toInt(), dia.toInt());
    return data.isValid() ? data : QDate();
}

namespace {

// A run of digits after optional blanks; stops growing at four digits' worth (a year).
bool lerNumero(QStringView texto, qsizetype& pos, int& numero, int& digitos) {
    while (pos < texto.size() && texto.at(pos) == u' ')
        ++pos;
    const qsizetype inicio = pos;
    numero = 0;
    // Stopping once the number reaches 1000 also prevents overflow. "20261" reads as 2026 and
    // leaves the "1" behind, which the caller then rejects as trailing text.
    while (pos < texto.size() && digito(texto.at(pos)) && numero < 1000)
        numero = numero * 10 + (texto.at(pos++).unicode() - u'0');
    // Leading zeros count as digits, which is how the caller tells year "0026" from "26".
    digitos = static_cast<int>(pos - inicio);
    return digitos > 0;
}

bool lerBarra(QStringView texto, qsizetype& pos) {
    while (pos < texto.size() && texto.at(pos) == u' ')
        ++pos;
    if (pos >= texto.size() || texto.at(pos) != u'/')
        return false;
    ++pos;
    return true;
}

}  // namespace

QDate dataDaEtiquetaLida(const QString& texto, int anoAtual) {
    const QStringView t(texto);
    qsizetype pos = 0;
    int dia = 0, mes = 0, ano = 0, digitosDia = 0, digitosMes = 0, digitosAno = 0;
    if (!lerNumero(t, pos, dia, digitosDia) || !lerBarra(t, pos) || !lerNumero(t, pos, mes, digitosMes) ||
        !lerBarra(t, pos) || !lerNumero(t, pos, ano, digitosAno))
        return {};
    while (pos < t.size() && t.at(pos) == u' ')
        ++pos;
    if (pos != t.size())
        return {};
    if (digitosAno <= 2) {
        // With anoAtual 2026 the window starts at 1976 and the century is 1900: "26" gives 1926,
        // before the window, so it becomes 2026, while "80" stays 1980.
        const int inicioJanela = anoAtual - 50;
        ano += inicioJanela / 100 * 100;
        if (ano < inicioJanela)
            ano += 100;
    }
    // Year 0 is no year of the calendar.
    if (ano == 0)
        return {};
    const QDate data(ano, mes, dia);
    return data.isValid() ? data : QDate();
}

LeituraTeclado lerTeclado(const QString& texto, MetodoIdentificacao metodo) {
    LeituraTeclado leitura;
    if (metodo == MetodoIdentificacao::Completo) {
        leitura.texto = texto;
        leitura.cracha = texto.trimmed();
        // Returning before the band is set keeps a blank field from looking like a reading with
        // band "AB".
        if (leitura.cracha.isEmpty())
            return leitura;
        leitura.banda = QStringLiteral("AB");
        leitura.crachaConsulta = leitura.cracha;
        return leitura;
    }
    // An 11-character code is a 12-character one whose badge started with a zero the reader or
    // the operator left out.
    leitura.texto = texto.size() == 11 ? u'0' + texto : texto;
    leitura.cracha = leitura.texto.trimmed().left(4);
    if (leitura.cracha.isEmpty())
        return leitura;
    // The band is taken from the untrimmed text while the badge comes from the trimmed one, so
    // leading blanks shift the band's position but not the badge's.
    leitura.banda = bandaDoCodigo(leitura.texto);
    // May throw; the partly filled result is then lost and the caller receives nothing.
    leitura.crachaConsulta = crachaComQuatroDigitos(leitura.cracha);
    return leitura;
}

CodigoValor codigoValor(const QString& cracha) {
    if (cracha.size() != 6)
        return {};
    AcaoValor acao = AcaoValor::Nenhuma;
    switch (cracha.front().unicode()) {
        case u'1':
            acao = AcaoValor::Especie;
            break;
        case u'2':
            acao = AcaoValor::Tipificacao;
            break;
        case u'3':
            acao = AcaoValor::Qualidade;
            break;
        case u'4':
            acao = AcaoValor::TipificacaoCarcaca;
            break;
        case u'9':
            acao = AcaoValor::Gravar;
            break;
        default:
            return {};
    }
    // The second character is skipped unchecked: "300012" selects Qualidade with identifier
    // "0012".
    return {acao, cracha.mid(2, 4)};
}

}  // namespace korva::station
