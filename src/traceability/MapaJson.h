#pragma once
// The mapping of dataset columns to JSON members: one entry per member, naming the column the
// value comes from and how it is converted. The eight tables are fixed; the member order of
// every body sent is the order of its table.

#include <QString>

#include <vector>

namespace korva::traceability {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
  public:
    TDeDadosParaJSON(QString nomeColunaDataSet, QString nomeColunaAPI, TJSONTipoCampo tipo)
        : nomeColunaDataSet_(std::move(nomeColunaDataSet)),
          nomeColunaAPI_(std::move(nomeColunaAPI)),
          tipo_(tipo) {}

    // A single blank: the member has no source column and always gets its type's default.
    const QString& NomeColunaDataSet() const { return nomeColunaDataSet_; }
    const QString& NomeColunaAPI() const { return nomeColunaAPI_; }
    TJSONTipoCampo TipoDoCampoJSON() const { return tipo_; }
    void setNomeColunaDataSet(const QString& v) { nomeColunaDataSet_ = v; }
    void setNomeColunaAPI(const QString& v) { nomeColunaAPI_ = v; }
    void setTipoDoCampoJSON(TJSONTipoCampo v) { tipo_ = v; }

  private:
    QString nomeColunaDataSet_;
    QString nomeColunaAPI_;
    TJSONTipoCampo tipo_;
};

// Entries in member order, each kept under its dataset column name (names may repeat).
class TabelaMapaJSON {
  public:
    TabelaMapaJSON(std::initializer_list<TDeDadosParaJSON> entradas) : entradas_(entradas) {}
    const std::vector<TDeDadosParaJSON>& entradas() const { return entradas_; }
    int tamanho() const { return int(entradas_.size()); }
    // The first entry kept under this column name (case does not matter), or null.
    const TDeDadosParaJSON* primeiraDaColuna(const QString& coluna) const;

  private:
    std::vector<TDeDadosParaJSON> entradas_;
};

// The eight tables. They are built once, on first use, and never change afterwards, so every
// client shares them.
struct MapasJSON {
    TabelaMapaJSON MAPA_ESCALA_ABATE;
    TabelaMapaJSON MAPA_NOTAS_FISCAIS;
    TabelaMapaJSON MAPA_CLASSIFICACAO_ABATE;
    TabelaMapaJSON MAPA_PESO_RESGATE;
    TabelaMapaJSON MAPA_ATUALIZA_PESO;
    TabelaMapaJSON MAPA_CANCELA_PESO;
    TabelaMapaJSON MAPA_CORRELACIONAMENTO;
    TabelaMapaJSON MAPA_CODIGO_BARRAS;
};
const MapasJSON& mapasJSON();

}  // namespace korva::traceability
