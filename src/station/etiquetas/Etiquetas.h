#pragma once
// The station's labels: which layout, how many copies and which printer prints which pieces
// (configurarImpressao), the layout checks before every print, and the four occasions: right after
// a recording, "&Última Etiqueta", "Segunda &Via" and "Etiqueta em &Branco". Pieces are the ORIGEM
// of the layout's rows: 1 rear quarter, 2 needle-point cut, 3 fore quarter.

#include <QString>

namespace korva::station {

struct ContextoEstacao;

class Etiquetas {
  public:
    explicit Etiquetas(ContextoEstacao& ctx);

    // Fills the label engine from the parameters, the printer lists and the slaughter date shown.
    void configurarImpressao();
    // Aborts the whole action silently (after its message) when the layout is missing or inactive.
    void validarLayoutImpressao();

    void imprimirAposGravar();
    void B_UltimaEtiquetaClick();
    void B_SegundaViaClick();
    void SegundaVia(const QString& pCodigo_Barra, const QString& pPorta, const QString& pBanda);
    void B_EtiquetaBrancoClick();
    void imprimirEtiquetaBranco(int copias);

    // The last blank label's layout and port.
    double layout_impressao = 0;

  private:
    // An engine print after the layout checks, with the progress bar and its caption.
    void imprimirEtiquetas(const QString& codigo, bool ultima, int segundaVia, const QString& porta,
                           const QString& banda);
    // ... whose failure is shown at font size 12; the station goes on.
    void imprimir(const QString& codigo, bool ultima, int segundaVia, const QString& porta,
                  const QString& banda);

    ContextoEstacao& ctx_;
    QString TempSQL;
};

}  // namespace korva::station
