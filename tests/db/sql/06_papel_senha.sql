-- Role password check: korva.papel_senha holds bcrypt hashes, readable by the owner only;
-- korva.verificar_senha_papel answers true only for the right password of a stored role.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

SELECT korva.papel_senha_definir('korva_teste_papel', 'SENHA0123456789ABCDEFGHIJKLMN') \gset ignorado_

DO $$
DECLARE
  v_hash text;
BEGIN
  SELECT hash INTO v_hash FROM korva.papel_senha WHERE papel = 'korva_teste_papel';
  ASSERT v_hash LIKE '$2a$%', 'bcrypt hash stored';
  ASSERT position('SENHA0123456789ABCDEFGHIJKLMN' IN v_hash) = 0, 'the password itself is not stored';

  ASSERT korva.verificar_senha_papel('korva_teste_papel', 'SENHA0123456789ABCDEFGHIJKLMN'), 'right password';
  ASSERT korva.verificar_senha_papel('KORVA_TESTE_PAPEL', 'SENHA0123456789ABCDEFGHIJKLMN'), 'role name in upper case';
  ASSERT NOT korva.verificar_senha_papel('korva_teste_papel', 'SENHA0123456789ABCDEFGHIJKLMX'), 'wrong password';
  ASSERT NOT korva.verificar_senha_papel('korva_teste_papel', 'senha0123456789abcdefghijklmn'), 'passwords are case-sensitive';
  ASSERT NOT korva.verificar_senha_papel('korva_teste_papel', ''), 'empty password';
  ASSERT NOT korva.verificar_senha_papel('korva_teste_papel', NULL), 'NULL password';
  ASSERT NOT korva.verificar_senha_papel('korva_papel_ausente', 'SENHA0123456789ABCDEFGHIJKLMN'), 'absent role';
  ASSERT NOT korva.verificar_senha_papel(NULL, 'SENHA0123456789ABCDEFGHIJKLMN'), 'NULL role';
END $$;

-- Replacing the password invalidates the old one.
SELECT korva.papel_senha_definir('korva_teste_papel', 'OUTRA0123456789ABCDEFGHIJKLMN') \gset ignorado_
DO $$
BEGIN
  ASSERT korva.verificar_senha_papel('korva_teste_papel', 'OUTRA0123456789ABCDEFGHIJKLMN'), 'new password';
  ASSERT NOT korva.verificar_senha_papel('korva_teste_papel', 'SENHA0123456789ABCDEFGHIJKLMN'), 'old password';
END $$;

-- Nobody but the owner reads the table; the check is SECURITY DEFINER with a fixed path.
DO $$
BEGIN
  ASSERT NOT has_table_privilege('korva_user', 'korva.papel_senha', 'SELECT'), 'korva_user cannot read';
  ASSERT NOT has_table_privilege('public', 'korva.papel_senha', 'SELECT'), 'PUBLIC cannot read';
  ASSERT (SELECT prosecdef FROM pg_proc WHERE oid = 'korva.verificar_senha_papel(varchar,varchar)'::regprocedure),
         'SECURITY DEFINER';
  ASSERT (SELECT proconfig FROM pg_proc WHERE oid = 'korva.verificar_senha_papel(varchar,varchar)'::regprocedure)
         @> ARRAY['search_path=pg_catalog, pg_temp'], 'fixed search_path';
END $$;

-- As korva_user: the check answers, the table stays closed.
SET ROLE korva_user;
DO $$
BEGIN
  ASSERT korva.verificar_senha_papel('korva_teste_papel', 'OUTRA0123456789ABCDEFGHIJKLMN'), 'check as korva_user';
  BEGIN
    PERFORM 1 FROM korva.papel_senha;
    RAISE EXCEPTION 'korva_user read korva.papel_senha';
  EXCEPTION WHEN insufficient_privilege THEN
    NULL;
  END;
END $$;
RESET ROLE;
