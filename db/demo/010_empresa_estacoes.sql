-- Demo plant: the company, the system configuration, the production line and the
-- workstations (classification station, carcass scale, DIF terminal, a classification
-- workstation without a serial port). The second company (code 2) is in 095.
--
-- The plant: "Frigorífico Santa Rosa do Araguaia Ltda", SIF 4127, company code 1.
-- korva_fis.empresa keeps only the code and the CNPJ; the name lives on the labels.
--
-- psql variables (given by db/load --demo):
--   estacao       name of the classification workstation, upper case (e.g. ESTACAO01)
--   ecotrace_url  base URL of the traceability service (used by 050_integracao.sql)

INSERT INTO korva_fis.empresa (codigo_empresa, cgc)
VALUES (1, '47.382.615/0001-93');

-- One configuration row.
--   tipo_sequencia_abate 'E': slaughter sequences are numbered per company.
--   codigo_pais_empresa '1058' (Brazil in the central bank's country table). Only
--     '5860' shows the per-lot panel; set it to '5860' to see that panel in the demo.
--   ativa_log_auditoria 0: audit rows are written.
INSERT INTO korva.config_korva (tipo_sequencia_abate, codigo_pais_empresa, ativa_log_auditoria)
VALUES ('E', '1058', 0);

-- The slaughter line. utiliza_plano_armazenagem 0: there is no storage plan upstream,
-- so the classification station itself picks the chamber address of every carcass
-- (with 1 the address controls of the station are hidden).
INSERT INTO korva_pcp.linha_producao (id_linha_producao, descricao, utiliza_plano_armazenagem)
VALUES (1, 'ABATE BOVINOS - LINHA 1', 0);

-- The classification workstation (:'estacao').
--   Printer 1 on LPT1, printer 2 not used (NULL, never ''): one printer. The plant
--   parameters already say which pieces go to which printer when the operator picks a
--   second port on the screen (traseiro and ponta de agulha on 1, dianteiro on 2).
--   resolucao_impressora_zebra '1': 203 dpi (template layouts).
--   tipo_leitor 'U': keyboard-like USB reader (any value other than 'S'); the serial
--     reader is off by default. Its settings below are ready for the line simulator:
--     set tipo_leitor = 'S' and map COM1 to the simulator's pty in the station settings
--     file. Packets start with STX (chr(2)) and end with CR.
--   terminal_sem_porta_serial 0: Enter in the badge field is accepted.
--   terminal_dif 0: a final classification terminal, not a DIF one.
INSERT INTO korva_pcp.parametro_balanca (
  id_parametro_balanca, codigo_empresa, estacao,
  qtde_impressoras_estacao, porta_impressora_1, porta_impressora_2, resolucao_impressora_zebra,
  tipo_leitor, terminal_sem_porta_serial, terminal_dif,
  porta_leitor, string_inicio_leitor, string_fim_leitor,
  bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor,
  enviar_feedback_leitor_serial, ativa_leitor_2, utiliza_leitor_ph,
  utiliza_estabilizacao_balanca, usa_spool_impressao_etiqueta)
VALUES (
  1, 1, :'estacao',
  1, 'LPT1', NULL, '1',
  'U', 0, 0,
  'COM1', chr(2), chr(13),
  9600, 8, 1, 'NENHUM', 'NENHUM',
  0, 0, 0,
  1, 0);

-- The carcass scale after the classification station (it takes the weights of both
-- halves), the DIF terminal of the sanitary inspection and a second classification
-- workstation without a serial port (terminal_sem_porta_serial 1: the badge field says
-- "Terminal sem porta Serial. Permitido apenas Leitura Manual." and only "<F2> Manual"
-- reads a badge; run the station with ClientName=ESTACAO02 to see it). Their names are
-- fixed; a workstation given the same name as one of them keeps only its own row.
INSERT INTO korva_pcp.parametro_balanca (
  id_parametro_balanca, codigo_empresa, estacao,
  qtde_impressoras_estacao, porta_impressora_1, porta_impressora_2, resolucao_impressora_zebra,
  tipo_leitor, terminal_sem_porta_serial, terminal_dif,
  armazena_buffer, balanca, porta, sleep, caracter_estab, caracter_zerada, mascara_string_peso,
  utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao, tamanho_string, numero_decimais,
  inicio_string, fim_string, posicoes_peso, posicoes_estab,
  quantidade_verificacao_peso, variacao_verificacao_peso,
  bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo,
  usa_spool_impressao_etiqueta)
SELECT v.id, 1, v.estacao,
       1, v.porta_impressora, NULL, '1',
       'U', v.sem_serial, v.dif,
       0, v.balanca, v.porta, 100, 'E', 'Z', '000000',
       1, 0, 16, 3,
       2, 3, 6, 1,
       3, 0.200,
       9600, 8, 1, 'NENHUM', 'NENHUM',
       0
  FROM (VALUES (2, 'BALANCA01', 'TOLEDO 9091', 'COM2', 'LPT1', 0, 0),
               (3, 'DIF01',     NULL,          NULL,   'LPT1', 1, 1),
               (4, 'ESTACAO02', NULL,          NULL,   'LPT1', 1, 0))
       AS v(id, estacao, balanca, porta, porta_impressora, sem_serial, dif)
 WHERE v.estacao <> :'estacao';
