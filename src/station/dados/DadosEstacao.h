#pragma once
// The classification screen's datasets, each with its statement, write-back rules and the
// reopen helpers the screen uses. Every statement lives here; the window and the concerns only
// set parameters through these helpers and read fields.

#include "data/ClientDataSet.h"
#include "data/Query.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace korva::station {

// Filter of the DIF flag: 1 on a DIF terminal, 0 elsewhere.
inline int flagDif(bool terminalDif) {
    return terminalDif ? 1 : 0;
}

class DadosEstacao {
  public:
    explicit DadosEstacao(data::Connection& conexao);
    DadosEstacao(const DadosEstacao&) = delete;
    DadosEstacao& operator=(const DadosEstacao&) = delete;

    data::Connection& conexao;

    data::Query Q_Parametros;
    data::ClientDataSet cdsParametroBalanca;  // over qryParametroBalanca
    data::Query Q_LinhaProducao;
    data::Query Q_TestaMetodo;
    data::ClientDataSet cds_Especie;  // over Q_Especie
    data::ClientDataSet cds_Tipificacao;
    data::ClientDataSet cds_Qualidade;
    data::ClientDataSet cds_TipificacaoCarcaca;
    data::ClientDataSet cds_Idade;
    data::ClientDataSet cds_Registro;  // over Q_Registro, key-only updates
    data::ClientDataSet cds_Endereco;  // over Q_Endereco
    data::ClientDataSet CDS_Camara;    // over Q_Camara
    data::ClientDataSet cds_Classificados;
    data::ClientDataSet cds_AClassificar;
    data::Query Q_UltimaClassificacao;
    data::ClientDataSet CDS_CarcacasClassificadas;
    data::Query Q_UltimaCaracaPesada;
    data::Query Q_Funcionario;
    data::ClientDataSet cds_Ocorrencia;           // occurrence catalogue
    data::ClientDataSet cds_OcorrenciaQualidade;  // in memory: the notes of the carcass

    // ---- reopen helpers (close, set the parameters, open)
    void abrirParametros(int empresa);
    void abrirParametroBalanca(int empresa, const QString& estacao);
    // utiliza_plano_armazenagem of the first production line found; 0 without one.
    int planoArmazenagem(int empresa, const QDate& dataServidor);
    void abrirEspecies(const QVariant& idLote, int confirmarGenero, const QString& sexo);
    // The species of the loaded record's lot (its sex) with that confirmation switch, moved to
    // the record's species.
    void abrirEspeciesDoRegistro(int confirmarGenero);
    void abrirIdades(const QVariant& idEspecie);
    // Destination, quality and carcass typification lists (no parameters).
    void abrirListasFixas();
    // The record of a badge; write-back rules set after the open (informarIdade: ID_IDADE may be
    // written).
    void abrirRegistro(int empresa, const QString& cracha, const QDate& dataAbate, const QString& banda,
                       bool informarIdade);
    void abrirEnderecos(int empresa, const QDate& dataAbate);
    void abrirCamara(const QDate& dataAbate, int porBanda, const QVariant& idEndereco);
    void abrirPorLote(int empresa, const QDate& dataAbate);
    void abrirUltimaClassificacao(int empresa, const QDate& dataAbate, bool terminalDif);
    void abrirCarcacasClassificadas(int empresa, const QDate& dataAbate, bool terminalDif, bool porBanda);
    void abrirUltimaCarcacaPesada(int empresa, const QDate& dataAbate, bool terminalDif, bool porBanda);
    void abrirOcorrencias();

    // PERMITE_DIGIT_MANUAL_CRACHA of the employee with that user name is 1.
    bool permiteDigitacaoManual(const QString& usuario);
    // Badge part of CRACHA of the highest classified sequence of the date (company only when
    // porEmpresa); empty when there is none.
    QString ultimoCracha(int empresa, const QDate& dataAbate, bool terminalDif, bool porEmpresa);

    // The latest classification of a day: lot, species, destination, quality, carcass
    // typification and age band of the highest classified sequence.
    struct UltimaClassificacao {
        QVariant idLote, idEspecie, idTipificacao, idQualidade, idTipificacaoCarcaca, idIdade;
    };
    std::optional<UltimaClassificacao> ultimaClassificacao(int empresa, const QDate& dia, bool porEmpresa);

    // Band text ("Banda A"/"Banda B") and species of the record when, under per-band
    // classification, one band is classified already.
    struct BandaClassificada {
        QString banda;
        QVariant idEspecie;
    };
    std::optional<BandaClassificada> bandaJaClassificada(const QVariant& idRegistro);
    // CONTROLA_CLASSIFICACAO_RACA of the breed is 1.
    bool racaControlaClassificacao(const QVariant& idRaca);
};

}  // namespace korva::station
