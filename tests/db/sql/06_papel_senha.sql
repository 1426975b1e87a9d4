-- Role password: korva.papel_senha keeps a salt, an iteration count and a stored key, readable
-- by the owner only; a session becomes korva_user only by answering its own single-use
-- challenge (korva.papel_desafio / papel_conferir / papel_entrar), and a login never stays a
-- member of the role.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- PBKDF2-HMAC-SHA256 against the published vectors ("password", "salt"; 1 and 4096 rounds).
DO $$
BEGIN
  ASSERT encode(korva.papel_chave_salgada('password', convert_to('salt', 'UTF8'), 1), 'hex')
         = '120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b', 'PBKDF2, 1 round';
  ASSERT encode(korva.papel_chave_salgada('password', convert_to('salt', 'UTF8'), 4096), 'hex')
         = 'c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a', 'PBKDF2, 4096 rounds';
END $$;

-- The client's side of the exchange, written here with the schema's own pieces.
CREATE FUNCTION pg_temp.resposta(p_senha text, p_sal text, p_iteracoes integer, p_desafio text)
RETURNS text LANGUAGE sql AS $$
  SELECT encode(korva.papel_xor(c.chave,
                                korva_cripto.hmac(decode(p_desafio, 'hex'),
                                                  korva_cripto.digest(c.chave, 'sha256'), 'sha256')), 'hex')
    FROM (SELECT korva_cripto.hmac(convert_to('Client Key', 'UTF8'),
                                   korva.papel_chave_salgada(p_senha, decode(p_sal, 'hex'), p_iteracoes),
                                   'sha256') AS chave) c
$$;

-- psql does not put its variables into DO blocks: checks on them go through this.
CREATE FUNCTION pg_temp.afirma(p_ok boolean, p_o_que text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  IF p_ok IS NOT TRUE THEN
    RAISE EXCEPTION 'falhou: %', p_o_que;
  END IF;
END
$$;

SELECT korva.papel_senha_definir('korva_user', 'SENHA0123456789ABCDEFGHIJKLMN') \gset ignorado_

DO $$
DECLARE
  v record;
BEGIN
  SELECT * INTO v FROM korva.papel_senha WHERE papel = 'korva_user';
  ASSERT length(v.sal) = 16 AND v.iteracoes = 4096 AND length(v.chave_guardada) = 32, 'salt, count and key stored';
  ASSERT position(convert_to('SENHA0123456789ABCDEFGHIJKLMN', 'UTF8') IN v.sal || v.chave_guardada) = 0,
         'the password itself is not stored';
END $$;

-- A right answer passes once; the same answer again does not.
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user') \gset
SELECT pg_temp.resposta('SENHA0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio') AS certa \gset
SELECT pg_temp.afirma((SELECT encode(sal, 'hex') FROM korva.papel_senha WHERE papel = 'korva_user') = :'sal',
                      'the role''s salt');
SELECT pg_temp.afirma(:'desafio' ~ '^[0-9a-f]{64}$', '32 random bytes');
SELECT pg_temp.afirma(korva.papel_conferir('korva_user', :'certa'), 'right answer');
SELECT pg_temp.afirma(NOT korva.papel_conferir('korva_user', :'certa'), 'replayed answer');

-- A wrong answer uses the challenge up: the right one after it fails.
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user') \gset
SELECT pg_temp.afirma(NOT korva.papel_conferir('korva_user',
                        pg_temp.resposta('SENHA0123456789ABCDEFGHIJKLMX', :'sal', :iteracoes, :'desafio')),
                      'wrong password');
SELECT pg_temp.afirma(NOT korva.papel_conferir('korva_user',
                        pg_temp.resposta('SENHA0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio')),
                      'right answer after a wrong one');

-- Only the latest challenge counts; role names in any case; a challenge is for its role.
SELECT desafio AS primeiro FROM korva.papel_desafio('korva_user') \gset
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('KORVA_USER') \gset
SELECT pg_temp.afirma(NOT korva.papel_conferir('korva_user',
                        pg_temp.resposta('SENHA0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'primeiro')),
                      'an earlier challenge');
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('KORVA_USER') \gset
SELECT pg_temp.afirma(korva.papel_conferir('Korva_User',
                        pg_temp.resposta('SENHA0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio')),
                      'role name in upper case');
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user') \gset
SELECT pg_temp.afirma(NOT korva.papel_conferir('korva_outro_papel',
                        pg_temp.resposta('SENHA0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio')),
                      'challenge of another role');
SELECT pg_temp.afirma(NOT korva.papel_conferir('korva_user',
                        pg_temp.resposta('SENHA0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio')),
                      'no challenge left');

-- Malformed answers, and a role without a password (it gets a salt all the same).
DO $$
DECLARE
  v_resposta text;
BEGIN
  FOREACH v_resposta IN ARRAY ARRAY[NULL, '', 'zz', repeat('0', 64), repeat('G', 64)] LOOP
    PERFORM korva.papel_desafio('korva_user');
    ASSERT NOT korva.papel_conferir('korva_user', v_resposta), format('answer %L', v_resposta);
  END LOOP;
END $$;
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_papel_ausente') \gset
SELECT pg_temp.afirma(:'sal' ~ '^[0-9a-f]{32}$', 'a salt for an absent role');
SELECT pg_temp.afirma(NOT korva.papel_conferir('korva_papel_ausente',
                        pg_temp.resposta('SENHA0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio')),
                      'absent role');

-- Replacing the password invalidates the old one.
SELECT korva.papel_senha_definir('korva_user', 'OUTRA0123456789ABCDEFGHIJKLMN') \gset ignorado_
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user') \gset
SELECT pg_temp.afirma(NOT korva.papel_conferir('korva_user',
                        pg_temp.resposta('SENHA0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio')),
                      'old password');
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user') \gset
SELECT pg_temp.afirma(korva.papel_conferir('korva_user',
                        pg_temp.resposta('OUTRA0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio')),
                      'new password');

-- Nobody but the owner reads the tables or runs the key routines; the challenge routines are
-- SECURITY DEFINER with a fixed path.
DO $$
DECLARE
  v_tabela text;
  v_funcao regprocedure;
BEGIN
  FOREACH v_tabela IN ARRAY ARRAY['korva.papel_senha', 'korva.papel_desafio', 'korva.papel_concessao'] LOOP
    ASSERT NOT has_table_privilege('korva_user', v_tabela, 'SELECT'), format('korva_user reads %s', v_tabela);
    ASSERT NOT has_table_privilege('public', v_tabela, 'SELECT'), format('PUBLIC reads %s', v_tabela);
  END LOOP;
  FOREACH v_funcao IN ARRAY ARRAY['korva.papel_senha_definir(varchar,varchar)', 'korva.papel_chave_salgada(text,bytea,integer)',
                                  'korva.papel_xor(bytea,bytea)']::regprocedure[] LOOP
    ASSERT NOT has_function_privilege('public', v_funcao, 'EXECUTE'), format('PUBLIC runs %s', v_funcao);
  END LOOP;
  FOREACH v_funcao IN ARRAY ARRAY['korva.papel_desafio(varchar)', 'korva.papel_conferir(varchar,text)']::regprocedure[] LOOP
    ASSERT (SELECT prosecdef FROM pg_proc WHERE oid = v_funcao), format('%s SECURITY DEFINER', v_funcao);
    ASSERT (SELECT proconfig FROM pg_proc WHERE oid = v_funcao) @> ARRAY['search_path=pg_catalog, pg_temp'],
           format('%s fixed search_path', v_funcao);
  END LOOP;
END $$;

-- A login that is no member of korva_user: SET ROLE is refused; the right answer makes the
-- session korva_user, and the login is no member afterwards.
SELECT korva.papel_senha_definir('korva_user', 'PAPEL0123456789ABCDEFGHIJKLMN') \gset ignorado_
DROP ROLE IF EXISTS korva_teste_login_06;
CREATE ROLE korva_teste_login_06 LOGIN;
CREATE FUNCTION pg_temp.set_role_recusado() RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
  SET ROLE korva_user;
  RETURN false;
EXCEPTION WHEN insufficient_privilege THEN
  RETURN true;
END
$$;

SET SESSION AUTHORIZATION korva_teste_login_06;
SELECT pg_temp.afirma(pg_temp.set_role_recusado(), 'SET ROLE korva_user without the password');
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user') \gset
RESET SESSION AUTHORIZATION;
SELECT pg_temp.resposta('PAPEL0123456789ABCDEFGHIJKLMX', :'sal', :iteracoes, :'desafio') AS errada \gset
SET SESSION AUTHORIZATION korva_teste_login_06;
SELECT pg_temp.afirma(NOT korva.papel_entrar('korva_user', :'errada'), 'wrong password');
SELECT pg_temp.afirma(current_user = 'korva_teste_login_06', 'still the login');

SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user') \gset
RESET SESSION AUTHORIZATION;
SELECT pg_temp.resposta('PAPEL0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio') AS certa \gset
SET SESSION AUTHORIZATION korva_teste_login_06;
SELECT pg_temp.afirma(korva.papel_entrar('korva_user', :'certa'), 'right password');
SELECT pg_temp.afirma(current_user = 'korva_user' AND session_user = 'korva_teste_login_06', 'korva_user, login kept');
SELECT pg_temp.afirma(NOT pg_has_role('korva_teste_login_06', 'korva_user', 'MEMBER'), 'no membership left');
SELECT pg_temp.afirma(NOT EXISTS (SELECT 1 FROM pg_auth_members WHERE member = 'korva_teste_login_06'::regrole),
                      'no grant row');
SELECT count(*) FROM korva_pec.registro_abate;
RESET ROLE;
SELECT pg_temp.afirma(pg_temp.set_role_recusado(), 'SET ROLE korva_user again without the password');
RESET SESSION AUTHORIZATION;

-- The membership lasts until the end of the transaction in which the check passed, also when
-- the check is called by hand and SET ROLE never follows.
SET SESSION AUTHORIZATION korva_teste_login_06;
SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user') \gset
RESET SESSION AUTHORIZATION;
SELECT pg_temp.resposta('PAPEL0123456789ABCDEFGHIJKLMN', :'sal', :iteracoes, :'desafio') AS certa \gset
SET SESSION AUTHORIZATION korva_teste_login_06;
BEGIN;
SELECT pg_temp.afirma(korva.papel_conferir('korva_user', :'certa'), 'right password');
SELECT pg_temp.afirma(pg_has_role('korva_teste_login_06', 'korva_user', 'MEMBER'), 'member inside the transaction');
COMMIT;
SELECT pg_temp.afirma(NOT pg_has_role('korva_teste_login_06', 'korva_user', 'MEMBER'), 'no membership after commit');
RESET SESSION AUTHORIZATION;
DROP ROLE korva_teste_login_06;
