/*
 * Keeps the list of quality occurrences noted for the carcass on screen, where a note is
 * identified by its band together with its occurrence id. The add handler takes the band from the
 * shared station state and the occurrence from the lookup box, searches the list for that pair,
 * and then adds or deletes depending on the deletion-mode flag in the same state. Panel set-up and
 * the closing of the band list are what refresh the band here, so the handler relies on one of
 * them having run.
 */
#include "Ocorrencias.h"

#include "forms/DBGrid.h"
#include "forms/DBLookupComboBox.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace korva::station {

namespace {
const QString kId = QStringLiteral("ID_OCORRENCIA_QUALIDADE");
const QString kBanda = QStringLiteral("BANDA");
const QString kCodigo = QStringLiteral("CODIGO");

// The note of that band and occurrence, made current; false when the list has none.
bool localizar(data::ClientDataSet& lista, const QString& banda, const QVariant& id) {
    for (int linha = 0; linha < lista.recordCount(); ++linha) {
        if (lista.valueAt(linha, lista.fieldIndex(kBanda)).toString() == banda &&
            data::sameValue(lista.valueAt(linha, lista.fieldIndex(kId)), id)) {
            lista.moveTo(linha);
            return true;
        }
    }
    return false;
}

// Sets both roles because a panel paints its background from Window, while an item view such as
// the grid paints it from Base.
void colorir(QWidget* w, const QColor& fundo) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::Base, fundo);
    w->setPalette(p);
}

void corTexto(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::ButtonText, cor);
    w->setPalette(p);
}

}  // namespace

// The lookup is keyed by id and displays the code, so the add handler can read both from the same
// box. The afterOpen hook is in place before the panel set-up opens the catalogue.
Ocorrencias::Ocorrencias(ContextoEstacao& ctx) : ctx_(ctx) {
    ControlesTela& c = ctx_.c;
    DadosEstacao& d = ctx_.dados;
    c.cmbOcorrencia->setLista(d.cds_Ocorrencia, kId, kCodigo);
    c.gridOcorrenciaQualidade->setDataSet(
        d.cds_OcorrenciaQualidade,
        {{kBanda, QStringLiteral("Banda")}, {kCodigo, QStringLiteral("Ocorrência")}});
    // The first occurrence of the catalogue is preselected.
    d.cds_Ocorrencia.afterOpen = [](data::ClientDataSet& catalogo) { catalogo.first(); };
}

void Ocorrencias::configurarPainel() {
    ativaDesativaModoExclusaoOcorrencia(false);
    ctx_.estado.banda = ctx_.c.cmbBanda->currentText();
    ctx_.dados.abrirOcorrencias();
    DadosEstacao& d = ctx_.dados;
    if (d.cds_Registro.isActive() && !d.cds_Registro.isEmpty()) {
        d.cds_OcorrenciaQualidade.close();
        d.cds_OcorrenciaQualidade.open();
        // An empty list has nothing to drop.
        if (!d.cds_OcorrenciaQualidade.isEmpty())
            d.cds_OcorrenciaQualidade.deleteRecord();
    }
}

void Ocorrencias::registroAberto() {
    data::ClientDataSet& lista = ctx_.dados.cds_OcorrenciaQualidade;
    lista.close();
    lista.open();
}

void Ocorrencias::btnAdicionarOcorrenciaClick() {
    DadosEstacao& d = ctx_.dados;
    data::ClientDataSet& lista = d.cds_OcorrenciaQualidade;
    if (!lista.isActive()) {
        lista.open();
        lista.emptyDataSet();
    }
    // Gives the cursor a known position, the first note, for when the search below finds nothing.
    lista.first();
    const QString banda = ctx_.estado.banda;
    const QVariant id = ctx_.c.cmbOcorrencia->keyValue();
    const QString codigo = ctx_.c.cmbOcorrencia->currentText();
    const bool existe = localizar(lista, banda, id);
    // A match is required to delete but forbids adding. With occurrence 7 noted for band A, adding
    // 7 for A again is refused, while 7 for band B is a different pair and is appended.
    if (ctx_.estado.ModoExclusaoOcorrenciaAtivo) {
        if (existe)
            lista.deleteRecord();
        else
            ctx_.MostraMensagem(QStringLiteral("Operação não permitida! Não localizado a Ocorrência ") +
                                    codigo + QStringLiteral(" para a banda ") + banda +
                                    QStringLiteral(". Por favor verifique. "),
                                10);
        // Deletion mode lasts for a single attempt, whether or not the note was found.
        ativaDesativaModoExclusaoOcorrencia(false);
    } else if (existe) {
        ctx_.MostraMensagem(QStringLiteral("Operação não permitida! Já adicionado a ocorrência ") + codigo +
                                QStringLiteral(" para a banda ") + banda +
                                QStringLiteral(". Por favor verifique. "),
                            10);
    } else if (!id.isNull()) {
        // Reached only with an occurrence chosen; a null key adds nothing and shows no message.
        lista.append();
        lista.fieldByName(kBanda).setValue(banda);
        lista.fieldByName(kId).setValue(id.toDouble());
        // The code is stored beside the id because the grid shows this column from the note
        // itself.
        lista.fieldByName(kCodigo).setValue(codigo);
        lista.post();
    }
    ContextoEstacao::focar(ctx_.c.EditCracha);
}

// Works on the row selected in the list, regardless of the chosen band, the chosen occurrence or
// the deletion mode.
void Ocorrencias::btnExcluirOcorrenciaClick() {
    data::ClientDataSet& lista = ctx_.dados.cds_OcorrenciaQualidade;
    if (lista.isActive() && !lista.isEmpty())
        lista.deleteRecord();
}

void Ocorrencias::ativaDesativaModoExclusaoOcorrencia(bool ligar) {
    ControlesTela& c = ctx_.c;
    // The normal colours are read from a neighbouring panel that this method never repaints, so
    // switching the mode off needs no saved copy of them.
    const QColor fundo = ligar ? QColor(Qt::red) : c.pnlDireita->palette().color(QPalette::Button);
    colorir(c.pnlOcorrenciasQualidades, fundo);
    corTexto(c.btnAdicionarOcorrencia, ligar ? QColor(Qt::white) : QColor(0, 0, 128));
    corTexto(c.btnExcluirOcorrencia, ligar ? QColor(Qt::white) : QColor(Qt::red));
    for (QLabel* titulo : {c.lblOcorrencia, c.lblTituloOcorrencias, c.lblBanda})
        corTexto(titulo, ligar ? QColor(Qt::white) : QColor(Qt::black));
    colorir(c.gridOcorrenciaQualidade,
            ligar ? QColor(255, 128, 128) : c.pnlDireita->palette().color(QPalette::Base));
    c.btnAdicionarOcorrencia->setEnabled(!ligar);
    ctx_.estado.ModoExclusaoOcorrenciaAtivo = ligar;
}

void Ocorrencias::cmbBandaPropertiesCloseUp() {
    const QString texto = ctx_.c.cmbBanda->currentText().trimmed();
    if (texto != ctx_.estado.banda)
        ctx_.estado.banda = texto;
}

}  // namespace korva::station
