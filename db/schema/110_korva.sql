-- KORVA core tables.

CREATE TABLE korva.config_korva (
  id_config_korva      numeric(1,0) PRIMARY KEY DEFAULT 1 CHECK (id_config_korva = 1),  -- one row
  tipo_sequencia_abate varchar(1),
  codigo_pais_empresa  varchar(5),
  ativa_log_auditoria  numeric(1,0)
);
COMMENT ON TABLE korva.config_korva IS 'system configuration, a single row';

CREATE TABLE korva.log_korva (
  id_log_korva bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  usuario      varchar(63),
  data         timestamp(0),
  form         varchar(60),
  action       varchar(20),
  observacao   text        -- badge text of any length: a bounded type would lose the row
);
COMMENT ON TABLE korva.log_korva IS 'audit trail (insert only)';

-- CLAUSULA_IN per session, like an Oracle global temporary table:
-- two stations using the fixed keys 1 and 99 at the same time must not see each other's
-- rows. The rows live in clausula_in_dados tagged with the backend pid; the view shows the
-- session's own rows and, being a simple view, takes INSERT and DELETE (the default fills
-- sessao). Rows left by dead sessions are harmless (every caller deletes its key first) and
-- are purged by korva.clausula_in_limpar(). The role reaches only the view.
CREATE TABLE korva.clausula_in_dados (
  sessao   integer NOT NULL DEFAULT pg_backend_pid(),
  chave    numeric(8,0) NOT NULL,
  numero   numeric(20,6),
  data     timestamp(0),
  caracter varchar(4000)
);
COMMENT ON TABLE korva.clausula_in_dados IS 'rows of korva.clausula_in, tagged with the owning backend';

CREATE VIEW korva.clausula_in AS
  SELECT chave, numero, data, caracter
    FROM korva.clausula_in_dados
   WHERE sessao = pg_backend_pid()
  WITH CASCADED CHECK OPTION;
COMMENT ON VIEW korva.clausula_in IS 'server-side IN lists of this session (Oracle CLAUSULA_IN)';
