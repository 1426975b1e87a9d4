/*
 * Prints a carcass's labels on the configured printers and can register the print. For each chosen
 * entry the layout's statement is narrowed to that printer's pieces and bound, then the layout
 * type picks the path. A template layout passes the bound parameters on to the template printer; a
 * field-list layout opens the statement for its column types, builds a second statement from them
 * and writes its rows through a channel. IDLayout, DataAbate, QtdeEtiqueta and Config have to be
 * set before the call. Entries share q_SQL and FTempSQL, so they are printed strictly one after
 * the other.
 */
#include "ImprimeEtq.h"

#include "CanalPorta.h"
#include "ErroEtiqueta.h"
#include "LinhasEtiqueta.h"
#include "MontarCampo.h"
#include "ParametrosEtiqueta.h"
#include "Progresso.h"

#include "session/Consultas.h"
#include "session/Estacao.h"

#include <QThread>

namespace korva::labels {

namespace {

constexpr int kLayoutTemplate = 1;
constexpr unsigned long kPausaEntreCopiasMs = 200;  // lets the printer take each pass

}  // namespace

// Both printer entries start with empty Porta and Pecas, so nothing prints until the caller fills
// them in. Station name and port map are read once here and stay as they are unless the caller
// replaces them.
TImprimeEtqClass::TImprimeEtqClass(data::Connection& connection)
    : Config(2),
      Estacao(session::F_NomeEstacaoEtiqueta()),
      Portas(MapaPortas::daEstacao()),
      connection_(connection),
      q_SQL(connection) {}

TImprimeEtqClass::~TImprimeEtqClass() = default;

// A layout that is missing or not active comes back as empty SQL with type 0, which sends it down
// the field-list path.
TImprimeEtqClass::LayoutLido TImprimeEtqClass::lerLayout() {
    data::Query q(connection_);
    q.sql() << "select sql "
            << "      ,novo_layout "
            << "  from korva_ven.layout_exp l "
            << " where l.id_layout_exp = :id_layout_exp"
            << "   and l.ativo = 1 ";
    q.param(QStringLiteral("id_layout_exp")).setInteger(IDLayout);
    q.open();
    if (q.isEmpty())
        return {};  // an empty statement: binding :CRACHA fails before any port is opened
    return {q.field(0).asString(), q.field(1).asInteger()};
}

void TImprimeEtqClass::vincular(data::Query& q, const QString& codigoBarras, const QString& banda,
                                int empresa) {
    q.param(QStringLiteral("CRACHA")).setText(codigoBarras.trimmed());
    // The slaughter date is a day: a time of day on DataAbate must not miss the carcass's rows.
    q.param(QStringLiteral("DATA_ABATE")).setDate(DataAbate.date());
    q.param(QStringLiteral("EMPRESA")).setInteger(empresa);
    // BANDA is the one optional parameter; the other three are bound without a test, so a layout's
    // statement is expected to name them.
    if (q.hasParam(QStringLiteral("BANDA")))
        q.param(QStringLiteral("BANDA")).setText(banda);
}

void TImprimeEtqClass::imprimirEtiquetas(BarraProgresso* pGauge, LegendaProgresso* pLbltiquetas,
                                         const QString& pCodigoBarras, bool pUltima, int pSegundaVia,
                                         const QString& pPorta, const QString& pBanda) {
    // Counts for field-list layouts only; the template path is never given it. With QtdeEtiqueta
    // 3, a normal call writes three passes and a pUltima call one; with 0, no pass is written.
    const int copias = pUltima ? 1 : QtdeEtiqueta;
    const LayoutLido layout = lerLayout();
    const QString banda = pBanda.trimmed().isEmpty() ? QStringLiteral("AB") : pBanda;
    const int empresa = session::F_EmpresaAtual(connection_);

    for (const TLayoutEtq& entrada : Config) {
        // With ports "A" and "B" configured, an empty pPorta selects both entries and "B" only the
        // second. The comparison is exact, so case and spaces matter, and two entries sharing a
        // port both print.
        const bool imprime = pPorta.isEmpty() ? !entrada.Porta.isEmpty() : entrada.Porta == pPorta;
        if (!imprime || entrada.Pecas.isEmpty())
            continue;
        try {
            // Kept in its own variable because the field-list path replaces the text of q_SQL and
            // still needs this statement to build the rendering one.
            const QString filtrado = sqlFiltroPecas(layout.sql, entrada.Pecas);
            q_SQL.setSql(filtrado);
            vincular(q_SQL, pCodigoBarras, banda, empresa);
            if (layout.tipo == kLayoutTemplate)
                imprimirNovoLayout(pGauge, q_SQL, entrada.Porta, IDLayout);
            else
                imprimirListaCampos(pGauge, pLbltiquetas, entrada.Porta, filtrado, pCodigoBarras, banda,
                                    empresa, copias);
        } catch (...) {
            // montarCampos appends to this member, so columns left behind by a failed print would
            // end up in the next statement.
            FTempSQL.clear();
            throw;
        }
        FTempSQL.clear();
    }

    // Reached only when no entry raised, and run once per call however many printers took part.
    if (ExecRegistraImpressao)
        registrarImpressao(connection_, pCodigoBarras, pSegundaVia, empresa, DataAbate);
}

bool TImprimeEtqClass::imprimirNovoLayout(BarraProgresso* pGauge, data::Query& prepared, const QString& porta,
                                          int layout) {
    // Only the parameters are taken from the prepared statement, which is not opened on this path;
    // they must therefore be bound beforehand.
    const TParametrosEtiquetaList lista(prepared.params());
    return lista.imprimirLayout(connection_, porta, pGauge, layout, Estacao, Portas);
}

void TImprimeEtqClass::montarCampos(data::Connection& connection, int layout, data::Query& layoutAberto,
                                    QString& tempSql) {
    data::Query campos(connection);
    campos.sql()
        << "SELECT R.ORDEM ORDEM_REGISTRO"
        << "      ,L.ID_LAYOUT_EXP_CAMPO"
        << "      ,L.ID_LAYOUT_EXP_REGISTRO"
        << "      ,L.ORDEM"
        << "      ,L.TIPO"
        << "      ,L.FORMATO"
        << "      ,L.TAMANHO"
        << "      ,L.CONTEUDO"
        << "      ,L.NOME"
        << "  FROM KORVA_VEN.LAYOUT_EXP_CAMPO L"
        << "  JOIN KORVA_VEN.LAYOUT_EXP_REGISTRO R ON R.ID_LAYOUT_EXP_REGISTRO = L.ID_LAYOUT_EXP_REGISTRO"
        << " WHERE R.ID_LAYOUT_EXP = :ID_LAYOUT_EXP"
        << " ORDER BY R.ORDEM, L.ORDEM";
    // Records come first and fields within them second, and columns are appended in that order, so
    // the sort decides the sequence of the printed text.
    campos.param(QStringLiteral("ID_LAYOUT_EXP")).setInteger(layout);
    campos.open();
    for (campos.first(); !campos.eof(); campos.next()) {
        CampoLayout campo;
        campo.ordemRegistro = campos.fieldByName(QStringLiteral("ORDEM_REGISTRO")).asString();
        campo.tipo = campos.fieldByName(QStringLiteral("TIPO")).asString();
        campo.conteudo = campos.fieldByName(QStringLiteral("CONTEUDO")).asString();
        campo.formato = campos.fieldByName(QStringLiteral("FORMATO")).asString();
        campo.tamanho = campos.fieldByName(QStringLiteral("TAMANHO")).value();
        // Only "V" fields name a column of the layout's statement in CONTEUDO; the others go on
        // with Unknown.
        data::FieldType tipoColuna = data::FieldType::Unknown;
        if (campo.tipo == QLatin1String("V"))
            tipoColuna = layoutAberto.fieldByName(campo.conteudo).type();  // a missing column fails here
        // A field for which no expression comes back adds no column and is skipped without an
        // error.
        if (const auto expressao = expressaoCampo(campo, tipoColuna))
            acrescentarColuna(tempSql, *expressao);
    }
}

void TImprimeEtqClass::escreverCopias(CanalPorta& canal, data::Query& renderizacao, int copias,
                                      BarraProgresso* gauge, unsigned long pausaMs) {
    // The grouper is given the names of the rendered columns, and each row's values are listed in
    // the same order, so positions match.
    QStringList colunas;
    for (int i = 0; i < renderizacao.fieldCount(); ++i)
        colunas << renderizacao.fieldDef(i).name;
    for (int copia = 0; copia < copias; ++copia) {
        // A new grouper for each pass keeps the grouping of one copy from running into the next.
        AgrupadorLinhas agrupador(colunas);
        for (renderizacao.first(); !renderizacao.eof(); renderizacao.next()) {
            QStringList valores;
            for (int i = 0; i < renderizacao.fieldCount(); ++i)
                valores << renderizacao.field(i).asString();
            for (const QString& linha : agrupador.linhasDaLinha(valores))
                canal.escreverLinha(linha);
            if (gauge)
                gauge->avancar();
        }
        // Also runs after the last pass and blocks the calling thread: three copies at 200 ms add
        // 600 ms.
        if (pausaMs > 0)
            QThread::msleep(pausaMs);
    }
}

void TImprimeEtqClass::imprimirListaCampos(BarraProgresso* gauge, LegendaProgresso* legenda,
                                           const QString& porta, const QString& sqlFiltrado,
                                           const QString& codigoBarras, const QString& banda, int empresa,
                                           int copias) {
    CanalPorta canal;  // closed on every path; a failure while failing is not the one to report
    // Opened ahead of the queries, so a port that cannot be opened stops the print before any
    // field is rendered.
    canal.abrir(porta, Codificacao::CodePage, Portas);

    q_SQL.open();  // the column types decide how each field renders
    try {
        montarCampos(connection_, IDLayout, q_SQL, FTempSQL);
    } catch (const std::exception& e) {
        throw ErroEtiqueta(QStringLiteral("Atenção erro ao formatar etiqueta ") + textoDaFalha(e));
    }

    // The same query object now changes role, from source of column types to rendering statement.
    // This has to wait until montarCampos has finished reading its columns, and the parameters are
    // bound again for the new text.
    q_SQL.setSql(sqlRenderizacao(FTempSQL, sqlFiltrado));
    vincular(q_SQL, codigoBarras, banda, empresa);
    q_SQL.open();

    if (legenda)
        legenda->mostrar();
    if (gauge)
        gauge->mostrar(copias);
    escreverCopias(canal, q_SQL, copias, gauge, kPausaEntreCopiasMs);
    if (legenda)
        legenda->esconder();
    if (gauge)
        gauge->esconder();

    if (ExecLayoutImpressaoDataUtilizacao)
        registrarUtilizacaoLayout(connection_, IDLayout);
    // An explicit close lets a failure to deliver the last bytes raise; left to the destructor, it
    // would go unnoticed.
    canal.fechar();
}

void TImprimeEtqClass::registrarUtilizacaoLayout(data::Connection& connection, int layout) {
    data::Query q(connection);
    q.sql() << "SELECT korva_ven.pkg_layout_exp_setar_data_utilizacao(:id_layout_exp)";
    q.param(QStringLiteral("id_layout_exp")).setInteger(layout);
    q.execSql();
}

void TImprimeEtqClass::registrarImpressao(data::Connection& connection, const QString& codigoBarras,
                                          int segundaVia, int empresa, const QDateTime& dataAbate) {
    // Every slaughter record of the carcass (its first 4 badge characters on that date): a first
    // print, or a second copy of what was printed before; a second copy of a carcass never
    // printed counts as its first print.
    data::Query q(connection);
    // The function is called through a SELECT whose result is not read; what matters is its effect
    // in the database.
    q.sql() << "SELECT korva_pec.registro_abate_registrar_impressao(:CRACHA, :SEGUNDA_VIA, :CODIGO_EMPRESA, "
               ":DATA_ABATE)";
    q.param(QStringLiteral("CRACHA")).setText(codigoBarras);
    q.param(QStringLiteral("SEGUNDA_VIA")).setInteger(segundaVia);
    q.param(QStringLiteral("CODIGO_EMPRESA")).setInteger(empresa);
    q.param(QStringLiteral("DATA_ABATE")).setDate(dataAbate.date());
    q.execSql();
}

}  // namespace korva::labels
