-- KORVA_PEC slaughter: plant parameters, purchase orders, lots, weighings, slaughter records
-- and their side rows.

CREATE TABLE korva_pec.parametros (
  codigo_empresa                 numeric(5,0) PRIMARY KEY REFERENCES korva_fis.empresa,
  -- Q_Parametros inner-joins the layout: a company without one has no parameters at all
  layout_etiqueta_classificacao  numeric(8,0) REFERENCES korva_ven.layout_exp,
  quantidade_etiquetas           numeric(3,0),
  utiliza_end_class_final        numeric(1,0),
  informa_genero_primeiro_ponto  numeric(1,0),
  modo_classificacao_final       numeric(1,0),   -- 0, 1, 2
  solicita_senha_class_final     numeric(1,0),   -- null reads 1
  manter_foco_class_final        numeric(1,0),   -- null reads 1
  informar_idade_classif_final   numeric(1,0),
  modo_desclassificacao_rastreab numeric(1,0),
  tolerancia_mes                 numeric(3,0),
  utiliza_tolerancia_descl_idade numeric(1,0),
  local_imp_etq_rastreabilidade  numeric(1,0),
  utiliza_etiquetas_simultaneas  numeric(1,0),
  imprimir_p1_traseiro           numeric(1,0),
  imprimir_p1_dianteiro          numeric(1,0),
  imprimir_p1_ponta_agulha       numeric(1,0),
  imprimir_p2_traseiro           numeric(1,0),
  imprimir_p2_dianteiro          numeric(1,0),
  imprimir_p2_ponta_agulha       numeric(1,0),
  utiliza_apontamento_ocorrencia numeric(1,0),
  ponto_desclass_cronologia      varchar(3),
  utiliza_desclassificacao_banda numeric(1,0),   -- split mode
  valida_destino_camara          numeric(1,0),
  valida_classif_final_banda     numeric(1,0),
  confirmar_genero_clas_final    numeric(1,0),
  utiliza_class_auto_carcaca     numeric(1,0),   -- 0, 1, 2
  id_api_class_auto_carcaca      numeric(8,0) REFERENCES korva_mat.integracao_api,  -- NULL = none
  metodo_identifica_animal_abate varchar(1),
  id_qualidade_carcaca_ia        numeric(8,0) REFERENCES korva_pec.qualidade_carcaca,
  abate_genero_nao_negociado     numeric(1,0)
);
COMMENT ON TABLE korva_pec.parametros IS 'plant parameters, one row per company';

CREATE TABLE korva_pec.ordem_compra_gado (
  id_ordem_compra_gado     numeric(8,0) PRIMARY KEY,
  codigo_empresa           numeric(5,0) NOT NULL REFERENCES korva_fis.empresa,
  id_propriedade_rural     numeric(8,0) REFERENCES korva_pec.propriedade_rural,
  id_entidade_proprietario numeric(8,0) REFERENCES korva_ven.entidade
);
COMMENT ON TABLE korva_pec.ordem_compra_gado IS 'cattle purchase order';

CREATE TABLE korva_pec.ordem_compra_gado_item (
  id_ordem_compra_gado_item numeric(8,0) PRIMARY KEY,
  id_ordem_compra_gado      numeric(8,0) NOT NULL REFERENCES korva_pec.ordem_compra_gado,
  id_especie_gado           numeric(8,0) NOT NULL REFERENCES korva_pec.especie_gado
);
COMMENT ON TABLE korva_pec.ordem_compra_gado_item IS 'species bought in an order (implied by Q_Especie)';

CREATE TABLE korva_pec.lote_abate (
  id_lote_abate        numeric(8,0) PRIMARY KEY,
  numero_lote          numeric(8,0),
  sequencia            numeric(6,0),   -- concatenated into nr_lote_abate: scale 0
  id_destino_abate     numeric(8,0) REFERENCES korva_pec.destino_abate,
  id_ordem_compra_gado numeric(8,0) REFERENCES korva_pec.ordem_compra_gado
);
COMMENT ON TABLE korva_pec.lote_abate IS 'slaughter lot';

CREATE TABLE korva_pec.lote_abate_curral (
  id_lote_abate_curral numeric(8,0) PRIMARY KEY,
  id_lote_abate        numeric(8,0) NOT NULL REFERENCES korva_pec.lote_abate,
  quantidade           numeric(5,0)
);
COMMENT ON TABLE korva_pec.lote_abate_curral IS 'pens of a lot (head count = sum)';

CREATE TABLE korva_pec.carcaca_pesagem (
  id_carcaca_pesagem         numeric(8,0) PRIMARY KEY,
  id_lote_abate              numeric(8,0) REFERENCES korva_pec.lote_abate,
  nome_terminal              varchar(50),   -- the scale workstation, as parametro_balanca.estacao
  local_pesagem_dif          varchar(1),    -- null reads 'A'
  peso1                      numeric(10,3),
  peso2                      numeric(10,3),
  id_classificacao_pesagem   numeric(8,0) REFERENCES korva_pec.classificacao_pesagem,
  -- The weighing update writes 0 for a missing address or age, and the record's
  -- other ids as bound: these columns carry no FK.
  id_endereco_almoxarifado   numeric(8,0),
  id_endereco_almoxarifado_b numeric(8,0),
  id_especie_gado            numeric(8,0) REFERENCES korva_pec.especie_gado,
  id_tipificacao_gado        numeric(8,0),
  id_tipificacao_gado_b      numeric(8,0),
  id_tipificacao_carcaca     numeric(8,0),
  id_qualidade_carcaca       numeric(8,0),
  codigo_almoxarifado        numeric(5,0),
  id_idade                   numeric(8,0)
);
COMMENT ON TABLE korva_pec.carcaca_pesagem IS 'carcass weighing';

-- Bar-code answers of the traceability service. Every member
-- arrives as text; data_abate is converted by the insert with to_timestamp(..., 'DD/MM/YYYY').
CREATE TABLE korva_pec.carcaca_pesagem_ecotrace (
  id_carcaca_pesagem_ecotrace bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  id_carcaca_pesagem          numeric(8,0) REFERENCES korva_pec.carcaca_pesagem,
  codigo_barra                varchar(100),
  data_abate                  timestamp(0),
  sequencial                  varchar(20),
  numero_lote_abate           varchar(30),
  tipo_selo                   varchar(30),
  peso_vivo                   varchar(20),
  peso_carcaca                varchar(20),
  peso_pagadoria              varchar(20),
  numero_lado                 varchar(5)
);

-- The slaughter record. The provider's UPDATE sets the changed writable columns of
-- Q_Registro by name, so every writable column of Q_Registro is here.
CREATE TABLE korva_pec.registro_abate (
  id_registro_abate             numeric(8,0) PRIMARY KEY,
  codigo_empresa                numeric(5,0) NOT NULL REFERENCES korva_fis.empresa,
  id_lote_abate                 numeric(8,0) REFERENCES korva_pec.lote_abate,
  sequencia_abate               numeric(6,0),   -- concatenated after '/' in cracha: scale 0
  -- compared for equality with a bound date: only midnight values (O31)
  data_abate                    timestamp(0) NOT NULL CHECK (data_abate = date_trunc('day', data_abate)),
  cracha                        varchar(30),
  id_especie                    numeric(8,0) REFERENCES korva_pec.especie_gado,
  sexo                          varchar(1),
  id_tipificacao                numeric(8,0) REFERENCES korva_pec.tipificacao_gado,
  id_qualidade                  numeric(8,0) REFERENCES korva_pec.qualidade_carcaca,
  id_tipificacao_carcaca        numeric(8,0) REFERENCES korva_pec.tipificacao_carcaca,
  id_idade                      numeric(8,0) REFERENCES korva_pec.idade,
  id_tipificacao_b              numeric(8,0) REFERENCES korva_pec.tipificacao_gado,
  id_qualidade_b                numeric(8,0) REFERENCES korva_pec.qualidade_carcaca,
  classificado                  numeric(1,0),
  classificado_banda_b          numeric(1,0),
  ultima_banda_classificada     varchar(2) CHECK (ultima_banda_classificada IN ('A', 'B', 'AB')),
  usuario_classificacao         varchar(63),    -- band A: filled by trigger t02 (B1)
  data_classificacao            timestamp(0),   -- band A: filled by trigger t02 (B1)
  usuario_class_banda_b         varchar(63),
  data_class_banda_b            timestamp(0),
  sequencia_classificacao       numeric(6,0),
  classificado_dif              numeric(1,0),
  classificado_dif_banda_b      numeric(1,0),
  id_endereco_almoxarifado      numeric(8,0) REFERENCES korva_mat.endereco_almoxarifado,
  id_endereco_almoxarifado_b    numeric(8,0) REFERENCES korva_mat.endereco_almoxarifado,
  id_carcaca_pesagem            numeric(8,0) REFERENCES korva_pec.carcaca_pesagem,  -- NULL: not weighed
  id_nomenclatura_abate         numeric(8,0) REFERENCES korva_pec.nomenclatura_abate,
  id_raca                       numeric(8,0) REFERENCES korva_pec.raca,
  numero_brinco                 varchar(30),
  tag_rfid                      varchar(30),
  id_dia                        numeric(8,0) REFERENCES korva_pec.dia,   -- NULL: no document
  ultimo_ponto_atualizado       varchar(3),
  motivo_desclassificacao       varchar(20),
  procedencia_final             numeric(8,0) REFERENCES korva_pec.destino_abate,
  procedencia_final_b           numeric(8,0) REFERENCES korva_pec.destino_abate,
  procedencia_classfinal        numeric(8,0) REFERENCES korva_pec.destino_abate,  -- B2
  procedencia_classfinal_b      numeric(8,0) REFERENCES korva_pec.destino_abate,  -- B2
  id_classificacao_auto         numeric(8,0),   -- automatic grade of band A; NULL reads 0
  id_classificacao_auto_b       numeric(8,0),
  imprimiu                      numeric(1,0),
  procedencia_impressao         numeric(8,0),
  procedencia_impressao_b       numeric(8,0),
  segunda_via                   numeric(1,0),
  usuario_segunda_via           varchar(63),
  procedencia_imp_segunda_via   numeric(8,0),
  procedencia_imp_segunda_via_b numeric(8,0),
  data_imp_segunda_via          timestamp(0),
  id_linha_producao             numeric(8,0) REFERENCES korva_pcp.linha_producao
);
COMMENT ON TABLE korva_pec.registro_abate IS 'slaughter record (one per carcass; bands A and B are its halves)';

CREATE SEQUENCE korva_pec.sq_registro_abate_ocorrencia;

CREATE TABLE korva_pec.registro_abate_ocorrencia (
  id_registro_abate_ocorrencia numeric(10,0) PRIMARY KEY,
  id_registro_abate            numeric(8,0) NOT NULL REFERENCES korva_pec.registro_abate,
  id_ocorrencia_qualidade      numeric(8,0) NOT NULL REFERENCES korva_pec.ocorrencia_qualidade,
  -- '' becomes NULL (trigger t01); 'A ' from a fixed-width client field is refused
  banda                        varchar(2) CHECK (banda IN ('A', 'B', 'AB'))
);
COMMENT ON TABLE korva_pec.registro_abate_ocorrencia IS 'quality occurrences noted for a record';

CREATE SEQUENCE korva_pec.sq_historico_anomalia;

CREATE TABLE korva_pec.historico_anomalia (
  id_historico_anomalia   numeric(10,0) PRIMARY KEY,
  id_registro_abate       numeric(8,0) NOT NULL REFERENCES korva_pec.registro_abate,
  resultado_classificacao varchar(2),
  motivo_desclassificacao varchar(20) REFERENCES korva_pec.motivo_desclassificacao,
  ponto_controle          varchar(3),
  banda                   varchar(2) CHECK (banda IN ('A', 'B', 'AB')),
  data_hora               timestamp(0) DEFAULT korva.sysdate()
);
COMMENT ON TABLE korva_pec.historico_anomalia IS 'anomaly history of slaughter records';

CREATE TABLE korva_pec.historico_abertura_camara (
  id_historico_abertura_camara numeric(8,0) PRIMARY KEY,
  id_camara                    numeric(8,0) NOT NULL REFERENCES korva_mat.camara,
  data_abate                   timestamp(0) CHECK (data_abate = date_trunc('day', data_abate)),
  liberada                     numeric(1,0)
);
COMMENT ON TABLE korva_pec.historico_abertura_camara IS 'chamber opening per slaughter date';
