-- KORVA_FIS and KORVA_RH.
-- Type convention for the whole schema: numeric(p,s) with Oracle-like
-- precisions (ids numeric(8,0), companies numeric(5,0), flags numeric(1,0)), timestamp(0)
-- for every Oracle DATE, varchar(n) for texts, text only for long content.

CREATE TABLE korva_fis.empresa (
  codigo_empresa numeric(5,0) PRIMARY KEY,
  cgc            varchar(20)   -- CNPJ as stored, with punctuation
);
COMMENT ON TABLE korva_fis.empresa IS 'company; parent of every codigo_empresa';

CREATE TABLE korva_rh.funcionario (
  id_funcionario              numeric(8,0) PRIMARY KEY,
  usuario                     varchar(63) NOT NULL UNIQUE  -- I24
                              CHECK (usuario <> '' AND usuario = upper(usuario)),
  permite_digit_manual_cracha numeric(1,0)
);
COMMENT ON COLUMN korva_rh.funcionario.usuario IS
  'login role name, upper case (the login dialog upper-cases the typed name)';
