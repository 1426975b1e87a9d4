-- Schemas of the ERP stand-in. Names are unquoted, so they fold to lower case
-- (the module writes them in upper case, unquoted).
CREATE SCHEMA korva;
CREATE SCHEMA korva_fis;
CREATE SCHEMA korva_rh;
CREATE SCHEMA korva_mat;
CREATE SCHEMA korva_ven;
CREATE SCHEMA korva_pcp;
CREATE SCHEMA korva_pec;

COMMENT ON SCHEMA korva     IS 'ERP core: configuration, audit, session helpers, Oracle compatibility';
COMMENT ON SCHEMA korva_fis IS 'ERP fiscal: companies';
COMMENT ON SCHEMA korva_rh  IS 'ERP staff: employees';
COMMENT ON SCHEMA korva_mat IS 'ERP stores and integrations: warehouses, chambers, addresses, API registry';
COMMENT ON SCHEMA korva_ven IS 'ERP sales: label layouts, products, entities';
COMMENT ON SCHEMA korva_pcp IS 'ERP production: workstation and scale settings, printer graphics';
COMMENT ON SCHEMA korva_pec IS 'ERP slaughter: lots, slaughter records, classification catalogues';

-- pgcrypto lives in a schema of its own, which no role but the owner uses:
-- only the role password routines (520_papel_senha.sql) call it, always schema-qualified.
CREATE SCHEMA korva_cripto;
COMMENT ON SCHEMA korva_cripto IS 'pgcrypto, used only by the role password check';
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA korva_cripto;
