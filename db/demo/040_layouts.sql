-- Label layouts of the classification label, and the printer graphics they use.
--
--   1 field-list layout (novo_layout 0): the plant's classification label. Records are
--     output lines; constant fields carry the ZPL commands, variable fields name a
--     column of the layout's statement in CONTEUDO, with a TO_CHAR format and a width.
--     Written in the single-byte code page, hence ^CI27 (Zebra code page 1252).
--   2 template layout (novo_layout 1): the same label as one ZPL text per resolution
--     (203 and 300 dpi; 600 dpi not drawn), UTF-8 (^CI28), with <<COLUMN>> placeholders
--     and one <<UNICODE COLUMN>> placeholder fed with UTF-16LE hexadecimal text.
--   3 an old field-list layout, inactive.
--
-- The statements follow the layout contract: they bind :CRACHA, :DATA_ABATE, :EMPRESA
-- and :BANDA, and return one row per label: one per piece (ORIGEM 1 traseiro,
-- 2 ponta de agulha, 3 dianteiro) of each half asked for (:BANDA 'A', 'B' or 'AB').
-- ORIGEM is unquoted (the engine filters on it unquoted); every data column is quoted
-- in the upper case that CONTEUDO and the placeholders use, and cast to a type the
-- label engine renders (numeric(p,0) with p 5-8, numeric(p,s), timestamp(0), varchar(n)).
-- Every bind is CAST: the blank label binds them as typed NULLs (CRACHA as an integer).
-- With :CRACHA NULL (the blank label) the statement still returns the rows of band A,
-- with every data column NULL, so that the constant texts print; :BANDA NULL reads 'A'.

-- Printer graphics: the plant's logo, sent to the printers with "Carregar GRF".
INSERT INTO korva_pcp.pacote_grf (id_pacote_grf, descricao) VALUES
  (1, 'LOGOTIPO FRIGORÍFICO SANTA ROSA');

INSERT INTO korva_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo) VALUES
  (1, 1, 'LOGO.GRF',
   '~DGR:LOGO.GRF,256,8,FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFC000000000000003C000000000000003C000000000000003C000000000000003C000000180000003C0000007E0000003C000001FF8000003C000007E7E000003C00001F81F800003C00007E007E00003C0001F8001F80003C0007E00007E0003C001F800001F8003C007E0000007E003C007E0000007E003C001F800001F8003C0007E00007E0003C0001F8001F80003C00007E007E00003C00001F81F800003C000007E7E000003C000001FF8000003C0000007E0000003C000000180000003C000000000000003C000000000000003C000000000000003C000000000000003FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF');

INSERT INTO korva_ven.layout_exp (
  id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta, layout_etiqueta_300dpi,
  layout_etiqueta_600dpi, data_utilizacao)
VALUES (1, 'ETIQUETA CLASSIFICAÇÃO CARCAÇA 100X80 (CAMPOS)', 1, 0,
$sql$
SELECT p.origem::numeric(8,0)                                       AS origem,
       c.cgc::varchar(20)                                           AS "EMPRESA_CNPJ",
       p.peca::varchar(20)                                          AS "PECA",
       c.numero_lote::numeric(8,0)                                  AS "NUMERO_LOTE",
       c.sequencia_lote::numeric(6,0)                               AS "SEQUENCIA_LOTE",
       c.sequencia_abate::numeric(6,0)                              AS "SEQUENCIA_ABATE",
       c.data_abate::timestamp(0)                                   AS "DATA_ABATE",
       c.cracha::varchar(4)                                         AS "CRACHA",
       (CASE WHEN c.id_registro_abate IS NOT NULL THEN b.banda END)::varchar(1)
                                                                    AS "BANDA",
       c.especie::varchar(60)                                       AS "ESPECIE",
       c.idade::varchar(60)                                         AS "IDADE",
       (CASE b.banda WHEN 'B' THEN COALESCE(c.destino_b, c.destino) ELSE c.destino END)::varchar(60)
                                                                    AS "DESTINO",
       c.tipificacao::varchar(60)                                   AS "TIPIFICACAO",
       (CASE b.banda WHEN 'B' THEN COALESCE(c.qualidade_b, c.qualidade) ELSE c.qualidade END)::varchar(60)
                                                                    AS "QUALIDADE",
       (CASE b.banda WHEN 'B' THEN c.procedencia_b ELSE c.procedencia END)::varchar(10)
                                                                    AS "PROCEDENCIA",
       (CASE b.banda WHEN 'B' THEN COALESCE(c.endereco_b, c.endereco) ELSE c.endereco END)::varchar(60)
                                                                    AS "ENDERECO",
       (CASE b.banda WHEN 'B' THEN c.peso2 ELSE c.peso1 END)::numeric(10,2)
                                                                    AS "PESO",
       c.numero_brinco::varchar(30)                                 AS "SISBOV",
       (c.cracha || to_char(c.data_abate, 'DDMMYYYY') || b.banda)::varchar(13)
                                                                    AS "COD_BARRAS"
  FROM (VALUES (1, 'TRASEIRO'), (2, 'PONTA DE AGULHA'), (3, 'DIANTEIRO')) AS p(origem, peca)
 CROSS JOIN (VALUES ('A'), ('B')) AS b(banda)
  LEFT JOIN (SELECT r.id_registro_abate,
                    e.cgc,
                    l.numero_lote,
                    l.sequencia            AS sequencia_lote,
                    r.sequencia_abate,
                    r.data_abate,
                    substr(r.cracha, 1, 4) AS cracha,
                    es.descricao           AS especie,
                    i.descricao            AS idade,
                    tg.descricao           AS destino,
                    tgb.descricao          AS destino_b,
                    tc.descricao           AS tipificacao,
                    q.descricao            AS qualidade,
                    qb.descricao           AS qualidade_b,
                    d.sigla                AS procedencia,
                    d.descricao            AS procedencia_descricao,
                    db.sigla               AS procedencia_b,
                    db.descricao           AS procedencia_descricao_b,
                    ea.descricao           AS endereco,
                    eb.descricao           AS endereco_b,
                    cp.peso1,
                    cp.peso2,
                    r.numero_brinco
               FROM korva_pec.registro_abate r
               JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
               JOIN korva_fis.empresa e ON e.codigo_empresa = r.codigo_empresa
               LEFT JOIN korva_pec.especie_gado es ON es.id_especie_gado = r.id_especie
               LEFT JOIN korva_pec.idade i ON i.id_idade = r.id_idade
               LEFT JOIN korva_pec.tipificacao_gado tg ON tg.id_tipificacao_gado = r.id_tipificacao
               LEFT JOIN korva_pec.tipificacao_gado tgb ON tgb.id_tipificacao_gado = r.id_tipificacao_b
               LEFT JOIN korva_pec.tipificacao_carcaca tc ON tc.id_tipificacao_carcaca = r.id_tipificacao_carcaca
               LEFT JOIN korva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = r.id_qualidade
               LEFT JOIN korva_pec.qualidade_carcaca qb ON qb.id_qualidade_carcaca = r.id_qualidade_b
               LEFT JOIN korva_pec.destino_abate d
                      ON d.id_destino_abate = COALESCE(r.procedencia_final, l.id_destino_abate)
               LEFT JOIN korva_pec.destino_abate db
                      ON db.id_destino_abate = COALESCE(r.procedencia_final_b, r.procedencia_final,
                                                        l.id_destino_abate)
               LEFT JOIN korva_mat.endereco_almoxarifado ea
                      ON ea.id_endereco_almoxarifado = r.id_endereco_almoxarifado
               LEFT JOIN korva_mat.endereco_almoxarifado eb
                      ON eb.id_endereco_almoxarifado = r.id_endereco_almoxarifado_b
               LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
              WHERE r.data_abate = CAST(:DATA_ABATE AS timestamp(0))
                AND r.codigo_empresa = CAST(:EMPRESA AS numeric(5,0))
                AND substr(r.cracha, 1, 4) = substr(CAST(:CRACHA AS varchar(30)), 1, 4)) AS c
         ON true
 WHERE (c.id_registro_abate IS NOT NULL OR CAST(:CRACHA AS varchar(30)) IS NULL)
   AND COALESCE(NULLIF(CAST(:BANDA AS varchar(2)), ''), 'A') IN ('AB', b.banda)
 ORDER BY b.banda, p.origem
$sql$,
        NULL, NULL, NULL, NULL);

INSERT INTO korva_ven.layout_exp (
  id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta, layout_etiqueta_300dpi,
  layout_etiqueta_600dpi, data_utilizacao)
VALUES (2, 'ETIQUETA CLASSIFICAÇÃO CARCAÇA 100X80 (ZPL)', 1, 1,
$sql$
SELECT p.origem::numeric(8,0)                                       AS origem,
       c.cgc::varchar(20)                                           AS "EMPRESA_CNPJ",
       p.peca::varchar(20)                                          AS "PECA",
       c.numero_lote::numeric(8,0)                                  AS "NUMERO_LOTE",
       c.sequencia_lote::numeric(6,0)                               AS "SEQUENCIA_LOTE",
       c.sequencia_abate::numeric(6,0)                              AS "SEQUENCIA_ABATE",
       to_char(c.data_abate, 'DD/MM/YYYY')::varchar(10)             AS "DATA_ABATE",
       c.cracha::varchar(4)                                         AS "CRACHA",
       (CASE WHEN c.id_registro_abate IS NOT NULL THEN b.banda END)::varchar(1)
                                                                    AS "BANDA",
       c.especie::varchar(60)                                       AS "ESPECIE",
       c.idade::varchar(60)                                         AS "IDADE",
       (CASE b.banda WHEN 'B' THEN COALESCE(c.destino_b, c.destino) ELSE c.destino END)::varchar(60)
                                                                    AS "DESTINO",
       c.tipificacao::varchar(60)                                   AS "TIPIFICACAO",
       (CASE b.banda WHEN 'B' THEN COALESCE(c.qualidade_b, c.qualidade) ELSE c.qualidade END)::varchar(60)
                                                                    AS "QUALIDADE",
       (CASE b.banda WHEN 'B' THEN c.procedencia_b ELSE c.procedencia END)::varchar(10)
                                                                    AS "PROCEDENCIA",
       (SELECT upper(string_agg(lpad(to_hex(ascii(s.ch) % 256), 2, '0')
                                || lpad(to_hex(ascii(s.ch) / 256), 2, '0'), '' ORDER BY s.n))
          FROM regexp_split_to_table(CASE b.banda WHEN 'B' THEN c.procedencia_descricao_b
                                                  ELSE c.procedencia_descricao END, '')
               WITH ORDINALITY AS s(ch, n))::varchar(240)           AS "PROCEDENCIA_HEX",
       (CASE b.banda WHEN 'B' THEN COALESCE(c.endereco_b, c.endereco) ELSE c.endereco END)::varchar(60)
                                                                    AS "ENDERECO",
       replace(to_char(CASE b.banda WHEN 'B' THEN c.peso2 ELSE c.peso1 END, 'FM99990.00'), '.', ',')::varchar(12)
                                                                    AS "PESO",
       c.numero_brinco::varchar(30)                                 AS "SISBOV",
       (c.cracha || to_char(c.data_abate, 'DDMMYYYY') || b.banda)::varchar(13)
                                                                    AS "COD_BARRAS"
  FROM (VALUES (1, 'TRASEIRO'), (2, 'PONTA DE AGULHA'), (3, 'DIANTEIRO')) AS p(origem, peca)
 CROSS JOIN (VALUES ('A'), ('B')) AS b(banda)
  LEFT JOIN (SELECT r.id_registro_abate,
                    e.cgc,
                    l.numero_lote,
                    l.sequencia            AS sequencia_lote,
                    r.sequencia_abate,
                    r.data_abate,
                    substr(r.cracha, 1, 4) AS cracha,
                    es.descricao           AS especie,
                    i.descricao            AS idade,
                    tg.descricao           AS destino,
                    tgb.descricao          AS destino_b,
                    tc.descricao           AS tipificacao,
                    q.descricao            AS qualidade,
                    qb.descricao           AS qualidade_b,
                    d.sigla                AS procedencia,
                    d.descricao            AS procedencia_descricao,
                    db.sigla               AS procedencia_b,
                    db.descricao           AS procedencia_descricao_b,
                    ea.descricao           AS endereco,
                    eb.descricao           AS endereco_b,
                    cp.peso1,
                    cp.peso2,
                    r.numero_brinco
               FROM korva_pec.registro_abate r
               JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate
               JOIN korva_fis.empresa e ON e.codigo_empresa = r.codigo_empresa
               LEFT JOIN korva_pec.especie_gado es ON es.id_especie_gado = r.id_especie
               LEFT JOIN korva_pec.idade i ON i.id_idade = r.id_idade
               LEFT JOIN korva_pec.tipificacao_gado tg ON tg.id_tipificacao_gado = r.id_tipificacao
               LEFT JOIN korva_pec.tipificacao_gado tgb ON tgb.id_tipificacao_gado = r.id_tipificacao_b
               LEFT JOIN korva_pec.tipificacao_carcaca tc ON tc.id_tipificacao_carcaca = r.id_tipificacao_carcaca
               LEFT JOIN korva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = r.id_qualidade
               LEFT JOIN korva_pec.qualidade_carcaca qb ON qb.id_qualidade_carcaca = r.id_qualidade_b
               LEFT JOIN korva_pec.destino_abate d
                      ON d.id_destino_abate = COALESCE(r.procedencia_final, l.id_destino_abate)
               LEFT JOIN korva_pec.destino_abate db
                      ON db.id_destino_abate = COALESCE(r.procedencia_final_b, r.procedencia_final,
                                                        l.id_destino_abate)
               LEFT JOIN korva_mat.endereco_almoxarifado ea
                      ON ea.id_endereco_almoxarifado = r.id_endereco_almoxarifado
               LEFT JOIN korva_mat.endereco_almoxarifado eb
                      ON eb.id_endereco_almoxarifado = r.id_endereco_almoxarifado_b
               LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem
              WHERE r.data_abate = CAST(:DATA_ABATE AS timestamp(0))
                AND r.codigo_empresa = CAST(:EMPRESA AS numeric(5,0))
                AND substr(r.cracha, 1, 4) = substr(CAST(:CRACHA AS varchar(30)), 1, 4)) AS c
         ON true
 WHERE (c.id_registro_abate IS NOT NULL OR CAST(:CRACHA AS varchar(30)) IS NULL)
   AND COALESCE(NULLIF(CAST(:BANDA AS varchar(2)), ''), 'A') IN ('AB', b.banda)
 ORDER BY b.banda, p.origem
$sql$,
$zpl$^XA
^CI28
^PW800
^LL640
^LH0,0
^FO20,15^GB760,610,3^FS
^FO40,35^A0N,30,30^FDFRIGORÍFICO SANTA ROSA DO ARAGUAIA LTDA^FS
^FO40,72^A0N,22,22^FDCNPJ <<EMPRESA_CNPJ>>   SIF 4127^FS
^FO40,105^A0N,28,28^FDCARCAÇA BOVINA RESFRIADA - <<PECA>>^FS
^FO40,150^A0N,26,26^FDLOTE <<NUMERO_LOTE>>  ESCALA <<SEQUENCIA_LOTE>>  SEQ. ABATE <<SEQUENCIA_ABATE>>^FS
^FO40,185^A0N,26,26^FDABATE <<DATA_ABATE>>  CRACHÁ <<CRACHA>>  BANDA <<BANDA>>^FS
^FO40,230^A0N,26,26^FDGÊNERO <<ESPECIE>>  IDADE <<IDADE>>^FS
^FO40,265^A0N,26,26^FDDESTINO <<DESTINO>>^FS
^FO40,300^A0N,26,26^FDPROCEDÊNCIA <<UNICODE PROCEDENCIA_HEX>> (<<PROCEDENCIA>>)^FS
^FO40,335^A0N,26,26^FDCONFORMAÇÃO <<TIPIFICACAO>>  ACABAMENTO <<QUALIDADE>>^FS
^FO40,370^A0N,26,26^FDENDEREÇO <<ENDERECO>>  PESO KG <<PESO>>^FS
^FO40,405^A0N,22,22^FDSISBOV <<SISBOV>>^FS
^FO110,445^BY3^BCN,100,Y,N,N^FD<<COD_BARRAS>>^FS
^FO640,560^XGR:LOGO.GRF,1,1^FS
^XZ
$zpl$,
$zpl$^XA
^CI28
^PW1200
^LL960
^LH0,0
^FO30,22^GB1140,915,4^FS
^FO60,52^A0N,45,45^FDFRIGORÍFICO SANTA ROSA DO ARAGUAIA LTDA^FS
^FO60,108^A0N,33,33^FDCNPJ <<EMPRESA_CNPJ>>   SIF 4127^FS
^FO60,158^A0N,42,42^FDCARCAÇA BOVINA RESFRIADA - <<PECA>>^FS
^FO60,225^A0N,39,39^FDLOTE <<NUMERO_LOTE>>  ESCALA <<SEQUENCIA_LOTE>>  SEQ. ABATE <<SEQUENCIA_ABATE>>^FS
^FO60,278^A0N,39,39^FDABATE <<DATA_ABATE>>  CRACHÁ <<CRACHA>>  BANDA <<BANDA>>^FS
^FO60,345^A0N,39,39^FDGÊNERO <<ESPECIE>>  IDADE <<IDADE>>^FS
^FO60,398^A0N,39,39^FDDESTINO <<DESTINO>>^FS
^FO60,450^A0N,39,39^FDPROCEDÊNCIA <<UNICODE PROCEDENCIA_HEX>> (<<PROCEDENCIA>>)^FS
^FO60,502^A0N,39,39^FDCONFORMAÇÃO <<TIPIFICACAO>>  ACABAMENTO <<QUALIDADE>>^FS
^FO60,555^A0N,39,39^FDENDEREÇO <<ENDERECO>>  PESO KG <<PESO>>^FS
^FO60,608^A0N,33,33^FDSISBOV <<SISBOV>>^FS
^FO165,668^BY4^BCN,150,Y,N,N^FD<<COD_BARRAS>>^FS
^FO960,840^XGR:LOGO.GRF,1,1^FS
^XZ
$zpl$,
        NULL, NULL);

-- Retired two years ago; kept so that its inactivity can be seen on the screen.
INSERT INTO korva_ven.layout_exp (
  id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta, layout_etiqueta_300dpi,
  layout_etiqueta_600dpi, data_utilizacao)
VALUES (3, 'ETIQUETA CARCAÇA ANTIGA 100X60', 0, 0,
$sql$
SELECT 1::numeric(8,0) AS origem,
       r.sequencia_abate::numeric(6,0) AS "SEQUENCIA_ABATE"
  FROM korva_pec.registro_abate r
 WHERE r.data_abate = CAST(:DATA_ABATE AS timestamp(0))
   AND r.codigo_empresa = CAST(:EMPRESA AS numeric(5,0))
   AND substr(r.cracha, 1, 4) = substr(CAST(:CRACHA AS varchar(30)), 1, 4)
$sql$,
        NULL, NULL, NULL, (current_date - 730)::timestamp(0));

-- Records (output lines) of the field-list layout: one per ORDEM.
INSERT INTO korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem)
SELECT o, 1, o FROM generate_series(1, 15) AS o;

-- Fields. A constant's width is its own length, so RPAD never cuts it.
INSERT INTO korva_ven.layout_exp_campo (
  id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, formato, tamanho, nome)
SELECT row_number() OVER (ORDER BY f.registro, f.ordem),
       f.registro, f.ordem, f.tipo, f.conteudo, f.formato,
       COALESCE(f.tamanho, char_length(f.conteudo)), f.nome
  FROM (VALUES
  ( 1, 1, 'C', '^XA^CI27^PW800^LL640^LH0,0', NULL, NULL, 'Início'),
  ( 2, 1, 'C', '^FO20,15^GB760,610,3^FS', NULL, NULL, 'Moldura'),
  ( 3, 1, 'C', '^FO40,35^A0N,30,30^FDFRIGORÍFICO SANTA ROSA DO ARAGUAIA LTDA^FS', NULL, NULL, 'Razão social'),
  ( 4, 1, 'C', '^FO40,72^A0N,22,22^FDCNPJ ', NULL, NULL, 'Rótulo CNPJ'),
  ( 4, 2, 'V', 'EMPRESA_CNPJ', NULL, 18, 'CNPJ'),
  ( 4, 3, 'C', '   SIF 4127^FS', NULL, NULL, 'SIF'),
  ( 5, 1, 'C', '^FO40,105^A0N,28,28^FDCARCAÇA BOVINA RESFRIADA - ', NULL, NULL, 'Produto'),
  ( 5, 2, 'V', 'PECA', NULL, 15, 'Peça'),
  ( 5, 3, 'C', '^FS', NULL, NULL, 'Fim'),
  ( 6, 1, 'C', '^FO40,150^A0N,26,26^FDLOTE ', NULL, NULL, 'Rótulo lote'),
  ( 6, 2, 'V', 'NUMERO_LOTE', 'FM99999990', 8, 'Lote'),
  ( 6, 3, 'C', '  ESCALA ', NULL, NULL, 'Rótulo escala'),
  ( 6, 4, 'V', 'SEQUENCIA_LOTE', 'FM990', 3, 'Escala'),
  ( 6, 5, 'C', '  SEQ. ABATE ', NULL, NULL, 'Rótulo sequência'),
  ( 6, 6, 'V', 'SEQUENCIA_ABATE', 'FM999990', 6, 'Sequência abate'),
  ( 6, 7, 'C', '^FS', NULL, NULL, 'Fim'),
  ( 7, 1, 'C', '^FO40,185^A0N,26,26^FDABATE ', NULL, NULL, 'Rótulo abate'),
  ( 7, 2, 'V', 'DATA_ABATE', 'DD/MM/YYYY', 10, 'Data abate'),
  ( 7, 3, 'C', '  CRACHÁ ', NULL, NULL, 'Rótulo crachá'),
  ( 7, 4, 'V', 'CRACHA', NULL, 4, 'Crachá'),
  ( 7, 5, 'C', '  BANDA ', NULL, NULL, 'Rótulo banda'),
  ( 7, 6, 'V', 'BANDA', NULL, 1, 'Banda'),
  ( 7, 7, 'C', '^FS', NULL, NULL, 'Fim'),
  ( 8, 1, 'C', '^FO40,230^A0N,26,26^FDGÊNERO ', NULL, NULL, 'Rótulo gênero'),
  ( 8, 2, 'V', 'ESPECIE', NULL, 15, 'Gênero'),
  ( 8, 3, 'C', '  IDADE ', NULL, NULL, 'Rótulo idade'),
  ( 8, 4, 'V', 'IDADE', NULL, 15, 'Idade'),
  ( 8, 5, 'C', '^FS', NULL, NULL, 'Fim'),
  ( 9, 1, 'C', '^FO40,265^A0N,26,26^FDDESTINO ', NULL, NULL, 'Rótulo destino'),
  ( 9, 2, 'V', 'DESTINO', NULL, 16, 'Destino'),
  ( 9, 3, 'C', '  PROCEDÊNCIA ', NULL, NULL, 'Rótulo procedência'),
  ( 9, 4, 'V', 'PROCEDENCIA', NULL, 10, 'Procedência'),
  ( 9, 5, 'C', '^FS', NULL, NULL, 'Fim'),
  (10, 1, 'C', '^FO40,300^A0N,26,26^FDCONFORMAÇÃO ', NULL, NULL, 'Rótulo conformação'),
  (10, 2, 'V', 'TIPIFICACAO', NULL, 13, 'Conformação'),
  (10, 3, 'C', '  ACABAMENTO ', NULL, NULL, 'Rótulo acabamento'),
  (10, 4, 'V', 'QUALIDADE', NULL, 10, 'Acabamento'),
  (10, 5, 'C', '^FS', NULL, NULL, 'Fim'),
  (11, 1, 'C', '^FO40,335^A0N,26,26^FDENDEREÇO ', NULL, NULL, 'Rótulo endereço'),
  (11, 2, 'V', 'ENDERECO', NULL, 15, 'Endereço'),
  (11, 3, 'C', '  PESO KG ', NULL, NULL, 'Rótulo peso'),
  (11, 4, 'V', 'PESO', 'FM9G990D00', 8, 'Peso da banda'),
  (11, 5, 'C', '^FS', NULL, NULL, 'Fim'),
  (12, 1, 'C', '^FO40,370^A0N,22,22^FDSISBOV ', NULL, NULL, 'Rótulo SISBOV'),
  (12, 2, 'V', 'SISBOV', NULL, 15, 'SISBOV'),
  (12, 3, 'C', '^FS', NULL, NULL, 'Fim'),
  (13, 1, 'C', '^FO110,415^BY3^BCN,110,Y,N,N^FD', NULL, NULL, 'Código de barras'),
  (13, 2, 'V', 'COD_BARRAS', NULL, 13, 'Código crachá'),
  (13, 3, 'C', '^FS', NULL, NULL, 'Fim'),
  (14, 1, 'C', '^FO640,560^XGR:LOGO.GRF,1,1^FS', NULL, NULL, 'Logotipo'),
  (15, 1, 'C', '^XZ', NULL, NULL, 'Fim da etiqueta')
       ) AS f(registro, ordem, tipo, conteudo, formato, tamanho, nome);

INSERT INTO korva_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES
  (1, 1),
  (2, 1);
