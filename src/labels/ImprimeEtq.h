#pragma once
// The label engine: turns one label layout of the database plus the data of one carcass into
// printer text and writes it to the station's one or two printer ports.
//
// Field-list layouts (NOVO_LAYOUT not 1) are records (lines) of fields rendered by one database
// statement and written in the workstation's code page, once per copy. Template layouts
// (NOVO_LAYOUT 1) are one ZPL text per printer resolution with placeholders, one label per row
// of the layout's statement, in UTF-8. Every printer byte comes from the layout; the engine only
// fills in values, pads them, groups them into lines and sends them.

#include "MapaPortas.h"

#include "data/Connection.h"
#include "data/Query.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace korva::labels {

class BarraProgresso;
class CanalPorta;
class LegendaProgresso;

// One printer of the station.
struct TLayoutEtq {
    int Layout = 0;  // not consulted by the engine
    QString Porta;   // port name; empty = printer not used
    QString Pecas;   // the pieces it prints, as an SQL list ("1,2,3", "1,3"); empty = none
    bool Dianteiro = false;
    bool Traseiro = false;
    bool PontaAgulha = false;
};
using TALayoutEtq = std::vector<TLayoutEtq>;

class TImprimeEtqClass {
  public:
    explicit TImprimeEtqClass(data::Connection& connection);
    ~TImprimeEtqClass();
    TImprimeEtqClass(const TImprimeEtqClass&) = delete;
    TImprimeEtqClass& operator=(const TImprimeEtqClass&) = delete;

    int IDLayout = 0;
    QDateTime DataAbate;
    int QtdeEtiqueta = 0;
    TALayoutEtq Config;  // entry 0 = printer 1, entry 1 = printer 2
    bool ExecLayoutImpressaoDataUtilizacao = false;
    bool ExecRegistraImpressao = false;
    bool ImpressaoSimultanea = false;  // kept for the station; the engine does not consult it

    // Prints the carcass's labels on every printer entry whose port is set (or only on the
    // entries whose port is pPorta), then registers the print when ExecRegistraImpressao is on.
    // pUltima prints one copy; pSegundaVia 1 registers a second copy; a blank pBanda is "AB".
    // Failures raise (ErroEtiqueta or the database layer's error) and stop the whole call.
    void imprimirEtiquetas(BarraProgresso* pGauge, LegendaProgresso* pLbltiquetas,
                           const QString& pCodigoBarras, bool pUltima, int pSegundaVia, const QString& pPorta,
                           const QString& pBanda);

    // Template layouts: the bound parameters of the prepared statement go to the template
    // printer, which runs the layout's own statement with them.
    bool imprimirNovoLayout(BarraProgresso* pGauge, data::Query& prepared, const QString& porta, int layout);

    static void registrarUtilizacaoLayout(data::Connection& connection, int layout);

    // Field-list layouts, for whoever renders one: appends to tempSql one padded column per field
    // of the layout, rendered by the types of the columns of layoutAberto (the layout's own
    // statement, opened); then writes the rendering statement's rows (opened) copias times
    // through the open channel, grouped into lines, with pausaMs after each pass.
    static void montarCampos(data::Connection& connection, int layout, data::Query& layoutAberto,
                             QString& tempSql);
    static void escreverCopias(CanalPorta& canal, data::Query& renderizacao, int copias,
                               BarraProgresso* gauge, unsigned long pausaMs);
    static void registrarImpressao(data::Connection& connection, const QString& codigoBarras, int segundaVia,
                                   int empresa, const QDateTime& dataAbate);

    // The workstation name the resolution is looked up by (ClientName rule without the test for
    // "?" and "ÿ"), and the port map; both may be set for another workstation.
    QString Estacao;
    MapaPortas Portas;

    // The statement under construction for a field-list layout; empty between prints.
    const QString& tempSql() const { return FTempSQL; }

  private:
    struct LayoutLido {
        QString sql;
        int tipo = 0;
    };
    LayoutLido lerLayout();
    void vincular(data::Query& q, const QString& codigoBarras, const QString& banda, int empresa);
    void imprimirListaCampos(BarraProgresso* gauge, LegendaProgresso* legenda, const QString& porta,
                             const QString& sqlFiltrado, const QString& codigoBarras, const QString& banda,
                             int empresa, int copias);

    data::Connection& connection_;
    QString FTempSQL;
    data::Query q_SQL;
};

}  // namespace korva::labels
