#pragma once
// The parameters a label's statement was bound with, handed from the engine to the template
// printer: name, value and the type the database layer gives them.

#include "MapaPortas.h"

#include "data/Connection.h"
#include "data/Param.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace korva::labels {

class BarraProgresso;

struct TParametrosEtiqueta {
    QString nome;
    QVariant valor;
    data::ParamType tipoDados = data::ParamType::Unknown;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

// Owns its records.
class TParametrosEtiquetaList {
  public:
    TParametrosEtiquetaList() = default;
    // One record per parameter of the statement, in order.
    explicit TParametrosEtiquetaList(const data::ParamList& parametros);

    void Add(std::unique_ptr<TParametrosEtiqueta> item);
    int Count() const { return int(itens_.size()); }
    PParametrosEtiqueta Get(int index) const { return itens_.at(index).get(); }
    // The first record of that name (names compared upper-cased), or nullptr.
    PParametrosEtiqueta GetParam(const QString& nome) const;

    // Prints the template layout on the port: every row of its statement, one label each
    // (LayoutTemplate.cpp). True when all rows were sent.
    bool imprimirLayout(data::Connection& connection, const QString& porta, BarraProgresso* gauge, int layout,
                        const QString& estacao, const MapaPortas& mapa) const;

  private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> itens_;
};

// Sets the parameter to the record's type and value (NULL of that type when there is no value).
void aplicarParametro(data::Param& param, const TParametrosEtiqueta& origem);

}  // namespace korva::labels
