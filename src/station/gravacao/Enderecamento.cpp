/*
 * Connects the address list to the chamber panel and answers, through hooks in the shared context,
 * whether a carcass may go to a storage address. The constructor does all the wiring: it fills the
 * hooks, sets the list's open and scroll handlers and watches the drop-down, so the rest of the
 * station reaches the checks without holding this object. Opening the list preselects an address,
 * and scrolling it or closing the drop-down reopens the current chamber. The checks only read:
 * each runs its own query on the context's connection, shows the operator the reason for a refusal
 * and returns false. They keep no result between them, so each can be called alone and sees the
 * database as it is at that moment.
 */
#include "Enderecamento.h"

#include "station/contexto/Camaras.h"

#include "data/Query.h"
#include "forms/DBLookupComboBox.h"
#include "forms/Protegido.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace korva::station {

namespace {

// The key field of the address list, read when the list opens to choose the preselected address.
const QString kIdEndereco = QStringLiteral("ID_ENDERECO_ALMOXARIFADO");

// The latest block entry of a blocked address, with its reason.
const char* const kSqlBloqueio =
    "SELECT mb.descricao, h.observacao AS motivo_bloqueio, h.data, h.tipo\n"
    "  FROM korva_mat.endereco_almoxarifado e\n"
    "  JOIN korva_mat.historico_bloqueio_endereco h\n"
    "    ON h.id_endereco_almoxarifado = e.id_endereco_almoxarifado\n"
    "  JOIN korva_mat.motivo_bloqueio_endereco mb\n"
    "    ON mb.id_motivo_bloqueio_endereco = h.id_motivo_bloqueio_endereco\n"
    " WHERE h.tipo = 'B'\n"
    "   AND e.situacao = 'B'\n"
    "   AND e.id_endereco_almoxarifado = CAST(:ID_ENDERECO AS numeric(8,0))\n"
    " ORDER BY h.data DESC\n"
    " LIMIT 1";

// The active address and what it holds. With weighings (mode other than 0) a piece counts while
// its weighing has a carcass position of the last 30 days not released for exit; without them
// (mode 0) the classified records not yet weighed count, band B too in per-band mode, two halves
// making one piece.
const char* const kSqlCapacidade =
    "SELECT x.*,\n"
    "       x.numero_posicoes - (x.quantidade_enderecada + x.qtde_enderecada) AS numero_posicoes_disponivel\n"
    "  FROM (SELECT e.id_camara, e.descricao, e.busca, e.alocado, e.tipo_endereco, e.codigo_almoxarifado,\n"
    "               e.numero_posicoes,\n"
    "               COALESCE(e.modo_armazenagem, 'C') AS modo_armazenagem,\n"
    "               COALESCE(e.permite_misturar_produtos, 1) AS permite_misturar_produtos,\n"
    "               CASE WHEN CAST(:MODO_CLASSIFICACAO_FINAL AS integer) <> 0 THEN\n"
    "                 (SELECT count(*) FROM korva_pec.registro_abate r\n"
    "                    JOIN korva.v_posicao_etiqueta p ON p.id = r.id_carcaca_pesagem\n"
    "                   WHERE r.id_endereco_almoxarifado = e.id_endereco_almoxarifado\n"
    "                     AND COALESCE(p.tipo, 'G') = 'G'\n"
    "                     AND p.data_abate >= date_trunc('day', korva.sysdate()) - interval '30 days'\n"
    "                     AND COALESCE(p.liberado_saida, 0) = 0)\n"
    "               ELSE 0 END::numeric AS quantidade_enderecada,\n"
    "               CASE WHEN CAST(:MODO_CLASSIFICACAO_FINAL AS integer) = 0 THEN\n"
    "                 trunc(((SELECT count(*) FROM korva_pec.registro_abate r\n"
    "                          WHERE r.id_endereco_almoxarifado = e.id_endereco_almoxarifado\n"
    "                            AND r.classificado = 1 AND r.id_carcaca_pesagem IS NULL)\n"
    "                      + CASE WHEN CAST(:UTILIZA_DESCLASSIFICACAO_BANDA AS integer) = 1 THEN\n"
    "                          (SELECT count(*) FROM korva_pec.registro_abate r\n"
    "                            WHERE r.id_endereco_almoxarifado_b = e.id_endereco_almoxarifado\n"
    "                              AND r.classificado_banda_b = 1 AND r.id_carcaca_pesagem IS NULL)\n"
    "                        ELSE 0 END)::numeric\n"
    "                     / CASE WHEN CAST(:UTILIZA_DESCLASSIFICACAO_BANDA AS integer) = 1 THEN 2 ELSE 1 "
    "END)\n"
    "               ELSE 0 END::numeric AS qtde_enderecada\n"
    "          FROM korva_mat.endereco_almoxarifado e\n"
    "         WHERE e.id_endereco_almoxarifado = CAST(:ID_ENDERECO AS numeric(8,0))\n"
    "           AND e.ativo = 1) x";

// The species' product (0: none).
const char* const kSqlProdutoEspecie =
    "SELECT COALESCE(pr.sequencial_produto, 0) AS sequencial_produto,\n"
    "       eg.id_especie_gado || ' - ' || eg.descricao AS descricao_especie_gado\n"
    "  FROM korva_pec.especie_gado eg\n"
    "  LEFT JOIN korva_ven.produto pr ON pr.sequencial_produto = eg.sequencial_produto\n"
    " WHERE eg.id_especie_gado = CAST(:ID_ESPECIE AS numeric(8,0))";

// Other products already at an address that takes one product only: records classified and not
// yet weighed stored there (band A), and in per-band mode the halves whose weighing has no weight
// for their band yet, by the weighing's species and address of that band. Only lots whose
// purchase order's company has a parameters row count. Per product, the most pieces first. Each
// way a piece is there is its own branch filtering on its own address column, so that each finds
// its few rows through an index, however long the plant's history.
const char* const kSqlProdutosEndereco =
    "WITH pecas AS (\n"
    "  SELECT r.id_especie\n"
    "    FROM korva_pec.registro_abate r\n"
    "    JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate\n"
    "    JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
    "    JOIN korva_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa\n"
    "   WHERE r.classificado = 1 AND r.id_carcaca_pesagem IS NULL\n"
    "     AND r.id_endereco_almoxarifado = CAST(:ID_ENDERECO AS numeric(8,0))\n"
    "  UNION ALL\n"
    "  SELECT cp.id_especie_gado\n"
    "    FROM korva_pec.carcaca_pesagem cp\n"
    "    JOIN korva_pec.registro_abate r ON r.id_carcaca_pesagem = cp.id_carcaca_pesagem\n"
    "    JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate\n"
    "    JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
    "    JOIN korva_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa\n"
    "   WHERE pa.utiliza_desclassificacao_banda = 1 AND r.classificado = 1\n"
    "     AND COALESCE(cp.peso1, 0) = 0\n"
    "     AND cp.id_endereco_almoxarifado = CAST(:ID_ENDERECO AS numeric(8,0))\n"
    "  UNION ALL\n"
    "  SELECT cp.id_especie_gado\n"
    "    FROM korva_pec.carcaca_pesagem cp\n"
    "    JOIN korva_pec.registro_abate r ON r.id_carcaca_pesagem = cp.id_carcaca_pesagem\n"
    "    JOIN korva_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate\n"
    "    JOIN korva_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado\n"
    "    JOIN korva_pec.parametros pa ON pa.codigo_empresa = o.codigo_empresa\n"
    "   WHERE pa.utiliza_desclassificacao_banda = 1 AND r.classificado_banda_b = 1\n"
    "     AND COALESCE(cp.peso2, 0) = 0\n"
    "     AND cp.id_endereco_almoxarifado_b = CAST(:ID_ENDERECO AS numeric(8,0)))\n"
    "SELECT pr.sequencial_produto, pr.codigo_produto, pr.descricao, count(*) AS quantidade_enderecada\n"
    "  FROM pecas p\n"
    "  JOIN korva_pec.especie_gado eg ON eg.id_especie_gado = p.id_especie\n"
    "  JOIN korva_ven.produto pr ON pr.sequencial_produto = eg.sequencial_produto\n"
    " WHERE EXISTS (SELECT 1 FROM korva_mat.endereco_almoxarifado ea\n"
    "                WHERE ea.id_endereco_almoxarifado = CAST(:ID_ENDERECO AS numeric(8,0))\n"
    "                  AND ea.ativo = 1 AND ea.permite_misturar_produtos = 0)\n"
    "   AND pr.sequencial_produto <> CAST(:SEQUENCIAL_PRODUTO_LEITURA AS numeric)\n"
    " GROUP BY pr.sequencial_produto, pr.codigo_produto, pr.descricao\n"
    " ORDER BY count(*) DESC, pr.codigo_produto";

// Put around names inside the messages, so that a reason or an address made of several words reads
// as one item.
const QChar kAspas = QLatin1Char('"');

// Tells when a list's drop-down closes, however it closes: an entry chosen, Escape, a click
// elsewhere.
class FechamentoLista : public QObject {
  public:
    // The combo box becomes the Qt parent, so it deletes this object when it is itself destroyed.
    // That is why the constructor's caller can create it with a bare new and keep no pointer.
    FechamentoLista(QComboBox& lista, std::function<void()> aoFechar)
        : QObject(&lista), aoFechar_(std::move(aoFechar)) {
        // The drop-down is a separate popup window, not part of the combo's own widget, so the
        // filter goes on the window that holds the list view. A filter on the combo would not see
        // the popup being hidden.
        lista.view()->window()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Run after the choice, if any, has moved the list: the combo reports it after hiding.
        if (event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, aoFechar_);
        // False lets the event go on to the popup. The filter only observes, and returning true
        // for the Hide event would keep it from the window's own handling.
        return false;
    }

  private:
    // Runs from the event loop after the popup has gone, not inside the filter. The timer has this
    // object as its context, so a call still pending when the combo is destroyed is dropped.
    std::function<void()> aoFechar_;
};

}  // namespace

// The hooks and the dataset handlers capture this object's address, so it must stay alive, at the
// same place, for as long as the context can call them.
Enderecamento::Enderecamento(ContextoEstacao& ctx) : ctx_(ctx) {
    GanchosGravacao& g = ctx_.ganchos;
    // The checks answer through their return value: true lets the address be used, and false means
    // the operator has already been told why, so a caller needs no message of its own.
    g.F_ValidaEnderecamentoBloqueado = [this](const QVariant& id) {
        return F_ValidaEnderecamentoBloqueado(id);
    };
    g.F_ValidaCapacidadeEndereco = [this](const QVariant& id) { return F_ValidaCapacidadeEndereco(id); };
    g.F_ValidaEndereco = [this](const QVariant& especie, const QVariant& id) {
        return F_ValidaEndereco(especie, id);
    };
    DadosEstacao& d = ctx_.dados;
    // The first address offered (lowest filling order) is the one preselected; moving in the
    // list shows its chamber.
    d.cds_Endereco.afterOpen = [this](data::ClientDataSet& lista) {
        // With no address to offer, the combo's key is left untouched here, because there is no
        // current row to take a value from.
        if (!lista.isEmpty())
            ctx_.c.DBLookupComboBox5->setKeyValue(lista.fieldByName(kIdEndereco).value());
    };
    d.cds_Endereco.afterScroll = [this](data::ClientDataSet&) { reabrirCamaraAtual(ctx_); };
    // DBLookupComboBox5CloseUp: when the drop-down closes, an address chosen or not.
    new FechamentoLista(*ctx_.c.DBLookupComboBox5, forms::protegido(&ctx_.janela, [this] {
        // Closing without a choice moves no row, so the scroll handler would not run; reopening
        // the chamber here covers that case as well.
        reabrirCamaraAtual(ctx_);
        // Focus moves on to EditCracha only when both boxes are checked; in the other cases it
        // stays where closing the list left it.
        if (ctx_.c.CheckBoxEtiqueta->isChecked() && ctx_.c.CheckBoxManual->isChecked())
            ContextoEstacao::focar(ctx_.c.EditCracha);
    }));
}

// The result rests on whether the query finds a row: it needs the address itself marked 'B' as
// well as a block entry joined to a reason. An old block entry of an address no longer marked 'B'
// therefore does not refuse it.
bool Enderecamento::F_ValidaEnderecamentoBloqueado(const QVariant& idEndereco) {
    data::Query q(ctx_.conexao);
    q.setSql(QString::fromLatin1(kSqlBloqueio));
    q.param(QStringLiteral("ID_ENDERECO")).setValue(idEndereco);
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("TIPO")).asString() != QLatin1String("B"))
        return true;
    ctx_.avisoQuebrado(QStringLiteral("Endereço não pode ser utilizado porque ele está bloqueado \n") +
                       QStringLiteral("pelo Motivo: ") + kAspas +
                       q.fieldByName(QStringLiteral("DESCRICAO")).asString() + kAspas + QStringLiteral(" !"));
    return false;
}

// The tests run from the general to the particular, and the first that fails gives the message:
// address missing or inactive, wrong storage mode, then the limits of its type. An address whose
// type is neither 'U' nor 'C' passes once its storage mode is accepted.
bool Enderecamento::F_ValidaCapacidadeEndereco(const QVariant& idEndereco) {
    data::Query q(ctx_.conexao);
    q.setSql(QString::fromLatin1(kSqlCapacidade));
    q.param(QStringLiteral("ID_ENDERECO")).setValue(idEndereco);
    // Has an effect only in mode 0, where it adds the band B halves to the count and divides the
    // total by two.
    q.param(QStringLiteral("UTILIZA_DESCLASSIFICACAO_BANDA"))
        .setInteger(ctx_.parametros.UTILIZA_DESCLASSIFICACAO_BANDA);
    q.param(QStringLiteral("MODO_CLASSIFICACAO_FINAL")).setInteger(ctx_.parametros.MODO_CLASSIFICACAO_FINAL);
    q.open();
    // The query filters on active addresses, so an unknown id and an inactive address both end
    // here.
    if (q.isEmpty()) {
        ctx_.aviso(QStringLiteral("Operação não permitida! Endereço não localizado ou não disponível!"));
        return false;
    }
    const QString tipo = q.fieldByName(QStringLiteral("TIPO_ENDERECO")).asString();
    const QString descricao = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    // The mode fills one of the two counts and leaves the other at 0, so the sum is the occupancy
    // in either mode. In mode 0 per band, 5 halves of band A and 2 of band B give trunc(7 / 2) = 3
    // pieces.
    const double enderecadas = q.fieldByName(QStringLiteral("QUANTIDADE_ENDERECADA")).asFloat() +
                               q.fieldByName(QStringLiteral("QTDE_ENDERECADA")).asFloat();
    const bool unico = tipo == QLatin1String("U");
    // An address with no storage mode set reads as 'C' through the query's COALESCE, so it takes
    // pieces.
    if (q.fieldByName(QStringLiteral("MODO_ARMAZENAGEM")).asString() != QLatin1String("C")) {
        ctx_.avisoQuebrado(
            QStringLiteral("Não é permitido endereçar Peças em Endereços configurados\n"
                           " para Armazenar Pallets! Por favor, verifique!"));
        return false;
    }
    // Per band in mode 0, a single stored half counts as trunc(1 / 2) = 0 pieces, so this test
    // still lets the second half in; two halves make 1 and refuse the next.
    if (unico && enderecadas >= 1) {
        ctx_.avisoQuebrado(QStringLiteral("Operação não permitida! O Endereço ") + kAspas + descricao +
                           kAspas + QStringLiteral(" é do tipo Único e já existe um Peças endereçado!"));
        return false;
    }
    // The allocation flag is tested apart from the count, so a single-piece address can be refused
    // even when no piece is counted in it.
    if (unico && q.fieldByName(QStringLiteral("ALOCADO")).asInteger() == 1) {
        ctx_.aviso(QStringLiteral("Operação não permitida! Endereço já alocado!"));
        return false;
    }
    // Free positions are the capacity less the pieces counted. With 4 positions in mode 0 per
    // band, 7 halves count as 3 pieces and leave 1, so another half is accepted; 8 halves leave 0
    // and it is refused.
    if (tipo == QLatin1String("C") &&
        q.fieldByName(QStringLiteral("NUMERO_POSICOES_DISPONIVEL")).asFloat() < 1) {
        // The count shown is the same sum the free positions were worked out from, so the message
        // agrees with the decision. Both parts are whole numbers, so 12 pieces print as 12.
        ctx_.avisoQuebrado(QStringLiteral("Operação não permitida! O Endereço ") + kAspas + descricao +
                           kAspas + QStringLiteral(" é do tipo Coletivo com Capacidade para ") +
                           q.fieldByName(QStringLiteral("NUMERO_POSICOES")).asString() +
                           QStringLiteral(" Peças, e já existem ") + QString::number(enderecadas) +
                           QStringLiteral(" Peças endereçadas!"));
        return false;
    }
    return true;
}

// Works in two steps: finds the product of the species, then looks for pieces of a different
// product at the address. An address that allows mixing gives no row in the second query, so it
// passes whatever it holds, but the species must still have a product.
bool Enderecamento::F_ValidaEndereco(const QVariant& idEspecie, const QVariant& idEndereco) {
    // Stays 0 when the species is not found. The second query then compares with 0, so pieces of a
    // product with another number at an address that forbids mixing cause a refusal.
    QVariant produto = 0;
    {
        // The block ends the species query's life before the second query is opened; only the
        // product number is carried out of it.
        data::Query especie(ctx_.conexao);
        especie.setSql(QString::fromLatin1(kSqlProdutoEspecie));
        especie.param(QStringLiteral("ID_ESPECIE")).setValue(idEspecie);
        especie.open();
        if (!especie.isEmpty()) {
            produto = especie.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value();
            // The outer join keeps a species that has no product and reads it as 0, which is how
            // it is told apart from a species that does not exist.
            if (especie.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asInteger() == 0) {
                ctx_.avisoQuebrado(QStringLiteral("Produto não parametrizado na Espécie de Gado ") +
                                   especie.fieldByName(QStringLiteral("DESCRICAO_ESPECIE_GADO")).asString() +
                                   QStringLiteral("\n! Por favor, verifique!"));
                return false;
            }
        }
    }
    data::Query outros(ctx_.conexao);
    outros.setSql(QString::fromLatin1(kSqlProdutosEndereco));
    outros.param(QStringLiteral("ID_ENDERECO")).setValue(idEndereco);
    // Pieces of this product are left out of the result, so adding more of the same product to the
    // address is not mixing.
    outros.param(QStringLiteral("SEQUENCIAL_PRODUTO_LEITURA")).setValue(produto);
    outros.open();
    if (outros.isEmpty())
        return true;
    // Only the first row is reported, the product with the most pieces. If the address holds 3
    // pieces of one product and 1 of another, and a third product is being stored, the message
    // names the first with its 3 pieces.
    ctx_.avisoQuebrado(
        QStringLiteral("Já existem ") +
        outros.fieldByName(QStringLiteral("QUANTIDADE_ENDERECADA")).asString() +
        QStringLiteral(" Peças do Produto ") +
        outros.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString() + QStringLiteral(" - ") +
        outros.fieldByName(QStringLiteral("DESCRICAO")).asString() +
        QStringLiteral("\n  endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, "
                       "verifique!"));
    return false;
}

}  // namespace korva::station
