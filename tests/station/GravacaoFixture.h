#pragma once
// The screen ready to record: helpers to read a badge, record it, and look at what the run wrote.

#include "EstacaoFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace korva::station::test {

class GravacaoTest : public EstacaoTest {
  protected:
    // The chamber destination check asks its question as soon as a half lands among halves of
    // another destination (an age finding of the half itself is enough), and the grading API is
    // asked for the quality of every half read: both have their own tests, and are off for the
    // others (the quality is the operator's).
    void SetUp() override {
        EstacaoTest::SetUp();
        exec("UPDATE korva_pec.parametros SET valida_destino_camara = 0, utiliza_class_auto_carcaca = 0");
    }
    TF_ClassificacaoFinal& abrir(bool impressaoAutomatica = false) {
        TF_ClassificacaoFinal& t = abrirTela();
        t.CheckBoxEtiqueta->setChecked(impressaoAutomatica);
        t.EditCracha->setFocus();
        EXPECT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
        return t;
    }
    // Runs the statements, apart by ";;".
    void preparar(const char* sql) {
        for (const QString& s : QString::fromUtf8(sql).split(QStringLiteral(";;"), Qt::SkipEmptyParts))
            exec(s);
    }
    // Reads a label on the keyboard path, as the USB reader types it.
    void ler(TF_ClassificacaoFinal& t, const QString& codigo) {
        t.EditCracha->setFocus();
        EXPECT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
        QTest::keyClicks(t.EditCracha, codigo);
        QTest::keyClick(t.EditCracha, Qt::Key_Return);
    }
    // Opens the address list and chooses the address by command code ("XF11" and its id), as
    // from the sheet of codes.
    void escolherEndereco(const QString& descricao) {
        digitar(QStringLiteral("XF11") + idDe(QStringLiteral("korva_mat.endereco_almoxarifado"),
                                              QStringLiteral("id_endereco_almoxarifado"), descricao));
        enter();
    }
    // Reads the label, then F9.
    void gravar(TF_ClassificacaoFinal& t, const QString& codigo) {
        ler(t, codigo);
        QTest::keyClick(foco(), Qt::Key_F9);
    }
    QVariant registro(int sequencia, const QString& coluna) {
        return scalar(
            QStringLiteral("SELECT %1 FROM korva_pec.registro_abate WHERE data_abate = current_date "
                           "AND codigo_empresa = 1 AND sequencia_abate = %2")
                .arg(coluna)
                .arg(sequencia));
    }
    int contar(const QString& sql) { return scalar(QStringLiteral("SELECT count(*) FROM ") + sql).toInt(); }
    int anomalias(int sequencia) {
        return contar(
            QStringLiteral("korva_pec.historico_anomalia h JOIN korva_pec.registro_abate r USING "
                           "(id_registro_abate) WHERE r.data_abate = current_date AND r.codigo_empresa = 1 "
                           "AND r.sequencia_abate = %1")
                .arg(sequencia));
    }
    QString idDe(const QString& tabela, const QString& coluna, const QString& descricao) {
        return scalar(
                   QStringLiteral("SELECT %1 FROM %2 WHERE descricao = '%3'").arg(coluna, tabela, descricao))
            .toString();
    }
    // The server process of the screen's session.
    QVariant pidTela() {
        return sessao_->DBXConnection.execute(QStringLiteral("SELECT pg_backend_pid()")).rows[0][0];
    }
    // What another station and the scale meet while one of this screen's boxes waits for the
    // operator: the screen's session (server process pid) has no transaction open, and a record
    // row, an address claim and every weighing row are theirs at once. Empty when so, else what
    // held them.
    QString presoPelaTela(const QVariant& pid) {
        const QString sessao =
            scalar(QStringLiteral("SELECT coalesce(state, '?') || CASE WHEN xact_start IS NULL THEN '' ELSE "
                                  "' (transação aberta)' END FROM pg_stat_activity WHERE pid = %1")
                       .arg(pid.toLongLong()))
                .toString();
        if (sessao != QLatin1String("idle"))
            return QStringLiteral("sessão da tela: ") + sessao;
        try {
            data::Transaction outra(connection_);
            exec("SET LOCAL lock_timeout = '200ms'");
            exec("SELECT 1 FROM korva_pec.registro_abate WHERE data_abate = current_date FOR UPDATE");
            exec(
                "SELECT pg_advisory_xact_lock(CAST('KORVA_MAT.ENDERECO_ALMOXARIFADO' AS "
                "regclass)::oid::integer, "
                "id_endereco_almoxarifado::integer) FROM korva_mat.endereco_almoxarifado");
            exec("UPDATE korva_pec.carcaca_pesagem SET peso1 = peso1");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    // Every box answered as before, after looking at what the screen's session holds meanwhile.
    void conferirNadaPresoNasCaixas() {
        const QVariant pid = pidTela();
        auto anterior = responder;
        responder = [this, pid, anterior](QWidget* janela) {
            const QString preso = presoPelaTela(pid);
            EXPECT_TRUE(preso.isEmpty()) << "com a caixa \"" << textoDaCaixa(janela).toStdString()
                                         << "\" aberta: " << preso.toStdString();
            anterior(janela);
        };
    }

    // The whole state a refused run must not touch.
    QString retrato() {
        return scalar(
                   "SELECT md5(string_agg(r::text, '|' ORDER BY id_registro_abate)) || "
                   "(SELECT count(*) FROM korva_pec.registro_abate_ocorrencia) || '/' || "
                   "(SELECT count(*) FROM korva_pec.historico_anomalia) || '/' || "
                   "(SELECT count(*) FROM korva_mat.integracao_fila) || '/' || "
                   "(SELECT md5(string_agg(c::text, '|' ORDER BY id_carcaca_pesagem)) FROM "
                   "korva_pec.carcaca_pesagem c) FROM korva_pec.registro_abate r")
            .toString();
    }
};

}  // namespace korva::station::test
