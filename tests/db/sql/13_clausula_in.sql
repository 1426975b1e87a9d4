-- KORVA.CLAUSULA_IN per session: the view shows and deletes only this session's rows.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- Rows of another (dead) session, written directly into the backing table.
INSERT INTO korva.clausula_in_dados (sessao, chave, numero) VALUES (-1, 99, 1), (-1, 99, 2);

INSERT INTO korva.clausula_in (chave, numero) VALUES (99, 10), (99, 11), (1, 20);
INSERT INTO korva.clausula_in (chave, data) VALUES (98, '2024-05-10 10:11:12');
INSERT INTO korva.clausula_in (chave, caracter) VALUES (97, 'abc');
DO $$
BEGIN
  ASSERT (SELECT count(*) FROM korva.clausula_in WHERE chave = 99) = 2, 'own rows only';
  ASSERT (SELECT sum(numero) FROM korva.clausula_in WHERE chave = 99) = 21, 'own values';
  ASSERT (SELECT count(*) FROM korva.clausula_in_dados WHERE sessao = pg_backend_pid()) = 5, 'tagged with the pid';
  ASSERT 11 IN (SELECT numero FROM korva.clausula_in WHERE chave = 99), 'usable in IN (SELECT ...)';
END $$;

DELETE FROM korva.clausula_in WHERE chave = 99;
DO $$
BEGIN
  ASSERT NOT EXISTS (SELECT 1 FROM korva.clausula_in WHERE chave = 99), 'own rows deleted';
  ASSERT (SELECT count(*) FROM korva.clausula_in_dados WHERE sessao = -1) = 2, 'other session untouched';
  ASSERT (SELECT count(*) FROM korva.clausula_in WHERE chave = 1) = 1, 'other key untouched';
END $$;

-- The purge removes rows of sessions that are gone, not this session's.
SELECT korva.clausula_in_limpar();
DO $$
BEGIN
  ASSERT NOT EXISTS (SELECT 1 FROM korva.clausula_in_dados WHERE sessao = -1), 'dead session purged';
  ASSERT (SELECT count(*) FROM korva.clausula_in) = 3, 'live rows kept';
END $$;
