#include "ClassificacaoFinalMotivo.h"

#include "data/Query.h"
#include "forms/CheckListCombo.h"
#include "forms/ControleMensagem.h"
#include "forms/Mensagem7.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace korva::station {

namespace {

// The reasons of the priority's destinations that disqualify to no less demanding destination
// (a greater priority): a reason that would also take the carcass further down is not offered
// here.
const char* const kSqlMotivo =
    "SELECT DISTINCT m.sigla, substr(m.descricao, 1, 20)::varchar(20) AS descricao, d.prioridade,\n"
    "       d.sigla AS destino\n"
    "  FROM korva_pec.motivo_desclassificacao m\n"
    "  JOIN korva_pec.destino_abate_motivo dm ON dm.motivo_desclassificacao = m.sigla\n"
    "  JOIN korva_pec.destino_abate d ON d.id_destino_abate = dm.id_destino_abate\n"
    " WHERE m.ativo = 1\n"
    "   AND m.visib_enderecamento = 1\n"
    "   AND dm.desclassifica = 1\n"
    "   AND d.prioridade = CAST(:prioridade AS numeric)\n"
    "   AND NOT EXISTS (SELECT 1\n"
    "                     FROM korva_pec.destino_abate_motivo dm2\n"
    "                     JOIN korva_pec.destino_abate d2 ON d2.id_destino_abate = dm2.id_destino_abate\n"
    "                    WHERE dm2.motivo_desclassificacao = m.sigla\n"
    "                      AND dm2.desclassifica = 1\n"
    "                      AND d2.prioridade > CAST(:prioridade AS numeric))\n"
    " ORDER BY m.sigla";

// The halves stored at the address on the slaughter date, each with its side (a band B half
// counts only when its band A lies in a chamber too), and the half being classified, which the
// recording may not have stored there yet.
const char* const kSqlRegistrosCamara =
    "SELECT x.id_registro_abate::numeric(8,0) AS id_registro_abate, x.banda::varchar(2) AS banda\n"
    "  FROM (SELECT r.id_registro_abate, 'A' AS banda\n"
    "          FROM korva_pec.registro_abate r\n"
    "          JOIN korva_pec.destino_abate d ON d.id_destino_abate = r.procedencia_classfinal\n"
    "         WHERE r.data_abate = CAST(:DATA_ABATE AS date)\n"
    "           AND r.id_endereco_almoxarifado = CAST(:id_endereco_almoxarifado AS numeric(8,0))\n"
    "        UNION\n"
    "        SELECT r.id_registro_abate, 'B'\n"
    "          FROM korva_pec.registro_abate r\n"
    "          JOIN korva_pec.destino_abate d ON d.id_destino_abate = r.procedencia_classfinal_b\n"
    "          JOIN korva_mat.endereco_almoxarifado ea\n"
    "            ON ea.id_endereco_almoxarifado = r.id_endereco_almoxarifado\n"
    "          JOIN korva_mat.camara c ON c.id_camara = ea.id_camara\n"
    "         WHERE r.data_abate = CAST(:DATA_ABATE AS date)\n"
    "           AND r.id_endereco_almoxarifado_b = CAST(:id_endereco_almoxarifado AS numeric(8,0))\n"
    "        UNION\n"
    "        SELECT CAST(:id_registro_abate AS numeric(8,0)), CAST(:banda AS varchar)) x\n"
    " ORDER BY 1, 2";

// The reason disqualifies to the destination (an active reason, or one with no activity flag),
// and the half has no row of that reason yet: a reason is written once per record and band.
const char* const kSqlMotivoDesclassifica =
    "SELECT dm.desclassifica\n"
    "  FROM korva_pec.destino_abate_motivo dm\n"
    "  JOIN korva_pec.destino_abate d ON d.id_destino_abate = dm.id_destino_abate\n"
    "  JOIN korva_pec.motivo_desclassificacao m ON m.sigla = dm.motivo_desclassificacao\n"
    " WHERE m.sigla = CAST(:sigla_motivo AS varchar)\n"
    "   AND d.sigla = CAST(:sigla_destino AS varchar)\n"
    "   AND COALESCE(m.ativo, 1) = 1\n"
    "   AND NOT EXISTS (SELECT 1\n"
    "                     FROM korva_pec.historico_anomalia h\n"
    "                    WHERE h.motivo_desclassificacao = CAST(:sigla_motivo AS varchar)\n"
    "                      AND h.banda = CAST(:BANDA AS varchar)\n"
    "                      AND h.id_registro_abate = CAST(:ID_REGISTRO_ABATE AS numeric(8,0)))";

const char* const kSqlGravaAnomalia =
    "INSERT INTO korva_pec.historico_anomalia\n"
    "    (id_historico_anomalia, id_registro_abate, resultado_classificacao, motivo_desclassificacao,\n"
    "     ponto_controle, banda)\n"
    "  VALUES (nextval('korva_pec.sq_historico_anomalia'), CAST(:ID_REGISTRO_ABATE AS numeric(8,0)), 'NE',\n"
    "          CAST(:MOTIVO_DESCLASSIFICACAO AS varchar), COALESCE(CAST(:PONTO_CONTROLE AS varchar), "
    "'FIN'),\n"
    "          CAST(:BANDA AS varchar))";

// The system leaves this box without a text of its own; the operator is told what is missing.
const char* const kTextoNenhumMotivo = "Selecione ao menos um motivo de desclassificação!";

}  // namespace

TF_ClassificacaoFinalMotivo::TF_ClassificacaoFinalMotivo(ContextoEstacao& ctx)
    : TCF_Global_Form7(nullptr), ctx_(ctx) {
    setObjectName(QStringLiteral("F_ClassificacaoFinalMotivo"));
    setWindowTitle(QStringLiteral("Motivo de Desclassificação"));

    btnOk =
        adicionarBotao(QStringLiteral("btnOk"), QStringLiteral("&Ok"), QStringLiteral("Confirma a operação"));
    ToolBar1()->addSeparator();
    B_Sair = adicionarBotao(QStringLiteral("B_Sair"), QStringLiteral("&Cancelar"));

    lblTitulo = new QLabel(QStringLiteral("Motivo de Desclassificação"), Corpo());
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titulo = lblTitulo->font();
    titulo.setBold(true);
    titulo.setPixelSize(18);
    lblTitulo->setFont(titulo);

    dblkDesclassificacao = new forms::CheckListCombo(Corpo());
    dblkDesclassificacao->setObjectName(QStringLiteral("dblkDesclassificacao"));
    QFont lista(QStringLiteral("Arial"));
    lista.setPixelSize(35);
    lista.setBold(true);
    dblkDesclassificacao->setFont(lista);
    dblkDesclassificacao->setMaxVisibleItems(6);
    dblkDesclassificacao->setCoresFoco(Qt::red, Qt::white);
    dblkDesclassificacao->aoAbrir = [this] { dblkDesclassificacaoPropertiesInitPopup(); };
    dblkDesclassificacao->aoFechar = [this] { dblkDesclassificacaoPropertiesCloseUp(); };

    auto* layout = new QVBoxLayout(Corpo());
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(lblTitulo);
    layout->addWidget(dblkDesclassificacao);
    layout->addStretch(1);
    resize(560, 180);

    connect(btnOk, &QToolButton::clicked, this, [this] { executar([this] { btnOkClick(); }); });
    connect(B_Sair, &QToolButton::clicked, this, [this] { executar([this] { B_SairClick(); }); });
}

TF_ClassificacaoFinalMotivo::~TF_ClassificacaoFinalMotivo() = default;

int TF_ClassificacaoFinalMotivo::exec() {
    falha_ = nullptr;
    const int resultado = TCF_Global_Form7::exec();
    if (falha_)
        std::rethrow_exception(std::exchange(falha_, nullptr));
    return resultado;
}

void TF_ClassificacaoFinalMotivo::executar(const std::function<void()>& passo) {
    // The dialog runs inside the recording: its caller must see a failure to roll back, so it
    // is neither shown here nor let into the event loop. The dialog closes with it (once the
    // show step is over) and exec() throws it again.
    try {
        passo();
    } catch (...) {
        falha_ = std::current_exception();
        vOK = false;
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
    }
}

void TF_ClassificacaoFinalMotivo::showEvent(QShowEvent* event) {
    TCF_Global_Form7::showEvent(event);  // fixed size, centred, key preview
    executar([this] { FormShow(); });
}

void TF_ClassificacaoFinalMotivo::FormShow() {
    data::Query Q_Motivo(ctx_.conexao);
    Q_Motivo.setSql(QString::fromLatin1(kSqlMotivo));
    Q_Motivo.param(QStringLiteral("prioridade")).setFloat(vPrioridade);
    Q_Motivo.open();
    vOK = false;
    vMotivos.clear();
    siglas_.clear();
    descricoes_.clear();
    dblkDesclassificacao->limpar();
    for (Q_Motivo.first(); !Q_Motivo.eof(); Q_Motivo.next()) {
        siglas_ << Q_Motivo.fieldByName(QStringLiteral("SIGLA")).asString();
        descricoes_ << Q_Motivo.fieldByName(QStringLiteral("DESCRICAO")).asString();
        dblkDesclassificacao->adicionar(siglas_.last());
    }
    dblkDesclassificacao->setMarcado(0, true);
}

void TF_ClassificacaoFinalMotivo::dblkDesclassificacaoPropertiesInitPopup() {
    // Open, the list reads the descriptions; the ticks stay with their positions.
    for (int i = 0; i < dblkDesclassificacao->quantidade(); ++i)
        dblkDesclassificacao->setTexto(i, descricoes_.value(i));
}

void TF_ClassificacaoFinalMotivo::dblkDesclassificacaoPropertiesCloseUp() {
    for (int i = 0; i < dblkDesclassificacao->quantidade(); ++i)
        dblkDesclassificacao->setTexto(i, siglas_.value(i));
}

QStringList TF_ClassificacaoFinalMotivo::marcados() const {
    QStringList lista;
    for (int i = 0; i < dblkDesclassificacao->quantidade(); ++i) {
        // The reason's code by position: the entry reads it whenever the list is closed.
        if (dblkDesclassificacao->marcado(i))
            lista << siglas_.value(i);
    }
    return lista;
}

std::vector<LinhaMotivo> TF_ClassificacaoFinalMotivo::linhasMotivos(ContextoEstacao& ctx,
                                                                    const QStringList& motivos,
                                                                    const QString& siglaDestino) {
    data::ClientDataSet& enderecos = ctx.dados.cds_Endereco;
    const QVariant endereco = enderecos.isActive() && !enderecos.isEmpty()
                                  ? enderecos.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).value()
                                  : QVariant();
    data::Query Q_RegistrosCamara(ctx.conexao);
    Q_RegistrosCamara.setSql(QString::fromLatin1(kSqlRegistrosCamara));
    Q_RegistrosCamara.param(QStringLiteral("DATA_ABATE")).setDate(ctx.dataAbate());
    Q_RegistrosCamara.param(QStringLiteral("id_endereco_almoxarifado")).setValue(endereco);
    Q_RegistrosCamara.param(QStringLiteral("id_registro_abate"))
        .setValue(ctx.dados.cds_Registro.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value());
    Q_RegistrosCamara.param(QStringLiteral("banda")).setText(ctx.estado.vBanda);
    Q_RegistrosCamara.open();

    data::Query Q_MotivoDesclassifica(ctx.conexao);
    Q_MotivoDesclassifica.setSql(QString::fromLatin1(kSqlMotivoDesclassifica));
    Q_MotivoDesclassifica.param(QStringLiteral("sigla_destino")).setText(siglaDestino);

    std::vector<LinhaMotivo> linhas;
    for (Q_RegistrosCamara.first(); !Q_RegistrosCamara.eof(); Q_RegistrosCamara.next()) {
        const QVariant registro = Q_RegistrosCamara.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value();
        const QString banda = Q_RegistrosCamara.fieldByName(QStringLiteral("BANDA")).asString();
        for (const QString& sigla : motivos) {
            Q_MotivoDesclassifica.param(QStringLiteral("sigla_motivo")).setText(sigla);
            Q_MotivoDesclassifica.param(QStringLiteral("ID_REGISTRO_ABATE")).setValue(registro);
            Q_MotivoDesclassifica.param(QStringLiteral("BANDA")).setText(banda);
            Q_MotivoDesclassifica.open();
            if (!Q_MotivoDesclassifica.isEmpty() &&
                Q_MotivoDesclassifica.fieldByName(QStringLiteral("DESCLASSIFICA")).asInteger() == 1)
                linhas.push_back({registro, banda, sigla});
        }
    }
    return linhas;
}

void TF_ClassificacaoFinalMotivo::gravarLinhas(ContextoEstacao& ctx, const std::vector<LinhaMotivo>& linhas) {
    data::Query Q_AuxiliarUpd(ctx.conexao);
    Q_AuxiliarUpd.setSql(QString::fromLatin1(kSqlGravaAnomalia));
    Q_AuxiliarUpd.param(QStringLiteral("PONTO_CONTROLE")).setText(QStringLiteral("FIN"));
    for (const LinhaMotivo& linha : linhas) {
        Q_AuxiliarUpd.param(QStringLiteral("ID_REGISTRO_ABATE")).setValue(linha.registro);
        Q_AuxiliarUpd.param(QStringLiteral("MOTIVO_DESCLASSIFICACAO")).setText(linha.sigla);
        Q_AuxiliarUpd.param(QStringLiteral("BANDA")).setText(linha.banda);
        Q_AuxiliarUpd.execSql();
    }
}

void TF_ClassificacaoFinalMotivo::btnOkClick() {
    const QStringList motivos = marcados();
    if (motivos.isEmpty()) {
        ctx_.mensagens.aviso(this, QString::fromUtf8(kTextoNenhumMotivo), 0, false);
        return;
    }
    if (!linhasMotivos(ctx_, motivos, vSiglaDestino).empty()) {
        vOK = true;
        vMotivos = motivos;
        accept();
        return;
    }
    const QString pergunta = QStringLiteral("Carcaça não foi rebaixada para a procedência de origem ") +
                             vSiglaMenorPrioridade + QStringLiteral(", deseja informar outro motivo ? ");
    if (ctx_.mensagens.confirmar(this, pergunta)) {
        // Back to the list for another choice; the window takes the keyboard back from the box
        // itself rather than wait for the window manager.
        activateWindow();
        ContextoEstacao::focar(dblkDesclassificacao);
        return;
    }
    vOK = false;
    reject();
}

void TF_ClassificacaoFinalMotivo::B_SairClick() {
    vOK = false;
    reject();
}

bool TF_ClassificacaoFinalMotivo::FormKeyDown(QKeyEvent* event) {
    // The base windows ignore Esc; here it is "&Cancelar".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        executar([this] { B_SairClick(); });
        return true;
    }
    return TCF_Global_Form7::FormKeyDown(event);
}

bool TF_ClassificacaoFinalMotivo::FormKeyPress(QKeyEvent* event) {
    // Enter opens the reason list and, open, closes it; it never moves to another control.
    if (forms::teclaEnter(event)) {
        // Typed in the open list, Enter closes it (the list may have closed on it already).
        if (dblkDesclassificacao->aberta())
            dblkDesclassificacao->hidePopup();
        else if (!teclaEmLista())
            dblkDesclassificacao->showPopup();
        return true;
    }
    return TCF_Global_Form7::FormKeyPress(event);
}

}  // namespace korva::station
