-- The statements the classification station runs at start-up, when a badge is read, when a
-- half is recorded (labels and traceability included) and every 5 seconds, with the values of
-- the demo's slaughter day (company 1, badge 0112 band A, badge 0111 band B). Run by
-- db/bench/auditar under auto_explain; bench/plan-check then lists every sequential scan of a
-- big table.
--
-- Each statement is the one of the source file named above it, its :NAME parameters replaced
-- by literals the way the station binds them: dates (setDate) as typed dates, everything else
-- as untyped literals, which the server types from the context exactly as it types an untyped
-- parameter. Everything runs in one transaction that is rolled back: the database is left as
-- it was.

\set ON_ERROR_STOP 1
SET client_min_messages = notice;

-- The demo's slaughter day and the rows the statements are run for.
SELECT max(data_abate)::date AS hoje, (max(data_abate) - interval '1 day')::date AS ontem
  FROM korva_pec.registro_abate WHERE codigo_empresa = 1 \gset
SELECT r.id_registro_abate AS registro, r.id_lote_abate AS lote, r.id_especie AS especie,
       r.id_raca AS raca, r.id_dia AS dia
  FROM korva_pec.registro_abate r
 WHERE r.codigo_empresa = 1 AND r.data_abate = :'hoje'::date AND r.cracha LIKE '0112/%' \gset
SELECT r.id_registro_abate AS registro_b FROM korva_pec.registro_abate r
 WHERE r.codigo_empresa = 1 AND r.data_abate = :'hoje'::date AND r.cracha LIKE '0111/%' \gset
SELECT id_endereco_almoxarifado AS endereco, id_camara AS camara
  FROM korva_mat.endereco_almoxarifado WHERE descricao = 'C01 TRILHO 01' \gset
SELECT id_endereco_almoxarifado AS endereco_um_produto
  FROM korva_mat.endereco_almoxarifado WHERE descricao = 'C01 TRILHO 02' \gset
SELECT COALESCE((SELECT estacao FROM korva_pcp.parametro_balanca
                  WHERE codigo_empresa = 1 AND COALESCE(terminal_dif, 0) = 0
                    AND balanca IS NULL AND COALESCE(terminal_sem_porta_serial, 0) = 0
                  ORDER BY id_parametro_balanca LIMIT 1), 'ESTACAO01') AS estacao \gset
SELECT (SELECT p.id_carcaca_pesagem FROM korva_pec.carcaca_pesagem p
         WHERE p.id_lote_abate = (SELECT id_lote_abate FROM korva_pec.registro_abate
                                   WHERE id_registro_abate = :'registro_b')
         ORDER BY p.id_carcaca_pesagem LIMIT 1) AS pesagem \gset

BEGIN;

-- =========================================================================== start-up
-- src/session/GlobalLibrary.cpp
SELECT korva.set_nls_parameters();
SELECT korva.pkg_korva_set_empresa('1');
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user');
-- src/session/Consultas.cpp
SELECT upper(session_user)::varchar(63) AS "USER";
SELECT korva.pkg_korva_get_empresa() AS EMPRESA;
SELECT korva.sysdate() AS "Data";
SELECT ativa_log_auditoria FROM KORVA.CONFIG_KORVA;
SELECT codigo_pais_empresa FROM KORVA.CONFIG_KORVA;
-- src/station/Parametros.cpp
SELECT p.layout_etiqueta_classificacao, p.quantidade_etiquetas, p.utiliza_end_class_final,
       p.informa_genero_primeiro_ponto, p.modo_classificacao_final, l.ativo AS layout_ativo,
       p.solicita_senha_class_final, p.manter_foco_class_final, p.informar_idade_classif_final,
       p.modo_desclassificacao_rastreab, p.tolerancia_mes, p.utiliza_tolerancia_descl_idade,
       p.local_imp_etq_rastreabilidade, p.utiliza_etiquetas_simultaneas,
       p.imprimir_p1_traseiro, p.imprimir_p1_dianteiro, p.imprimir_p1_ponta_agulha,
       p.imprimir_p2_traseiro, p.imprimir_p2_dianteiro, p.imprimir_p2_ponta_agulha,
       p.utiliza_apontamento_ocorrencia, p.ponto_desclass_cronologia,
       p.utiliza_desclassificacao_banda, p.valida_destino_camara, p.valida_classif_final_banda,
       p.confirmar_genero_clas_final, p.utiliza_class_auto_carcaca, p.id_api_class_auto_carcaca,
       a.nome AS desc_api_class_auto_carcaca, p.metodo_identifica_animal_abate,
       p.id_qualidade_carcaca_ia, q.descricao AS descr_qual_padrao_carcaca
  FROM korva_pec.parametros p
  JOIN korva_ven.layout_exp l ON l.id_layout_exp = p.layout_etiqueta_classificacao
  LEFT JOIN korva_mat.integracao_api a ON a.id_integracao_api = p.id_api_class_auto_carcaca
  LEFT JOIN korva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca_ia
 WHERE p.codigo_empresa = '1';
-- src/labels/ParametrizacaoPeriferico.cpp
select /*RotinasBalanca*/ p.*  from korva_pcp.parametro_balanca p where estacao = :'estacao'   and codigo_empresa = '1';
-- src/station/DadosEstacao.cpp: kSqlParametroBalanca
SELECT p.id_parametro_balanca, p.qtde_impressoras_estacao, p.porta_impressora_1, p.porta_impressora_2
  FROM korva_pcp.parametro_balanca p
 WHERE p.codigo_empresa = '1'
   AND p.estacao = :'estacao';
-- kSqlLinhaProducao
SELECT lp.utiliza_plano_armazenagem
  FROM korva_pec.registro_abate r
  JOIN korva_pcp.linha_producao lp ON lp.id_linha_producao = r.id_linha_producao
 WHERE r.codigo_empresa = '1'
   AND r.data_abate >= CAST(:'hoje'::date AS date) - 10
 LIMIT 1;
-- kSqlTestaMetodo
SELECT a.id_integracao_api FROM korva_mat.integracao_api a WHERE a.nome = 'ECOTRACE';
-- ultimoCracha (today and the day before)
SELECT replace(r.cracha, '/' || r.sequencia_abate, '')::varchar(30) AS cracha
  FROM korva_pec.registro_abate r
 WHERE r.data_abate = :'hoje'::date
   AND COALESCE(r.classificado_dif, 0) = '0'
   AND (CAST('1' AS integer) = 0 OR r.codigo_empresa = '1')
   AND r.sequencia_abate = (
         SELECT max(m.sequencia_abate) FROM korva_pec.registro_abate m
          WHERE m.data_abate = :'hoje'::date
            AND m.data_classificacao IS NOT NULL AND m.usuario_classificacao IS NOT NULL
            AND (CAST('1' AS integer) = 0 OR m.codigo_empresa = '1'))
 LIMIT 1;
-- ultimaClassificacao (today, then yesterday)
SELECT r.id_lote_abate, r.id_especie, r.id_tipificacao, r.id_qualidade, r.id_tipificacao_carcaca,
       r.id_idade
  FROM korva_pec.registro_abate r
 WHERE r.classificado = 1 AND r.data_abate = :'hoje'::date
   AND (CAST('1' AS integer) = 0 OR r.codigo_empresa = '1')
 ORDER BY r.sequencia_abate DESC
 LIMIT 1;
SELECT r.id_lote_abate, r.id_especie, r.id_tipificacao, r.id_qualidade, r.id_tipificacao_carcaca,
       r.id_idade
  FROM korva_pec.registro_abate r
 WHERE r.classificado = 1 AND r.data_abate = :'ontem'::date
   AND (CAST('1' AS integer) = 0 OR r.codigo_empresa = '1')
 ORDER BY r.sequencia_abate DESC
 LIMIT 1;
-- kSqlEspecie
WITH lote AS (
  SELECT o.id_ordem_compra_gado, COALESCE(pa.abate_genero_nao_negociado, 0) AS nao_negociado
    FROM korva_pec.lote_abate l
    JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    LEFT JOIN korva_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa
   WHERE l.id_lote_abate = :'lote')
SELECT e.id_especie_gado, e.descricao, e.id_genero
  FROM korva_pec.especie_gado e
  LEFT JOIN korva_pec.genero g ON g.id_genero = e.id_genero
  CROSS JOIN lote
 WHERE e.ativo = 1
   AND CASE WHEN lote.nao_negociado = 1 THEN e.id_genero IS NOT NULL
            ELSE EXISTS (SELECT 1 FROM korva_pec.ordem_compra_gado_item i
                          WHERE i.id_ordem_compra_gado = lote.id_ordem_compra_gado
                            AND i.id_especie_gado = e.id_especie_gado) END
   AND (COALESCE(CAST('0' AS integer), 0) <> 1
        OR g.sexo = CAST('M' AS varchar))
 ORDER BY e.descricao;
-- kSqlTipificacao, kSqlQualidade, kSqlTipificacaoCarcaca
SELECT t.id_tipificacao_gado, t.descricao, t.desconto, t.codigo
  FROM korva_pec.tipificacao_gado t
 WHERE t.ativo = 1
 ORDER BY t.id_tipificacao_gado;
SELECT q.id_qualidade_carcaca, q.descricao, q.id_classificacao
  FROM korva_pec.qualidade_carcaca q
 ORDER BY q.id_qualidade_carcaca;
SELECT t.id_tipificacao_carcaca, t.descricao
  FROM korva_pec.tipificacao_carcaca t
 WHERE t.ativo = 1
 ORDER BY t.id_tipificacao_carcaca;
-- kSqlIdade
SELECT i.id_idade, i.descricao, i.meses_inicio, i.meses_fim
  FROM korva_pec.idade i
 WHERE NOT EXISTS (SELECT 1 FROM korva_pec.genero_idade gi
                     JOIN korva_pec.especie_gado e ON e.id_genero = gi.id_genero
                    WHERE e.id_especie_gado = :'especie')
    OR EXISTS (SELECT 1 FROM korva_pec.genero_idade gi
                 JOIN korva_pec.especie_gado e ON e.id_genero = gi.id_genero
                WHERE e.id_especie_gado = :'especie' AND gi.id_idade = i.id_idade)
 ORDER BY i.meses_inicio, i.id_idade;
-- kSqlOcorrencia
SELECT o.id_ocorrencia_qualidade, o.codigo FROM korva_pec.ocorrencia_qualidade o;
-- kSqlEndereco
SELECT t.id_camara::numeric(8,0) AS id_camara,
       t.id_endereco_almoxarifado::numeric(8,0) AS id_endereco_almoxarifado,
       t.descricao::varchar(60) AS descricao,
       t.codigo_almoxarifado::numeric(5,0) AS codigo_almoxarifado,
       t.sequencia_armazenagem::numeric(4,0) AS sequencia_armazenagem,
       sum(t.capacidade)::numeric(8,0) AS capacidade, sum(t.enderecado)::numeric(8,0) AS enderecado
  FROM (SELECT e.id_camara, e.id_endereco_almoxarifado, e.descricao, e.codigo_almoxarifado,
               c.sequencia_armazenagem, c.capacidade, 0 AS enderecado
          FROM korva_mat.endereco_almoxarifado e
          JOIN korva_mat.camara c ON c.id_camara = e.id_camara
          JOIN korva_mat.almoxarifado a ON a.codigo_almoxarifado = e.codigo_almoxarifado
         WHERE e.ativo = 1 AND c.ativo = 1 AND a.codigo_empresa = '1'
        UNION ALL
        SELECT e.id_camara, e.id_endereco_almoxarifado, e.descricao, e.codigo_almoxarifado,
               c.sequencia_armazenagem, 0, 1
          FROM korva_pec.registro_abate r
          JOIN korva_mat.endereco_almoxarifado e ON e.id_endereco_almoxarifado = r.id_endereco_almoxarifado
          JOIN korva_mat.camara c ON c.id_camara = e.id_camara
          JOIN korva_mat.almoxarifado a ON a.codigo_almoxarifado = e.codigo_almoxarifado
         WHERE r.data_abate = :'hoje'::date
           AND e.ativo = 1 AND c.ativo = 1 AND a.codigo_empresa = '1') t
 WHERE NOT EXISTS (SELECT 1 FROM korva_pec.historico_abertura_camara h
                    WHERE h.id_camara = t.id_camara AND h.data_abate <> :'hoje'::date)
    OR (SELECT h.liberada FROM korva_pec.historico_abertura_camara h
         WHERE h.id_camara = t.id_camara AND h.data_abate <> :'hoje'::date
         ORDER BY h.data_abate DESC LIMIT 1) = 1
 GROUP BY t.id_camara, t.id_endereco_almoxarifado, t.descricao, t.codigo_almoxarifado,
          t.sequencia_armazenagem
HAVING sum(t.capacidade) > sum(t.enderecado)
 ORDER BY t.sequencia_armazenagem, t.id_endereco_almoxarifado;
-- kSqlCamara
SELECT concat(c.numero_camara, ' - ', c.descricao)::varchar(80) AS camara,
       c.capacidade::double precision AS capacidade,
       x.enderecado::double precision AS enderecado,
       (c.capacidade - x.enderecado)::double precision AS restante
  FROM korva_mat.endereco_almoxarifado e
  JOIN korva_mat.camara c ON c.id_camara = e.id_camara
  CROSS JOIN LATERAL (
    SELECT ((SELECT count(*) FROM korva_pec.registro_abate r
               JOIN korva_mat.endereco_almoxarifado ea
                 ON ea.id_endereco_almoxarifado = r.id_endereco_almoxarifado
              WHERE r.data_abate = :'hoje'::date AND ea.id_camara = c.id_camara)
          + CASE WHEN CAST('1' AS integer) = 1
                 THEN (SELECT count(*) FROM korva_pec.registro_abate r
                         JOIN korva_mat.endereco_almoxarifado eb
                           ON eb.id_endereco_almoxarifado = r.id_endereco_almoxarifado_b
                        WHERE r.data_abate = :'hoje'::date AND eb.id_camara = c.id_camara)
                 ELSE 0 END)::numeric
         / CASE WHEN CAST('1' AS integer) = 1 THEN 2 ELSE 1 END
           AS enderecado) x
 WHERE e.id_endereco_almoxarifado = :'endereco';
-- kSqlClassificados, kSqlAClassificar (the per-lot panel)
SELECT l.numero_lote AS lote, e.descricao AS genero, count(*)::integer AS qtde
  FROM korva_pec.registro_abate r
  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN korva_pec.especie_gado e ON e.id_especie_gado = r.id_especie
 WHERE r.codigo_empresa = '1' AND r.data_abate = :'hoje'::date
   AND r.id_carcaca_pesagem IS NOT NULL
 GROUP BY l.numero_lote, e.descricao
 ORDER BY l.numero_lote, e.descricao;
SELECT l.numero_lote AS lote, e.descricao AS genero, count(*)::integer AS qtde
  FROM korva_pec.registro_abate r
  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN korva_pec.especie_gado e ON e.id_especie_gado = r.id_especie
 WHERE r.codigo_empresa = '1' AND r.data_abate = :'hoje'::date
   AND r.id_carcaca_pesagem IS NULL
 GROUP BY l.numero_lote, e.descricao
 ORDER BY l.numero_lote, e.descricao;
-- kSqlUltimaClassificacao
SELECT r.sequencia_abate
  FROM korva_pec.registro_abate r
 WHERE r.codigo_empresa = '1' AND r.data_abate = :'hoje'::date
   AND (r.data_classificacao IS NOT NULL OR r.data_class_banda_b IS NOT NULL)
   AND COALESCE(r.classificado_dif, 0) = '0'
 ORDER BY GREATEST(r.data_classificacao, r.data_class_banda_b) DESC NULLS LAST,
          r.sequencia_abate DESC
 LIMIT 1;
-- kSqlFuncionario
SELECT f.permite_digit_manual_cracha FROM korva_rh.funcionario f WHERE f.usuario = 'SUPERVISOR';
-- src/station/ClassificacaoFinalLayout.cpp
SELECT ID_LAYOUT_EXP AS "Código", DESCRICAO AS "Descrição" FROM Korva_Ven.LAYOUT_EXP WHERE ATIVO = 1;
SELECT l.descricao, l.ativo FROM korva_ven.layout_exp l
 WHERE l.id_layout_exp = CAST('1' AS numeric(8,0));
-- src/station/Graficos.cpp
SELECT EXG.ID_PACOTE_GRF
  FROM KORVA_VEN.LAYOUT_EXP_GRF EXG
  JOIN KORVA_PCP.PACOTE_GRF GRF ON GRF.ID_PACOTE_GRF = EXG.ID_PACOTE_GRF
 WHERE EXG.ID_LAYOUT_EXP = CAST('1' AS numeric(8,0));

-- =========================================== the 5-second refresh (and the band order check)
-- sqlCarcacas(per band, not weighed): CDS_CarcacasClassificadas
SELECT * FROM (
SELECT r.sequencia_abate, r.id_registro_abate,
       to_char(r.data_classificacao, 'HH24:MI:SS')::varchar(8) AS hora_classificacao,
       'A'::varchar(2) AS banda, r.data_classificacao AS data_classificacao, d.sigla
  FROM korva_pec.registro_abate r
  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
  LEFT JOIN korva_pec.destino_abate d
    ON d.id_destino_abate = COALESCE(r.procedencia_classfinal, r.procedencia_final, l.id_destino_abate)
 WHERE r.data_abate = :'hoje'::date AND r.codigo_empresa = '1'
   AND r.classificado = 1 AND COALESCE(r.classificado_dif, 0) = '0'
   AND COALESCE(cp.peso1, 0) = 0
UNION ALL
SELECT r.sequencia_abate, r.id_registro_abate,
       to_char(r.data_class_banda_b, 'HH24:MI:SS')::varchar(8) AS hora_classificacao,
       'B'::varchar(2) AS banda, r.data_class_banda_b AS data_classificacao, d.sigla
  FROM korva_pec.registro_abate r
  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
  LEFT JOIN korva_pec.destino_abate d
    ON d.id_destino_abate = COALESCE(r.procedencia_classfinal_b, r.procedencia_final, l.id_destino_abate)
 WHERE r.data_abate = :'hoje'::date AND r.codigo_empresa = '1'
   AND r.classificado_banda_b = 1
   AND COALESCE(r.classificado_dif_banda_b, 0) = '0'
   AND COALESCE(cp.peso2, 0) = 0) c
 ORDER BY data_classificacao DESC NULLS LAST, sequencia_abate DESC;
-- sqlCarcacas(per band, weighed) + LIMIT 1: Q_UltimaCaracaPesada
SELECT * FROM (
SELECT r.sequencia_abate, r.id_registro_abate,
       to_char(r.data_classificacao, 'HH24:MI:SS')::varchar(8) AS hora_classificacao,
       'A'::varchar(2) AS banda, r.data_classificacao AS data_classificacao, d.sigla
  FROM korva_pec.registro_abate r
  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
  LEFT JOIN korva_pec.destino_abate d
    ON d.id_destino_abate = COALESCE(r.procedencia_classfinal, r.procedencia_final, l.id_destino_abate)
 WHERE r.data_abate = :'hoje'::date AND r.codigo_empresa = '1'
   AND r.classificado = 1 AND COALESCE(r.classificado_dif, 0) = '0'
   AND COALESCE(cp.peso1, 0) <> 0
UNION ALL
SELECT r.sequencia_abate, r.id_registro_abate,
       to_char(r.data_class_banda_b, 'HH24:MI:SS')::varchar(8) AS hora_classificacao,
       'B'::varchar(2) AS banda, r.data_class_banda_b AS data_classificacao, d.sigla
  FROM korva_pec.registro_abate r
  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
  LEFT JOIN korva_pec.destino_abate d
    ON d.id_destino_abate = COALESCE(r.procedencia_classfinal_b, r.procedencia_final, l.id_destino_abate)
 WHERE r.data_abate = :'hoje'::date AND r.codigo_empresa = '1'
   AND r.classificado_banda_b = 1
   AND COALESCE(r.classificado_dif_banda_b, 0) = '0'
   AND COALESCE(cp.peso2, 0) <> 0) c
 ORDER BY data_classificacao DESC NULLS LAST, sequencia_abate DESC
 LIMIT 1;
-- sqlCarcacas(whole carcass, not weighed): company 2's way
SELECT r.sequencia_abate, r.id_registro_abate,
       to_char(r.data_classificacao, 'HH24:MI:SS')::varchar(8) AS hora_classificacao,
       'AB'::varchar(2) AS banda, r.data_classificacao AS data_classificacao, d.sigla
  FROM korva_pec.registro_abate r
  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
  LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
  LEFT JOIN korva_pec.destino_abate d
    ON d.id_destino_abate = COALESCE(r.procedencia_classfinal, r.procedencia_final, l.id_destino_abate)
 WHERE r.data_abate = :'hoje'::date AND r.codigo_empresa = '1'
   AND r.classificado = 1 AND COALESCE(r.classificado_dif, 0) = '0'
   AND r.id_carcaca_pesagem IS  NULL
 ORDER BY data_classificacao DESC NULLS LAST, sequencia_abate DESC;

-- ================================================================ reading badge 0112, band A
-- kSqlRegistro
SELECT R.ID_REGISTRO_ABATE, R.ID_LOTE_ABATE, L.NUMERO_LOTE, L.SEQUENCIA, R.SEQUENCIA_ABATE,
       R.DATA_ABATE, R.CRACHA, R.ID_ESPECIE, E.DESCRICAO AS DESCRICAO_ESPECIE, R.SEXO,
       R.ID_TIPIFICACAO, R.ID_QUALIDADE, R.ID_TIPIFICACAO_CARCACA, R.ID_IDADE,
       R.ID_TIPIFICACAO_B, R.ID_QUALIDADE_B,
       R.CLASSIFICADO, R.CLASSIFICADO_BANDA_B, R.ULTIMA_BANDA_CLASSIFICADA,
       R.USUARIO_CLASSIFICACAO, R.USUARIO_CLASS_BANDA_B, R.DATA_CLASS_BANDA_B, R.SEQUENCIA_CLASSIFICACAO,
       R.CLASSIFICADO_DIF, R.CLASSIFICADO_DIF_BANDA_B,
       R.ID_ENDERECO_ALMOXARIFADO, R.ID_ENDERECO_ALMOXARIFADO_B, R.ID_CARCACA_PESAGEM,
       R.ID_NOMENCLATURA_ABATE, R.ID_RACA, R.NUMERO_BRINCO, R.ID_DIA, R.ULTIMO_PONTO_ATUALIZADO,
       R.MOTIVO_DESCLASSIFICACAO,
       COALESCE(R.PROCEDENCIA_FINAL, L.ID_DESTINO_ABATE)::numeric(8,0) AS ID_DESTINO_ABATE,
       COALESCE(D.EXIGENCIA_CRONOLOGIA, DR.EXIGENCIA_CRONOLOGIA)::numeric(1,0) AS EXIGENCIA_CRONOLOGIA,
       COALESCE(D.MES_MININO_CRONOLOGIA, DR.MES_MININO_CRONOLOGIA)::numeric(3,0) AS MES_MININO_CRONOLOGIA,
       COALESCE(D.MES_MAXIMO_CRONOLOGIA, DR.MES_MAXIMO_CRONOLOGIA)::numeric(3,0) AS MES_MAXIMO_CRONOLOGIA,
       COALESCE(NULLIF(D.MOTIVO_DESCLASS_CRONOLOGIA, ''), DR.MOTIVO_DESCLASS_CRONOLOGIA)::varchar(20)
         AS MOTIVO_DESCLASS_CRONOLOGIA,
       R.ID_CLASSIFICACAO_AUTO, R.ID_CLASSIFICACAO_AUTO_B,
       R.PROCEDENCIA_CLASSFINAL, R.PROCEDENCIA_CLASSFINAL_B
  FROM KORVA_PEC.REGISTRO_ABATE R
  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE
  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE
  LEFT JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE
  LEFT JOIN KORVA_PEC.DESTINO_ABATE DR ON DR.ID_DESTINO_ABATE = R.PROCEDENCIA_FINAL
 WHERE R.DATA_ABATE = :'hoje'::date
   AND CASE CAST('A' AS varchar)
         WHEN 'A' THEN COALESCE(R.CLASSIFICADO, 0) = 0
         WHEN 'B' THEN COALESCE(R.CLASSIFICADO_BANDA_B, 0) = 0
         ELSE COALESCE(R.CLASSIFICADO, 0) = 0 AND COALESCE(R.CLASSIFICADO_BANDA_B, 0) = 0
       END
   AND SUBSTR(R.CRACHA, 1, LENGTH(CAST('0112' AS varchar))) = CAST('0112' AS varchar)
   AND R.CODIGO_EMPRESA = '1';
-- bandaJaClassificada
SELECT r.id_especie,
       CASE WHEN r.classificado = 1 THEN 'Banda A' ELSE 'Banda B' END::varchar(7) AS banda
  FROM korva_pec.registro_abate r
  JOIN korva_pec.parametros p ON p.codigo_empresa = r.codigo_empresa
 WHERE r.id_registro_abate = :'registro'
   AND p.utiliza_desclassificacao_banda = 1
   AND (r.classificado = 1 OR r.classificado_banda_b = 1);
-- racaControlaClassificacao
 SELECT R.CONTROLA_CLASSIFICACAO_RACA 
   FROM KORVA_PEC.RACA R
  WHERE R.ID_RACA = :'raca';
-- src/session/Consultas.cpp F_BuscaValor, as the station calls it (Gravacao.cpp, Identificacao.cpp)
SELECT ID_ENDERECO_ALMOXARIFADO FROM KORVA_MAT.ENDERECO_ALMOXARIFADO WHERE DESCRICAO = 'C01 TRILHO 01';
SELECT ID_ESPECIE_GADO FROM KORVA_PEC.ESPECIE_GADO WHERE DESCRICAO = 'BOI CASTRADO'
AND (ATIVO = 1);
SELECT DESCRICAO FROM KORVA_PEC.QUALIDADE_CARCACA WHERE ID_QUALIDADE_CARCACA = '3';
-- src/session/ClausulaIn.cpp
DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = '1';
INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( '1' , '1' );
-- src/station/Gravacao.cpp: the audit row
SELECT korva.log_korva_gravar('F_ClassificacaoFinal', 'UPDATE',
       'ID_LOTE_ABATE:' || :'lote' || '; ID_REGISTRO_ABATE:' || :'registro' || '; Codigo de Barras:0112'
       || to_char(:'hoje'::date, 'DDMMYYYY') || 'A');
-- src/station/Enderecamento.cpp: kSqlBloqueio
SELECT mb.descricao, h.observacao AS motivo_bloqueio, h.data, h.tipo
  FROM korva_mat.endereco_almoxarifado e
  JOIN korva_mat.historico_bloqueio_endereco h
    ON h.id_endereco_almoxarifado = e.id_endereco_almoxarifado
  JOIN korva_mat.motivo_bloqueio_endereco mb
    ON mb.id_motivo_bloqueio_endereco = h.id_motivo_bloqueio_endereco
 WHERE h.tipo = 'B'
   AND e.situacao = 'B'
   AND e.id_endereco_almoxarifado = CAST(:'endereco' AS numeric(8,0))
 ORDER BY h.data DESC
 LIMIT 1;
-- kSqlCapacidade: without weighings at the station (mode 0, the demo's) and with them (mode 2)
SELECT x.*,
       x.numero_posicoes - (x.quantidade_enderecada + x.qtde_enderecada) AS numero_posicoes_disponivel
  FROM (SELECT e.id_camara, e.descricao, e.busca, e.alocado, e.tipo_endereco, e.codigo_almoxarifado,
               e.numero_posicoes,
               COALESCE(e.modo_armazenagem, 'C') AS modo_armazenagem,
               COALESCE(e.permite_misturar_produtos, 1) AS permite_misturar_produtos,
               CASE WHEN CAST('0' AS integer) <> 0 THEN
                 (SELECT count(*) FROM korva_pec.registro_abate r
                    JOIN korva.v_posicao_etiqueta p ON p.id = r.id_carcaca_pesagem
                   WHERE r.id_endereco_almoxarifado = e.id_endereco_almoxarifado
                     AND COALESCE(p.tipo, 'G') = 'G'
                     AND p.data_abate >= date_trunc('day', korva.sysdate()) - interval '30 days'
                     AND COALESCE(p.liberado_saida, 0) = 0)
               ELSE 0 END::numeric AS quantidade_enderecada,
               CASE WHEN CAST('0' AS integer) = 0 THEN
                 trunc(((SELECT count(*) FROM korva_pec.registro_abate r
                          WHERE r.id_endereco_almoxarifado = e.id_endereco_almoxarifado
                            AND r.classificado = 1 AND r.id_carcaca_pesagem IS NULL)
                      + CASE WHEN CAST('1' AS integer) = 1 THEN
                          (SELECT count(*) FROM korva_pec.registro_abate r
                            WHERE r.id_endereco_almoxarifado_b = e.id_endereco_almoxarifado
                              AND r.classificado_banda_b = 1 AND r.id_carcaca_pesagem IS NULL)
                        ELSE 0 END)::numeric
                     / CASE WHEN CAST('1' AS integer) = 1 THEN 2 ELSE 1 END)
               ELSE 0 END::numeric AS qtde_enderecada
          FROM korva_mat.endereco_almoxarifado e
         WHERE e.id_endereco_almoxarifado = CAST(:'endereco' AS numeric(8,0))
           AND e.ativo = 1) x;
SELECT x.*,
       x.numero_posicoes - (x.quantidade_enderecada + x.qtde_enderecada) AS numero_posicoes_disponivel
  FROM (SELECT e.id_camara, e.descricao, e.busca, e.alocado, e.tipo_endereco, e.codigo_almoxarifado,
               e.numero_posicoes,
               COALESCE(e.modo_armazenagem, 'C') AS modo_armazenagem,
               COALESCE(e.permite_misturar_produtos, 1) AS permite_misturar_produtos,
               CASE WHEN CAST('2' AS integer) <> 0 THEN
                 (SELECT count(*) FROM korva_pec.registro_abate r
                    JOIN korva.v_posicao_etiqueta p ON p.id = r.id_carcaca_pesagem
                   WHERE r.id_endereco_almoxarifado = e.id_endereco_almoxarifado
                     AND COALESCE(p.tipo, 'G') = 'G'
                     AND p.data_abate >= date_trunc('day', korva.sysdate()) - interval '30 days'
                     AND COALESCE(p.liberado_saida, 0) = 0)
               ELSE 0 END::numeric AS quantidade_enderecada,
               CASE WHEN CAST('2' AS integer) = 0 THEN
                 trunc(((SELECT count(*) FROM korva_pec.registro_abate r
                          WHERE r.id_endereco_almoxarifado = e.id_endereco_almoxarifado
                            AND r.classificado = 1 AND r.id_carcaca_pesagem IS NULL)
                      + CASE WHEN CAST('1' AS integer) = 1 THEN
                          (SELECT count(*) FROM korva_pec.registro_abate r
                            WHERE r.id_endereco_almoxarifado_b = e.id_endereco_almoxarifado
                              AND r.classificado_banda_b = 1 AND r.id_carcaca_pesagem IS NULL)
                        ELSE 0 END)::numeric
                     / CASE WHEN CAST('1' AS integer) = 1 THEN 2 ELSE 1 END)
               ELSE 0 END::numeric AS qtde_enderecada
          FROM korva_mat.endereco_almoxarifado e
         WHERE e.id_endereco_almoxarifado = CAST(:'endereco' AS numeric(8,0))
           AND e.ativo = 1) x;
-- kSqlProdutoEspecie
SELECT COALESCE(pr.sequencial_produto, 0) AS sequencial_produto,
       eg.id_especie_gado || ' - ' || eg.descricao AS descricao_especie_gado
  FROM korva_pec.especie_gado eg
  LEFT JOIN korva_ven.produto pr ON pr.sequencial_produto = eg.sequencial_produto
 WHERE eg.id_especie_gado = CAST(:'especie' AS numeric(8,0));
-- kSqlProdutosEndereco: an address that mixes products, and C01 TRILHO 02 that keeps one
WITH registros AS (
  SELECT r.id_especie, r.id_carcaca_pesagem, r.id_endereco_almoxarifado, r.classificado,
         r.classificado_banda_b, pa.utiliza_desclassificacao_banda
    FROM korva_pec.registro_abate r
    JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
    JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    JOIN korva_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa),
pecas AS (
  SELECT r.id_especie
    FROM registros r
   WHERE r.classificado = 1 AND r.id_carcaca_pesagem IS NULL
     AND r.id_endereco_almoxarifado = CAST(:'endereco' AS numeric(8,0))
  UNION ALL
  SELECT cp.id_especie_gado
    FROM registros r
    JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
    CROSS JOIN LATERAL (VALUES ('A', r.classificado, cp.peso1, cp.id_endereco_almoxarifado),
                               ('B', r.classificado_banda_b, cp.peso2, cp.id_endereco_almoxarifado_b))
      AS b(banda, classificado, peso, id_endereco)
   WHERE r.utiliza_desclassificacao_banda = 1
     AND b.classificado = 1 AND COALESCE(b.peso, 0) = 0
     AND b.id_endereco = CAST(:'endereco' AS numeric(8,0)))
SELECT pr.sequencial_produto, pr.codigo_produto, pr.descricao, count(*) AS quantidade_enderecada
  FROM pecas p
  JOIN korva_pec.especie_gado eg ON eg.id_especie_gado = p.id_especie
  JOIN korva_ven.produto pr ON pr.sequencial_produto = eg.sequencial_produto
 WHERE EXISTS (SELECT 1 FROM korva_mat.endereco_almoxarifado ea
                WHERE ea.id_endereco_almoxarifado = CAST(:'endereco' AS numeric(8,0))
                  AND ea.ativo = 1 AND ea.permite_misturar_produtos = 0)
   AND pr.sequencial_produto <> CAST('1001' AS numeric)
 GROUP BY pr.sequencial_produto, pr.codigo_produto, pr.descricao
 ORDER BY count(*) DESC, pr.codigo_produto;
WITH registros AS (
  SELECT r.id_especie, r.id_carcaca_pesagem, r.id_endereco_almoxarifado, r.classificado,
         r.classificado_banda_b, pa.utiliza_desclassificacao_banda
    FROM korva_pec.registro_abate r
    JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
    JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
    JOIN korva_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa),
pecas AS (
  SELECT r.id_especie
    FROM registros r
   WHERE r.classificado = 1 AND r.id_carcaca_pesagem IS NULL
     AND r.id_endereco_almoxarifado = CAST(:'endereco_um_produto' AS numeric(8,0))
  UNION ALL
  SELECT cp.id_especie_gado
    FROM registros r
    JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
    CROSS JOIN LATERAL (VALUES ('A', r.classificado, cp.peso1, cp.id_endereco_almoxarifado),
                               ('B', r.classificado_banda_b, cp.peso2, cp.id_endereco_almoxarifado_b))
      AS b(banda, classificado, peso, id_endereco)
   WHERE r.utiliza_desclassificacao_banda = 1
     AND b.classificado = 1 AND COALESCE(b.peso, 0) = 0
     AND b.id_endereco = CAST(:'endereco_um_produto' AS numeric(8,0)))
SELECT pr.sequencial_produto, pr.codigo_produto, pr.descricao, count(*) AS quantidade_enderecada
  FROM pecas p
  JOIN korva_pec.especie_gado eg ON eg.id_especie_gado = p.id_especie
  JOIN korva_ven.produto pr ON pr.sequencial_produto = eg.sequencial_produto
 WHERE EXISTS (SELECT 1 FROM korva_mat.endereco_almoxarifado ea
                WHERE ea.id_endereco_almoxarifado = CAST(:'endereco_um_produto' AS numeric(8,0))
                  AND ea.ativo = 1 AND ea.permite_misturar_produtos = 0)
   AND pr.sequencial_produto <> CAST('1002' AS numeric)
 GROUP BY pr.sequencial_produto, pr.codigo_produto, pr.descricao
 ORDER BY count(*) DESC, pr.codigo_produto;

-- ================================================================ recording the half (F9)
-- src/station/Regras.cpp: kSqlReservaRegistro
SELECT COALESCE(R.CLASSIFICADO, 0) AS CLASSIFICADO, COALESCE(R.CLASSIFICADO_BANDA_B, 0) AS CLASSIFICADO_BANDA_B
  FROM KORVA_PEC.REGISTRO_ABATE R
 WHERE R.ID_REGISTRO_ABATE = CAST(:'registro' AS numeric(8,0))
   FOR UPDATE;
-- kSqlValores
SELECT (SELECT Q.ID_QUALIDADE_CARCACA FROM KORVA_PEC.QUALIDADE_CARCACA Q
         WHERE CASE WHEN CAST('0' AS integer) = 1
                    THEN Q.ID_CLASSIFICACAO = CAST(NULL AS numeric)
                    ELSE Q.DESCRICAO = CAST('MEDIANA' AS varchar) END
         LIMIT 1) AS QUALIDADE,
       (SELECT E.ID_ESPECIE_GADO FROM KORVA_PEC.ESPECIE_GADO E
         WHERE E.DESCRICAO = CAST('BOI CASTRADO' AS varchar) AND (E.ATIVO = 1) LIMIT 1) AS ESPECIE,
       (SELECT T.ID_TIPIFICACAO_GADO FROM KORVA_PEC.TIPIFICACAO_GADO T
         WHERE T.DESCRICAO = CAST('EUROPA' AS varchar) LIMIT 1) AS TIPIFICACAO,
       (SELECT C.ID_TIPIFICACAO_CARCACA FROM KORVA_PEC.TIPIFICACAO_CARCACA C
         WHERE C.DESCRICAO = CAST('SUBCONVEXA' AS varchar) AND (C.ATIVO = 1) LIMIT 1)
         AS TIPIFICACAO_CARCACA,
       (SELECT A.ID_ENDERECO_ALMOXARIFADO FROM KORVA_MAT.ENDERECO_ALMOXARIFADO A
         WHERE A.DESCRICAO = CAST('C01 TRILHO 01' AS varchar) LIMIT 1) AS ENDERECO,
       (SELECT I.ID_IDADE FROM KORVA_PEC.IDADE I
         WHERE I.DESCRICAO = CAST('2 DENTES' AS varchar) LIMIT 1) AS IDADE,
       korva.usuario() AS USUARIO, korva.sysdate() AS AGORA;
-- kSqlMotivoDesclassifica
SELECT DM.DESCLASSIFICA, DM.MOTIVO_DESCLASSIFICACAO, M.SIGLA
  FROM KORVA_PEC.DESTINO_ABATE_MOTIVO DM
  JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE
  JOIN KORVA_PEC.MOTIVO_DESCLASSIFICACAO M ON M.SIGLA = DM.MOTIVO_DESCLASSIFICACAO
 WHERE DM.ID_DESTINO_ABATE = CAST('1' AS numeric(8,0))
   AND DM.MOTIVO_DESCLASSIFICACAO = CAST('I#D.I.A.' AS varchar)
   AND COALESCE(M.ATIVO, 1) = 1;
-- kSqlHistoricoAnomalia
SELECT H.ID_HISTORICO_ANOMALIA
  FROM KORVA_PEC.HISTORICO_ANOMALIA H
 WHERE H.ID_REGISTRO_ABATE = CAST(:'registro' AS numeric(8,0))
   AND H.MOTIVO_DESCLASSIFICACAO <> 'I#D.I.A.'
 LIMIT 1;
-- kSqlBuscaDia
SELECT D.ID_DIA, D.DATA_NASCIMENTO, D.ID_IDADE,
       korva.months_between(korva.sysdate(), D.DATA_NASCIMENTO)::double precision AS IDADE_MESES
  FROM KORVA_PEC.DIA D
 WHERE D.ID_DIA = CAST(:'dia' AS numeric(8,0));
-- kSqlValidaIdadeGenero
SELECT DISTINCT E.ID_GENERO
  FROM KORVA_PEC.ESPECIE_GADO E
 WHERE E.ID_ESPECIE_GADO = CASE WHEN CAST(:'especie' AS numeric) = 0 THEN E.ID_ESPECIE_GADO
                                ELSE CAST(:'especie' AS numeric(8,0)) END
   AND (EXISTS (SELECT 1 FROM KORVA_PEC.GENERO_IDADE GI
                 WHERE GI.ID_GENERO = E.ID_GENERO
                   AND GI.ID_IDADE = CASE WHEN CAST('2' AS numeric) = 0 THEN GI.ID_IDADE
                                          ELSE CAST('2' AS numeric(8,0)) END)
        OR NOT EXISTS (SELECT 1 FROM KORVA_PEC.GENERO_IDADE GI WHERE GI.ID_GENERO = E.ID_GENERO));
-- kSqlGravaAnomalia, kSqlSubstituiAnomalia
INSERT INTO KORVA_PEC.HISTORICO_ANOMALIA
    (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO,
     PONTO_CONTROLE, BANDA)
  VALUES (nextval('korva_pec.sq_historico_anomalia'), CAST(:'registro' AS numeric(8,0)), 'NE',
          'I#D.I.A.', COALESCE(CAST('FIN' AS varchar), 'CAL'), COALESCE(CAST('A' AS varchar), 'AB'));
WITH apagadas AS (
  DELETE FROM KORVA_PEC.HISTORICO_ANOMALIA
   WHERE ID_REGISTRO_ABATE = CAST(:'registro' AS numeric(8,0))
     AND MOTIVO_DESCLASSIFICACAO = CAST('CRONOL' AS varchar))
INSERT INTO KORVA_PEC.HISTORICO_ANOMALIA
    (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, RESULTADO_CLASSIFICACAO, MOTIVO_DESCLASSIFICACAO,
     PONTO_CONTROLE, BANDA)
  VALUES (nextval('korva_pec.sq_historico_anomalia'), CAST(:'registro' AS numeric(8,0)), 'NE',
          'CRONOL', COALESCE(CAST('FIN' AS varchar), 'CAL'), COALESCE(CAST('A' AS varchar), 'AB'));
-- src/station/Pesagem.cpp: kSqlVinculo, kSqlPesagemTomada, kSqlClassePorPeso, kSqlAtualiza, kSqlNomenclatura
SELECT C.ID_CARCACA_PESAGEM, C.ID_CLASSIFICACAO_PESAGEM, C.NOME_TERMINAL,
       C.PESO1::double precision AS PESO1, C.PESO2::double precision AS PESO2,
       COALESCE(P.TERMINAL_DIF, 0) AS TERMINAL_DIF,
       C.ID_ENDERECO_ALMOXARIFADO, C.ID_ENDERECO_ALMOXARIFADO_B
  FROM KORVA_PEC.CARCACA_PESAGEM C
  JOIN KORVA_PCP.PARAMETRO_BALANCA P ON C.NOME_TERMINAL = P.ESTACAO
 WHERE P.CODIGO_EMPRESA = CAST('1' AS numeric(5,0))
   AND C.ID_LOTE_ABATE = CAST(:'lote' AS numeric(8,0))
   AND COALESCE(C.LOCAL_PESAGEM_DIF, 'A') NOT IN ('D', 'B')
   AND EXISTS (SELECT 1 FROM KORVA_PCP.PARAMETRO_BALANCA P1
                WHERE P1.ESTACAO = CAST(:'estacao' AS varchar)
                  AND P1.CODIGO_EMPRESA = P.CODIGO_EMPRESA
                  AND P1.TERMINAL_DIF = P.TERMINAL_DIF)
   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.REGISTRO_ABATE R
                    WHERE R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM
                      AND (CAST('1' AS integer) <> 1
                           OR (CAST('A' AS varchar) = 'B' AND COALESCE(R.CLASSIFICADO_BANDA_B, 0) = 1)
                           OR CAST('A' AS varchar) = 'A'))
 ORDER BY C.ID_CARCACA_PESAGEM
 LIMIT 1
   FOR UPDATE OF C SKIP LOCKED;
SELECT 1
  FROM KORVA_PEC.REGISTRO_ABATE R
 WHERE R.ID_CARCACA_PESAGEM = CAST(:'pesagem' AS numeric(8,0))
   AND R.ID_REGISTRO_ABATE <> CAST(:'registro' AS numeric(8,0))
   AND (CAST('1' AS integer) <> 1
        OR (CAST('A' AS varchar) = 'B' AND COALESCE(R.CLASSIFICADO_BANDA_B, 0) = 1)
        OR CAST('A' AS varchar) = 'A')
 LIMIT 1;
SELECT COALESCE(C.PESO1 + C.PESO2, 0)::double precision AS PESO_TOTAL,
       COALESCE((SELECT K.ID_CLASSIFICACAO_PESAGEM
                   FROM KORVA_PEC.CLASSIFICACAO_PESAGEM K
                  WHERE C.PESO1 + C.PESO2 > 0
                    AND C.PESO1 + C.PESO2 BETWEEN K.PESO_INICIAL AND K.PESO_FINAL
                    AND K.ATIVO = 1
                    AND K.ID_ESPECIE_GADO = CAST(:'especie' AS numeric(8,0))
                    AND K.CODIGO_EMPRESA = CAST('1' AS numeric(5,0))
                  ORDER BY K.ID_CLASSIFICACAO_PESAGEM
                  LIMIT 1), 0)::double precision AS ID_CLASSIFICACAO
  FROM KORVA_PEC.CARCACA_PESAGEM C
 WHERE C.ID_CARCACA_PESAGEM = CAST(:'pesagem' AS numeric(8,0));
UPDATE KORVA_PEC.CARCACA_PESAGEM
   SET ID_ESPECIE_GADO = CAST(:'especie' AS numeric(8,0)),
       ID_TIPIFICACAO_GADO = CASE WHEN CAST('A' AS varchar) IN ('A', 'AB')
                                  THEN CAST('1' AS numeric(8,0)) ELSE ID_TIPIFICACAO_GADO END,
       ID_TIPIFICACAO_CARCACA = CAST('2' AS numeric(8,0)),
       ID_QUALIDADE_CARCACA = CAST('3' AS numeric(8,0)),
       ID_ENDERECO_ALMOXARIFADO = CASE WHEN CAST('A' AS varchar) IN ('A', 'AB')
                                       THEN CAST(:'endereco' AS numeric(8,0))
                                       ELSE ID_ENDERECO_ALMOXARIFADO END,
       ID_CLASSIFICACAO_PESAGEM = CASE WHEN CAST('3' AS numeric) = 0 THEN ID_CLASSIFICACAO_PESAGEM
                                       ELSE CAST('3' AS numeric(8,0)) END,
       CODIGO_ALMOXARIFADO = CASE WHEN CAST('10' AS numeric) = 0 THEN CODIGO_ALMOXARIFADO
                                  ELSE CAST('10' AS numeric(5,0)) END,
       ID_IDADE = CAST('2' AS numeric(8,0)),
       ID_ENDERECO_ALMOXARIFADO_B = CASE WHEN CAST('A' AS varchar) = 'B'
                                         THEN CAST('0' AS numeric(8,0))
                                         ELSE ID_ENDERECO_ALMOXARIFADO END,
       ID_TIPIFICACAO_GADO_B = CASE WHEN CAST('A' AS varchar) = 'B'
                                    THEN CAST('0' AS numeric(8,0))
                                    ELSE ID_TIPIFICACAO_GADO END
 WHERE ID_CARCACA_PESAGEM = CAST(:'pesagem' AS numeric(8,0));
SELECT N.ID_NOMENCLATURA_ABATE
  FROM KORVA_PEC.NOMENCLATURA_ABATE N
 WHERE N.CODIGO_EMPRESA = CAST('1' AS numeric(5,0))
   AND N.ID_ESPECIE_GADO = CAST(:'especie' AS numeric(8,0))
   AND N.ID_IDADE = CAST('2' AS numeric(8,0))
   AND N.ID_QUALIDADE_CARCACA = CAST('3' AS numeric(8,0))
   AND N.ID_CLASSIFICACAO_PESAGEM = CAST('3' AS numeric(8,0))
 ORDER BY N.ID_NOMENCLATURA_ABATE
 LIMIT 1;
-- The record's cached update (src/data/UpdateBuilder.cpp, key only)
UPDATE korva_pec.registro_abate
   SET classificado = '1', usuario_classificacao = '', id_tipificacao = '1', id_qualidade = '3',
       id_tipificacao_carcaca = '2', id_especie = :'especie', id_idade = '2',
       id_endereco_almoxarifado = :'endereco', ultimo_ponto_atualizado = 'FIN',
       ultima_banda_classificada = 'A', classificado_dif = '0'
 WHERE id_registro_abate = :'registro';
-- src/station/Gravacao.cpp: kSqlOcorrencia
INSERT INTO korva_pec.registro_abate_ocorrencia
    (id_registro_abate_ocorrencia, id_registro_abate, id_ocorrencia_qualidade, banda)
  VALUES (nextval('korva_pec.sq_registro_abate_ocorrencia'), CAST(:'registro' AS numeric(8,0)),
          CAST('1' AS numeric(8,0)), CAST('A' AS varchar));
-- src/station/DestinoCamara.cpp
SELECT ca.descricao
  FROM korva_mat.camara ca
  JOIN korva_mat.endereco_almoxarifado e ON e.id_camara = ca.id_camara
  JOIN korva_pec.historico_abertura_camara c ON c.id_camara = ca.id_camara
 WHERE e.id_endereco_almoxarifado = CAST(:'endereco' AS numeric(8,0))
   AND c.liberada    = 0
   AND c.data_abate = (SELECT max(h.data_abate) FROM korva_pec.historico_abertura_camara h
                        WHERE h.id_camara = ca.id_camara
                          AND h.data_abate <> CAST(:'hoje'::date AS timestamp));
WITH lados AS (
  SELECT r.id_registro_abate, r.procedencia_classfinal AS id_destino
    FROM korva_pec.registro_abate r
   WHERE r.data_abate = CAST(:'hoje'::date AS timestamp)
     AND r.id_endereco_almoxarifado = CAST(:'endereco' AS numeric(8,0))
     AND r.procedencia_classfinal IS NOT NULL
  UNION ALL
  SELECT r.id_registro_abate, r.procedencia_classfinal_b
    FROM korva_pec.registro_abate r
   WHERE r.data_abate = CAST(:'hoje'::date AS timestamp)
     AND r.id_endereco_almoxarifado_b = CAST(:'endereco' AS numeric(8,0))
     AND r.procedencia_classfinal_b IS NOT NULL)
SELECT d.prioridade, d.sigla, d.descricao,
       (SELECT count(*) FROM lados) AS qtde_registro_camara
  FROM korva_pec.destino_abate d
 WHERE d.ativo = 1
   AND d.tipo_destino = 'P'
   AND d.prioridade = (SELECT min(o.prioridade)
                         FROM lados l
                         JOIN korva_pec.destino_abate o ON o.id_destino_abate = l.id_destino
                        WHERE l.id_registro_abate <> CAST(:'registro' AS numeric(8,0)))
 ORDER BY d.id_destino_abate;
SELECT d.descricao, d.prioridade, d.sigla
  FROM korva_mat.endereco_almoxarifado e
  JOIN korva_pec.destino_abate d
    ON d.id_destino_abate = korva_pec.pkg_historico_anomalia_procedencia_rebaixada_camara(
         e.id_camara::double precision, CAST(:'hoje'::date AS timestamp), CAST('A' AS varchar))
 WHERE e.id_endereco_almoxarifado = CAST(:'endereco' AS numeric(8,0));
SELECT d.prioridade, d.sigla, d.descricao
  FROM korva_pec.destino_abate d
 WHERE d.id_destino_abate = CAST('5' AS numeric(8,0));
-- src/station/ClassificacaoFinalMotivo.cpp
SELECT DISTINCT m.sigla, substr(m.descricao, 1, 20)::varchar(20) AS descricao, d.prioridade,
       d.sigla AS destino
  FROM korva_pec.motivo_desclassificacao m
  JOIN korva_pec.destino_abate_motivo dm ON dm.motivo_desclassificacao = m.sigla
  JOIN korva_pec.destino_abate d ON d.id_destino_abate = dm.id_destino_abate
 WHERE m.ativo = 1
   AND m.visib_enderecamento = 1
   AND dm.desclassifica = 1
   AND d.prioridade = CAST('1' AS numeric)
   AND NOT EXISTS (SELECT 1
                     FROM korva_pec.destino_abate_motivo dm2
                     JOIN korva_pec.destino_abate d2 ON d2.id_destino_abate = dm2.id_destino_abate
                    WHERE dm2.motivo_desclassificacao = m.sigla
                      AND dm2.desclassifica = 1
                      AND d2.prioridade > CAST('1' AS numeric))
 ORDER BY m.sigla;
SELECT x.id_registro_abate::numeric(8,0) AS id_registro_abate, x.banda::varchar(2) AS banda
  FROM (SELECT r.id_registro_abate, 'A' AS banda
          FROM korva_pec.registro_abate r
          JOIN korva_pec.destino_abate d ON d.id_destino_abate = r.procedencia_classfinal
         WHERE r.data_abate = CAST(:'hoje'::date AS date)
           AND r.id_endereco_almoxarifado = CAST(:'endereco' AS numeric(8,0))
        UNION
        SELECT r.id_registro_abate, 'B'
          FROM korva_pec.registro_abate r
          JOIN korva_pec.destino_abate d ON d.id_destino_abate = r.procedencia_classfinal_b
          JOIN korva_mat.endereco_almoxarifado ea
            ON ea.id_endereco_almoxarifado = r.id_endereco_almoxarifado
          JOIN korva_mat.camara c ON c.id_camara = ea.id_camara
         WHERE r.data_abate = CAST(:'hoje'::date AS date)
           AND r.id_endereco_almoxarifado_b = CAST(:'endereco' AS numeric(8,0))
        UNION
        SELECT CAST(:'registro' AS numeric(8,0)), CAST('A' AS varchar)) x
 ORDER BY 1, 2;
SELECT dm.desclassifica
  FROM korva_pec.destino_abate_motivo dm
  JOIN korva_pec.destino_abate d ON d.id_destino_abate = dm.id_destino_abate
  JOIN korva_pec.motivo_desclassificacao m ON m.sigla = dm.motivo_desclassificacao
 WHERE m.sigla = CAST('CAMARA' AS varchar)
   AND d.sigla = CAST('HILTON' AS varchar)
   AND COALESCE(m.ativo, 1) = 1
   AND NOT EXISTS (SELECT 1
                     FROM korva_pec.historico_anomalia h
                    WHERE h.motivo_desclassificacao = CAST('CAMARA' AS varchar)
                      AND h.banda = CAST('A' AS varchar)
                      AND h.id_registro_abate = CAST(:'registro' AS numeric(8,0)));
INSERT INTO korva_pec.historico_anomalia
    (id_historico_anomalia, id_registro_abate, resultado_classificacao, motivo_desclassificacao,
     ponto_controle, banda)
  VALUES (nextval('korva_pec.sq_historico_anomalia'), CAST(:'registro' AS numeric(8,0)), 'NE',
          CAST('CAMARA' AS varchar), COALESCE(CAST('FIN' AS varchar), 'FIN'),
          CAST('A' AS varchar));
-- src/station/Rastreabilidade.cpp (after the commit)
SELECT t.*
  FROM (SELECT r.id_qualidade AS id_acabamento,
               r.id_tipificacao_carcaca AS id_conformacao,
               CASE WHEN EXISTS (SELECT 1 FROM korva_pec.registro_abate_ocorrencia oc
                                  WHERE oc.id_registro_abate = r.id_registro_abate
                                    AND oc.banda IN (CASE banda.nr_banda WHEN 1 THEN 'A' ELSE 'B' END, 'AB'))
                    THEN 1 ELSE 0 END AS id_contusao,
               r.data_abate,
               r.id_tipificacao AS id_destino_abate,
               (CASE banda.nr_banda WHEN 1 THEN r.procedencia_classfinal
                     ELSE COALESCE(r.procedencia_classfinal_b, r.procedencia_classfinal) END
               )::numeric(8,0) AS id_destino_mercado,
               (CASE WHEN r.sexo = 'F' THEN 'F'
                     WHEN upper(e.descricao) LIKE '%INT%' THEN 'MI'
                     ELSE 'MC' END)::varchar(2) AS st_genero_animal,
               COALESCE(NULLIF(pr.cnpj_propriedade, ''), en.cpf_cnpj)::varchar(18) AS st_forn_cpf_cnpj,
               l.sequencia AS id_escala_abate,
               o.codigo_empresa AS id_empresa_abate,
               COALESCE(NULLIF(pr.inscricao_produtor, ''), en.rg_inscricao)::varchar(20) AS st_forn_ie,
               0 AS id_status_integracao,
               banda.nr_banda,
               r.id_idade AS id_maturidade,
               (o.id_ordem_compra_gado || '-' || l.sequencia)::varchar(20) AS nr_lote_abate,
               r.id_raca,
               r.sequencia_abate AS nr_sequencial,
               (min(r.sequencia_abate) OVER () + l.quantidade - 1)::integer AS nr_sequencial_final,
               r.numero_brinco AS st_sisbov,
               r.tag_rfid AS st_chip,
               r.id_registro_abate,
               r.id_lote_abate,
               (CASE WHEN CAST('0' AS integer) = 1 THEN 'S' ELSE 'N' END)::varchar(1) AS in_dif,
               (CASE WHEN CAST('0' AS integer) = 1 THEN -1
                     WHEN banda.nr_banda = 1 THEN cp.peso1
                     ELSE cp.peso2 END)::double precision AS peso,
               ('R' || lpad(r.id_registro_abate::text, 13, '0'))::varchar(14) AS cod_barra_ind
          FROM korva_pec.registro_abate r
         CROSS JOIN (VALUES (1), (2)) AS banda(nr_banda)
          JOIN korva_pec.especie_gado e ON e.id_especie_gado = r.id_especie
          JOIN (SELECT la.id_lote_abate, la.id_ordem_compra_gado, la.numero_lote, la.sequencia,
                       la.id_destino_abate, sum(lc.quantidade) AS quantidade
                  FROM korva_pec.lote_abate la
                  JOIN korva_pec.lote_abate_curral lc ON lc.id_lote_abate = la.id_lote_abate
                 WHERE la.id_lote_abate = CAST(:'lote' AS numeric(8,0))
                 GROUP BY la.id_lote_abate, la.id_ordem_compra_gado, la.numero_lote, la.sequencia,
                          la.id_destino_abate) l ON l.id_lote_abate = r.id_lote_abate
          JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
          JOIN korva_pec.propriedade_rural pr ON pr.id_propriedade_rural = o.id_propriedade_rural
          JOIN korva_ven.entidade en ON en.id_entidade = o.id_entidade_proprietario
          LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
         WHERE r.id_lote_abate = CAST(:'lote' AS numeric(8,0))
           AND r.classificado = 1) t
 WHERE t.id_registro_abate = CAST(:'registro' AS numeric(8,0))
   AND t.nr_banda = CAST('1' AS integer)
 ORDER BY t.nr_banda;
SELECT t.*
  FROM (SELECT r.sequencia_abate AS sequencia,
               l.numero_lote,
               b.carcaca,
               r.data_abate,
               (CASE b.carcaca WHEN 1 THEN cp.peso1 ELSE cp.peso2 END)::double precision AS peso,
               r.id_registro_abate,
               (o.id_ordem_compra_gado || '-' || l.sequencia)::varchar(20) AS id_lote_ecotrace
          FROM korva_pec.registro_abate r
         CROSS JOIN (VALUES (1), (2)) AS b(carcaca)
          JOIN korva_pec.especie_gado e ON e.id_especie_gado = r.id_especie
          JOIN (SELECT la.id_lote_abate, la.id_ordem_compra_gado, la.numero_lote, la.sequencia,
                       la.id_destino_abate, sum(lc.quantidade) AS quantidade
                  FROM korva_pec.lote_abate la
                  JOIN korva_pec.lote_abate_curral lc ON lc.id_lote_abate = la.id_lote_abate
                 WHERE la.id_lote_abate = CAST(:'lote' AS numeric(8,0))
                 GROUP BY la.id_lote_abate, la.id_ordem_compra_gado, la.numero_lote, la.sequencia,
                          la.id_destino_abate) l ON l.id_lote_abate = r.id_lote_abate
          JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado
          JOIN korva_ven.entidade en ON en.id_entidade = o.id_entidade_proprietario
          LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
         WHERE r.id_lote_abate = CAST(:'lote' AS numeric(8,0))) t
 WHERE t.id_registro_abate = CAST(:'registro' AS numeric(8,0))
 ORDER BY t.carcaca;
-- src/traceability/LogEcotrace.cpp (the send's log row)
SELECT korva_mat.pkg_integracao_log_inserir_log_ecotrace('2', to_char(korva.sysdate(), 'DD/MM/YYYY  HH24:MI:SS'),
       'Lote 5281-1 - Sequêncial 12 - Banda 1', '2', 'Executada', '{}',
       '{"success":true,"msg":"EnviaClassificacaoAbate: registro recebido"}',
       'EnviaClassificacaoAbate: registro recebido');

-- ================================================================ labels (src/labels)
select sql       ,novo_layout   from korva_ven.layout_exp l  where l.id_layout_exp = '1'   and l.ativo = 1 ;
SELECT R.ORDEM ORDEM_REGISTRO      ,L.ID_LAYOUT_EXP_CAMPO      ,L.ID_LAYOUT_EXP_REGISTRO      ,L.ORDEM      ,L.TIPO      ,L.FORMATO      ,L.TAMANHO      ,L.CONTEUDO      ,L.NOME  FROM KORVA_VEN.LAYOUT_EXP_CAMPO L  JOIN KORVA_VEN.LAYOUT_EXP_REGISTRO R ON R.ID_LAYOUT_EXP_REGISTRO = L.ID_LAYOUT_EXP_REGISTRO WHERE R.ID_LAYOUT_EXP = '1' ORDER BY R.ORDEM, L.ORDEM;
 select B.RESOLUCAO_IMPRESSORA_ZEBRA    from korva_pcp.parametro_balanca b   where b.codigo_empresa = korva.pkg_korva_get_empresa()     and b.estacao = :'estacao' ;
SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi   FROM KORVA_VEN.LAYOUT_EXP L  WHERE L.ID_LAYOUT_EXP = '2'    AND L.NOVO_LAYOUT = 1 ;
-- The demo layouts' own statements, with the label's values in place of their parameters.
SELECT replace(replace(replace(replace(l.sql,
         ':CRACHA', quote_literal('0112' || to_char(:'hoje'::date, 'DDMMYYYY') || 'A')),
         ':DATA_ABATE', quote_literal(:'hoje') || '::date'),
         ':EMPRESA', '''1'''),
         ':BANDA', '''A''')
  FROM korva_ven.layout_exp l
 WHERE l.id_layout_exp IN (1, 2)
 ORDER BY l.id_layout_exp \gexec
SELECT korva_ven.pkg_layout_exp_setar_data_utilizacao('1');
SELECT korva_pec.registro_abate_registrar_impressao('0112' || to_char(:'hoje'::date, 'DDMMYYYY') || 'A', '0', '1', :'hoje'::date);
SELECT korva_pec.registro_abate_registrar_impressao('0112' || to_char(:'hoje'::date, 'DDMMYYYY') || 'A', '1', '1', :'hoje'::date);
-- src/station/ClassificacaoFinalSegundaVia.cpp
SELECT r.cracha
  FROM korva_pec.registro_abate r
 WHERE r.classificado = 1
   AND r.data_classificacao IS NOT NULL
   AND r.data_abate = CAST(:'hoje'::date AS timestamp)
   AND r.codigo_empresa = CAST('1' AS numeric(5,0))
   AND substr(r.cracha, 1, length(CAST('0112' AS varchar))) = CAST('0112' AS varchar)
 ORDER BY r.cracha
 LIMIT 1;
-- src/station/Estorno.cpp
SELECT korva_pec.pkg_registro_abate_estornar_classificacao_final(
         CAST(:'registro_b' AS double precision), CAST('A' AS varchar));

ROLLBACK;
