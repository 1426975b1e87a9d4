#pragma once
// Bodies built from dataset rows through a mapping table, and the text forms derived from them
// (the slaughter-schedule array, the bar-code query string).

#include "JsonValor.h"
#include "MapaJson.h"

#include <QString>

namespace korva::data {
class DataSet;
}

namespace korva::traceability {

// The object of the current row (the dataset does not move). With comNotas the member
// "notas_fiscais" gets the given array text (read back and written again). No dataset: empty.
// A value that does not convert raises the data layer's error; an array text that is not an
// array raises ErroJson.
QString DataSetParaJSONObjeto(data::DataSet* dataSet, const TabelaMapaJSON& mapa,
                              const QString& notasFiscais = QString(), bool comNotas = false);

// One object per row, first to last; leaves the dataset after its last row. No dataset: empty.
QString DataSetParaJSONArray(data::DataSet* dataSet, const TabelaMapaJSON& mapa);

// The value of one entry for the current row, as a JSON value (the member's default when the
// dataset has no such column). tpMoney gives no value at all (answers false).
bool valorDaEntrada(data::DataSet& dataSet, const TDeDadosParaJSON& entrada, JsonValor& valor);

// The schedule payload: for each schedule row, its object with the whole invoice dataset
// under "notas_fiscais", joined and enclosed in "[" "]" with the escapes turned back into
// characters. No schedule row: empty text.
QString montaJsonEscalaAbate(data::DataSet* escala, data::DataSet* notasFiscais);

// The bar-code request as a query string, and the identifier parts the log shows.
struct ParametrosCodigoBarras {
    QString consulta;
    QString seqCodBarras;    // "Sequência: " + sequence
    QString bandaCodBarras;  // " Banda: " + side
    QString loteCodBarras;   // " Lote: " + lot
};
ParametrosCodigoBarras MontaParametrosCodigoBarras(const QString& jsonRequisicao);

}  // namespace korva::traceability
