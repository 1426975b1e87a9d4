-- Indexes I1-I25 of the schema inventory, for a plant with millions of slaughter records.
-- Unique keys that belong to a table's definition are declared with the table; they are
-- listed here, by number, as comments. The partial indexes only serve statements whose
-- WHERE clause repeats the predicate as written (e.g. COALESCE(id_carcaca_pesagem,0) = 0).

-- I1 records of a slaughter date (and company): Q_Registro, lists, last badge, second copy
CREATE INDEX ix_reg_abate_data_emp ON korva_pec.registro_abate (data_abate, codigo_empresa, sequencia_abate);
CREATE INDEX ix_reg_abate_data_emp_cracha ON korva_pec.registro_abate (data_abate, codigo_empresa, substr(cracha, 1, 4));
-- I2 records of a lot
CREATE INDEX ix_reg_abate_lote ON korva_pec.registro_abate (id_lote_abate, sequencia_abate);
-- I3 weighing already taken
CREATE INDEX ix_reg_abate_pesagem ON korva_pec.registro_abate (id_carcaca_pesagem) WHERE id_carcaca_pesagem IS NOT NULL;
-- I4 records of a date at an address, band A
CREATE INDEX ix_reg_abate_data_end_a ON korva_pec.registro_abate (data_abate, id_endereco_almoxarifado);
-- I5 the same, band B
CREATE INDEX ix_reg_abate_data_end_b ON korva_pec.registro_abate (data_abate, id_endereco_almoxarifado_b)
  WHERE id_endereco_almoxarifado_b IS NOT NULL;
-- I6 classified, not weighed, at an address (band A), no date limit
CREATE INDEX ix_reg_abate_end_a_pend ON korva_pec.registro_abate (id_endereco_almoxarifado)
  WHERE classificado = 1 AND COALESCE(id_carcaca_pesagem, 0) = 0;
-- I7 the same for band B in split mode
CREATE INDEX ix_reg_abate_end_b_pend ON korva_pec.registro_abate (id_endereco_almoxarifado_b)
  WHERE classificado_banda_b = 1 AND COALESCE(id_carcaca_pesagem, 0) = 0;
-- I8 records at an address with their weighing (with I19 on the position side)
CREATE INDEX ix_reg_abate_end_a ON korva_pec.registro_abate (id_endereco_almoxarifado, id_carcaca_pesagem);
-- I9 weighings of a lot, oldest first
CREATE INDEX ix_carc_pes_lote ON korva_pec.carcaca_pesagem (id_lote_abate, id_carcaca_pesagem);
-- I10 weighings at an address still without a band weight
CREATE INDEX ix_carc_pes_end_sem_peso ON korva_pec.carcaca_pesagem (id_endereco_almoxarifado)
  WHERE COALESCE(peso1, 0) = 0 OR COALESCE(peso2, 0) = 0;
-- I11 anomaly rows of a record (reason, band)
CREATE INDEX ix_hist_anom_reg ON korva_pec.historico_anomalia (id_registro_abate, motivo_desclassificacao, banda);
-- I12 occurrence rows of a record and side
CREATE INDEX ix_reg_ab_ocor_reg ON korva_pec.registro_abate_ocorrencia (id_registro_abate, banda);
-- I13 latest opening entry of a chamber
CREATE INDEX ix_hist_abert_cam ON korva_pec.historico_abertura_camara (id_camara, data_abate DESC);
-- I14 latest block entry of an address
CREATE INDEX ix_hist_bloq_end ON korva_mat.historico_bloqueio_endereco (id_endereco_almoxarifado, data DESC);
-- I15 addresses: UNIQUE (descricao) on the table; by chamber; by warehouse
CREATE INDEX ix_end_camara ON korva_mat.endereco_almoxarifado (id_camara);
CREATE INDEX ix_end_almoxarifado ON korva_mat.endereco_almoxarifado (codigo_almoxarifado);
-- I16 workstation row: UNIQUE (codigo_empresa, estacao) on korva_pcp.parametro_balanca
-- I17 single answers of lookups by description: UNIQUE (descricao) on idade, tipificacao_gado,
--     qualidade_carcaca; UNIQUE (id_classificacao) on qualidade_carcaca; UNIQUE (codigo) on
--     ocorrencia_qualidade; among active rows on especie_gado and tipificacao_carcaca:
CREATE UNIQUE INDEX ux_especie_gado_descricao_ativa ON korva_pec.especie_gado (descricao) WHERE ativo = 1;
CREATE UNIQUE INDEX ux_tipif_carcaca_descricao_ativa ON korva_pec.tipificacao_carcaca (descricao) WHERE ativo = 1;
-- I18 UNIQUE (sigla) on destino_abate; PK sigla on motivo_desclassificacao;
--     PK (id_destino_abate, motivo_desclassificacao) on destino_abate_motivo, plus:
CREATE INDEX ix_dest_abate_motivo_motivo ON korva_pec.destino_abate_motivo (motivo_desclassificacao);
-- I19 position view: UNIQUE (id_carcaca_pesagem) on korva.posicao_etiqueta, plus the last days
CREATE INDEX ix_pos_etq_data ON korva.posicao_etiqueta (data_abate) WHERE COALESCE(liberado_saida, 0) = 0;
-- I20 weight class and nomenclature
CREATE INDEX ix_class_pes_especie ON korva_pec.classificacao_pesagem (id_especie_gado, codigo_empresa, ativo);
CREATE INDEX ix_nomencl_abate_chave ON korva_pec.nomenclatura_abate
  (codigo_empresa, id_especie_gado, id_idade, id_qualidade_carcaca, id_classificacao_pesagem);
-- I21 registry by name (exact and upper-cased); resources: UNIQUE (id_integracao_api, nome_recurso)
CREATE UNIQUE INDEX ux_integ_api_nome ON korva_mat.integracao_api (upper(nome));
CREATE INDEX ix_integ_api_nome ON korva_mat.integracao_api (nome);
-- I22 label layouts: UNIQUE (id_layout_exp, ordem) on layout_exp_registro; PK of layout_exp_grf
CREATE INDEX ix_layout_campo_registro ON korva_ven.layout_exp_campo (id_layout_exp_registro, ordem);
CREATE INDEX ix_arquivos_grf_pacote ON korva_pcp.arquivos_grf (id_pacote_grf);
-- I23 species list (order items), ages of a gender (PK of genero_idade), lot head count
CREATE INDEX ix_ord_compra_item_ordem ON korva_pec.ordem_compra_gado_item (id_ordem_compra_gado);
CREATE INDEX ix_especie_gado_genero ON korva_pec.especie_gado (id_genero);
CREATE INDEX ix_lote_curral_lote ON korva_pec.lote_abate_curral (id_lote_abate);
-- I24 employee by user name: UNIQUE (usuario) on korva_rh.funcionario
-- I25 CLAUSULA_IN by session and key
CREATE INDEX ix_clausula_in_sessao_chave ON korva.clausula_in_dados (sessao, chave);
-- Append-only logs (log_korva, integracao_log, arquivos_grf_impressao): primary key only.

-- Added after the plan audit of the station's statements on two years of history (bench_estacao --planos, bench/plan-check):
-- Band B halves classified and not weighed yet at an address: the address capacity check without
-- weighings at the station (Enderecamento.cpp kSqlCapacidade, modo_classificacao_final 0) counts
-- them with "id_carcaca_pesagem IS NULL", which I7's COALESCE predicate does not match. Only the
-- halves waiting for the scale are in it.
CREATE INDEX ix_reg_abate_end_b_sem_pesagem ON korva_pec.registro_abate (id_endereco_almoxarifado_b)
  WHERE classificado_banda_b = 1 AND id_carcaca_pesagem IS NULL;
-- Weighings at a band B address still without the band B weight: the one-product address check
-- (Enderecamento.cpp kSqlProdutosEndereco, its band B branch). Only the halves waiting for the
-- scale are in it.
CREATE INDEX ix_carc_pes_end_b_sem_peso ON korva_pec.carcaca_pesagem (id_endereco_almoxarifado_b)
  WHERE COALESCE(peso1, 0) = 0 OR COALESCE(peso2, 0) = 0;

-- The traceability queue: what is owed, oldest first (the senders' pick and the station's lamp),
-- and what a carcass still owes before a later send of it may go. Delivered rows leave both.
CREATE INDEX ix_integ_fila_pendente ON korva_mat.integracao_fila (proxima_tentativa, id_integracao_fila)
  WHERE entregue_em IS NULL;
CREATE INDEX ix_integ_fila_pendente_registro ON korva_mat.integracao_fila (id_registro_abate, id_integracao_fila)
  WHERE entregue_em IS NULL;
