/*
 * Holds the screen's datasets and fills them from the database. The constructor gives most of them
 * their statement; each abrir method then closes its set, fills the parameters and opens it, so a
 * call reads afresh. Single questions, such as the last badge, are answered with a plain value or
 * an empty optional. The slaughter record is the centre: abrirEspeciesDoRegistro takes lot, sex
 * and species from its current row, so abrirRegistro has to run first. Per-band mode changes how
 * carcasses are listed and how a chamber's occupation is counted. The printer ports and the record
 * carry their own update rules.
 */
#include "DadosEstacao.h"

#include "Parametros.h"
#include "forms/GlobalForm7.h"

namespace korva::station {

namespace {

// Finds the row by company and workstation name. The key is selected along with the editable
// columns because a later update needs it to find the row again.
const char* const kSqlParametroBalanca =
    "SELECT p.id_parametro_balanca, p.qtde_impressoras_estacao, p.porta_impressora_1, p.porta_impressora_2\n"
    "  FROM korva_pcp.parametro_balanca p\n"
    " WHERE p.codigo_empresa = :CODIGO_EMPRESA\n"
    "   AND p.estacao = :ESTACAO";

// Reaches the storage plan setting through a slaughter record, since the record is what names the
// production line. With a date of 20 March, records from 10 March onwards count. If the company
// has none in that span there is no row, and planoArmazenagem answers 0.
const char* const kSqlLinhaProducao =
    "SELECT lp.utiliza_plano_armazenagem\n"
    "  FROM korva_pec.registro_abate r\n"
    "  JOIN korva_pcp.linha_producao lp ON lp.id_linha_producao = r.id_linha_producao\n"
    " WHERE r.codigo_empresa = :codigo_empresa\n"
    "   AND r.data_abate >= CAST(:data_abate AS date) - 10\n"
    " LIMIT 1";

// Yields a row only when the integration is registered under that name, so an empty result is
// itself the answer that it is not.
const char* const kSqlTestaMetodo =
    "SELECT a.id_integracao_api FROM korva_mat.integracao_api a WHERE a.nome = 'ECOTRACE'";

// Species of the lot: every active species with a gender when the order's company slaughters
// genders it did not negotiate, else the species bought in the order; only the given sex when
// the gender is confirmed here.
const char* const kSqlEspecie =
    "WITH lote AS (\n"
    "  SELECT o.id_ordem_compra_gado, COALESCE(pa.abate_genero_nao_negociado, 0) AS nao_negociado\n"
    "    FROM korva_pec.lote_abate l\n"
    "    JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
    "    LEFT JOIN korva_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa\n"
    "   WHERE l.id_lote_abate = :id_lote_abate)\n"
    "SELECT e.id_especie_gado, e.descricao, e.id_genero\n"
    "  FROM korva_pec.especie_gado e\n"
    "  LEFT JOIN korva_pec.genero g ON g.id_genero = e.id_genero\n"
    "  CROSS JOIN lote\n"
    " WHERE e.ativo = 1\n"
    "   AND CASE WHEN lote.nao_negociado = 1 THEN e.id_genero IS NOT NULL\n"
    "            ELSE EXISTS (SELECT 1 FROM korva_pec.ordem_compra_gado_item i\n"
    "                          WHERE i.id_ordem_compra_gado = lote.id_ordem_compra_gado\n"
    "                            AND i.id_especie_gado = e.id_especie_gado) END\n"
    "   AND (COALESCE(CAST(:CONFIRMAR_GENERO_CLAS_FINAL AS integer), 0) <> 1\n"
    "        OR g.sexo = CAST(:SEXO AS varchar))\n"
    " ORDER BY e.descricao";

// Inactive typifications stay out of the list, so a record that still carries one has no matching
// row here. The discount and code travel along and can be read from the current row without
// another query.
const char* const kSqlTipificacao =
    "SELECT t.id_tipificacao_gado, t.descricao, t.desconto, t.codigo\n"
    "  FROM korva_pec.tipificacao_gado t\n"
    " WHERE t.ativo = 1\n"
    " ORDER BY t.id_tipificacao_gado";

// The classification key comes with each quality, so the choice of a quality also gives its
// classification without a second lookup.
const char* const kSqlQualidade =
    "SELECT q.id_qualidade_carcaca, q.descricao, q.id_classificacao\n"
    "  FROM korva_pec.qualidade_carcaca q\n"
    " ORDER BY q.id_qualidade_carcaca";

const char* const kSqlTipificacaoCarcaca =
    "SELECT t.id_tipificacao_carcaca, t.descricao\n"
    "  FROM korva_pec.tipificacao_carcaca t\n"
    " WHERE t.ativo = 1\n"
    " ORDER BY t.id_tipificacao_carcaca";

// The age bands of the species' gender, or every band when the gender lists none.
const char* const kSqlIdade =
    "SELECT i.id_idade, i.descricao, i.meses_inicio, i.meses_fim\n"
    "  FROM korva_pec.idade i\n"
    " WHERE NOT EXISTS (SELECT 1 FROM korva_pec.genero_idade gi\n"
    "                     JOIN korva_pec.especie_gado e ON e.id_genero = gi.id_genero\n"
    "                    WHERE e.id_especie_gado = :ID_ESPECIE)\n"
    "    OR EXISTS (SELECT 1 FROM korva_pec.genero_idade gi\n"
    "                 JOIN korva_pec.especie_gado e ON e.id_genero = gi.id_genero\n"
    "                WHERE e.id_especie_gado = :ID_ESPECIE AND gi.id_idade = i.id_idade)\n"
    " ORDER BY i.meses_inicio, i.id_idade";

// Finds the record a badge reading stands for, provided the half in hand is still open. BANDA 'A'
// asks only that A is unclassified, 'B' only that B is, and anything else, null included, that
// both are. A record with only A done is thus found for 'B', but neither for 'A' nor for the whole
// carcass. A null flag counts as unclassified. The badge is compared over the length of the
// reading, so 0042 finds 0042/17.
const char* const kSqlRegistro =
    "SELECT R.ID_REGISTRO_ABATE, R.ID_LOTE_ABATE, L.NUMERO_LOTE, L.SEQUENCIA, R.SEQUENCIA_ABATE,\n"
    "       R.DATA_ABATE, R.CRACHA, R.ID_ESPECIE, E.DESCRICAO AS DESCRICAO_ESPECIE, R.SEXO,\n"
    "       R.ID_TIPIFICACAO, R.ID_QUALIDADE, R.ID_TIPIFICACAO_CARCACA, R.ID_IDADE,\n"
    "       R.ID_TIPIFICACAO_B, R.ID_QUALIDADE_B,\n"
    "       R.CLASSIFICADO, R.CLASSIFICADO_BANDA_B, R.ULTIMA_BANDA_CLASSIFICADA,\n"
    "       R.USUARIO_CLASSIFICACAO, R.USUARIO_CLASS_BANDA_B, R.DATA_CLASS_BANDA_B, "
    "R.SEQUENCIA_CLASSIFICACAO,\n"
    "       R.CLASSIFICADO_DIF, R.CLASSIFICADO_DIF_BANDA_B,\n"
    "       R.ID_ENDERECO_ALMOXARIFADO, R.ID_ENDERECO_ALMOXARIFADO_B, R.ID_CARCACA_PESAGEM,\n"
    "       R.ID_NOMENCLATURA_ABATE, R.ID_RACA, R.NUMERO_BRINCO, R.ID_DIA, R.ULTIMO_PONTO_ATUALIZADO,\n"
    "       R.MOTIVO_DESCLASSIFICACAO,\n"
    "       COALESCE(R.PROCEDENCIA_FINAL, L.ID_DESTINO_ABATE)::numeric(8,0) AS ID_DESTINO_ABATE,\n"
    "       COALESCE(D.EXIGENCIA_CRONOLOGIA, DR.EXIGENCIA_CRONOLOGIA)::numeric(1,0) AS "
    "EXIGENCIA_CRONOLOGIA,\n"
    "       COALESCE(D.MES_MININO_CRONOLOGIA, DR.MES_MININO_CRONOLOGIA)::numeric(3,0) AS "
    "MES_MININO_CRONOLOGIA,\n"
    "       COALESCE(D.MES_MAXIMO_CRONOLOGIA, DR.MES_MAXIMO_CRONOLOGIA)::numeric(3,0) AS "
    "MES_MAXIMO_CRONOLOGIA,\n"
    "       COALESCE(NULLIF(D.MOTIVO_DESCLASS_CRONOLOGIA, ''), DR.MOTIVO_DESCLASS_CRONOLOGIA)::varchar(20)\n"
    "         AS MOTIVO_DESCLASS_CRONOLOGIA,\n"
    "       R.ID_CLASSIFICACAO_AUTO, R.ID_CLASSIFICACAO_AUTO_B,\n"
    "       R.PROCEDENCIA_CLASSFINAL, R.PROCEDENCIA_CLASSFINAL_B\n"
    "  FROM KORVA_PEC.REGISTRO_ABATE R\n"
    "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
    "  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE\n"
    "  LEFT JOIN KORVA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE\n"
    "  LEFT JOIN KORVA_PEC.DESTINO_ABATE DR ON DR.ID_DESTINO_ABATE = R.PROCEDENCIA_FINAL\n"
    " WHERE R.DATA_ABATE = :DATA_ABATE\n"
    "   AND CASE CAST(:BANDA AS varchar)\n"
    "         WHEN 'A' THEN COALESCE(R.CLASSIFICADO, 0) = 0\n"
    "         WHEN 'B' THEN COALESCE(R.CLASSIFICADO_BANDA_B, 0) = 0\n"
    "         ELSE COALESCE(R.CLASSIFICADO, 0) = 0 AND COALESCE(R.CLASSIFICADO_BANDA_B, 0) = 0\n"
    "       END\n"
    "   AND SUBSTR(R.CRACHA, 1, LENGTH(CAST(:CRACHA AS varchar))) = CAST(:CRACHA AS varchar)\n"
    "   AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA";

// Addresses offered: active addresses of active chambers of the company's warehouses whose
// chamber still has room beyond the records stored at that address on the date, in filling
// order; only chambers open for storing (the latest opening entry of another date released,
// or none at all).
const char* const kSqlEndereco =
    "SELECT t.id_camara::numeric(8,0) AS id_camara,\n"
    "       t.id_endereco_almoxarifado::numeric(8,0) AS id_endereco_almoxarifado,\n"
    "       t.descricao::varchar(60) AS descricao,\n"
    "       t.codigo_almoxarifado::numeric(5,0) AS codigo_almoxarifado,\n"
    "       t.sequencia_armazenagem::numeric(4,0) AS sequencia_armazenagem,\n"
    "       sum(t.capacidade)::numeric(8,0) AS capacidade, sum(t.enderecado)::numeric(8,0) AS enderecado\n"
    "  FROM (SELECT e.id_camara, e.id_endereco_almoxarifado, e.descricao, e.codigo_almoxarifado,\n"
    "               c.sequencia_armazenagem, c.capacidade, 0 AS enderecado\n"
    "          FROM korva_mat.endereco_almoxarifado e\n"
    "          JOIN korva_mat.camara c ON c.id_camara = e.id_camara\n"
    "          JOIN korva_mat.almoxarifado a ON a.codigo_almoxarifado = e.codigo_almoxarifado\n"
    "         WHERE e.ativo = 1 AND c.ativo = 1 AND a.codigo_empresa = :CODIGO_EMPRESA\n"
    "        UNION ALL\n"
    "        SELECT e.id_camara, e.id_endereco_almoxarifado, e.descricao, e.codigo_almoxarifado,\n"
    "               c.sequencia_armazenagem, 0, 1\n"
    "          FROM korva_pec.registro_abate r\n"
    "          JOIN korva_mat.endereco_almoxarifado e ON e.id_endereco_almoxarifado = "
    "r.id_endereco_almoxarifado\n"
    "          JOIN korva_mat.camara c ON c.id_camara = e.id_camara\n"
    "          JOIN korva_mat.almoxarifado a ON a.codigo_almoxarifado = e.codigo_almoxarifado\n"
    "         WHERE r.data_abate = :DATA_ABATE\n"
    "           AND e.ativo = 1 AND c.ativo = 1 AND a.codigo_empresa = :CODIGO_EMPRESA) t\n"
    " WHERE NOT EXISTS (SELECT 1 FROM korva_pec.historico_abertura_camara h\n"
    "                    WHERE h.id_camara = t.id_camara AND h.data_abate <> :DATA_ABATE)\n"
    "    OR (SELECT h.liberada FROM korva_pec.historico_abertura_camara h\n"
    "         WHERE h.id_camara = t.id_camara AND h.data_abate <> :DATA_ABATE\n"
    "         ORDER BY h.data_abate DESC LIMIT 1) = 1\n"
    " GROUP BY t.id_camara, t.id_endereco_almoxarifado, t.descricao, t.codigo_almoxarifado,\n"
    "          t.sequencia_armazenagem\n"
    "HAVING sum(t.capacidade) > sum(t.enderecado)\n"
    " ORDER BY t.sequencia_armazenagem, t.id_endereco_almoxarifado";

// The chamber of an address: capacity, carcasses stored on the date (two halves are one
// carcass in per-band mode, so the value may end in .5) and what remains.
const char* const kSqlCamara =
    "SELECT concat(c.numero_camara, ' - ', c.descricao)::varchar(80) AS camara,\n"
    "       c.capacidade::double precision AS capacidade,\n"
    "       x.enderecado::double precision AS enderecado,\n"
    "       (c.capacidade - x.enderecado)::double precision AS restante\n"
    "  FROM korva_mat.endereco_almoxarifado e\n"
    "  JOIN korva_mat.camara c ON c.id_camara = e.id_camara\n"
    "  CROSS JOIN LATERAL (\n"
    "    SELECT ((SELECT count(*) FROM korva_pec.registro_abate r\n"
    "               JOIN korva_mat.endereco_almoxarifado ea\n"
    "                 ON ea.id_endereco_almoxarifado = r.id_endereco_almoxarifado\n"
    "              WHERE r.data_abate = :data_abate AND ea.id_camara = c.id_camara)\n"
    "          + CASE WHEN CAST(:utiliza_desclassificacao_banda AS integer) = 1\n"
    "                 THEN (SELECT count(*) FROM korva_pec.registro_abate r\n"
    "                         JOIN korva_mat.endereco_almoxarifado eb\n"
    "                           ON eb.id_endereco_almoxarifado = r.id_endereco_almoxarifado_b\n"
    "                        WHERE r.data_abate = :data_abate AND eb.id_camara = c.id_camara)\n"
    "                 ELSE 0 END)::numeric\n"
    "         / CASE WHEN CAST(:utiliza_desclassificacao_banda AS integer) = 1 THEN 2 ELSE 1 END\n"
    "           AS enderecado) x\n"
    " WHERE e.id_endereco_almoxarifado = :id_endereco_almoxarifado";

// Counts the date's records per lot and species that already point to a weighing; the classified
// flags are not consulted. The left join keeps records without a known species, which gather in a
// row of their lot with a null genero.
const char* const kSqlClassificados =
    "SELECT l.numero_lote AS lote, e.descricao AS genero, count(*)::integer AS qtde\n"
    "  FROM korva_pec.registro_abate r\n"
    "  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate\n"
    "  LEFT JOIN korva_pec.especie_gado e ON e.id_especie_gado = r.id_especie\n"
    " WHERE r.codigo_empresa = :pCodigoEmpresa AND r.data_abate = :pDataAbate\n"
    "   AND r.id_carcaca_pesagem IS NOT NULL\n"
    " GROUP BY l.numero_lote, e.descricao\n"
    " ORDER BY l.numero_lote, e.descricao";

// The complement of the query above: the same records, but those without a weighing. A lot with 50
// records of which 20 point to a weighing shows 20 there and 30 here. That sum holds only while
// the company and date filters stay equal in both.
const char* const kSqlAClassificar =
    "SELECT l.numero_lote AS lote, e.descricao AS genero, count(*)::integer AS qtde\n"
    "  FROM korva_pec.registro_abate r\n"
    "  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate\n"
    "  LEFT JOIN korva_pec.especie_gado e ON e.id_especie_gado = r.id_especie\n"
    " WHERE r.codigo_empresa = :pCodigoEmpresa AND r.data_abate = :pDataAbate\n"
    "   AND r.id_carcaca_pesagem IS NULL\n"
    " GROUP BY l.numero_lote, e.descricao\n"
    " ORDER BY l.numero_lote, e.descricao";

// GREATEST skips nulls in PostgreSQL, so a record with one half classified is placed by that
// half's time, and one with both by the later of the two. Records with the same time fall back to
// the higher slaughter sequence.
const char* const kSqlUltimaClassificacao =
    "SELECT r.sequencia_abate\n"
    "  FROM korva_pec.registro_abate r\n"
    " WHERE r.codigo_empresa = :codigo_empresa AND r.data_abate = :data_abate\n"
    "   AND (r.data_classificacao IS NOT NULL OR r.data_class_banda_b IS NOT NULL)\n"
    "   AND COALESCE(r.classificado_dif, 0) = :classificado_dif\n"
    " ORDER BY GREATEST(r.data_classificacao, r.data_class_banda_b) DESC NULLS LAST,\n"
    "          r.sequencia_abate DESC\n"
    " LIMIT 1";

// Classified carcasses of the date still waiting for the scale. Whole carcasses: one row per
// classified record without a weighing. Per band: one row per classified band whose weight is
// missing or 0.
const char* const kColunasCarcaca =
    "SELECT r.sequencia_abate, r.id_registro_abate,\n"
    "       to_char(%1, 'HH24:MI:SS')::varchar(8) AS hora_classificacao,\n"
    "       %2::varchar(2) AS banda, %1 AS data_classificacao, d.sigla\n"
    "  FROM korva_pec.registro_abate r\n"
    "  JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate\n"
    "  LEFT JOIN korva_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = r.id_carcaca_pesagem\n"
    "  LEFT JOIN korva_pec.destino_abate d\n"
    "    ON d.id_destino_abate = COALESCE(%3, r.procedencia_final, l.id_destino_abate)\n"
    " WHERE r.data_abate = :DATA_ABATE AND r.codigo_empresa = :CODIGO_EMPRESA\n";

// Builds the carcass statement for both uses: pesadas false gives those awaiting the scale, true
// those already weighed. In the template %1 becomes the time column, %2 the band and %3 the
// destination that takes precedence over the record's and the lot's. Both occurrences of %1 are
// replaced, so the time shown and the time sorted on come from the same column. The named SQL
// parameters are the same in every variant, which lets the callers fill them alike.
QString sqlCarcacas(bool porBanda, bool pesadas) {
    const QString base = QString::fromLatin1(kColunasCarcaca);
    // Sorts by the output names and not by table columns, because in per-band mode the outer
    // select sees only those. With equal times the higher sequence comes first, and within one
    // carcass B comes before A.
    const QString ordem =
        QStringLiteral(" ORDER BY data_classificacao DESC NULLS LAST, sequencia_abate DESC, banda DESC");
    if (!porBanda) {
        // A whole carcass is one row labelled AB. Weighed here means that the record points to a
        // weighing, whatever weights that holds. The %1 in the second text becomes NOT or nothing,
        // giving IS NOT NULL or IS NULL.
        return base.arg(QStringLiteral("r.data_classificacao"), QStringLiteral("'AB'"),
                        QStringLiteral("r.procedencia_classfinal")) +
               QStringLiteral(
                   "   AND r.classificado = 1 AND COALESCE(r.classificado_dif, 0) = :CLASSIFICADO_DIF\n"
                   "   AND r.id_carcaca_pesagem IS %1 NULL\n")
                   .arg(pesadas ? QStringLiteral("NOT") : QString()) +
               ordem;
    }
    // Per band the weight itself decides. COALESCE reads a missing weighing and a null weight
    // alike as 0: with peso1 at 118 and peso2 at 0, half A counts as weighed while half B still
    // waits.
    const QString pesoA =
        pesadas ? QStringLiteral("COALESCE(cp.peso1, 0) <> 0") : QStringLiteral("COALESCE(cp.peso1, 0) = 0");
    const QString pesoB =
        pesadas ? QStringLiteral("COALESCE(cp.peso2, 0) <> 0") : QStringLiteral("COALESCE(cp.peso2, 0) = 0");
    // Each half is filtered on its own flags and weight and brings its own time and destination,
    // so one record can give two rows, one or none. The outer select sorts the halves as one list,
    // and a LIMIT appended to the text cuts that whole list.
    return QStringLiteral("SELECT * FROM (\n") +
           base.arg(QStringLiteral("r.data_classificacao"), QStringLiteral("'A'"),
                    QStringLiteral("r.procedencia_classfinal")) +
           QStringLiteral(
               "   AND r.classificado = 1 AND COALESCE(r.classificado_dif, 0) = :CLASSIFICADO_DIF\n"
               "   AND ") +
           pesoA + QStringLiteral("\nUNION ALL\n") +
           base.arg(QStringLiteral("r.data_class_banda_b"), QStringLiteral("'B'"),
                    QStringLiteral("r.procedencia_classfinal_b")) +
           QStringLiteral(
               "   AND r.classificado_banda_b = 1\n"
               "   AND COALESCE(r.classificado_dif_banda_b, 0) = :CLASSIFICADO_DIF\n"
               "   AND ") +
           pesoB + QStringLiteral(") c\n") + ordem;
}

const char* const kSqlFuncionario =
    "SELECT f.permite_digit_manual_cracha FROM korva_rh.funcionario f WHERE f.usuario = :USUARIO";

const char* const kSqlOcorrencia =
    "SELECT o.id_ocorrencia_qualidade, o.codigo FROM korva_pec.ocorrencia_qualidade o";

// Columns of the record the station never writes back (ID_IDADE is added unless the age band is
// informed here).
const QStringList kNuncaGravados = {
    QStringLiteral("ID_LOTE_ABATE"),
    QStringLiteral("NUMERO_LOTE"),
    QStringLiteral("SEQUENCIA"),
    QStringLiteral("SEQUENCIA_ABATE"),
    QStringLiteral("DATA_ABATE"),
    QStringLiteral("CRACHA"),
    QStringLiteral("ID_DESTINO_ABATE"),
    QStringLiteral("EXIGENCIA_CRONOLOGIA"),
    QStringLiteral("MES_MININO_CRONOLOGIA"),
    QStringLiteral("MES_MAXIMO_CRONOLOGIA"),
    QStringLiteral("MOTIVO_DESCLASS_CRONOLOGIA"),
    QStringLiteral("DESCRICAO_ESPECIE"),
};

// Closing first makes the open run the statement again, so rows changed in the database since the
// last opening are picked up.
void reabrir(data::ClientDataSet& c) {
    c.close();
    c.open();
}

}  // namespace

// Hands out statements and update rules but opens nothing, so the object can be built before
// company, date or badge is known. CDS_CarcacasClassificadas and Q_UltimaCaracaPesada get no text
// here: theirs depends on the band mode and is set by the methods that open them.
DadosEstacao::DadosEstacao(data::Connection& c)
    : conexao(c),
      Q_Parametros(c),
      cdsParametroBalanca(c),
      Q_LinhaProducao(c),
      Q_TestaMetodo(c),
      cds_Especie(c),
      cds_Tipificacao(c),
      cds_Qualidade(c),
      cds_TipificacaoCarcaca(c),
      cds_Idade(c),
      cds_Registro(c),
      cds_Endereco(c),
      CDS_Camara(c),
      cds_Classificados(c),
      cds_AClassificar(c),
      Q_UltimaClassificacao(c),
      CDS_CarcacasClassificadas(c),
      Q_UltimaCaracaPesada(c),
      Q_Funcionario(c),
      cds_Ocorrencia(c) {
    Q_Parametros.setSql(sqlParametros());

    // The printer ports: the key locates the row; port 1 and the printer count are written but
    // never locate it; port 2 keeps the default rules (its old value also locates the row).
    cdsParametroBalanca.setCommandText(QString::fromLatin1(kSqlParametroBalanca));
    cdsParametroBalanca.setUpdateTable(QStringLiteral("korva_pcp.parametro_balanca"));
    // Old values join the key in finding the row, except where the flags below leave a column out.
    // A port 2 changed elsewhere since the reading therefore no longer matches, while a changed
    // port 1 does not get in the way.
    cdsParametroBalanca.setUpdateMode(data::UpdateMode::WhereAll);
    cdsParametroBalanca.setProviderFlags(QStringLiteral("ID_PARAMETRO_BALANCA"), {true, true, true});
    cdsParametroBalanca.setProviderFlags(QStringLiteral("PORTA_IMPRESSORA_1"), {true, false, false});
    cdsParametroBalanca.setProviderFlags(QStringLiteral("QTDE_IMPRESSORAS_ESTACAO"), {true, false, false});
    // A post goes on to the database at once, so whoever edits a port needs no separate save step.
    cdsParametroBalanca.afterPost = [](data::ClientDataSet& d) { d.applyUpdates(0); };

    Q_LinhaProducao.setSql(QString::fromLatin1(kSqlLinhaProducao));
    Q_TestaMetodo.setSql(QString::fromLatin1(kSqlTestaMetodo));
    cds_Especie.setCommandText(QString::fromLatin1(kSqlEspecie));
    cds_Tipificacao.setCommandText(QString::fromLatin1(kSqlTipificacao));
    cds_Qualidade.setCommandText(QString::fromLatin1(kSqlQualidade));
    cds_TipificacaoCarcaca.setCommandText(QString::fromLatin1(kSqlTipificacaoCarcaca));
    cds_Idade.setCommandText(QString::fromLatin1(kSqlIdade));

    cds_Registro.setCommandText(QString::fromLatin1(kSqlRegistro));
    // A column changed elsewhere since the reading does not stop the update, because old values
    // take no part in finding the record. The key itself is named by abrirRegistro after each
    // opening.
    cds_Registro.setUpdateMode(data::UpdateMode::WhereKeyOnly);

    cds_Endereco.setCommandText(QString::fromLatin1(kSqlEndereco));
    CDS_Camara.setCommandText(QString::fromLatin1(kSqlCamara));
    cds_Classificados.setCommandText(QString::fromLatin1(kSqlClassificados));
    cds_AClassificar.setCommandText(QString::fromLatin1(kSqlAClassificar));
    Q_UltimaClassificacao.setSql(QString::fromLatin1(kSqlUltimaClassificacao));
    Q_Funcionario.setSql(QString::fromLatin1(kSqlFuncionario));
    cds_Ocorrencia.setCommandText(QString::fromLatin1(kSqlOcorrencia));

    // The columns of this set are declared here instead of coming from a query. Key and code are
    // named as in the occurrence list's statement, and two characters of band are enough for A, B
    // or AB.
    cds_OcorrenciaQualidade.addFieldDef(QStringLiteral("ID_OCORRENCIA_QUALIDADE"), data::FieldType::Float);
    cds_OcorrenciaQualidade.addFieldDef(QStringLiteral("BANDA"), data::FieldType::String, 2);
    cds_OcorrenciaQualidade.addFieldDef(QStringLiteral("CODIGO"), data::FieldType::String, 30);
}

// The company is bound as text here, while the other statements of this class take it as an
// integer.
void DadosEstacao::abrirParametros(int empresa) {
    Q_Parametros.close();
    Q_Parametros.param(QStringLiteral("EMPRESA")).setText(QString::number(empresa));
    Q_Parametros.open();
}

// A workstation without a row leaves the set open but empty, so a caller has to check for that
// before it reads a port.
void DadosEstacao::abrirParametroBalanca(int empresa, const QString& estacao) {
    cdsParametroBalanca.close();
    cdsParametroBalanca.param(QStringLiteral("CODIGO_EMPRESA")).setInteger(empresa);
    cdsParametroBalanca.param(QStringLiteral("ESTACAO")).setText(estacao);
    cdsParametroBalanca.open();
}

int DadosEstacao::planoArmazenagem(int empresa, const QDate& dataServidor) {
    Q_LinhaProducao.close();
    Q_LinhaProducao.param(QStringLiteral("codigo_empresa")).setInteger(empresa);
    Q_LinhaProducao.param(QStringLiteral("data_abate")).setDate(dataServidor);
    Q_LinhaProducao.open();
    // Without a recent slaughter record the production line is unknown; the answer is then 0, and
    // no field is read from an empty result.
    if (Q_LinhaProducao.isEmpty())
        return 0;
    return Q_LinhaProducao.fieldByName(QStringLiteral("UTILIZA_PLANO_ARMAZENAGEM")).asInteger();
}

// The sex matters only when confirmarGenero is 1: the list then keeps species whose gender has
// that sex and drops those without a gender. Any other value leaves the filter off. A lot that is
// null or not found yields no species at all, since the statement joins every species to the lot's
// row.
void DadosEstacao::abrirEspecies(const QVariant& idLote, int confirmarGenero, const QString& sexo) {
    cds_Especie.close();
    cds_Especie.param(QStringLiteral("id_lote_abate")).setValue(idLote);
    cds_Especie.param(QStringLiteral("CONFIRMAR_GENERO_CLAS_FINAL")).setInteger(confirmarGenero);
    cds_Especie.param(QStringLiteral("SEXO")).setText(sexo);
    cds_Especie.open();
}

// Works on the current row of cds_Registro, so the record must be open and not empty when this is
// called.
void DadosEstacao::abrirEspeciesDoRegistro(int confirmarGenero) {
    abrirEspecies(cds_Registro.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value(), confirmarGenero,
                  cds_Registro.fieldByName(QStringLiteral("SEXO")).asString());
    // The reopened list is ordered by description; this moves it to the record's own species. A
    // species that the lot's order or the sex filter leaves out is not in the list and cannot be
    // found.
    cds_Especie.locate(QStringLiteral("ID_ESPECIE_GADO"),
                       cds_Registro.fieldByName(QStringLiteral("ID_ESPECIE")).value());
}

// A null species, or one whose gender has no bands linked to it, gets every band. The list has to
// be opened again when the species changes, or the bands of the former one stay on offer.
void DadosEstacao::abrirIdades(const QVariant& idEspecie) {
    cds_Idade.close();
    cds_Idade.param(QStringLiteral("ID_ESPECIE")).setValue(idEspecie);
    cds_Idade.open();
}

// These three statements take no parameter, so one opening serves every badge. Calling again only
// picks up changed master data.
void DadosEstacao::abrirListasFixas() {
    reabrir(cds_Tipificacao);
    reabrir(cds_Qualidade);
    reabrir(cds_TipificacaoCarcaca);
}

// Opens the record for a badge and prepares it for saving. An empty set means that no record of
// the company and date fits with the wanted half still open: the badge may be unknown or the half
// already classified, and the set does not tell which.
void DadosEstacao::abrirRegistro(int empresa, const QString& cracha, const QDate& dataAbate,
                                 const QString& banda, bool informarIdade) {
    cds_Registro.close();
    cds_Registro.setCommandText(QString::fromLatin1(kSqlRegistro));
    cds_Registro.param(QStringLiteral("CODIGO_EMPRESA")).setInteger(empresa);
    cds_Registro.param(QStringLiteral("CRACHA")).setText(cracha);
    cds_Registro.param(QStringLiteral("DATA_ABATE")).setDate(dataAbate);
    cds_Registro.param(QStringLiteral("BANDA")).setText(banda);
    cds_Registro.open();
    // Only the key locates the row; what the station never writes stays out of the update.
    forms::TCF_Global_Form7::SetFlagKey(cds_Registro, QStringLiteral("ID_REGISTRO_ABATE"));
    // Works on a copy, so the age column added for one opening does not carry over to the next.
    QStringList fora = kNuncaGravados;
    // When the age band is not informed here its value was only read, and leaving the column in
    // would let a save write it back.
    if (!informarIdade)
        fora << QStringLiteral("ID_IDADE");
    // Without flags a column neither goes into the update nor helps to find the row. This matters
    // most for the joined columns, such as the lot number and the species description, which come
    // from other tables.
    forms::TCF_Global_Form7::SetFlagField(cds_Registro, fora, forms::SemFlags);
}

// An address is offered while the capacity exceeds the count, not when they are equal. For a
// capacity of 40 the statement adds one row of 40 and one row of 1 per stored record: with 39
// records the address is listed, with 40 it drops out. The list is a snapshot and needs another
// opening after a record is stored.
void DadosEstacao::abrirEnderecos(int empresa, const QDate& dataAbate) {
    cds_Endereco.close();
    cds_Endereco.param(QStringLiteral("CODIGO_EMPRESA")).setInteger(empresa);
    cds_Endereco.param(QStringLiteral("DATA_ABATE")).setDate(dataAbate);
    cds_Endereco.open();
}

// With porBanda at 1, halves are counted through both address columns and divided by 2: 31 A
// halves and 30 B halves make 30.5 carcasses, which leaves 69.5 of a capacity of 100. With any
// other value only the first address column counts, one carcass per record, giving 31 and 69. The
// cast to numeric in the statement keeps the half from being cut off by integer division. A null
// address gives no row.
void DadosEstacao::abrirCamara(const QDate& dataAbate, int porBanda, const QVariant& idEndereco) {
    CDS_Camara.close();
    CDS_Camara.param(QStringLiteral("data_abate")).setDate(dataAbate);
    CDS_Camara.param(QStringLiteral("utiliza_desclassificacao_banda")).setInteger(porBanda);
    CDS_Camara.param(QStringLiteral("id_endereco_almoxarifado")).setValue(idEndereco);
    CDS_Camara.open();
}

void DadosEstacao::abrirPorLote(int empresa, const QDate& dataAbate) {
    // Both statements use the same parameter names, which is what lets one loop fill them. Opening
    // them together also keeps the two counts on the same company and date.
    for (data::ClientDataSet* d : {&cds_AClassificar, &cds_Classificados}) {
        d->close();
        d->param(QStringLiteral("pCodigoEmpresa")).setInteger(empresa);
        d->param(QStringLiteral("pDataAbate")).setDate(dataAbate);
        d->open();
    }
}

// The flag separates the two kinds of terminal, so each one shows the last sequence of its own
// classifications. A date without any leaves the query open and empty.
void DadosEstacao::abrirUltimaClassificacao(int empresa, const QDate& dataAbate, bool terminalDif) {
    Q_UltimaClassificacao.close();
    Q_UltimaClassificacao.param(QStringLiteral("codigo_empresa")).setInteger(empresa);
    Q_UltimaClassificacao.param(QStringLiteral("data_abate")).setDate(dataAbate);
    Q_UltimaClassificacao.param(QStringLiteral("classificado_dif")).setInteger(flagDif(terminalDif));
    Q_UltimaClassificacao.open();
}

// Lists what still awaits the scale. Once weighed, a carcass or half leaves this list and becomes
// a candidate for abrirUltimaCarcacaPesada, which applies the same filters with only the weighing
// test reversed.
void DadosEstacao::abrirCarcacasClassificadas(int empresa, const QDate& dataAbate, bool terminalDif,
                                              bool porBanda) {
    CDS_CarcacasClassificadas.close();
    // The band mode can differ from one call to the next, so the text is chosen each time, before
    // its parameters are filled.
    CDS_CarcacasClassificadas.setCommandText(sqlCarcacas(porBanda, false));
    CDS_CarcacasClassificadas.param(QStringLiteral("DATA_ABATE")).setDate(dataAbate);
    CDS_CarcacasClassificadas.param(QStringLiteral("CODIGO_EMPRESA")).setInteger(empresa);
    CDS_CarcacasClassificadas.param(QStringLiteral("CLASSIFICADO_DIF")).setInteger(flagDif(terminalDif));
    CDS_CarcacasClassificadas.open();
}

void DadosEstacao::abrirUltimaCarcacaPesada(int empresa, const QDate& dataAbate, bool terminalDif,
                                            bool porBanda) {
    Q_UltimaCaracaPesada.close();
    // The text ends with the descending order, so the limit keeps the first row of the sorted
    // list. That is the weighed carcass or half with the latest classification time; the time of
    // the weighing plays no part.
    Q_UltimaCaracaPesada.setSql(sqlCarcacas(porBanda, true) + QStringLiteral("\n LIMIT 1"));
    Q_UltimaCaracaPesada.param(QStringLiteral("DATA_ABATE")).setDate(dataAbate);
    Q_UltimaCaracaPesada.param(QStringLiteral("CODIGO_EMPRESA")).setInteger(empresa);
    Q_UltimaCaracaPesada.param(QStringLiteral("CLASSIFICADO_DIF")).setInteger(flagDif(terminalDif));
    Q_UltimaCaracaPesada.open();
}

void DadosEstacao::abrirOcorrencias() {
    reabrir(cds_Ocorrencia);
}

bool DadosEstacao::permiteDigitacaoManual(const QString& usuario) {
    Q_Funcionario.close();
    Q_Funcionario.param(QStringLiteral("USUARIO")).setText(usuario);
    Q_Funcionario.open();
    // A user without an employee row is refused. The emptiness test comes first, so the permission
    // is read only from an existing row.
    return !Q_Funcionario.isEmpty() &&
           Q_Funcionario.fieldByName(QStringLiteral("PERMITE_DIGIT_MANUAL_CRACHA")).asInteger() == 1;
}

// Looks for the badge by the highest classified slaughter sequence of the date, not by the latest
// time, and takes the sequence off its end: 0042/17 with sequence 17 comes back as 0042. A badge
// without that ending is returned as it is.
QString DadosEstacao::ultimoCracha(int empresa, const QDate& dataAbate, bool terminalDif, bool porEmpresa) {
    data::Query q(conexao);
    q.setSql(QStringLiteral(
        "SELECT replace(r.cracha, '/' || r.sequencia_abate, '')::varchar(30) AS cracha\n"
        "  FROM korva_pec.registro_abate r\n"
        " WHERE r.data_abate = :data_abate\n"
        "   AND COALESCE(r.classificado_dif, 0) = :classificado_dif\n"
        "   AND (CAST(:por_empresa AS integer) = 0 OR r.codigo_empresa = :codigo_empresa)\n"
        "   AND r.sequencia_abate = (\n"
        "         SELECT max(m.sequencia_abate) FROM korva_pec.registro_abate m\n"
        "          WHERE m.data_abate = :data_abate\n"
        "            AND m.data_classificacao IS NOT NULL AND m.usuario_classificacao IS NOT NULL\n"
        "            AND (CAST(:por_empresa AS integer) = 0 OR m.codigo_empresa = :codigo_empresa))\n"
        " LIMIT 1"));
    q.param(QStringLiteral("data_abate")).setDate(dataAbate);
    q.param(QStringLiteral("classificado_dif")).setInteger(flagDif(terminalDif));
    // At 0 the company condition is true for every row, both in the outer select and in the search
    // for the maximum. The two have to be switched together, or the maximum could belong to a
    // company the outer select leaves out.
    q.param(QStringLiteral("por_empresa")).setInteger(porEmpresa ? 1 : 0);
    q.param(QStringLiteral("codigo_empresa")).setInteger(empresa);
    // When no record fits, the caller gets an empty string.
    return q.queryValue().toString();
}

// Last means the highest slaughter sequence: if 80 was classified before 75, the values of 80 are
// returned. The test is on the flag of half A, so a record with only B classified is passed over.
// Without porEmpresa the record may belong to another company.
std::optional<DadosEstacao::UltimaClassificacao> DadosEstacao::ultimaClassificacao(int empresa,
                                                                                   const QDate& dia,
                                                                                   bool porEmpresa) {
    data::Query q(conexao);
    q.setSql(QStringLiteral(
        "SELECT r.id_lote_abate, r.id_especie, r.id_tipificacao, r.id_qualidade, r.id_tipificacao_carcaca,\n"
        "       r.id_idade\n"
        "  FROM korva_pec.registro_abate r\n"
        " WHERE r.classificado = 1 AND r.data_abate = :dia\n"
        "   AND (CAST(:por_empresa AS integer) = 0 OR r.codigo_empresa = :codigo_empresa)\n"
        " ORDER BY r.sequencia_abate DESC\n"
        " LIMIT 1"));
    q.param(QStringLiteral("dia")).setDate(dia);
    q.param(QStringLiteral("por_empresa")).setInteger(porEmpresa ? 1 : 0);
    q.param(QStringLiteral("codigo_empresa")).setInteger(empresa);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // The fields are read by position, so the select list and the order of the struct's members
    // have to change together. Single values may be null even when a record was found.
    return UltimaClassificacao{q.field(0).value(), q.field(1).value(), q.field(2).value(),
                               q.field(3).value(), q.field(4).value(), q.field(5).value()};
}

// Tells whether a half of this record has been classified already, and the species it carries. The
// result is empty when neither half is done, and also when the company's parameters do not turn on
// per-band mode. With both halves done it names Banda A, because that flag is tested first.
std::optional<DadosEstacao::BandaClassificada> DadosEstacao::bandaJaClassificada(const QVariant& idRegistro) {
    data::Query q(conexao);
    q.setSql(QStringLiteral(
        "SELECT r.id_especie,\n"
        "       CASE WHEN r.classificado = 1 THEN 'Banda A' ELSE 'Banda B' END::varchar(7) AS banda\n"
        "  FROM korva_pec.registro_abate r\n"
        "  JOIN korva_pec.parametros p ON p.codigo_empresa = r.codigo_empresa\n"
        " WHERE r.id_registro_abate = :id_registro_abate\n"
        "   AND p.utiliza_desclassificacao_banda = 1\n"
        "   AND (r.classificado = 1 OR r.classificado_banda_b = 1)"));
    q.param(QStringLiteral("id_registro_abate")).setValue(idRegistro);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // The struct takes the band first, while the statement selects the species first; hence the
    // crossed positions.
    return BandaClassificada{q.field(1).asString(), q.field(0).value()};
}

bool DadosEstacao::racaControlaClassificacao(const QVariant& idRaca) {
    data::Query q(conexao);
    q.setSql(
        QStringLiteral(" SELECT R.CONTROLA_CLASSIFICACAO_RACA \n"
                       "   FROM KORVA_PEC.RACA R\n"
                       "  WHERE R.ID_RACA = :ID_RACA"));
    q.param(QStringLiteral("ID_RACA")).setValue(idRaca);
    const QVariant v = q.queryValue();
    // Only a flag of exactly 1 turns the control on. A null flag answers false, and so does a null
    // breed, since no row equals null in SQL.
    return !v.isNull() && v.toInt() == 1;
}

}  // namespace korva::station
