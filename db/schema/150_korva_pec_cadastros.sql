-- KORVA_PEC catalogues: species, genders, ages, typifications, qualities, destinations,
-- reasons, breeds, occurrences, properties, weight classes, nomenclatures, animal documents.
-- Lookup texts are never empty (CHECK <> ''), so that an empty key
-- finds no row, as in Oracle where '' is NULL.

CREATE TABLE korva_pec.genero (
  id_genero numeric(8,0) PRIMARY KEY,
  descricao varchar(60),
  sexo      varchar(1) CHECK (sexo IN ('M', 'F'))
);
COMMENT ON TABLE korva_pec.genero IS 'gender of a species';

CREATE TABLE korva_pec.especie_gado (
  id_especie_gado    numeric(8,0) PRIMARY KEY,
  descricao          varchar(60) NOT NULL CHECK (descricao <> ''),  -- unique among active rows: I17
  ativo              numeric(1,0),
  sequencial_produto numeric(8,0) REFERENCES korva_ven.produto,    -- null: "product not set"
  id_genero          numeric(8,0) REFERENCES korva_pec.genero
);
COMMENT ON TABLE korva_pec.especie_gado IS 'species ("gênero" on screen)';

CREATE TABLE korva_pec.idade (
  id_idade     numeric(8,0) PRIMARY KEY,
  descricao    varchar(60) NOT NULL UNIQUE CHECK (descricao <> ''),
  meses_inicio numeric(3,0),
  meses_fim    numeric(3,0)
);
COMMENT ON TABLE korva_pec.idade IS 'age band';

CREATE TABLE korva_pec.genero_idade (
  id_genero numeric(8,0) NOT NULL REFERENCES korva_pec.genero,
  id_idade  numeric(8,0) NOT NULL REFERENCES korva_pec.idade,
  PRIMARY KEY (id_genero, id_idade)   -- I23
);
COMMENT ON TABLE korva_pec.genero_idade IS 'age bands allowed per gender (none listed: every band)';

CREATE TABLE korva_pec.tipificacao_gado (
  id_tipificacao_gado numeric(8,0) PRIMARY KEY,
  descricao           varchar(60) NOT NULL UNIQUE CHECK (descricao <> ''),
  desconto            numeric(7,2),
  codigo              varchar(10),
  ativo               numeric(1,0)
);
COMMENT ON TABLE korva_pec.tipificacao_gado IS 'destination typification';

CREATE TABLE korva_pec.tipificacao_carcaca (
  id_tipificacao_carcaca numeric(8,0) PRIMARY KEY,
  descricao              varchar(60) NOT NULL CHECK (descricao <> ''),  -- unique among active: I17
  ativo                  numeric(1,0)
);
COMMENT ON TABLE korva_pec.tipificacao_carcaca IS 'carcass typification';

CREATE TABLE korva_pec.qualidade_carcaca (
  id_qualidade_carcaca numeric(8,0) PRIMARY KEY,
  descricao            varchar(60) NOT NULL UNIQUE CHECK (descricao <> ''),
  id_classificacao     numeric(8,0) UNIQUE   -- automatic grade id (gradingId)
);
COMMENT ON TABLE korva_pec.qualidade_carcaca IS 'carcass quality';

CREATE TABLE korva_pec.motivo_desclassificacao (
  sigla               varchar(20) PRIMARY KEY CHECK (sigla <> ''),
  descricao           varchar(100),
  ativo               numeric(1,0),   -- null: active in 2.5 and the reason check, inactive in Q_Motivo
  visib_enderecamento numeric(1,0)
);
COMMENT ON TABLE korva_pec.motivo_desclassificacao IS 'disqualification reason (I#D.I.A. is required)';

CREATE TABLE korva_pec.destino_abate (
  id_destino_abate           numeric(8,0) PRIMARY KEY,
  sigla                      varchar(10) NOT NULL UNIQUE CHECK (sigla <> ''),  -- I18
  descricao                  varchar(60),
  prioridade                 numeric(3,0),   -- smaller = more demanding; 0 = none
  ativo                      numeric(1,0),
  tipo_destino               varchar(1),
  exigencia_cronologia       numeric(1,0),
  mes_minino_cronologia      numeric(3,0),   -- spelled MININO in the ERP
  mes_maximo_cronologia      numeric(3,0),
  motivo_desclass_cronologia varchar(20)     -- a reason sigla
);
COMMENT ON TABLE korva_pec.destino_abate IS 'slaughter destination (procedence)';

CREATE TABLE korva_pec.destino_abate_motivo (
  id_destino_abate        numeric(8,0) NOT NULL REFERENCES korva_pec.destino_abate,
  motivo_desclassificacao varchar(20) NOT NULL REFERENCES korva_pec.motivo_desclassificacao,
  desclassifica           numeric(1,0),
  PRIMARY KEY (id_destino_abate, motivo_desclassificacao)   -- I18
);
COMMENT ON TABLE korva_pec.destino_abate_motivo IS 'which reasons disqualify to which destination';

CREATE TABLE korva_pec.raca (
  id_raca                     numeric(8,0) PRIMARY KEY,
  controla_classificacao_raca numeric(1,0)
);
COMMENT ON TABLE korva_pec.raca IS 'breed';

CREATE TABLE korva_pec.ocorrencia_qualidade (
  id_ocorrencia_qualidade numeric(8,0) PRIMARY KEY,
  codigo                  varchar(30) NOT NULL UNIQUE CHECK (codigo <> '')   -- I17
);
COMMENT ON TABLE korva_pec.ocorrencia_qualidade IS 'quality occurrence catalogue';

CREATE TABLE korva_pec.propriedade_rural (
  id_propriedade_rural numeric(8,0) PRIMARY KEY,
  cnpj_propriedade     varchar(18),
  inscricao_produtor   varchar(20)
);
COMMENT ON TABLE korva_pec.propriedade_rural IS 'rural property of a purchase order';

CREATE TABLE korva_pec.classificacao_pesagem (
  id_classificacao_pesagem numeric(8,0) PRIMARY KEY,
  peso_inicial             numeric(10,3),
  peso_final               numeric(10,3),
  ativo                    numeric(1,0),
  id_especie_gado          numeric(8,0) REFERENCES korva_pec.especie_gado,
  codigo_empresa           numeric(5,0) REFERENCES korva_fis.empresa
);
COMMENT ON TABLE korva_pec.classificacao_pesagem IS 'weight class';

CREATE TABLE korva_pec.nomenclatura_abate (
  id_nomenclatura_abate    numeric(8,0) PRIMARY KEY,
  codigo_empresa           numeric(5,0) REFERENCES korva_fis.empresa,
  id_especie_gado          numeric(8,0) REFERENCES korva_pec.especie_gado,
  id_idade                 numeric(8,0) REFERENCES korva_pec.idade,
  id_qualidade_carcaca     numeric(8,0) REFERENCES korva_pec.qualidade_carcaca,
  id_classificacao_pesagem numeric(8,0) REFERENCES korva_pec.classificacao_pesagem
);
COMMENT ON TABLE korva_pec.nomenclatura_abate IS 'slaughter nomenclature';

CREATE TABLE korva_pec.dia (
  id_dia          numeric(8,0) PRIMARY KEY,
  data_nascimento timestamp(0),
  id_idade        numeric(8,0) REFERENCES korva_pec.idade
);
COMMENT ON TABLE korva_pec.dia IS 'animal document (birth date)';
