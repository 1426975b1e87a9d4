/*
 * Loads the scale and reader settings of one workstation from its row in parametro_balanca. The
 * query is bound to station and company, columns are read by name through small lambdas, and the
 * parity and flow control words pass through two converters that have a fallback for unknown text.
 * Numbers go into the structure without a range check.
 */
#include "ParametrizacaoPeriferico.h"

#include "data/Query.h"

#include <cmath>

namespace korva::labels {

// Compares in upper case, so "par" and "Par" both give ppPar. Text that matches none of the four
// words, empty text included, gives ppEspaco, so a new word needs its own test before that last
// return.
TParidadePeriferico paridadeDoTexto(const QString& texto) {
    const QString t = texto.toUpper();
    if (t == QLatin1String("NENHUM"))
        return TParidadePeriferico::ppNenhum;
    if (t == QLatin1String("PAR"))
        return TParidadePeriferico::ppPar;
    // Built with fromUtf8 because the accented letter takes two bytes in UTF-8, which
    // QLatin1String would read as two characters and never match.
    if (t == QString::fromUtf8("ÍMPAR"))
        return TParidadePeriferico::ppImpar;
    if (t == QLatin1String("MARCA"))
        return TParidadePeriferico::ppMarca;
    return TParidadePeriferico::ppEspaco;
}

TControleFluxo controleFluxoDoTexto(const QString& texto) {
    const QString t = texto.toUpper();
    if (t == QLatin1String("HARDWARE"))
        return TControleFluxo::cfHardware;
    if (t == QLatin1String("SOFTWARE"))
        return TControleFluxo::cfSoftware;
    // Empty or unknown text ends here as cfNenhum.
    return TControleFluxo::cfNenhum;
}

TParametrizacaoPeriferico carregarParametrizacaoPeriferico(data::Connection& connection, int codigoEmpresa,
                                                           const QString& nomeEstacao) {
    TParametrizacaoPeriferico p;
    data::Query q(connection);
    q.sql() << "select /*RotinasBalanca*/ p.*"
            << "  from korva_pcp.parametro_balanca p"
            << " where estacao = :nomeEstacao"
            << "   and codigo_empresa = :codigoEmpresa";
    q.param(QStringLiteral("nomeEstacao")).setText(nomeEstacao);
    q.param(QStringLiteral("codigoEmpresa")).setInteger(codigoEmpresa);
    q.open();
    // Parametrizado tells the caller whether a row was found. Without one, the two stabilisation
    // settings are put to 1 and the remaining fields stay as the structure's own construction left
    // them.
    p.Parametrizado = !q.isEmpty();
    if (!p.Parametrizado) {
        p.UtilizaEstabilizacaoBalanca = 1;
        p.UtilizaEstabilizacaoBalancao = 1;
        return p;
    }
    q.first();
    // The lambdas hold q by reference and read its current row, so they belong after first().
    auto texto = [&](const char* c) { return q.fieldByName(QLatin1String(c)).asString(); };
    auto maiusculo = [&](const char* c) { return texto(c).toUpper(); };
    auto inteiro = [&](const char* c) { return q.fieldByName(QLatin1String(c)).asInteger(); };
    auto real = [&](const char* c) { return q.fieldByName(QLatin1String(c)).asFloat(); };

    // Exactly 1 gives true, as for UsaSpoolImpressaoEtiqueta below; settings such as
    // ATIVA_LEITOR_2 keep the integer they were read as.
    p.ArmazenaBuffer = inteiro("ARMAZENA_BUFFER") == 1;
    p.Balanca = maiusculo("BALANCA");
    p.PortaComunicacao = maiusculo("PORTA");
    p.TempoEspera = inteiro("SLEEP");
    // One character at most: "EST" is kept as "E", and an empty column stays empty.
    p.CaracterEstab = texto("CARACTER_ESTAB").left(1);
    p.CaracterOsc = texto("CARACTER_ZERADA").left(1);
    p.MascaraStringPeso = texto("MASCARA_STRING_PESO");
    p.UtilizaEstabilizacaoBalanca = inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    p.UtilizaEstabilizacaoBalancao = inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    p.TamanhoString = inteiro("TAMANHO_STRING");
    p.NumeroDecimais = inteiro("NUMERO_DECIMAIS");
    // The scale's start and end marks are read as integers, while the readers' further down are
    // whole strings.
    p.CaracterInicio = inteiro("INICIO_STRING");
    p.CaracterFim = inteiro("FIM_STRING");
    p.PosicoesInicioPeso = inteiro("POSICOES_PESO");
    p.PosicoesInicioEstab = inteiro("POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = inteiro("QUANTIDADE_VERIFICACAO_PESO");
    p.VariacaoVerificacaoPeso = inteiro("VARIACAO_VERIFICACAO_PESO");  // read as an integer, kept as real
    p.BitsSegundos = inteiro("BITS_SEGUNDOS");
    p.BitsDados = inteiro("BITS_DADOS");
    // Read as a real number because serial ports also know 1.5 stop bits.
    p.BitsParada = real("BITS_PARADA");
    p.Paridade = paridadeDoTexto(texto("PARIDADE"));
    p.ControleFluxo = controleFluxoDoTexto(texto("CONTROLE_FLUXO"));
    p.PortaComunicacaoLeitor = maiusculo("PORTA_LEITOR");
    p.TipoLeitor = texto("TIPO_LEITOR");
    // Kept in the case the row holds, unlike the port name above: upper-casing would change the
    // characters that frame a packet.
    p.StringInicioLeitor = texto("STRING_INICIO_LEITOR");
    p.StringFimLeitor = texto("STRING_FIM_LEITOR");
    p.BitsSegundosLeitor = inteiro("BITS_SEGUNDOS_LEITOR");
    p.BitsDadosLeitor = inteiro("BITS_DADOS_LEITOR");
    p.BitsParadaLeitor = real("BITS_PARADA_LEITOR");
    p.ParidadeLeitor = paridadeDoTexto(texto("PARIDADE_LEITOR"));
    p.ControleFluxoLeitor = controleFluxoDoTexto(texto("CONTROLE_FLUXO_LEITOR"));
    p.EnviarFeedBackLeitorSerial = inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");
    p.AtivaLeitor2 = inteiro("ATIVA_LEITOR_2");
    p.PortaComunicacaoLeitor2 = maiusculo("PORTA_LEITOR_2");
    p.TipoLeitor2 = texto("TIPO_LEITOR_2");
    p.StringInicioLeitor2 = texto("STRING_INICIO_LEITOR_2");
    p.StringFimLeitor2 = texto("STRING_FIM_LEITOR_2");
    p.BitsSegundosLeitor2 = inteiro("BITS_SEGUNDOS_LEITOR_2");
    p.BitsDadosLeitor2 = inteiro("BITS_DADOS_LEITOR_2");
    p.BitsParadaLeitor2 = real("BITS_PARADA_LEITOR_2");
    p.ParidadeLeitor2 = paridadeDoTexto(texto("PARIDADE_LEITOR_2"));
    p.ControleFluxoLeitor2 = controleFluxoDoTexto(texto("CONTROLE_FLUXO_LEITOR_2"));
    // The column name is shortened to ENV_ here, so it is not the first reader's ENVIAR_ name with
    // _2 added.
    p.EnviarFeedBackLeitorSerial2 = inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");
    p.PortaComunicacaoLeitorPH = maiusculo("PORTA_LEITOR_PH");
    p.TipoLeitorPH = texto("TIPO_LEITOR_PH");
    p.BitsSegundosLeitorPH = inteiro("BITS_SEGUNDOS_LEITOR_PH");
    p.BitsDadosLeitorPH = inteiro("BITS_DADOS_LEITOR_PH");
    p.BitsParadaLeitorPH = real("BITS_PARADA_LEITOR_PH");
    p.ParidadeLeitorPH = paridadeDoTexto(texto("PARIDADE_LEITOR_PH"));
    p.ControleFluxoLeitorPH = controleFluxoDoTexto(texto("CONTROLE_FLUXO_LEITOR_PH"));
    // Field and column names differ here, so a change has to look for both.
    p.TerminalPossuiLeitorPH = inteiro("UTILIZA_LEITOR_PH");
    p.StringInicioLeitorPH = texto("STRING_INICIO_LEITOR_PH");
    p.StringFimLeitorPH = texto("STRING_FIM_LEITOR_PH");
    p.TamanhoMedicaoPH = inteiro("TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = inteiro("POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = inteiro("NUMERO_DECIMAIS_MEDICAO_PH");
    p.UsaSpoolImpressaoEtiqueta = inteiro("USA_SPOOL_IMPRESSAO_ETIQUETA") == 1;
    p.TerminalSemPortaSerial = inteiro("TERMINAL_SEM_PORTA_SERIAL");
    p.terminalDIF = inteiro("TERMINAL_DIF");
    return p;
}

}  // namespace korva::labels
