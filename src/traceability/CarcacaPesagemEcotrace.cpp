// Storing the bar code the service hands back for a weighed carcass.

#include "FMXEcoTrace.h"
#include "JsonValor.h"
#include "data/Query.h"

namespace korva::traceability {

namespace {

// "2024-03-05T00:00:00.000Z" -> "05/03/2024". A date without a time part is taken whole.
QString dataDoCodigoBarras(const QString& texto) {
    const int t = texto.indexOf(QLatin1Char('T'));
    QString d = t < 0 ? texto : texto.left(t);
    d.replace(QLatin1Char('-'), QLatin1Char('/'));
    return d.mid(8, 2) + QLatin1Char('/') + d.mid(5, 2) + QLatin1Char('/') + d.left(4);
}

}  // namespace

void TFMXEcoTrace::GravaCarcacaPesagemEcotrace(const QString& resposta, int idCarcacaPesagem) {
    // Only the named binding stores the answer; the station's connection never does.
    if (vinculo_.isDBX())
        return;
    // The bar-code data travels as JSON text inside "msg".
    const JsonValor externo = JsonValor::lerObjeto(resposta);
    const JsonValor o = JsonValor::lerObjeto(externo.membro(QStringLiteral("msg")).comoTexto());
    auto texto = [&o](const char* nome) { return o.membro(QString::fromLatin1(nome)).comoTexto(); };

    data::Query q(vinculo_.conexao());
    q.sql() << "INSERT INTO KORVA_PEC.CARCACA_PESAGEM_ECOTRACE"
            << "  (ID_CARCACA_PESAGEM, CODIGO_BARRA, DATA_ABATE, SEQUENCIAL, NUMERO_LOTE_ABATE, TIPO_SELO,"
            << "   PESO_VIVO, PESO_CARCACA, PESO_PAGADORIA, NUMERO_LADO)"
            << "VALUES"
            << "  (:ID_CARCACA_PESAGEM, :CODIGO_BARRA, to_timestamp(:DATA_ABATE, 'DD/MM/YYYY'), :SEQUENCIAL,"
            << "   :NUMERO_LOTE_ABATE, :TIPO_SELO, :PESO_VIVO, :PESO_CARCACA, :PESO_PAGADORIA, :NUMERO_LADO)";
    q.param("ID_CARCACA_PESAGEM").setInteger(idCarcacaPesagem);
    q.param("DATA_ABATE").setText(dataDoCodigoBarras(texto("dt_abate")));
    q.param("CODIGO_BARRA").setText(texto("cod_barra"));
    q.param("SEQUENCIAL").setText(texto("nr_sequencial"));
    q.param("NUMERO_LOTE_ABATE").setText(texto("nr_lote_abate"));
    q.param("TIPO_SELO").setText(texto("tipo_selo"));
    q.param("PESO_VIVO").setText(texto("pesoVivo"));
    if (o.contem(QStringLiteral("pesoCarcaca")))
        q.param("PESO_CARCACA").setText(texto("pesoCarcaca"));
    else
        q.param("PESO_CARCACA").setInteger(0);
    q.param("PESO_PAGADORIA").setText(texto("pesoPagadoria"));
    q.param("NUMERO_LADO").setText(texto("nr_lado"));
    q.execSql();
}

}  // namespace korva::traceability
