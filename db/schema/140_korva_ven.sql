-- KORVA_VEN: label layouts, products, business entities.

CREATE TABLE korva_ven.layout_exp (
  id_layout_exp          numeric(8,0) PRIMARY KEY,
  descricao              varchar(100),
  ativo                  numeric(1,0),
  novo_layout            numeric(1,0),   -- 1 = template layout
  sql                    text,           -- the layout's own statement (PostgreSQL rules, O34/O35)
  layout_etiqueta        text,           -- ZPL, 203 dpi
  layout_etiqueta_300dpi text,
  layout_etiqueta_600dpi text,
  data_utilizacao        timestamp(0)    -- written only by pkg_layout_exp_setar_data_utilizacao
);
COMMENT ON TABLE korva_ven.layout_exp IS 'label layout';

CREATE TABLE korva_ven.layout_exp_registro (
  id_layout_exp_registro numeric(8,0) PRIMARY KEY,
  id_layout_exp          numeric(8,0) NOT NULL REFERENCES korva_ven.layout_exp,
  ordem                  numeric(4,0) NOT NULL,  -- becomes the alias "X"+ORDEM: scale 0
  UNIQUE (id_layout_exp, ordem)                  -- I22: duplicates would merge two lines
);
COMMENT ON TABLE korva_ven.layout_exp_registro IS 'layout record (one output line)';

CREATE TABLE korva_ven.layout_exp_campo (
  id_layout_exp_campo    numeric(8,0) PRIMARY KEY,
  id_layout_exp_registro numeric(8,0) NOT NULL REFERENCES korva_ven.layout_exp_registro,
  ordem                  numeric(4,0),
  tipo                   varchar(1),     -- 'V' variable
  conteudo               varchar(4000),  -- quoted column name, or constant text
  formato                varchar(60),    -- TO_CHAR format model
  tamanho                numeric(4,0),   -- inserted as text into RPAD: scale 0
  nome                   varchar(60)
);
COMMENT ON TABLE korva_ven.layout_exp_campo IS 'layout field';

CREATE TABLE korva_ven.layout_exp_grf (
  id_layout_exp numeric(8,0) NOT NULL REFERENCES korva_ven.layout_exp,
  id_pacote_grf numeric(8,0) NOT NULL REFERENCES korva_pcp.pacote_grf,
  PRIMARY KEY (id_layout_exp, id_pacote_grf)   -- I22
);
COMMENT ON TABLE korva_ven.layout_exp_grf IS 'graphics packages used by a layout';

CREATE TABLE korva_ven.produto (
  sequencial_produto numeric(8,0) PRIMARY KEY,
  codigo_produto     varchar(20),
  descricao          varchar(100)
);

CREATE TABLE korva_ven.entidade (
  id_entidade  numeric(8,0) PRIMARY KEY,
  cpf_cnpj     varchar(18),
  rg_inscricao varchar(20)
);
COMMENT ON TABLE korva_ven.entidade IS 'business entity (owner of a cattle purchase order)';
