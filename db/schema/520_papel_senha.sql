-- The password of korva_user, checked by the server.
--
-- PostgreSQL ties no password to a role: any member of korva_user may SET ROLE korva_user. So
-- login roles are not members. A session becomes korva_user only through
-- korva.papel_entrar, after proving it knows the role password: korva.papel_conferir then
-- grants the login the membership for the current transaction only (a deferred trigger
-- revokes it at commit), and papel_entrar runs SET ROLE, which outlives the membership.
--
-- The proof is a challenge and response in the manner of SCRAM-SHA-256 (RFC 5802), so that
-- neither the password nor anything that can be replayed reaches the network or the server
-- log:
--   chave salgada  = PBKDF2-HMAC-SHA256(senha, sal, iteracoes)
--   chave cliente  = HMAC-SHA256(chave salgada, 'Client Key')
--   chave guardada = SHA-256(chave cliente)                   the only thing stored
--   resposta       = chave cliente XOR HMAC-SHA256(chave guardada, desafio)
-- The server takes the client key back out of the answer and compares its hash with the
-- stored key. A challenge is random, tied to the backend that asked for it and used up by the
-- first answer, right or wrong. The stored key alone does not give a right answer.

CREATE TABLE korva.papel_senha (
  papel          varchar(63) PRIMARY KEY CHECK (papel <> '' AND papel = lower(papel)),
  sal            bytea   NOT NULL CHECK (length(sal) = 16),
  iteracoes      integer NOT NULL CHECK (iteracoes BETWEEN 4096 AND 1000000),
  chave_guardada bytea   NOT NULL CHECK (length(chave_guardada) = 32)
);
REVOKE ALL ON korva.papel_senha FROM PUBLIC;
COMMENT ON TABLE korva.papel_senha IS 'salt, iterations and stored key of each role password; owner only';

-- One open challenge per backend. A backend id is reused by later sessions, so the backend's
-- start time goes with it.
CREATE UNLOGGED TABLE korva.papel_desafio (
  sessao  integer PRIMARY KEY,
  inicio  timestamptz NOT NULL,
  papel   varchar(63) NOT NULL,
  desafio bytea NOT NULL CHECK (length(desafio) = 32),
  emitido timestamptz NOT NULL
);
REVOKE ALL ON korva.papel_desafio FROM PUBLIC;
COMMENT ON TABLE korva.papel_desafio IS 'open role password challenges, one per backend; owner only';

-- Memberships granted by korva.papel_conferir; a row never outlives its transaction.
CREATE TABLE korva.papel_concessao (
  login name NOT NULL,
  papel name NOT NULL
);
REVOKE ALL ON korva.papel_concessao FROM PUBLIC;
COMMENT ON TABLE korva.papel_concessao IS 'role memberships to revoke at commit; always empty between transactions';

CREATE FUNCTION korva.papel_xor(p_a bytea, p_b bytea)
RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_r bytea := p_a;
BEGIN
  IF length(p_a) <> length(p_b) THEN
    RAISE EXCEPTION 'papel_xor: tamanhos diferentes' USING ERRCODE = '22023';
  END IF;
  FOR i IN 0 .. length(p_a) - 1 LOOP
    v_r := set_byte(v_r, i, get_byte(p_a, i) # get_byte(p_b, i));
  END LOOP;
  RETURN v_r;
END
$$;
REVOKE EXECUTE ON FUNCTION korva.papel_xor(bytea, bytea) FROM PUBLIC;

-- PBKDF2-HMAC-SHA256 (RFC 8018), one 32-byte block.
CREATE FUNCTION korva.papel_chave_salgada(p_senha text, p_sal bytea, p_iteracoes integer)
RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_senha bytea := convert_to(p_senha, 'UTF8');
  v_u bytea;
  v_chave bytea;
BEGIN
  v_u := korva_cripto.hmac(p_sal || decode('00000001', 'hex'), v_senha, 'sha256');
  v_chave := v_u;
  FOR i IN 2 .. p_iteracoes LOOP
    v_u := korva_cripto.hmac(v_u, v_senha, 'sha256');
    v_chave := korva.papel_xor(v_chave, v_u);
  END LOOP;
  RETURN v_chave;
END
$$;
REVOKE EXECUTE ON FUNCTION korva.papel_chave_salgada(text, bytea, integer) FROM PUBLIC;

-- Stores (or replaces) a role password. Owner only (db/load calls it with its logging off).
CREATE FUNCTION korva.papel_senha_definir(p_papel varchar, p_senha varchar)
RETURNS void
LANGUAGE plpgsql VOLATILE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_sal bytea := korva_cripto.gen_random_bytes(16);
  v_iteracoes constant integer := 4096;
  v_chave_cliente bytea;
BEGIN
  IF p_senha IS NULL OR p_senha = '' THEN
    RAISE EXCEPTION 'senha do papel vazia' USING ERRCODE = '22023';
  END IF;
  v_chave_cliente := korva_cripto.hmac(convert_to('Client Key', 'UTF8'),
                                       korva.papel_chave_salgada(p_senha, v_sal, v_iteracoes), 'sha256');
  INSERT INTO korva.papel_senha (papel, sal, iteracoes, chave_guardada)
  VALUES (lower(btrim(p_papel)), v_sal, v_iteracoes, korva_cripto.digest(v_chave_cliente, 'sha256'))
  ON CONFLICT (papel) DO UPDATE
    SET sal = EXCLUDED.sal, iteracoes = EXCLUDED.iteracoes, chave_guardada = EXCLUDED.chave_guardada;
END
$$;
REVOKE EXECUTE ON FUNCTION korva.papel_senha_definir(varchar, varchar) FROM PUBLIC;

CREATE FUNCTION korva.papel_inicio_sessao()
RETURNS timestamptz
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$ SELECT a.backend_start FROM pg_catalog.pg_stat_activity a WHERE a.pid = pg_catalog.pg_backend_pid() $$;
REVOKE EXECUTE ON FUNCTION korva.papel_inicio_sessao() FROM PUBLIC;

-- A new challenge for this backend (replacing one left open), with the role's salt and
-- iterations, all in hexadecimal but the count. A role without a password gets a salt all the
-- same: its answer simply never fits.
CREATE FUNCTION korva.papel_desafio(p_papel varchar)
RETURNS TABLE (sal text, iteracoes integer, desafio text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_papel varchar := lower(btrim(p_papel));
  v_desafio bytea := korva_cripto.gen_random_bytes(32);
  v_sal bytea;
  v_iteracoes integer;
BEGIN
  -- Challenges of backends that went away are dropped after an hour.
  DELETE FROM korva.papel_desafio d
   WHERE d.sessao = pg_backend_pid() OR d.emitido < clock_timestamp() - interval '1 hour';
  INSERT INTO korva.papel_desafio (sessao, inicio, papel, desafio, emitido)
  VALUES (pg_backend_pid(), korva.papel_inicio_sessao(), coalesce(v_papel, ''), v_desafio, clock_timestamp());
  SELECT ps.sal, ps.iteracoes INTO v_sal, v_iteracoes FROM korva.papel_senha ps WHERE ps.papel = v_papel;
  RETURN QUERY SELECT encode(coalesce(v_sal, korva_cripto.gen_random_bytes(16)), 'hex'),
                      coalesce(v_iteracoes, 4096), encode(v_desafio, 'hex');
END
$$;
COMMENT ON FUNCTION korva.papel_desafio(varchar) IS
  'a single-use challenge for this backend, with the salt and iterations of the role password';

-- True when p_resposta answers this backend's challenge for p_papel; the challenge is used up
-- either way. A login that is not a member of the role becomes one until the end of the
-- transaction.
CREATE FUNCTION korva.papel_conferir(p_papel varchar, p_resposta text)
RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_papel varchar := lower(btrim(p_papel));
  v_desafio korva.papel_desafio%ROWTYPE;
  v_guardada bytea;
  v_chave_cliente bytea;
BEGIN
  DELETE FROM korva.papel_desafio d WHERE d.sessao = pg_backend_pid() RETURNING d.* INTO v_desafio;
  IF v_desafio.desafio IS NULL OR v_desafio.papel IS DISTINCT FROM v_papel
     OR v_desafio.inicio IS DISTINCT FROM korva.papel_inicio_sessao() THEN
    RETURN false;
  END IF;
  SELECT ps.chave_guardada INTO v_guardada
    FROM korva.papel_senha ps JOIN pg_catalog.pg_roles r ON r.rolname = ps.papel
   WHERE ps.papel = v_papel;
  IF v_guardada IS NULL OR p_resposta IS NULL OR p_resposta !~ '^[0-9a-f]{64}$' THEN
    RETURN false;
  END IF;
  v_chave_cliente := korva.papel_xor(decode(p_resposta, 'hex'),
                                     korva_cripto.hmac(v_desafio.desafio, v_guardada, 'sha256'));
  IF korva_cripto.digest(v_chave_cliente, 'sha256') <> v_guardada THEN
    RETURN false;
  END IF;
  IF NOT pg_has_role(session_user, v_papel, 'MEMBER') THEN
    EXECUTE format('GRANT %I TO %I', v_papel, session_user);
    INSERT INTO korva.papel_concessao (login, papel) VALUES (session_user, v_papel);
  END IF;
  RETURN true;
END
$$;
COMMENT ON FUNCTION korva.papel_conferir(varchar, text) IS
  'true for the right answer to this backend''s challenge; membership in the role until commit';

-- At commit (or earlier under SET CONSTRAINTS ... IMMEDIATE): the membership granted by
-- papel_conferir goes again.
CREATE FUNCTION korva.papel_concessao_revogar()
RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF pg_has_role(NEW.login, NEW.papel, 'MEMBER') THEN
    EXECUTE format('REVOKE %I FROM %I', NEW.papel, NEW.login);
  END IF;
  DELETE FROM korva.papel_concessao c WHERE c.login = NEW.login AND c.papel = NEW.papel;
  RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION korva.papel_concessao_revogar() FROM PUBLIC;
CREATE CONSTRAINT TRIGGER papel_concessao_revogar
  AFTER INSERT ON korva.papel_concessao
  DEFERRABLE INITIALLY DEFERRED
  FOR EACH ROW EXECUTE FUNCTION korva.papel_concessao_revogar();

-- The station's way into the role: the check, then SET ROLE, which lasts for the session.
-- Not SECURITY DEFINER, since SET ROLE is refused there.
CREATE FUNCTION korva.papel_entrar(p_papel varchar, p_resposta text)
RETURNS boolean
LANGUAGE plpgsql VOLATILE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF NOT korva.papel_conferir(p_papel, p_resposta) THEN
    RETURN false;
  END IF;
  EXECUTE format('SET ROLE %I', lower(btrim(p_papel)));
  RETURN true;
END
$$;
COMMENT ON FUNCTION korva.papel_entrar(varchar, text) IS
  'SET ROLE p_papel after the right answer to this backend''s challenge (korva.papel_desafio)';
