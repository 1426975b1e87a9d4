-- Every sequence of the ERP schemas restarts above the highest key loaded:
--   sequences owned by a column (serial or identity) follow that column;
--   free-standing sequences named sq_<table> follow the column id_<table> of the
--   table <table> in the same schema (korva_pec.sq_historico_anomalia and the like).
-- An empty table leaves its sequence at its start.
DO $$
DECLARE
  s      record;
  maximo numeric;
BEGIN
  FOR s IN
    SELECT n.nspname AS esquema, q.relname AS sequencia, t.relname AS tabela, a.attname AS coluna
      FROM pg_class q
      JOIN pg_namespace n ON n.oid = q.relnamespace
      LEFT JOIN pg_depend d ON d.objid = q.oid
                           AND d.classid = 'pg_class'::regclass
                           AND d.refclassid = 'pg_class'::regclass
                           AND d.deptype IN ('a', 'i')
      LEFT JOIN pg_class t0 ON t0.oid = d.refobjid
      LEFT JOIN pg_attribute a0 ON a0.attrelid = d.refobjid AND a0.attnum = d.refobjsubid
      LEFT JOIN pg_class t ON t.relnamespace = n.oid
                          AND t.relname = COALESCE(t0.relname, substr(q.relname, 4))
                          AND t.relkind IN ('r', 'p')
      LEFT JOIN pg_attribute a ON a.attrelid = t.oid
                              AND a.attname = COALESCE(a0.attname, 'id_' || substr(q.relname, 4))
                              AND NOT a.attisdropped
     WHERE q.relkind = 'S'
       AND n.nspname LIKE 'korva%'
       AND (d.objid IS NOT NULL OR q.relname LIKE 'sq\_%')
       AND a.attname IS NOT NULL
  LOOP
    EXECUTE format('SELECT max(%I) FROM %I.%I', s.coluna, s.esquema, s.tabela) INTO maximo;
    IF maximo IS NOT NULL THEN
      PERFORM setval(format('%I.%I', s.esquema, s.sequencia), maximo::bigint, true);
    END IF;
  END LOOP;
END
$$;
