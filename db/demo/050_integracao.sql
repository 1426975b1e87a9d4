-- Integration registry: the traceability service (EcoTrace) and its automatic carcass
-- grading API, with the address of every operation.
--
-- The traceability API is the row named exactly ECOTRACE. Its operations are complete
-- URLs under the base URL (:'ecotrace_url'); the token comes from
-- <base>/Ecotrace/Autenticacao with the company's CNPJ and the account below.
--
-- The grading API has a row of its own (the plant parameters point to it with
-- id_api_class_auto_carcaca). Its token comes from <base>/auth/get-token, and its one
-- operation, ConsultaSequencial, is a path relative to its base URL.
--
-- Demo account (the loopback simulator accepts it): the passwords are demo values and
-- are stored in plain text because the module reads them as they are; in a plant this
-- table is readable only by the ERP's roles.

INSERT INTO korva_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) VALUES
  (1, 'ECOTRACE',                   'classificacao@santarosa.example', 'demo-ecotrace', :'ecotrace_url'),
  (2, 'ECOTRACE CLASSIFICACAO IA',  'classificacao@santarosa.example', 'demo-ecotrace', :'ecotrace_url');

INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
SELECT v.id, 1, v.nome, :'ecotrace_url' || '/Ecotrace/' || v.nome
  FROM (VALUES (1, 'EnviaCorrelacionamentoAbate'),
               (2, 'EnviaClassificacaoAbate'),
               (3, 'SolicitaCodigoBarras'),
               (4, 'AtualizaPesoResgate'),
               (5, 'EscalaAbate'),
               (6, 'CancelaPeso'),
               (7, 'CancelaPesoMorto'),
               (8, 'AtualizaPeso')) AS v(id, nome);

INSERT INTO korva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
VALUES (9, 2, 'ConsultaSequencial', 'api/v1/carcass-grading/sequential');
