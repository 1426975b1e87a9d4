-- KORVA.V_POSICAO_ETIQUETA over a dedicated table (implied).
-- At most one row per weighing: the capacity check counts records whose weighing has a
-- position, and a row per label would count a carcass three times.

CREATE TABLE korva.posicao_etiqueta (
  id_posicao_etiqueta bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  id_carcaca_pesagem  numeric(8,0) NOT NULL UNIQUE REFERENCES korva_pec.carcaca_pesagem,  -- I19
  tipo                varchar(1),     -- 'G' (or NULL) = a carcass position that occupies an address
  data_abate          timestamp(0),
  liberado_saida      numeric(1,0)    -- 1 = released for exit
);
COMMENT ON TABLE korva.posicao_etiqueta IS 'stock position of a labelled carcass';

CREATE VIEW korva.v_posicao_etiqueta AS
  SELECT pe.id_carcaca_pesagem AS id,
         pe.tipo,
         pe.data_abate,
         pe.liberado_saida
    FROM korva.posicao_etiqueta pe;
COMMENT ON VIEW korva.v_posicao_etiqueta IS
  'stock position of a labelled carcass, keyed by the weighing id (outer-joined)';
