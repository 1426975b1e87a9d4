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
    // The whole state a refused run must not touch.
    QString retrato() {
        return scalar(
                   "SELECT md5(string_agg(r::text, '|' ORDER BY id_registro_abate)) || "
                   "(SELECT count(*) FROM korva_pec.registro_abate_ocorrencia) || '/' || "
                   "(SELECT count(*) FROM korva_pec.historico_anomalia) || '/' || "
                   "(SELECT md5(string_agg(c::text, '|' ORDER BY id_carcaca_pesagem)) FROM "
                   "korva_pec.carcaca_pesagem c) FROM korva_pec.registro_abate r")
            .toString();
    }
};

}  // namespace korva::station::test
