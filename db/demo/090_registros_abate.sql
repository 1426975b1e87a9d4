-- Today's 40 slaughter records (sequences 1-40, all of company 1), yesterday's six,
-- their quality occurrences and anomaly history, and the stock positions of the labelled
-- carcasses. Company 2's records are in 095.
--
-- Badge codes. The badge of sequence n is 100 + n written with four digits (sequence 1
-- wears badge 0101, sequence 40 badge 0140); CRACHA holds badge, "/" and sequence
-- ("0101/1"). The label printed on each half carries the 13-character code the station
-- reads: badge, slaughter date as DDMMYYYY, band ("0112" || to_char(current_date,
-- 'DDMMYYYY') || 'A' is band A of sequence 12).
--
-- State at load time (the station classifies each half apart):
--   sequences 1-10  both halves classified this morning (06:00 to 06:28; when loaded before
--                   07:00, from an hour before the load), labels printed;
--                   1-6 on rail C01 TRILHO 01 and weighed (6 only band A), 7-8 on
--                   C01 TRILHO 02 and 9-10 on C01 TRILHO 04 waiting for the scale
--   sequence 11     band A classified at 06:30 (when loaded before 07:00, half an hour before
--                   the load), the latest reading: the station expects band B of sequence 11
--                   (badge 0111) next, then any band A
--   sequences 12-40 not classified
--   4   band A bruised at the DIF line (LISTA GERAL), band B kept in the Hilton quota
--   9   classified with 4 teeth: out of the Hilton chronology, downgraded to UE
--   15  abscess found at the DIF line: both halves downgraded to the domestic market
--   16  its animal document says 31 months where the first control point saw 2 teeth
-- Lot 3187 has camera grades (id_classificacao_auto); lot 3188 has none.

INSERT INTO korva_pec.registro_abate (
  id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, data_abate, cracha,
  id_especie, sexo, id_raca, id_idade, id_dia, numero_brinco, tag_rfid, id_linha_producao,
  procedencia_final, procedencia_final_b, procedencia_classfinal, procedencia_classfinal_b,
  id_classificacao_auto, id_classificacao_auto_b,
  motivo_desclassificacao,
  classificado, classificado_banda_b, ultima_banda_classificada,
  usuario_classificacao, data_classificacao, usuario_class_banda_b, data_class_banda_b,
  classificado_dif, classificado_dif_banda_b,
  id_tipificacao, id_qualidade, id_tipificacao_carcaca, id_tipificacao_b, id_qualidade_b,
  id_endereco_almoxarifado, id_endereco_almoxarifado_b, id_carcaca_pesagem, id_nomenclatura_abate,
  ultimo_ponto_atualizado, imprimiu, procedencia_impressao, procedencia_impressao_b)
SELECT a.seq,
       1,
       a.lote,
       a.seq,
       current_date::timestamp(0),
       lpad((100 + a.seq)::text, 4, '0') || '/' || a.seq,
       a.especie,
       a.sexo,
       a.raca,
       COALESCE(c.idade, a.idade),
       a.dia,
       CASE WHEN a.lote = 1 THEN '1055104312' || lpad(a.seq::text, 4, '0') || (a.seq % 10) END,
       CASE WHEN a.lote = 1 THEN '982000' || lpad((412733100 + a.seq)::text, 9, '0') END,
       1,
       a.proc_a, a.proc_b, a.proc_a, a.proc_b,
       CASE WHEN a.lote = 1 THEN COALESCE(c.qual_a, 2 + a.seq % 3) * 10 END,
       CASE WHEN a.lote = 1 THEN COALESCE(c.qual_b, c.qual_a, 2 + a.seq % 3) * 10 END,
       a.motivo,
       CASE WHEN c.seq IS NULL THEN 0 ELSE 1 END,
       CASE WHEN c.qual_b IS NULL THEN 0 ELSE 1 END,
       CASE WHEN c.qual_b IS NOT NULL THEN 'B' WHEN c.seq IS NOT NULL THEN 'A' END,
       CASE WHEN c.seq IS NOT NULL THEN 'OPERADOR' END,
       h.inicio + make_interval(mins => (c.seq - 1) * 3),
       CASE WHEN c.qual_b IS NOT NULL THEN 'OPERADOR' END,
       CASE WHEN c.qual_b IS NOT NULL
            THEN h.inicio + make_interval(mins => (c.seq - 1) * 3 + 1) END,
       0, 0,
       c.tip_a, c.qual_a, c.tipcarc, c.tip_b, c.qual_b,
       c.end_a, c.end_b, c.pesagem,
       (SELECT n.id_nomenclatura_abate
          FROM korva_pec.nomenclatura_abate n
          JOIN korva_pec.carcaca_pesagem cp ON cp.id_classificacao_pesagem = n.id_classificacao_pesagem
          JOIN korva_pec.raca rc ON rc.id_raca = a.raca AND rc.controla_classificacao_raca = 1
         WHERE cp.id_carcaca_pesagem = c.pesagem
           AND n.codigo_empresa = 1
           AND n.id_especie_gado = a.especie
           AND n.id_idade = COALESCE(c.idade, a.idade)
           AND n.id_qualidade_carcaca = c.qual_a),
       CASE WHEN c.seq IS NOT NULL THEN 'FIN' END,
       CASE WHEN c.seq IS NOT NULL THEN 1 ELSE 0 END,
       CASE WHEN c.seq IS NOT NULL THEN a.proc_a END,
       CASE WHEN c.qual_b IS NOT NULL THEN a.proc_b END
  FROM (VALUES
         -- seq, lot, species, sex, breed, age band, DIA, procedence A, B, reason
         -- lot 3187: 1 BOI CASTRADO, 2 BOI INTEIRO; breeds 1 NELORE, 2 ANGUS, 3 ANGUS X NELORE
         ( 1, 1, 1, 'M', 1, 2,  1, 1, 1, NULL),
         ( 2, 1, 1, 'M', 1, 2,  2, 1, 1, NULL),
         ( 3, 1, 1, 'M', 3, 3,  3, 1, 1, NULL),
         ( 4, 1, 1, 'M', 1, 2,  4, 4, 1, 'CONTUSAO'),
         ( 5, 1, 2, 'M', 1, 3,  5, 1, 1, NULL),
         ( 6, 1, 1, 'M', 1, 2,  6, 1, 1, NULL),
         ( 7, 1, 1, 'M', 1, 2,  7, 1, 1, NULL),
         ( 8, 1, 1, 'M', 3, 3,  8, 1, 1, NULL),
         ( 9, 1, 1, 'M', 1, 2,  9, 2, 2, 'CRONOL'),
         (10, 1, 1, 'M', 1, 2, 10, 1, 1, NULL),
         (11, 1, 1, 'M', 2, 3, 11, 1, 1, NULL),
         (12, 1, 2, 'M', 1, 3, 12, 1, 1, NULL),
         (13, 1, 1, 'M', 1, 2, 13, 1, 1, NULL),
         (14, 1, 1, 'M', 3, 2, 14, 1, 1, NULL),
         (15, 1, 1, 'M', 1, 3, 15, 5, 5, 'ABSCESSO'),
         (16, 1, 1, 'M', 1, 2, 16, 1, 1, NULL),
         (17, 1, 1, 'M', 1, 2, 17, 1, 1, NULL),
         (18, 1, 2, 'M', 1, 3, 18, 1, 1, NULL),
         (19, 1, 1, 'M', 1, 2, 19, 1, 1, NULL),
         (20, 1, 1, 'M', 3, 2, 20, 1, 1, NULL),
         (21, 1, 1, 'M', 1, 2, 21, 1, 1, NULL),
         (22, 1, 1, 'M', 1, 2, 22, 1, 1, NULL),
         -- lot 3188: 4 VACA, 5 NOVILHA; breeds 1 NELORE, 4 GIROLANDO, 5 SEM RAÇA DEFINIDA
         (23, 2, 4, 'F', 1, 4, NULL, 5, 5, NULL),
         (24, 2, 4, 'F', 5, 5, NULL, 5, 5, NULL),
         (25, 2, 4, 'F', 1, 4, NULL, 5, 5, NULL),
         (26, 2, 4, 'F', 4, 5, NULL, 5, 5, NULL),
         (27, 2, 4, 'F', 1, 3, NULL, 5, 5, NULL),
         (28, 2, 4, 'F', 5, 4, NULL, 5, 5, NULL),
         (29, 2, 4, 'F', 1, 5, NULL, 5, 5, NULL),
         (30, 2, 4, 'F', 1, 4, NULL, 5, 5, NULL),
         (31, 2, 4, 'F', 4, 5, NULL, 5, 5, NULL),
         (32, 2, 4, 'F', 1, 4, NULL, 5, 5, NULL),
         (33, 2, 4, 'F', 5, 3, NULL, 5, 5, NULL),
         (34, 2, 4, 'F', 1, 5, NULL, 5, 5, NULL),
         (35, 2, 5, 'F', 1, 2, NULL, 5, 5, NULL),
         (36, 2, 5, 'F', 1, 2, NULL, 5, 5, NULL),
         (37, 2, 5, 'F', 5, 3, NULL, 5, 5, NULL),
         (38, 2, 5, 'F', 1, 2, NULL, 5, 5, NULL),
         (39, 2, 5, 'F', 1, 3, NULL, 5, 5, NULL),
         (40, 2, 5, 'F', 4, 2, NULL, 5, 5, NULL))
       AS a(seq, lote, especie, sexo, raca, idade, dia, proc_a, proc_b, motivo)
  LEFT JOIN (VALUES
         -- seq, typification A, B, quality A, B, conformation, address A, B, weighing,
         -- age band chosen at the station
         ( 1, 1, 1,    3, 3,    2, 1, 1,    1,    NULL),
         ( 2, 1, 1,    4, 4,    1, 1, 1,    2,    NULL),
         ( 3, 1, 1,    3, 3,    2, 1, 1,    3,    NULL),
         ( 4, 3, 1,    2, 3,    3, 1, 1,    4,    NULL),
         ( 5, 1, 1,    3, 3,    2, 1, 1,    5,    NULL),
         ( 6, 1, 1,    3, 2,    2, 1, 1,    6,    NULL),
         ( 7, 1, 1,    4, 4,    1, 2, 2,    NULL, NULL),
         ( 8, 1, 1,    3, 3,    2, 2, 2,    NULL, NULL),
         ( 9, 1, 1,    3, 3,    2, 11, 11,  NULL, 3),
         (10, 1, 1,    2, 2,    3, 11, 11,  NULL, NULL),
         (11, 1, NULL, 3, NULL, 2, 2, NULL, NULL, NULL))
       AS c(seq, tip_a, tip_b, qual_a, qual_b, tipcarc, end_a, end_b, pesagem, idade)
    ON c.seq = a.seq
  -- The morning's first classification: 06:00, or an hour before the load when the plant is
  -- loaded earlier than 07:00, so that no classification lies ahead of the clock (the station
  -- takes the newest one as the last reading).
  CROSS JOIN (SELECT LEAST(current_date + time '06:00', localtimestamp(0) - interval '1 hour') AS inicio) AS h;

-- Yesterday's six records (lot 3186, sequences 1-6 of yesterday, company 1): badges 0201
-- to 0206 ("0201/1"), so that no badge of yesterday is one of today's. Both halves were
-- classified yesterday between 06:00 and 06:16 on C01 TRILHO 01 (chamber 1, released
-- since: see 030), weighed (weighings 9-14) and labelled; the newest is band B of
-- sequence 6 at 06:16. The station's start-up takes its choices (species, destination,
-- typification, quality, age band) from today's highest classified sequence, else from
-- yesterday's: with nothing classified today it shows sequence 6 of yesterday (the day
-- after loading, the rows loaded as today's are yesterday's and it shows their 11).
INSERT INTO korva_pec.registro_abate (
  id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, data_abate, cracha,
  id_especie, sexo, id_raca, id_idade, id_linha_producao,
  procedencia_final, procedencia_final_b, procedencia_classfinal, procedencia_classfinal_b,
  classificado, classificado_banda_b, ultima_banda_classificada,
  usuario_classificacao, data_classificacao, usuario_class_banda_b, data_class_banda_b,
  classificado_dif, classificado_dif_banda_b,
  id_tipificacao, id_qualidade, id_tipificacao_carcaca, id_tipificacao_b, id_qualidade_b,
  id_endereco_almoxarifado, id_endereco_almoxarifado_b, id_carcaca_pesagem, id_nomenclatura_abate,
  ultimo_ponto_atualizado, imprimiu, procedencia_impressao, procedencia_impressao_b)
SELECT 40 + y.seq,
       1,
       3,
       y.seq,
       (current_date - 1)::timestamp(0),
       lpad((200 + y.seq)::text, 4, '0') || '/' || y.seq,
       1, 'M', y.raca, y.idade, 1,
       2, 2, 2, 2,
       1, 1, 'B',
       'OPERADOR', (current_date - 1) + time '06:00' + make_interval(mins => (y.seq - 1) * 3),
       'OPERADOR', (current_date - 1) + time '06:00' + make_interval(mins => (y.seq - 1) * 3 + 1),
       0, 0,
       1, y.qual, y.tipcarc, 1, y.qual,
       1, 1, 8 + y.seq,
       (SELECT n.id_nomenclatura_abate
          FROM korva_pec.nomenclatura_abate n
          JOIN korva_pec.carcaca_pesagem cp ON cp.id_classificacao_pesagem = n.id_classificacao_pesagem
          JOIN korva_pec.raca rc ON rc.id_raca = y.raca AND rc.controla_classificacao_raca = 1
         WHERE cp.id_carcaca_pesagem = 8 + y.seq
           AND n.codigo_empresa = 1
           AND n.id_especie_gado = 1
           AND n.id_idade = y.idade
           AND n.id_qualidade_carcaca = y.qual),
       'FIN', 1, 2, 2
  FROM (VALUES
         -- seq, breed (1 NELORE, 3 ANGUS X NELORE), age band, quality, conformation
         (1, 1, 2, 3, 2),
         (2, 1, 2, 4, 1),
         (3, 3, 2, 2, 3),
         (4, 1, 3, 4, 1),
         (5, 1, 2, 3, 2),
         (6, 3, 2, 3, 2))
       AS y(seq, raca, idade, qual, tipcarc);

-- The scale copied the classification of the records it weighed (both halves of the
-- same carcass: band B quality and typification last, as the station writes them).
UPDATE korva_pec.carcaca_pesagem cp
   SET id_especie_gado            = r.id_especie,
       id_tipificacao_gado        = r.id_tipificacao,
       id_tipificacao_gado_b      = r.id_tipificacao_b,
       id_tipificacao_carcaca     = r.id_tipificacao_carcaca,
       id_qualidade_carcaca       = COALESCE(r.id_qualidade_b, r.id_qualidade),
       id_endereco_almoxarifado   = r.id_endereco_almoxarifado,
       id_endereco_almoxarifado_b = r.id_endereco_almoxarifado_b,
       codigo_almoxarifado        = 10,
       id_idade                   = r.id_idade
  FROM korva_pec.registro_abate r
 WHERE r.id_carcaca_pesagem = cp.id_carcaca_pesagem;

-- Quality occurrences noted at the final classification.
INSERT INTO korva_pec.registro_abate_ocorrencia (
  id_registro_abate_ocorrencia, id_registro_abate, id_ocorrencia_qualidade, banda)
VALUES
  (1, 4, 1, 'A'),   -- CONTUSAO on band A of sequence 4
  (2, 8, 2, 'B');   -- HEMATOMA on band B of sequence 8

-- Anomaly history: the DIF line's findings and the chronology finding of sequence 9.
INSERT INTO korva_pec.historico_anomalia (
  id_historico_anomalia, id_registro_abate, resultado_classificacao, motivo_desclassificacao,
  ponto_controle, banda)
VALUES
  (1,  4, 'NE', 'CONTUSAO', 'DIF', 'A'),
  (2, 15, 'NE', 'ABSCESSO', 'DIF', 'AB'),
  (3,  9, 'NE', 'CRONOL',   'FIN', 'A');

-- Stock positions of the weighed and labelled carcasses (one per weighing). Yesterday's
-- were released for exit with their chamber.
INSERT INTO korva.posicao_etiqueta (id_carcaca_pesagem, tipo, data_abate, liberado_saida)
SELECT cp.id_carcaca_pesagem, 'G', r.data_abate,
       CASE WHEN r.data_abate < current_date THEN 1 ELSE 0 END
  FROM korva_pec.carcaca_pesagem cp
  JOIN korva_pec.registro_abate r ON r.id_carcaca_pesagem = cp.id_carcaca_pesagem
 ORDER BY cp.id_carcaca_pesagem;
