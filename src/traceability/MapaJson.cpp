/*
 * Holds the fixed tables that say, for each kind of message, which dataset column feeds which JSON
 * member and with what field type. criaMapas builds the whole set through the helper e, and
 * mapasJSON builds it on first use and hands out that one shared, constant set from then on.
 * primeiraDaColuna searches a single table by column name. The tables are only data: nothing here
 * reads a dataset or writes JSON.
 */
#include "MapaJson.h"

namespace korva::traceability {

namespace {

using T = TJSONTipoCampo;

// Keeps the table rows short. The order is column first, member second; both are plain strings, so
// swapping them would still compile. Names are read as Latin-1, which the ASCII names below
// satisfy.
TDeDadosParaJSON e(const char* coluna, const char* membro, T tipo) {
    return TDeDadosParaJSON(QString::fromLatin1(coluna), QString::fromLatin1(membro), tipo);
}

// The same column can lead to different members and types, so the tables cannot be merged.
// SEQUENCIA is the string nr_escala_abate in the schedule but the integer in_nr_sequencial in the
// weight tables, and the slaughter date goes to dt_abate, in_dt_abate or v_dt_abate depending on
// the message.
MapasJSON criaMapas() {
    // The tables are matched to MapasJSON by position, not by the names in the comments, so a new
    // or moved table needs the same change in that type. The three weight tables are close but not
    // equal: MAPA_ATUALIZA_PESO has no lot, and MAPA_CANCELA_PESO has the lot but no weight. Five
    // schedule entries have a single blank as their column, which leaves their members without a
    // column name of their own.
    return MapasJSON{
        // MAPA_ESCALA_ABATE: one object per slaughter-schedule row
        {e("NUMERO_ORDEM_PRODUCAO", "nr_op", T::tpString),
         e("DATA_ABATE", "dt_abate", T::tpDate),
         e("CNPJ_FRIGORIFICO", "cnpj_emp_destino", T::tpString),
         e("PROPRIEDADE_RURAL", "faz_nome", T::tpString),
         e("NUMERO_CAR", "faz_num_car", T::tpString),
         e("INCRA", "faz_num_incra", T::tpString),
         e(" ", "faz_num_lar_lau", T::tpString),
         e(" ", "faz_num_licenca_ambiental", T::tpString),
         e(" ", "faz_num_licenca_operacao", T::tpString),
         e("NIRF", "faz_num_nirf", T::tpString),
         e(" ", "faz_num_sisbov", T::tpString),
         e("PROPRIEDADE_ENDERECO", "faz_endereco", T::tpString),
         e("PROPRIEDADE_CIDADE", "faz_cidade", T::tpString),
         e("PROPRIEDADE_ESTADO", "faz_estado", T::tpString),
         e("PROPRIEDADE_CEP", "faz_cep", T::tpString),
         e("ID_LOTE_ECOTRACE", "nr_lote_abate", T::tpString),
         e("SEQUENCIA", "nr_escala_abate", T::tpString),
         e("SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", T::tpString),
         e("CURRAIS", "nr_currais", T::tpString),
         e("SIGLA", "mercado", T::tpString),
         e("QUANTIDADE", "qtde", T::tpInteger),
         e("ESPECIE", "tipo_animal", T::tpString),
         e("GTAS", "gtas", T::tpString),
         e("NOME_PRODUTOR", "prod_nome_razaosocial", T::tpString),
         e("CNPJ_PROPRIEDADE", "prod_cpf_cnpj", T::tpString),
         e("INSCRICAO_PRODUTOR", "prod_num_ie", T::tpString),
         e("NUMERO_RG", "prod_rg", T::tpString),
         e("RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", T::tpString),
         e("DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", T::tpDate),
         e("ENDERECO", "prod_endereco", T::tpString),
         e("CIDADE", "prod_cidade", T::tpString),
         e("UF", "prod_estado", T::tpString),
         e("CEP", "prod_cep", T::tpString),
         e("E_MAIL", "prod_email", T::tpString),
         e(" ", "dt_alteracao_escala", T::tpDate),
         e("NUMERO_MONITORAMENTO_TAC", "id_monitoramento", T::tpString)},
        // MAPA_NOTAS_FISCAIS: the "notas_fiscais" array inside each schedule object
        {e("CHAVE_ACESSO", "chave", T::tpString), e("NUMERO_NOTA_FISCAL_PRODUTOR", "numero", T::tpString),
         e("SERIE", "serie", T::tpString)},
        // MAPA_CLASSIFICACAO_ABATE: one object per carcass side
        {e("id_acabamento", "in_id_acabamento", T::tpInteger),
         e("id_conformacao", "in_id_conformacao", T::tpInteger),
         e("id_contusao", "in_flag_contusao", T::tpInteger),
         e("data_abate", "in_dt_abate", T::tpDate),
         e("id_destino_abate", "in_id_destino_abate", T::tpInteger),
         e("id_destino_mercado", "in_id_destino_mercado", T::tpNumeric),
         e("st_genero_animal", "in_st_genero_animal", T::tpString),
         e("st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", T::tpString),
         e("id_escala_abate", "in_nr_escala_abate", T::tpInteger),
         e("id_empresa_abate", "in_id_empresa_abate", T::tpString),
         e("st_forn_ie", "in_st_forn_ie", T::tpString),
         e("id_status_integracao", "in_id_status_integracao", T::tpInteger),
         e("nr_banda", "in_nr_banda", T::tpInteger),
         e("id_maturidade", "in_id_maturidade", T::tpInteger),
         e("nr_lote_abate", "in_nr_lote_abate", T::tpString),
         e("id_raca", "in_id_raca", T::tpInteger),
         e("nr_sequencial", "in_nr_sequencial", T::tpInteger),
         e("nr_sequencial_final", "in_nr_sequencial_final", T::tpInteger),
         e("st_sisbov", "in_st_sisbov", T::tpString),
         e("st_chip", "in_st_chip", T::tpString),
         e("peso", "in_peso", T::tpNumeric),
         e("in_dif", "in_dif", T::tpString),
         e("cod_barra_ind", "in_cod_barra_ind", T::tpString)},
        // MAPA_PESO_RESGATE
        {e("DATA_ABATE", "in_dt_abate", T::tpDate), e("SEQUENCIA", "in_nr_sequencial", T::tpInteger),
         e("CARCACA", "in_nr_banda", T::tpInteger), e("PESO", "in_peso", T::tpNumeric),
         e("ID_LOTE_ECOTRACE", "in_nr_lote_abate", T::tpString)},
        // MAPA_ATUALIZA_PESO
        {e("DATA_ABATE", "in_dt_abate", T::tpDate), e("SEQUENCIA", "in_nr_sequencial", T::tpInteger),
         e("CARCACA", "in_nr_banda", T::tpInteger), e("PESO", "in_peso", T::tpNumeric)},
        // MAPA_CANCELA_PESO
        {e("DATA_ABATE", "in_dt_abate", T::tpDate), e("SEQUENCIA", "in_nr_sequencial", T::tpInteger),
         e("CARCACA", "in_nr_banda", T::tpInteger), e("ID_LOTE_ECOTRACE", "in_nr_lote_abate", T::tpString)},
        // MAPA_CORRELACIONAMENTO
        {e("data_abate", "v_dt_abate", T::tpDate), e("st_forn_cpf_cnpj", "v_forn_cpf_cnpj", T::tpString),
         e("st_forn_ie", "v_forn_ie", T::tpString), e("forn_nfs", "v_forn_nfes", T::tpString),
         e("nr_lote_abate", "v_nr_lote_abate", T::tpString),
         e("nr_sequencial", "v_nr_sequencial", T::tpInteger),
         e("nr_sequencial_final", "v_nr_sequencial_final", T::tpInteger),
         e("id_escala_abate", "v_nr_escala_abate", T::tpInteger)},
        // MAPA_CODIGO_BARRAS: sent as a query string
        {e("dt_abate", "in_dt_abate", T::tpDate), e("nr_sequencial", "in_nr_sequencial", T::tpInteger),
         e("nr_lote_abate", "in_nr_lote_abate", T::tpString), e("nr_lado", "in_nr_lado", T::tpInteger)},
    };
}

}  // namespace

// Walks the entries in table order and compares the whole name without regard to case, so
// data_abate also finds DATA_ABATE. When a column appears more than once the earliest entry wins:
// in the schedule table a single blank finds faz_num_lar_lau and not the later blank entries. An
// unknown column gives nullptr, which the caller has to test. The pointer leads into this table
// and lasts no longer than its entries.
const TDeDadosParaJSON* TabelaMapaJSON::primeiraDaColuna(const QString& coluna) const {
    for (const TDeDadosParaJSON& entrada : entradas_) {
        if (entrada.NomeColunaDataSet().compare(coluna, Qt::CaseInsensitive) == 0)
            return &entrada;
    }
    return nullptr;
}

// The reference stays valid until the program's static objects are destroyed, and so do pointers
// that primeiraDaColuna returns from these tables.
const MapasJSON& mapasJSON() {
    // A local static is initialised once even when several threads make the first call together,
    // and later calls only read it, so no lock is needed.
    static const MapasJSON mapas = criaMapas();  // immutable once built
    return mapas;
}

}  // namespace korva::traceability
