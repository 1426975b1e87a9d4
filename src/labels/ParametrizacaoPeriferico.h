#pragma once
// The workstation's peripheral settings: scale, badge readers and pH reader, read from its
// KORVA_PCP.PARAMETRO_BALANCA row (one per company and workstation name).

#include "data/Connection.h"

#include <QString>

namespace korva::labels {

enum class TParidadePeriferico { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum class TControleFluxo { cfNenhum, cfHardware, cfSoftware };

// Column texts, upper-cased: "NENHUM", "PAR", "ÍMPAR", "MARCA"; anything else is space parity.
TParidadePeriferico paridadeDoTexto(const QString& texto);
// "NENHUM", "HARDWARE", "SOFTWARE"; anything else is none.
TControleFluxo controleFluxoDoTexto(const QString& texto);

struct TParametrizacaoPeriferico {
    bool Parametrizado = false;  // a row was found
    bool ArmazenaBuffer = false;
    QString Balanca;
    QString PortaComunicacao;
    int TempoEspera = 0;
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    int UtilizaEstabilizacaoBalanca = 0;
    int UtilizaEstabilizacaoBalancao = 0;
    int TamanhoString = 0;
    int NumeroDecimais = 0;
    int CaracterInicio = 0;
    int CaracterFim = 0;
    int PosicoesInicioPeso = 0;
    int PosicoesInicioEstab = 0;
    int QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    int BitsSegundos = 0;
    int BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxo = TControleFluxo::cfNenhum;
    QString PortaComunicacaoLeitor;
    QString TipoLeitor;  // "S" = serial reader
    QString StringInicioLeitor;
    QString StringFimLeitor;
    int BitsSegundosLeitor = 0;
    int BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor = TControleFluxo::cfNenhum;
    int EnviarFeedBackLeitorSerial = 0;
    int AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    int BitsSegundosLeitor2 = 0;
    int BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = TControleFluxo::cfNenhum;
    int EnviarFeedBackLeitorSerial2 = 0;
    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    int BitsSegundosLeitorPH = 0;
    int BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = TParidadePeriferico::ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = TControleFluxo::cfNenhum;
    int TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    int TamanhoMedicaoPH = 0;
    int PosicaoInicioMedicaoPH = 0;
    int NumeroDecimaisMedicaoPH = 0;
    bool UsaSpoolImpressaoEtiqueta = false;  // not consulted by this program's label printing
    int TerminalSemPortaSerial = 0;
    int terminalDIF = 0;
};

// The first row for the workstation and company; a cleared record (Parametrizado false, both
// scale stabilisation switches 1) when there is none.
TParametrizacaoPeriferico carregarParametrizacaoPeriferico(data::Connection& connection, int codigoEmpresa,
                                                           const QString& nomeEstacao);

}  // namespace korva::labels
