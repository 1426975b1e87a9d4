-- Company 2: the branch of Frigorífico Santa Rosa at Barra do Garças (CNPJ
-- 47.382.615/0002-74), a second plant on the same database, whose badges are read whole
-- (identification method 'C'). Everything of company 1 stays as it is: company 2 has its
-- own parameters row, workstation row, production line, purchase order, lot and records.
--
-- Try it with the host's company set to 2 (korva-host --company 2, or DEFAULT COMPANY=2
-- in the settings) on the workstation ESTACAO03: scripts/demo --company 2 does both.
--
-- Badges. The whole code read is the badge: the badge field or the reader gives "50010"
-- and the station looks up the record whose CRACHA starts with it ("50010/1"); no label
-- date, no band. Badges have five digits (a six-character badge read by the serial reader
-- is a value code, not a badge) and differ in their first four, because the label
-- statements and the print record (korva_pec.registro_abate_registrar_impressao) tell
-- badges apart by their first four characters.
--
--   sequence  badge   CRACHA    animal
--   1         50010   50010/1   BOI CASTRADO, 2 teeth
--   2         50020   50020/2   BOI CASTRADO, 4 teeth
--   3         50030   50030/3   BOI INTEIRO,  4 teeth
--   4         50040   50040/4   BOI CASTRADO, 2 teeth
--
-- Nothing is classified at company 2, today or yesterday: at start-up the lists stay
-- closed until the first badge is read.

INSERT INTO korva_fis.empresa (codigo_empresa, cgc)
VALUES (2, '47.382.615/0002-74');

INSERT INTO korva_pcp.linha_producao (id_linha_producao, descricao, utiliza_plano_armazenagem)
VALUES (2, 'ABATE BOVINOS - FILIAL BARRA DO GARÇAS', 0);

-- The branch's slaughter parameters. As company 1's (060) except:
--   metodo_identifica_animal_abate 'C': the whole code read is the badge;
--   utiliza_desclassificacao_banda 0 and valida_classif_final_banda 0: the carcass is
--     classified whole (a badge read whole carries no band, and per-band classification
--     needs one);
--   utiliza_end_class_final 0 and valida_destino_camara 0: the branch has no chambers on
--     this database, so the station picks no address (no "<F11> Endereçamento");
--   utiliza_etiquetas_simultaneas 0: one printer prints every piece.
INSERT INTO korva_pec.parametros (
  codigo_empresa, layout_etiqueta_classificacao, quantidade_etiquetas, utiliza_end_class_final,
  informa_genero_primeiro_ponto, confirmar_genero_clas_final, modo_classificacao_final,
  solicita_senha_class_final, manter_foco_class_final, informar_idade_classif_final,
  modo_desclassificacao_rastreab, tolerancia_mes, utiliza_tolerancia_descl_idade,
  local_imp_etq_rastreabilidade, utiliza_etiquetas_simultaneas,
  imprimir_p1_traseiro, imprimir_p1_ponta_agulha, imprimir_p1_dianteiro,
  imprimir_p2_traseiro, imprimir_p2_ponta_agulha, imprimir_p2_dianteiro,
  utiliza_apontamento_ocorrencia, ponto_desclass_cronologia, utiliza_desclassificacao_banda,
  valida_destino_camara, valida_classif_final_banda, utiliza_class_auto_carcaca,
  id_api_class_auto_carcaca, metodo_identifica_animal_abate, id_qualidade_carcaca_ia,
  abate_genero_nao_negociado)
VALUES (
  2, 1, 1, 0,
  1, 0, 0,
  1, 1, 1,
  0, 2, 1,
  0, 0,
  1, 1, 1,
  0, 0, 0,
  1, 'FIN', 0,
  0, 0, 0,
  2, 'C', 3,
  0);

-- The branch's classification workstation: keyboard-like reader, printer on LPT1, the
-- serial reader's settings filled in as on company 1's station.
INSERT INTO korva_pcp.parametro_balanca (
  id_parametro_balanca, codigo_empresa, estacao,
  qtde_impressoras_estacao, porta_impressora_1, porta_impressora_2, resolucao_impressora_zebra,
  tipo_leitor, terminal_sem_porta_serial, terminal_dif,
  porta_leitor, string_inicio_leitor, string_fim_leitor,
  bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor,
  enviar_feedback_leitor_serial, ativa_leitor_2, utiliza_leitor_ph,
  utiliza_estabilizacao_balanca, usa_spool_impressao_etiqueta)
VALUES (
  5, 2, 'ESTACAO03',
  1, 'LPT1', NULL, '1',
  'U', 0, 0,
  'COM1', chr(2), chr(13),
  9600, 8, 1, 'NENHUM', 'NENHUM',
  0, 0, 0,
  1, 0);

-- The branch buys from AGROPECUÁRIA BOA VISTA too (supplier 2, property 2 of 070):
-- castrated and whole males for the domestic market, lot 712 of today.
INSERT INTO korva_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_propriedade_rural, id_entidade_proprietario)
VALUES (5301, 2, 2, 2);

INSERT INTO korva_pec.ordem_compra_gado_item (id_ordem_compra_gado_item, id_ordem_compra_gado, id_especie_gado) VALUES
  (7, 5301, 1),
  (8, 5301, 2);

INSERT INTO korva_pec.lote_abate (id_lote_abate, numero_lote, sequencia, id_destino_abate, id_ordem_compra_gado)
VALUES (4, 712, 1, 5, 5301);

INSERT INTO korva_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate, quantidade)
VALUES (5, 4, 4);

INSERT INTO korva_pec.registro_abate (
  id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, data_abate, cracha,
  id_especie, sexo, id_raca, id_idade, id_linha_producao,
  procedencia_final, procedencia_final_b, classificado, classificado_banda_b,
  classificado_dif, classificado_dif_banda_b, imprimiu)
SELECT 46 + v.seq, 2, 4, v.seq, current_date::timestamp(0),
       '50' || lpad(v.seq::text, 2, '0') || '0/' || v.seq,
       v.especie, 'M', v.raca, v.idade, 2,
       5, 5, 0, 0,
       0, 0, 0
  FROM (VALUES
         -- seq, species (1 BOI CASTRADO, 2 BOI INTEIRO), breed, age band
         (1, 1, 1, 2),
         (2, 1, 3, 3),
         (3, 2, 1, 3),
         (4, 1, 5, 2))
       AS v(seq, especie, raca, idade);
