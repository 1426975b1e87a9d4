#pragma once
// The plant's parameters as the classification station reads them: the company's
// KORVA_PEC.PARAMETROS row joined to its classification label layout, to the registered
// automatic-classification service and to the default quality. Read once per show of the screen.
//
// A company whose label layout does not exist has no row: every switch then reads 0, the
// supervisor-password rule 1 and keep-in-front on, as when the columns are null.

#include <QString>
#include <QVariant>

namespace korva::data {
class Query;
}

namespace korva::station {

struct ParametrosEstacao {
    bool encontrado = false;  // the row exists

    int LAYOUT_ETIQUETA_CLASSIFICACAO = 0;
    int QUANTIDADE_ETIQUETAS = 1;  // null reads 1
    int UTILIZA_END_CLASS_FINAL = 0;
    int INFORMA_GENERO_PRIMEIRO_PONTO = 0;
    int MODO_CLASSIFICACAO_FINAL = 0;
    int LAYOUT_ATIVO = 0;
    QVariant SOLICITA_SENHA_CLASS_FINAL;  // as read; see solicitaSenha()
    QVariant MANTER_FOCO_CLASS_FINAL;     // as read; see manterFoco()
    int INFORMAR_IDADE_CLASSIF_FINAL = 0;
    int MODO_DESCLASSIFICACAO_RASTREAB = 0;  // read, not used by the station
    int TOLERANCIA_MES = 0;                  // null reads 0
    int UTILIZA_TOLERANCIA_DESCL_IDADE = 0;
    int LOCAL_IMP_ETQ_RASTREABILIDADE = 0;
    int UTILIZA_ETIQUETAS_SIMULTANEAS = 0;
    int IMPRIMIR_P1_TRASEIRO = 0;
    int IMPRIMIR_P1_DIANTEIRO = 0;
    int IMPRIMIR_P1_PONTA_AGULHA = 0;
    int IMPRIMIR_P2_TRASEIRO = 0;
    int IMPRIMIR_P2_DIANTEIRO = 0;
    int IMPRIMIR_P2_PONTA_AGULHA = 0;
    int UTILIZA_APONTAMENTO_OCORRENCIA = 0;
    QString ponto_desclass_cronologia;
    int UTILIZA_DESCLASSIFICACAO_BANDA = 0;
    int VALIDA_DESTINO_CAMARA = 0;
    int VALIDA_CLASSIF_FINAL_BANDA = 0;
    int CONFIRMAR_GENERO_CLAS_FINAL = 0;
    int UTILIZA_CLASS_AUTO_CARCACA = 0;
    int ID_API_CLASS_AUTO_CARCACA = 0;
    QString DESC_API_CLASS_AUTO_CARCACA;
    QString METODO_IDENTIFICA_ANIMAL_ABATE;
    int ID_QUALIDADE_CARCACA_IA = 0;
    QString DESCR_QUAL_PADRAO_CARCACA;

    // SOLICITA_SENHA_CLASS_FINAL, 1 when null.
    int solicitaSenha() const;
    // The screen keeps itself in front when MANTER_FOCO_CLASS_FINAL is null or 1.
    bool manterFoco() const;
    // The whole code read is the badge (method "C").
    bool metodoCompleto() const;
};

// The statement of Q_Parametros (parameter EMPRESA).
QString sqlParametros();

// The parameters of the open query's first row; the defaults above without a row.
ParametrosEstacao lerParametros(data::Query& Q_Parametros);

}  // namespace korva::station
