/*
 * Opens the graphics screen for the station's label layout and keeps a query of the packages
 * linked to that layout. The layout reaches the screen through the database, as a row under a work
 * key that must be written before the screen is created.
 */
#include "Graficos.h"

#include "ImpressaoGRF7.h"
#include "forms/Protegido.h"
#include "session/ClausulaIn.h"
#include "station/contexto/Contexto.h"

#include <QToolButton>

namespace korva::station {

namespace {

const char* const kSqlPacotesLayout =
    "SELECT EXG.ID_PACOTE_GRF\n"
    "  FROM KORVA_VEN.LAYOUT_EXP_GRF EXG\n"
    "  JOIN KORVA_PCP.PACOTE_GRF GRF ON GRF.ID_PACOTE_GRF = EXG.ID_PACOTE_GRF\n"
    " WHERE EXG.ID_LAYOUT_EXP = CAST(:ID_LAYOUT_EXP AS numeric(8,0))";

const int kChaveLayouts = 99;

}  // namespace

Graficos::Graficos(ContextoEstacao& ctx) : ctx_(ctx), Q_PacotesLayout_(ctx.conexao) {
    Q_PacotesLayout_.sql() << QString::fromLatin1(kSqlPacotesLayout);
    ligacao_ = QObject::connect(ctx_.c.B_CarregarGRF, &QToolButton::clicked, &ctx_.janela,
                                forms::protegido(&ctx_.janela, [this] { B_CarregarGRFClick(); }));
}

// The button belongs to the window and may outlive this object. Its handler captures this, so a
// click after destruction would otherwise reach a dead object.
Graficos::~Graficos() {
    QObject::disconnect(ligacao_);
}

void Graficos::B_CarregarGRFClick() {
    // The station's layout is one of the parameters the show step reads.
    if (!ctx_.exigir(Prontidao::Requisito::Parametros))
        return;
    // A badge read meanwhile waits until the upload screen is closed.
    Ocupado ocupado(ctx_);
    // Layouts left under the key would be listed on the screen too and have their packages ticked.
    session::ApagaClausulaIn(ctx_.conexao, kChaveLayouts);
    session::GravaClausulaIn(ctx_.conexao, kChaveLayouts, ctx_.parametros.LAYOUT_ETIQUETA_CLASSIFICACAO);
    TF_ImpressaoGRF7 tela(ctx_.conexao, &ctx_.janela);
    tela.exec();
}

void Graficos::reabrirPacotesLayout() {
    Q_PacotesLayout_.close();
    Q_PacotesLayout_.param(QStringLiteral("ID_LAYOUT_EXP"))
        .setInteger(ctx_.parametros.LAYOUT_ETIQUETA_CLASSIFICACAO);
    Q_PacotesLayout_.open();
}

}  // namespace korva::station
