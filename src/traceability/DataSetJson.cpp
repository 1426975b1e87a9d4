/*
 * Turns dataset rows into the JSON the traceability service exchanges, guided by mapping tables
 * that pair a dataset column with an API name and a JSON type. Each entry of a table becomes one
 * member through valorDaEntrada, objetoDaLinha gathers the members of the current row, and the
 * public builders wrap that as one object, a list, or the slaughter schedule with its invoices
 * nested in each row. The builders work on the caller's datasets directly, so those that walk the
 * rows leave the cursor at the end. The last function goes the other way and takes query
 * parameters out of a request's JSON.
 */
#include "DataSetJson.h"

#include "FMXUtils.h"
#include "data/DataSet.h"

namespace korva::traceability {

namespace {

bool colunaInteira(data::FieldType tipo) {
    // The ERP's 8-, 16- and 32-bit integer columns; anything else goes out as a float.
    return tipo == data::FieldType::Int8 || tipo == data::FieldType::Int16 || tipo == data::FieldType::Int32;
}

// What a member holds when the dataset lacks its column: empty text, false or 0, and an empty
// JsonValor for the date types, which have no neutral date to offer.
JsonValor valorPadrao(TJSONTipoCampo tipo) {
    switch (tipo) {
        case TJSONTipoCampo::tpString:
            return JsonValor::texto(QString());
        case TJSONTipoCampo::tpBoolean:
            return JsonValor::booleano(false);
        case TJSONTipoCampo::tpNumeric:
        case TJSONTipoCampo::tpInteger:
            return JsonValor::inteiro(0);
        default:
            return JsonValor();
    }
}

JsonValor converte(const data::Field& campo, TJSONTipoCampo tipo) {
    switch (tipo) {
        case TJSONTipoCampo::tpString:
            return JsonValor::texto(campo.asString());
        // The column's own type decides between integer and float here, while tpInteger forces an
        // integer whatever the column is.
        case TJSONTipoCampo::tpNumeric:
            if (colunaInteira(campo.type()))
                return JsonValor::inteiro(campo.asInteger());
            return JsonValor::real(campo.asFloat());
        case TJSONTipoCampo::tpInteger:
            return JsonValor::inteiro(campo.asInteger());
        case TJSONTipoCampo::tpBoolean:
            return JsonValor::booleano(campo.asBoolean());
        case TJSONTipoCampo::tpDate:
            // A blank date becomes an empty JsonValor, since formatting it would give no usable
            // date text.
            if (campo.asString().trimmed().isEmpty())
                return JsonValor();
            return JsonValor::texto(campo.asDateTime().toString(QStringLiteral("yyyy-MM-dd")));
        case TJSONTipoCampo::tpDateTime:
            if (campo.asString().trimmed().isEmpty())
                return JsonValor();
            // The quoted T is literal in the Qt format, giving for example
            // "2024-03-05T14:30:00.000".
            return JsonValor::texto(campo.asDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")));
        // valorDaEntrada turns money entries away before converting, so this case just completes
        // the switch.
        case TJSONTipoCampo::tpMoney:
            break;
    }
    return JsonValor();
}

// The object of the current row. porColuna: a found column takes the first entry kept under
// its name (what the array builder does; the same entry for every table of the module).
JsonValor objetoDaLinha(data::DataSet& ds, const TabelaMapaJSON& mapa, bool porColuna) {
    JsonValor objeto = JsonValor::objeto();
    for (const TDeDadosParaJSON& entrada : mapa.entradas()) {
        const TDeDadosParaJSON* usada = &entrada;
        const int indice = ds.fieldIndex(entrada.NomeColunaDataSet());
        // When two entries name the same column, both passes use the first one, with its API name
        // and type. An absent column keeps its own entry and so its own default.
        if (indice >= 0 && porColuna) {
            if (const TDeDadosParaJSON* primeira = mapa.primeiraDaColuna(ds.fieldDef(indice).name))
                usada = primeira;
        }
        JsonValor valor;
        if (valorDaEntrada(ds, *usada, valor))
            objeto.adiciona(usada->NomeColunaAPI(), std::move(valor));
    }
    return objeto;
}

}  // namespace

// False means the member is to be left out, and valor is then untouched. A missing column still
// answers true, with the default for its type.
bool valorDaEntrada(data::DataSet& dataSet, const TDeDadosParaJSON& entrada, JsonValor& valor) {
    if (entrada.TipoDoCampoJSON() == TJSONTipoCampo::tpMoney)
        return false;
    const int indice = dataSet.fieldIndex(entrada.NomeColunaDataSet());
    valor = indice < 0 ? valorPadrao(entrada.TipoDoCampoJSON())
                       : converte(dataSet.field(indice), entrada.TipoDoCampoJSON());
    return true;
}

// Reads the row the cursor is on and does not move it, which lets montaJsonEscalaAbate call it
// inside its own loop.
QString DataSetParaJSONObjeto(data::DataSet* dataSet, const TabelaMapaJSON& mapa, const QString& notasFiscais,
                              bool comNotas) {
    if (!dataSet)
        return QString();
    JsonValor objeto = objetoDaLinha(*dataSet, mapa, false);
    if (comNotas)
        objeto.adiciona(QStringLiteral("notas_fiscais"), JsonValor::lerLista(notasFiscais));
    return objeto.json();
}

// A null dataset gives an empty string rather than an empty list; montaJsonEscalaAbate relies on
// that to put in "[]" itself.
QString DataSetParaJSONArray(data::DataSet* dataSet, const TabelaMapaJSON& mapa) {
    if (!dataSet)
        return QString();
    JsonValor lista = JsonValor::lista();
    dataSet->first();
    while (!dataSet->eof()) {
        lista.acrescenta(objetoDaLinha(*dataSet, mapa, true));
        dataSet->next();
    }
    return lista.json();
}

QString montaJsonEscalaAbate(data::DataSet* escala, data::DataSet* notasFiscais) {
    if (!escala)
        return QString();
    const MapasJSON& mapas = mapasJSON();
    QString texto;
    bool algumaLinha = false;
    escala->first();
    while (!escala->eof()) {
        // The invoice dataset is rewound and read again for each schedule row, so every object
        // carries the invoices it holds at that moment.
        const QString notas = DataSetParaJSONArray(notasFiscais, mapas.MAPA_NOTAS_FISCAIS);
        // Without an invoice dataset the schedule still goes out, with an empty list.
        texto += DataSetParaJSONObjeto(escala, mapas.MAPA_ESCALA_ABATE,
                                       notas.isEmpty() ? QStringLiteral("[]") : notas, true) +
                 QLatin1Char(',');
        algumaLinha = true;
        escala->next();
    }
    texto = texto.trimmed();
    // Each row adds its object and a comma, so two rows give "{..},{..},"; the last comma must go
    // before the brackets are put on.
    if (texto.endsWith(QLatin1Char(',')))
        texto.chop(1);
    // A schedule without rows answers an empty string, not "[]", the same as a null one.
    if (!algumaLinha)
        return QString();
    return QLatin1Char('[') + TFMXUtils::ReplaceHexToString(texto) + QLatin1Char(']');
}

// For sequence 12, lot 7 and side 1 the query ends in
// "in_nr_sequencial=12&in_nr_lote_abate=7&in_nr_lado=1". The lot and side labels begin with a
// space, so the three joined read "Sequência: 12 Lote: 7 Banda: 1".
ParametrosCodigoBarras MontaParametrosCodigoBarras(const QString& jsonRequisicao) {
    const JsonValor o = JsonValor::lerObjeto(jsonRequisicao);
    const QString data = o.membro(QStringLiteral("in_dt_abate")).comoTexto();
    const QString sequencia = o.membro(QStringLiteral("in_nr_sequencial")).comoTexto();
    const QString lote = o.membro(QStringLiteral("in_nr_lote_abate")).comoTexto();
    const QString lado = o.membro(QStringLiteral("in_nr_lado")).comoTexto();
    ParametrosCodigoBarras p;
    p.consulta = QStringLiteral("in_dt_abate=") + data + QStringLiteral("&in_nr_sequencial=") + sequencia +
                 QStringLiteral("&in_nr_lote_abate=") + lote + QStringLiteral("&in_nr_lado=") + lado;
    p.seqCodBarras = QStringLiteral("Sequência: ") + sequencia;
    p.loteCodBarras = QStringLiteral(" Lote: ") + lote;
    p.bandaCodBarras = QStringLiteral(" Banda: ") + lado;
    return p;
}

}  // namespace korva::traceability
