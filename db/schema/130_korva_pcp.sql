-- KORVA_PCP: production lines, workstation settings, printer graphics.

CREATE TABLE korva_pcp.linha_producao (
  id_linha_producao         numeric(8,0) PRIMARY KEY,
  descricao                 varchar(60),
  utiliza_plano_armazenagem numeric(1,0)
);
COMMENT ON TABLE korva_pcp.linha_producao IS 'production line';

-- Every column is fetched by "p.*": keep them all grid-friendly types.
CREATE TABLE korva_pcp.parametro_balanca (
  id_parametro_balanca           numeric(8,0) PRIMARY KEY,
  codigo_empresa                 numeric(5,0) NOT NULL REFERENCES korva_fis.empresa,
  estacao                        varchar(50) NOT NULL
                                 CHECK (estacao <> '' AND estacao = upper(estacao)),
  qtde_impressoras_estacao       numeric(1,0),
  porta_impressora_1             varchar(10),
  porta_impressora_2             varchar(10),
  resolucao_impressora_zebra     varchar(1),
  tipo_leitor                    varchar(1),
  terminal_sem_porta_serial      numeric(1,0),
  terminal_dif                   numeric(1,0),
  armazena_buffer                numeric(1,0),
  balanca                        varchar(30),
  porta                          varchar(10),
  sleep                          numeric(6,0),
  caracter_estab                 varchar(5),
  caracter_zerada                varchar(5),
  mascara_string_peso            varchar(30),
  utiliza_estabilizacao_balanca  numeric(1,0),
  utiliza_estabilizacao_balancao numeric(1,0),
  tamanho_string                 numeric(4,0),
  numero_decimais                numeric(2,0),
  inicio_string                  numeric(4,0),
  fim_string                     numeric(4,0),
  posicoes_peso                  numeric(4,0),
  posicoes_estab                 numeric(4,0),
  quantidade_verificacao_peso    numeric(4,0),
  variacao_verificacao_peso      numeric(8,3),
  bits_segundos                  numeric(6,0),
  bits_dados                     numeric(1,0),
  bits_parada                    numeric(2,1),
  paridade                       varchar(10),
  controle_fluxo                 varchar(10),
  porta_leitor                   varchar(10),
  string_inicio_leitor           varchar(20),
  string_fim_leitor              varchar(20),
  bits_segundos_leitor           numeric(6,0),
  bits_dados_leitor              numeric(1,0),
  bits_parada_leitor             numeric(2,1),
  paridade_leitor                varchar(10),
  controle_fluxo_leitor          varchar(10),
  enviar_feedback_leitor_serial  numeric(1,0),
  ativa_leitor_2                 numeric(1,0),
  porta_leitor_2                 varchar(10),
  tipo_leitor_2                  varchar(1),
  string_inicio_leitor_2         varchar(20),
  string_fim_leitor_2            varchar(20),
  bits_segundos_leitor_2         numeric(6,0),
  bits_dados_leitor_2            numeric(1,0),
  bits_parada_leitor_2           numeric(2,1),
  paridade_leitor_2              varchar(10),
  controle_fluxo_leitor_2        varchar(10),
  env_feedback_leitor_serial_2   numeric(1,0),
  porta_leitor_ph                varchar(10),
  tipo_leitor_ph                 varchar(1),
  bits_segundos_leitor_ph        numeric(6,0),
  bits_dados_leitor_ph           numeric(1,0),
  bits_parada_leitor_ph          numeric(2,1),
  paridade_leitor_ph             varchar(10),
  controle_fluxo_leitor_ph       varchar(10),
  utiliza_leitor_ph              numeric(1,0),
  string_inicio_leitor_ph        varchar(20),
  string_fim_leitor_ph           varchar(20),
  tamanho_medicao_ph             numeric(4,0),
  posicao_inicio_medicao_ph      numeric(4,0),
  numero_decimais_medicao_ph     numeric(2,0),
  usa_spool_impressao_etiqueta   numeric(1,0),
  UNIQUE (codigo_empresa, estacao)   -- I16
);
COMMENT ON TABLE korva_pcp.parametro_balanca IS
  'workstation settings (scale, readers, printers), one row per company and upper-case workstation name';

CREATE TABLE korva_pcp.pacote_grf (
  id_pacote_grf numeric(8,0) PRIMARY KEY,
  descricao     varchar(100)
);
COMMENT ON TABLE korva_pcp.pacote_grf IS 'printer graphics package';

CREATE TABLE korva_pcp.arquivos_grf (
  id_arquivos_grf numeric(8,0) PRIMARY KEY,
  id_pacote_grf   numeric(8,0) NOT NULL REFERENCES korva_pcp.pacote_grf,
  nome_arquivo    varchar(255),
  arquivo         text
);

CREATE SEQUENCE korva_pcp.sq_arquivos_grf_impressao;

CREATE TABLE korva_pcp.arquivos_grf_impressao (
  id_arquivos_grf_impressao numeric(10,0) PRIMARY KEY,
  id_arquivos_grf           numeric(8,0),   -- log: no FK, so files can be removed later
  descricao_pacote          varchar(100),
  nome_arquivo              varchar(255),
  data_impressao            timestamp(0),
  usuario_impressao         varchar(63),
  estacao_trabalho          varchar(50),
  porta_impressao           varchar(255)
);
COMMENT ON TABLE korva_pcp.arquivos_grf_impressao IS 'log of graphics sent to printers';
