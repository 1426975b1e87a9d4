-- Employees of the slaughter floor, by their database login (upper case).
--
-- Typing a badge number by hand ("<F2> Manual") asks for a login when the plant parameter
-- solicita_senha_class_final is 1 (060). The login's password is proven by a test
-- connection, then the employee row of that login must allow manual typing
-- (permite_digit_manual_cracha 1); 0, NULL or no row at all is refused with
-- "Usuário sem permissão para digitação manual de Crachá!".
--
-- scripts/demo creates the database logins OPERADOR and SUPERVISOR (passwords in its
-- secrets folder). ENCARREGADO has no login in the demo: its row only shows that an empty
-- right counts as no right.
INSERT INTO korva_rh.funcionario (id_funcionario, usuario, permite_digit_manual_cracha) VALUES
  (1, 'OPERADOR',    0),      -- the line operator: reads badges, may not type them
  (2, 'SUPERVISOR',  1),      -- the shift supervisor: may allow manual typing
  (3, 'ENCARREGADO', NULL);   -- right never filled in: refused
