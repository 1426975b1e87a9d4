// The disqualification reason dialog over the screen, as the recording opens it after the chamber
// destination question: the reasons offered for a priority and their two readings, the anomaly
// rows the reasons chosen with "&Ok" make the recording write for the halves stored at the address
// and for the half being classified (the dialog itself writes nothing), the question when nothing
// applies, cancelling, and a database error passing out to the recording.
#include "EstacaoFixture.h"

#include "data/DataSet.h"
#include "data/DatabaseError.h"
#include "forms/CheckListCombo.h"
#include "forms/Mensagem7.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/gravacao/ClassificacaoFinalMotivo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace korva::station::test {
namespace {

// An address of its own in chamber 2 (released), so that only the halves a test puts there lie
// there.
constexpr int kEndereco = 90;
const QString kSiglaMenor = QStringLiteral("HILTON");

// How the operator leaves the dialog.
using Operador = std::function<void(TF_ClassificacaoFinalMotivo&)>;

void clicar(QToolButton* botao) {
    QTest::mouseClick(botao, Qt::LeftButton);
}

// The closed list has the focus (Enter and Esc go to the control in use).
void focarLista(TF_ClassificacaoFinalMotivo& d) {
    EXPECT_TRUE(esperar([&] { return d.dblkDesclassificacao->hasFocus(); }));
}

void tecla(TF_ClassificacaoFinalMotivo& d, Qt::Key k) {
    forms::CheckListCombo* lista = d.dblkDesclassificacao;
    QTest::keyClick(lista->aberta() ? static_cast<QWidget*>(lista->view()) : lista, k);
}

// Clicks an entry of the open list.
void clicarEntrada(TF_ClassificacaoFinalMotivo& d, int i) {
    QAbstractItemView* v = d.dblkDesclassificacao->view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(i, 0)).center());
}

QStringList textos(const forms::CheckListCombo& lista) {
    QStringList t;
    for (int i = 0; i < lista.quantidade(); ++i)
        t << lista.texto(i);
    return t;
}

QList<int> marcados(const forms::CheckListCombo& lista) {
    QList<int> m;
    for (int i = 0; i < lista.quantidade(); ++i) {
        if (lista.marcado(i))
            m << i;
    }
    return m;
}

class MotivoTest : public EstacaoTest {
  protected:
    void SetUp() override {
        EstacaoTest::SetUp();
        exec(QStringLiteral(
                 "INSERT INTO korva_mat.endereco_almoxarifado SELECT %1, 'C02 TRILHO 90', id_camara, "
                 "codigo_almoxarifado, ativo, situacao, tipo_endereco, alocado, numero_posicoes, '02.T90', "
                 "modo_armazenagem, permite_misturar_produtos FROM korva_mat.endereco_almoxarifado "
                 "WHERE id_endereco_almoxarifado = 6")
                 .arg(kEndereco));
    }

    // The screen with band B of sequence 11 read (the half the line expects), not recorded, and
    // the test's address chosen in the list.
    TF_ClassificacaoFinal& prepararTela() {
        TF_ClassificacaoFinal& t = abrirTela();
        t.CheckBoxEtiqueta->setChecked(false);  // reading only: no recording
        t.EditCracha->setFocus();
        EXPECT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
        QTest::keyClicks(t.EditCracha, codigo(QStringLiteral("0111"), 0, QStringLiteral("B")));
        QTest::keyClick(t.EditCracha, Qt::Key_Return);
        EXPECT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
            << mensagens().join(" | ").toStdString();
        EXPECT_EQ(t.contexto().estado.vBanda, QStringLiteral("B"));
        EXPECT_TRUE(t.dados().cds_Endereco.locate(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), kEndereco));
        mensagens_.clear();
        ultimaAnomalia_ = scalar(
                              "SELECT COALESCE(max(id_historico_anomalia), 0) FROM "
                              "korva_pec.historico_anomalia")
                              .toLongLong();
        return t;
    }

    // Opens the dialog as the chamber check does and lets `operador` work it; it must leave the
    // dialog closed (otherwise the driver closes it after a while). The message boxes the dialog
    // opens take the answers given, in turn (true: "&OK"; none left: "&OK"). Answers vOK.
    bool executar(double prioridade, const QString& siglaDestino, const Operador& operador,
                  QList<bool> respostas = {}) {
        TF_ClassificacaoFinalMotivo d(tela_->contexto());
        d.vPrioridade = prioridade;
        d.vSiglaDestino = siglaDestino;
        d.vSiglaMenorPrioridade = kSiglaMenor;
        responder = [&](QWidget* janela) {
            if (auto* box = qobject_cast<forms::TF_Mensagem7*>(janela)) {
                const bool ok = respostas.isEmpty() || respostas.takeFirst();
                (ok ? box->SpeedButton1 : box->btnCancelar)->click();
            } else if (janela != &d) {
                janela->close();
            }
        };
        // The operator works from a timer of its own: the driver's timer does not fire again
        // while one of its answers runs, and it must answer the boxes the dialog opens.
        QTimer::singleShot(0, &d, [&] { operador(d); });
        d.exec();
        EXPECT_FALSE(d.isVisible());
        mensagens_.removeAll(d.windowTitle());  // the dialog itself
        // The dialog only chose: nothing is written while it waits for the operator.
        data::Connection& conexao = tela_->contexto().conexao;
        EXPECT_EQ(conexao
                      .execute(QStringLiteral("SELECT count(*) FROM korva_pec.historico_anomalia WHERE "
                                              "id_historico_anomalia > %1")
                                   .arg(ultimaAnomalia_))
                      .rows[0][0]
                      .toInt(),
                  0);
        // What the recording then writes in its transaction.
        if (d.vOK)
            TF_ClassificacaoFinalMotivo::gravarLinhas(
                tela_->contexto(),
                TF_ClassificacaoFinalMotivo::linhasMotivos(tela_->contexto(), d.vMotivos, siglaDestino));
        return d.vOK;
    }

    // The anomaly rows written since the screen was prepared, as "sequence band reason", sorted; every
    // one must be a station one ('NE' at 'FIN').
    QStringList novasAnomalias() {
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM korva_pec.historico_anomalia WHERE "
                                        "id_historico_anomalia > %1 AND (resultado_classificacao <> 'NE' "
                                        "OR ponto_controle <> 'FIN')")
                             .arg(ultimaAnomalia_))
                      .toInt(),
                  0);
        const QString lista =
            scalar(QStringLiteral("SELECT string_agg(r.sequencia_abate || ' ' || h.banda || ' ' || "
                                  "h.motivo_desclassificacao, ',' ORDER BY r.sequencia_abate, h.banda, "
                                  "h.motivo_desclassificacao) FROM korva_pec.historico_anomalia h JOIN "
                                  "korva_pec.registro_abate r USING (id_registro_abate) WHERE "
                                  "h.id_historico_anomalia > %1")
                       .arg(ultimaAnomalia_))
                .toString();
        return lista.isEmpty() ? QStringList() : lista.split(QLatin1Char(','));
    }

    void prepararDados(const QStringList& sql) {
        for (const QString& s : sql)
            exec(s);
    }

    qint64 ultimaAnomalia_ = 0;
};

// ---- the reasons offered

struct Oferta {
    const char* nome;
    double prioridade;
    QStringList siglas;
    QStringList descricoes;  // their first 20 characters
};

void PrintTo(const Oferta& c, std::ostream* os) {
    *os << c.nome;
}

class MotivoOfertaTest : public MotivoTest, public ::testing::WithParamInterface<Oferta> {};

TEST_P(MotivoOfertaTest, TheListShowsCodesClosedDescriptionsOpenAndKeepsTheTicksByPosition) {
    const Oferta& caso = GetParam();
    // An inactive reason that disqualifies to those destinations is never offered (nor is
    // RASTREAB, hidden from addressing).
    exec("INSERT INTO korva_pec.destino_abate_motivo VALUES (3, 'PH', 1), (4, 'PH', 1)");
    prepararTela();
    QStringList fechada, aberta, fechadaDepois;
    QList<int> marcasAntes, marcasAbertas, marcasDepois;
    bool abriu = false, fechou = false, vermelha = false;
    const bool vOK = executar(caso.prioridade, QStringLiteral("LISTA"), [&](TF_ClassificacaoFinalMotivo& d) {
        forms::CheckListCombo& lista = *d.dblkDesclassificacao;
        focarLista(d);
        vermelha = lista.palette().color(QPalette::Button) == QColor(Qt::red) &&
                   lista.palette().color(QPalette::ButtonText) == QColor(Qt::white);
        fechada = textos(lista);
        marcasAntes = marcados(lista);
        tecla(d, Qt::Key_Return);
        abriu = lista.aberta() && lista.view()->isVisible();
        aberta = textos(lista);
        if (lista.quantidade() > 1)
            clicarEntrada(d, 1);
        marcasAbertas = marcados(lista);
        tecla(d, Qt::Key_Return);
        fechou = !lista.aberta() && esperar([&] { return !lista.view()->isVisible(); });
        fechadaDepois = textos(lista);
        marcasDepois = marcados(lista);
        clicar(d.B_Sair);
    });
    EXPECT_FALSE(vOK);
    EXPECT_TRUE(vermelha);
    EXPECT_EQ(fechada, caso.siglas);
    EXPECT_EQ(abriu, !caso.siglas.isEmpty());  // an empty list does not open
    EXPECT_EQ(aberta, caso.descricoes);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(fechadaDepois, caso.siglas);
    // The first entry comes ticked; a click in the open list ticks another one.
    const QList<int> primeira = caso.siglas.isEmpty() ? QList<int>() : QList<int>{0};
    const QList<int> duas = caso.siglas.size() > 1 ? QList<int>{0, 1} : primeira;
    EXPECT_EQ(marcasAntes, primeira);
    EXPECT_EQ(marcasAbertas, duas);
    EXPECT_EQ(marcasDepois, duas);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Prioridades, MotivoOfertaTest,
    ::testing::Values(
        // LISTA GERAL: ACABAM does not disqualify to it.
        Oferta{"priority_4",
               4,
               {"ABSCESSO", "CAMARA", "CONTUSAO"},
               {"ABSCESSO VACINAL", "REBAIXAMENTO POR DES", QStringLiteral("CONTUSÃO / HEMATOMA")}},
        // CHINA: the reasons that also take a carcass down to LISTA GERAL are left out.
        Oferta{"priority_3", 3, {"ACABAM"}, {"ACABAMENTO DE GORDUR"}},
        Oferta{"priority_2", 2, {"PROTOCOL"}, {"PROTOCOLO UE INCOMPL"}},
        Oferta{"priority_1", 1, {"COTA"}, {"COTA HILTON EXCEDIDA"}},
        // No reason stops at the domestic market.
        Oferta{"priority_5", 5, {}, {}}),
    [](const ::testing::TestParamInfo<Oferta>& caso) { return std::string(caso.param.nome); });

TEST_F(MotivoTest, TheToolBarTitleAndLargeBoldListAreThoseOfTheStation) {
    prepararTela();
    executar(4, QStringLiteral("LISTA"), [&](TF_ClassificacaoFinalMotivo& d) {
        const QList<QAction*> acoes = d.ToolBar1()->actions();
        ASSERT_EQ(acoes.size(), 3);
        EXPECT_EQ(d.ToolBar1()->widgetForAction(acoes[0]), d.btnOk);
        EXPECT_TRUE(acoes[1]->isSeparator());
        EXPECT_EQ(d.ToolBar1()->widgetForAction(acoes[2]), d.B_Sair);
        const QFont f = d.dblkDesclassificacao->font();
        EXPECT_EQ(f.family(), QStringLiteral("Arial"));
        EXPECT_EQ(f.pixelSize(), 35);
        EXPECT_TRUE(f.bold());
        EXPECT_EQ(d.dblkDesclassificacao->maxVisibleItems(), 6);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Motivo de Desclassificação"));
        EXPECT_EQ(d.lblTitulo->text(), QStringLiteral("Motivo de Desclassificação"));
        EXPECT_EQ(d.btnOk->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(d.btnOk->toolTip(), QStringLiteral("Confirma a operação"));
        EXPECT_EQ(d.B_Sair->text(), QStringLiteral("&Cancelar"));
        clicar(d.B_Sair);
    });
}

// ---- "&Ok" writing rows

// Statements that store a half of a record of today at the test's address.
QString naBandaA(int registro) {
    return QStringLiteral(
               "UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado = %1 WHERE "
               "id_registro_abate = %2")
        .arg(kEndereco)
        .arg(registro);
}
QString naBandaB(int registro) {
    return QStringLiteral(
               "UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado_b = %1 WHERE "
               "id_registro_abate = %2")
        .arg(kEndereco)
        .arg(registro);
}
// A station row of the reason for the record and band.
QString jaGravado(int registro, const char* motivo, const char* banda) {
    return QStringLiteral(
               "INSERT INTO korva_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, "
               "resultado_classificacao, motivo_desclassificacao, ponto_controle, banda) VALUES "
               "(nextval('korva_pec.sq_historico_anomalia'), %1, 'NE', '%2', 'FIN', '%3')")
        .arg(registro)
        .arg(QLatin1String(motivo), QLatin1String(banda));
}

struct CasoGravacao {
    const char* nome;
    QStringList preparo;
    double prioridade;
    const char* destino;
    QList<int> marcar;      // entries ticked when "&Ok" is pressed
    QStringList esperadas;  // "sequence band reason" of the rows written
};

void PrintTo(const CasoGravacao& c, std::ostream* os) {
    *os << c.nome;
}

class MotivoGravacaoTest : public MotivoTest, public ::testing::WithParamInterface<CasoGravacao> {};

TEST_P(MotivoGravacaoTest, OkChoosesARowPerHalfAndApplicableReasonWrittenInTheCallersTransaction) {
    const CasoGravacao& caso = GetParam();
    prepararDados(caso.preparo);
    TF_ClassificacaoFinal& t = prepararTela();
    data::Connection& conexao = t.contexto().conexao;
    bool vOK = false;
    {
        data::Transaction transacao(conexao);
        vOK = executar(caso.prioridade, QLatin1String(caso.destino), [&](TF_ClassificacaoFinalMotivo& d) {
            for (int i = 0; i < d.dblkDesclassificacao->quantidade(); ++i)
                d.dblkDesclassificacao->setMarcado(i, caso.marcar.contains(i));
            clicar(d.btnOk);
        });
        // The dialog neither commits nor ends the recording's transaction.
        EXPECT_TRUE(conexao.inTransaction());
        EXPECT_TRUE(novasAnomalias().isEmpty());
        transacao.commit();
    }
    EXPECT_TRUE(vOK);
    EXPECT_EQ(novasAnomalias(), caso.esperadas);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Camara, MotivoGravacaoTest,
    ::testing::Values(
        // Priority 3 offers ACABAM alone; priority 4 ABSCESSO, CAMARA and CONTUSAO.
        CasoGravacao{"alone_at_the_address", {}, 3, "CHINA", {0}, {"11 B ACABAM"}},
        CasoGravacao{"one_other_carcass", {naBandaA(13)}, 3, "CHINA", {0}, {"11 B ACABAM", "13 A ACABAM"}},
        CasoGravacao{"both_halves_of_one_carcass",
                     {naBandaA(13), naBandaB(13)},
                     3,
                     "CHINA",
                     {0},
                     {"11 B ACABAM", "13 A ACABAM", "13 B ACABAM"}},
        // The half being classified, already stored there by the recording, gets one row.
        CasoGravacao{"current_half_already_stored",
                     {naBandaB(11), naBandaA(13)},
                     3,
                     "CHINA",
                     {0},
                     {"11 B ACABAM", "13 A ACABAM"}},
        CasoGravacao{"two_reasons_ticked",
                     {naBandaA(13)},
                     4,
                     "LISTA",
                     {0, 2},
                     {"11 B ABSCESSO", "11 B CONTUSAO", "13 A ABSCESSO", "13 A CONTUSAO"}},
        // Another day's record at the address, a half with no destination on its side, a band B
        // half whose band A lies in no chamber: left alone.
        CasoGravacao{
            "halves_that_do_not_count",
            {naBandaA(41), naBandaB(41), naBandaA(14),
             "UPDATE korva_pec.registro_abate SET procedencia_classfinal = NULL WHERE id_registro_abate = 14",
             naBandaB(15),
             "UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado = NULL WHERE id_registro_abate = "
             "15"},
            3,
            "CHINA",
            {0},
            {"11 B ACABAM"}}),
    [](const ::testing::TestParamInfo<CasoGravacao>& caso) { return std::string(caso.param.nome); });

TEST_F(MotivoTest, AReasonAlreadyRecordedForARecordAndBandIsNotWrittenTwice) {
    prepararDados({naBandaA(13), naBandaB(13), jaGravado(13, "ACABAM", "A")});
    prepararTela();
    EXPECT_TRUE(
        executar(3, QStringLiteral("CHINA"), [](TF_ClassificacaoFinalMotivo& d) { clicar(d.btnOk); }));
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_pec.historico_anomalia WHERE id_registro_abate = 13 AND "
                     "banda = 'A' AND motivo_desclassificacao = 'ACABAM'")
                  .toInt(),
              1);
    EXPECT_EQ(novasAnomalias(), (QStringList{"11 B ACABAM", "13 B ACABAM"}));
}

// ---- "&Ok" writing nothing, and cancelling

TEST_F(MotivoTest, OkWithNothingTickedTellsTheOperatorAndStaysOpen) {
    exec(naBandaA(13));
    prepararTela();
    bool abertoDepois = false;
    QList<int> marcas;
    const bool vOK = executar(4, QStringLiteral("LISTA"), [&](TF_ClassificacaoFinalMotivo& d) {
        focarLista(d);
        tecla(d, Qt::Key_Return);
        clicarEntrada(d, 0);  // the only tick goes
        tecla(d, Qt::Key_Return);
        marcas = marcados(*d.dblkDesclassificacao);
        clicar(d.btnOk);
        abertoDepois = d.isVisible();
        d.activateWindow();  // as the window manager does once the box is gone
        focarLista(d);
        tecla(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(marcas.isEmpty());
    EXPECT_TRUE(abertoDepois);
    EXPECT_FALSE(vOK);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Selecione ao menos um motivo de desclassificação!")});
    EXPECT_TRUE(novasAnomalias().isEmpty());
}

struct Pergunta {
    const char* nome;
    QStringList preparo;
    const char* destino;  // the destination the ticked reason must disqualify to
    int marcar;           // the entry ticked (0 ABSCESSO, 2 CONTUSAO)
    bool outroMotivo;     // the operator's answer
};

void PrintTo(const Pergunta& c, std::ostream* os) {
    *os << c.nome;
}

class MotivoPerguntaTest : public MotivoTest, public ::testing::WithParamInterface<Pergunta> {};

TEST_P(MotivoPerguntaTest, TickedReasonsThatApplyToNoHalfAskWhetherToChooseAnother) {
    const Pergunta& caso = GetParam();
    prepararDados(caso.preparo);
    prepararTela();
    bool abertoDepois = false, listaComFoco = false;
    const bool vOK = executar(4, QLatin1String(caso.destino),
                              [&](TF_ClassificacaoFinalMotivo& d) {
                                  for (int i = 0; i < d.dblkDesclassificacao->quantidade(); ++i)
                                      d.dblkDesclassificacao->setMarcado(i, i == caso.marcar);
                                  clicar(d.btnOk);
                                  abertoDepois = d.isVisible();
                                  if (!abertoDepois)
                                      return;
                                  listaComFoco = esperar([&] { return d.dblkDesclassificacao->hasFocus(); });
                                  clicar(d.B_Sair);
                              },
                              {caso.outroMotivo});
    EXPECT_FALSE(vOK);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral(
                               "Carcaça não foi rebaixada para a procedência de origem HILTON, deseja "
                               "informar outro motivo ? ")});
    EXPECT_EQ(abertoDepois, caso.outroMotivo);
    EXPECT_EQ(listaComFoco, caso.outroMotivo);
    EXPECT_TRUE(novasAnomalias().isEmpty());
}

const QStringList kJaGravados = {naBandaA(13), jaGravado(11, "ABSCESSO", "B"),
                                 jaGravado(13, "ABSCESSO", "A")};

INSTANTIATE_TEST_SUITE_P(
    Respostas, MotivoPerguntaTest,
    ::testing::Values(
        // MERCADO INTERNO has no row for ABSCESSO, and its CONTUSAO row does not disqualify.
        Pergunta{"not_a_reason_of_the_destination_declined", {naBandaA(13)}, "MI", 0, false},
        Pergunta{"not_a_reason_of_the_destination_another_wanted", {naBandaA(13)}, "MI", 0, true},
        Pergunta{"reason_that_does_not_disqualify", {naBandaA(13)}, "MI", 2, false},
        Pergunta{"every_half_has_the_reason_already", kJaGravados, "LISTA", 0, false},
        Pergunta{"every_half_has_the_reason_already_another_wanted", kJaGravados, "LISTA", 0, true}),
    [](const ::testing::TestParamInfo<Pergunta>& caso) { return std::string(caso.param.nome); });

TEST_F(MotivoTest, AfterTheQuestionAnotherReasonIsWrittenAndTheDialogCloses) {
    prepararDados({naBandaA(13), jaGravado(11, "CONTUSAO", "B"), jaGravado(13, "CONTUSAO", "A")});
    prepararTela();
    bool abertoDepois = false;
    const bool vOK = executar(4, QStringLiteral("LISTA"),
                              [&](TF_ClassificacaoFinalMotivo& d) {
                                  forms::CheckListCombo& lista = *d.dblkDesclassificacao;
                                  ASSERT_EQ(textos(lista), (QStringList{"ABSCESSO", "CAMARA", "CONTUSAO"}));
                                  lista.setMarcado(0, false);
                                  lista.setMarcado(2, true);
                                  clicar(d.btnOk);
                                  abertoDepois = d.isVisible();
                                  lista.setMarcado(1, true);
                                  clicar(d.btnOk);
                              },
                              {true});
    EXPECT_TRUE(abertoDepois);
    EXPECT_TRUE(vOK);
    EXPECT_EQ(novasAnomalias(), (QStringList{"11 B CAMARA", "13 A CAMARA"}));
}

enum class Saida { Cancelar, Esc };

class MotivoCancelaTest : public MotivoTest, public ::testing::WithParamInterface<Saida> {};

TEST_P(MotivoCancelaTest, CancellingWritesNothingAndAnswersFalse) {
    exec(naBandaA(13));
    prepararTela();
    const bool vOK = executar(3, QStringLiteral("CHINA"), [&](TF_ClassificacaoFinalMotivo& d) {
        EXPECT_EQ(marcados(*d.dblkDesclassificacao), QList<int>{0});  // an applicable reason ticked
        if (GetParam() == Saida::Cancelar) {
            clicar(d.B_Sair);
        } else {
            focarLista(d);
            tecla(d, Qt::Key_Escape);
        }
    });
    EXPECT_FALSE(vOK);
    EXPECT_TRUE(novasAnomalias().isEmpty());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Saidas, MotivoCancelaTest, ::testing::Values(Saida::Cancelar, Saida::Esc),
                         [](const ::testing::TestParamInfo<Saida>& caso) {
                             return caso.param == Saida::Cancelar ? std::string("button")
                                                                  : std::string("escape");
                         });

// ---- failures

TEST_F(MotivoTest, ADatabaseErrorInOkClosesTheDialogAndPassesOutOfExec) {
    exec(naBandaA(13));
    TF_ClassificacaoFinal& t = prepararTela();
    data::Connection& conexao = t.contexto().conexao;
    TF_ClassificacaoFinalMotivo d(t.contexto());
    d.vPrioridade = 3;
    d.vSiglaDestino = QStringLiteral("CHINA");
    d.vSiglaMenorPrioridade = kSiglaMenor;
    responder = [&](QWidget* janela) {
        if (janela != &d)
            janela->close();
    };
    // The reasons were offered; what "&Ok" reads to weigh them is gone meanwhile.
    QTimer::singleShot(0, &d, [&] {
        exec("ALTER TABLE korva_pec.destino_abate_motivo RENAME TO destino_abate_motivo_velho");
        clicar(d.btnOk);
    });
    QString erro;
    try {
        d.exec();
    } catch (const data::DatabaseError& e) {
        erro = e.message();
    }
    EXPECT_TRUE(erro.contains(QStringLiteral("destino_abate_motivo"))) << erro.toStdString();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.vOK);
    mensagens_.removeAll(d.windowTitle());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();  // nothing shown
    EXPECT_TRUE(novasAnomalias().isEmpty());
    EXPECT_FALSE(conexao.inTransaction());
}

TEST_F(MotivoTest, ADatabaseErrorWhenShownClosesTheDialogAndPassesOutOfExec) {
    TF_ClassificacaoFinal& t = prepararTela();
    exec("ALTER TABLE korva_pec.motivo_desclassificacao RENAME TO motivo_desclassificacao_velho");
    TF_ClassificacaoFinalMotivo d(t.contexto());
    d.vPrioridade = 4;
    // The dialog must close by itself; anything else is closed.
    responder = [&](QWidget* janela) {
        if (janela != &d)
            janela->close();
    };
    EXPECT_THROW(d.exec(), data::DatabaseError);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.vOK);
    mensagens_.removeAll(d.windowTitle());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
}

}  // namespace
}  // namespace korva::station::test
