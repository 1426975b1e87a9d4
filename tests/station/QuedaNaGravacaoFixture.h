#pragma once
// The database session ends in the middle of a recording, at chosen points: as the record is
// posted (the rules have run and claimed what they claim), right after the record's update
// (before the notes and the chamber check), inside the reason dialog, and just before the
// commit (the traceability sends written to the queue). The run is a half of the general list stored among
// Hilton halves: confirmed, it disqualifies them and itself, so a whole run writes the record, the anomaly
// rows of three halves and the weighing. Whatever the point, nothing of it is left, the operator is told, and
// the next try records it on a new session by itself.
#include "GravacaoFixture.h"

#include "data/DataSet.h"
#include "forms/DBEdit.h"
#include "forms/Mensagem7.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/gravacao/ClassificacaoFinalMotivo.h"

#include <QPushButton>
#include <QToolButton>

namespace korva::station::test {

enum class Ponto { AoPostar, DepoisDoRegistro, NoMotivo, AntesDoCommit };

// How the session is broken: its backend terminated (no mode), or the whole server stopped
// with pg_ctl's mode ("fast" or "immediate").
struct Queda {
    const char* nome;
    Ponto ponto;
    const char* parada = nullptr;
};

inline void PrintTo(const Queda& q, std::ostream* os) {
    *os << q.nome;
}

class QuedaNaGravacaoTest : public GravacaoTest, public ::testing::WithParamInterface<Queda> {
  protected:
    void SetUp() override {
        GravacaoTest::SetUp();
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0, valida_destino_camara = 1");
        // Both halves of 7 on C02 TRILHO 01 for the Hilton quota; 12 (general list) joins them.
        exec(
            "UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado = 6, id_endereco_almoxarifado_b = "
            "6, "
            "procedencia_classfinal = 1, procedencia_classfinal_b = 1 "
            "WHERE data_abate = current_date AND sequencia_abate = 7");
        exec(
            "UPDATE korva_pec.registro_abate SET procedencia_classfinal = 4, id_dia = NULL "
            "WHERE data_abate = current_date AND sequencia_abate = 12");
    }

    // Breaks the station's session at the point under test: here its backend is ended from the
    // test's own connection, and the call waits until it is gone.
    virtual void derrubar() {
        ASSERT_FALSE(pid_.isNull());
        connection_.execute(QStringLiteral("SELECT pg_terminate_backend(CAST(:PID AS integer), 5000)"),
                            {{QStringLiteral("PID"), pid_}});
        pid_ = QVariant();
    }

    // Reads band A of 12, chooses the rail and records; the question is confirmed and the reason
    // ticked, and the session is ended at the point under test when `cair`.
    void tentar(TF_ClassificacaoFinal& t, bool cair) {
        data::Connection& estacao = sessao_->DBXConnection;
        pid_ = estacao.execute(QStringLiteral("SELECT pg_backend_pid()")).rows[0][0];
        const Ponto ponto = GetParam().ponto;
        responder = [this, cair, ponto](QWidget* janela) {
            if (auto* motivo = qobject_cast<TF_ClassificacaoFinalMotivo*>(janela)) {
                if (cair && ponto == Ponto::NoMotivo)
                    derrubar();
                motivo->btnOk->click();
            } else if (auto* box = qobject_cast<forms::TF_Mensagem7*>(janela)) {
                box->SpeedButton1->click();
            } else {
                janela->close();
            }
        };
        // The points: the record's post (its dataset's event), the record's update sent (the
        // event after it), and the last step before the commit (the sends written to the queue).
        data::ClientDataSet& r = t.dados().cds_Registro;
        GanchosGravacao& ganchos = t.contexto().ganchos;
        const auto beforePost = r.beforePost;
        const auto afterApply = r.afterApplyUpdates;
        const auto enfileira = ganchos.EnfileiraEcotrace;
        if (cair && ponto == Ponto::AoPostar)
            r.beforePost = [&](data::ClientDataSet& ds) {
                derrubar();
                if (beforePost)
                    beforePost(ds);
            };
        if (cair && ponto == Ponto::DepoisDoRegistro)
            r.afterApplyUpdates = [&](data::ClientDataSet& ds) {
                derrubar();
                if (afterApply)
                    afterApply(ds);
            };
        if (cair && ponto == Ponto::AntesDoCommit)
            ganchos.EnfileiraEcotrace = [&] {
                enfileira();
                // The run has its send written (seen from inside it); the break must take it away.
                EXPECT_EQ(sessao_->DBXConnection
                              .execute(QStringLiteral("SELECT count(*) FROM korva_mat.integracao_fila"))
                              .rows[0][0]
                              .toInt(),
                          1);
                derrubar();
            };
        ler(t, codigo("0112", 0, "A"));
        ASSERT_EQ(r.state(), data::DataSetState::Edit) << mensagens().join(" | ").toStdString();
        escolherEndereco(QStringLiteral("C02 TRILHO 01"));
        ASSERT_EQ(t.DBEditEnderecamento->text(), QStringLiteral("C02 TRILHO 01"));
        mensagens_.clear();
        QTest::keyClick(foco(), Qt::Key_F9);
        r.beforePost = beforePost;
        r.afterApplyUpdates = afterApply;
        ganchos.EnfileiraEcotrace = enfileira;
    }

    QString anomaliasAcabam() {
        return scalar(
                   "SELECT string_agg(r.sequencia_abate || h.banda, ',' ORDER BY r.sequencia_abate, h.banda) "
                   "FROM korva_pec.historico_anomalia h JOIN korva_pec.registro_abate r USING "
                   "(id_registro_abate) "
                   "WHERE h.motivo_desclassificacao = 'ACABAM' AND h.ponto_controle = 'FIN'")
            .toString();
    }

    // The failed run left nothing, and the operator was told once, with the driver's words or
    // the lost transaction's.
    void conferirQueda(const QString& antes) {
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(registro(12, "classificado").toInt(), 0);
        EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
        ASSERT_FALSE(mensagens().isEmpty());
        const QString dito = mensagens().join(QStringLiteral(" | "));
        EXPECT_TRUE(dito.contains(QStringLiteral("terminating connection")) ||
                    dito.contains(QStringLiteral("server closed the connection")) ||
                    dito.contains(QStringLiteral("caiu no meio da transação")) ||
                    dito.contains(QStringLiteral("Sem conexão com o banco de dados")))
            << dito.toStdString();
    }
    // Brings the database back after a break, when the break took it away (default: nothing to
    // do, the server is still up).
    virtual void reerguer() {}

    // Three breaks in a row at the point under test, each leaving nothing; then the try that
    // records the half.
    void quebrarEVoltar() {
        TF_ClassificacaoFinal& t = abrir();
        const QString antes = retrato();
        for (int vez = 1; vez <= 3; ++vez) {
            SCOPED_TRACE(vez);
            tentar(t, true);
            ASSERT_NO_FATAL_FAILURE(reerguer());
            ASSERT_NO_FATAL_FAILURE(conferirQueda(antes));
        }
        conferirVolta(t);
    }

    // The try after the breaks, on the session the station opened again by itself, records the
    // half whole.
    void conferirVolta(TF_ClassificacaoFinal& t) {
        tentar(t, false);
        EXPECT_EQ(registro(12, "classificado").toInt(), 1) << mensagens().join(" | ").toStdString();
        EXPECT_EQ(anomaliasAcabam(), QStringLiteral("7A,7B,12A"));
        EXPECT_FALSE(sessao_->DBXConnection.lost());
    }

    QVariant pid_;
};

}  // namespace korva::station::test
