-- KORVA_MAT: warehouses, chambers, storage addresses, integration registry.

CREATE TABLE korva_mat.almoxarifado (
  codigo_almoxarifado numeric(5,0) PRIMARY KEY,
  codigo_empresa      numeric(5,0) NOT NULL REFERENCES korva_fis.empresa
);

CREATE TABLE korva_mat.camara (
  id_camara             numeric(8,0) PRIMARY KEY,
  numero_camara         numeric(4,0),     -- concatenated into the panel text: scale 0
  descricao             varchar(60),
  capacidade            numeric(6,0),     -- carcasses
  sequencia_armazenagem numeric(4,0),
  ativo                 numeric(1,0)
);
COMMENT ON TABLE korva_mat.camara IS 'cold chamber';

CREATE TABLE korva_mat.endereco_almoxarifado (
  id_endereco_almoxarifado  numeric(8,0) PRIMARY KEY,
  -- looked up by description with no company filter: unique, and never empty (O25)
  descricao                 varchar(60) NOT NULL UNIQUE CHECK (descricao <> ''),
  id_camara                 numeric(8,0) REFERENCES korva_mat.camara,
  codigo_almoxarifado       numeric(5,0) REFERENCES korva_mat.almoxarifado,
  ativo                     numeric(1,0),
  situacao                  varchar(1),    -- 'B' blocked
  tipo_endereco             varchar(1),    -- 'U' single, 'C' collective
  alocado                   numeric(1,0),
  numero_posicoes           numeric(5,0),
  busca                     varchar(60),
  modo_armazenagem          varchar(1),    -- 'C' pieces (null reads 'C'), other: pallets
  permite_misturar_produtos numeric(1,0)   -- 0 one product only; null reads 1
);
COMMENT ON TABLE korva_mat.endereco_almoxarifado IS 'storage address';

CREATE TABLE korva_mat.motivo_bloqueio_endereco (
  id_motivo_bloqueio_endereco numeric(8,0) PRIMARY KEY,
  descricao                   varchar(100)
);

CREATE TABLE korva_mat.historico_bloqueio_endereco (
  id_historico_bloqueio_endereco numeric(8,0) PRIMARY KEY,
  id_endereco_almoxarifado       numeric(8,0) NOT NULL REFERENCES korva_mat.endereco_almoxarifado,
  tipo                           varchar(1),   -- 'B' block entry
  data                           timestamp(0),
  usuario                        varchar(63),
  observacao                     varchar(4000),
  id_motivo_bloqueio_endereco    numeric(8,0) REFERENCES korva_mat.motivo_bloqueio_endereco
);
COMMENT ON TABLE korva_mat.historico_bloqueio_endereco IS 'address block history; the latest entry wins';

CREATE TABLE korva_mat.integracao_api (
  id_integracao_api numeric(8,0) PRIMARY KEY,
  nome              varchar(60) NOT NULL CHECK (nome <> ''),  -- unique by upper(nome): I21
  usuario           varchar(100),
  senha             varchar(100),
  url               varchar(500)
);
COMMENT ON TABLE korva_mat.integracao_api IS 'integration registry, one row per external API (ECOTRACE)';

CREATE TABLE korva_mat.integracao_recurso (
  id_integracao_recurso numeric(8,0) PRIMARY KEY,
  id_integracao_api     numeric(8,0) NOT NULL REFERENCES korva_mat.integracao_api,
  nome_recurso          varchar(60) NOT NULL CHECK (nome_recurso <> ''),
  stored_procedure      varchar(500),   -- despite its name: the operation's address
  UNIQUE (id_integracao_api, nome_recurso)  -- I21
);
COMMENT ON TABLE korva_mat.integracao_recurso IS 'operations of an API';

-- Implied: the row stored by korva_mat.pkg_integracao_log_inserir_log_ecotrace (R7).
CREATE TABLE korva_mat.integracao_log (
  id_integracao_log     bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  id_integracao_recurso numeric(8,0),   -- no FK: it may be 0, and a failure would lose the row
  datahora              timestamp(0),
  datahora_texto        varchar(20),    -- the text as sent ("dd/mm/yyyy  hh:mm:ss")
  identificador         varchar(500),
  chave                 numeric(10,0),
  situacao              varchar(30),
  json_envio            text,
  json_retorno          text,
  mensagem_retorno      text,
  usuario               varchar(63) DEFAULT korva.usuario()
);
COMMENT ON TABLE korva_mat.integracao_log IS 'integration log, append only';

-- The sends the classification station owes the traceability service, written in the same
-- transaction as what they report and taken by the senders (the station's own, korva-rastreio)
-- oldest first, FOR UPDATE SKIP LOCKED. A send stays owed until the service answers it; every
-- attempt leaves its integracao_log row as well.
CREATE TABLE korva_mat.integracao_fila (
  id_integracao_fila  bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  operacao            varchar(60) NOT NULL,    -- the resource's nome_recurso
  codigo_empresa      numeric(5,0) NOT NULL,   -- whose account asks for the token
  id_registro_abate   numeric(8,0) NOT NULL,   -- the carcass: its sends go in the order written
  identificador       varchar(500) NOT NULL,   -- as the log rows show it
  json_envio          text,                    -- the body, to the byte (none: it could not be made)
  estacao             varchar(60),             -- the workstation that wrote it
  criado_em           timestamptz NOT NULL DEFAULT clock_timestamp(),
  tentativas          integer NOT NULL DEFAULT 0,
  proxima_tentativa   timestamptz NOT NULL DEFAULT clock_timestamp(),
  ultima_tentativa    timestamptz,
  ultimo_erro         text,
  entregue_em         timestamptz
);
COMMENT ON TABLE korva_mat.integracao_fila IS 'traceability sends owed, delivered at least once';
