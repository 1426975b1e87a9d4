/*
 * Gives the label tests something to print on and something to print. A pty stands in for a
 * printer device: the engine opens its path while the test reads the bytes at the master end. The
 * fixture's SetUp prepares the database and selects company 1, after which its helpers insert
 * field-list or template layouts and read back what reached a file port.
 */
#include "LabelFixture.h"

#include "session/GlobalLibrary.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace korva::labels::test {

DispositivoPty::DispositivoPty() {
    // O_NOCTTY keeps the pty from becoming the test process's controlling terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        throw std::runtime_error("posix_openpt falhou");
    caminho_ = QString::fromLocal8Bit(ptsname(master_));
    // The slave stays open for the object's life: on Linux, reading the master fails once the last
    // slave descriptor is closed, which would happen as soon as the engine closed its port.
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(slave_, &t);
    // Raw mode turns off the terminal's output processing, which could otherwise change line ends
    // and break exact comparisons.
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
}

DispositivoPty::~DispositivoPty() {
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

// Waits up to 2 s for the first bytes, then takes 300 ms of silence as the end. Answers an empty
// array when nothing arrives.
QByteArray DispositivoPty::ler() {
    QByteArray lido;
    int espera = 2000;
    while (true) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, espera) <= 0)
            return lido;
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            return lido;
        lido.append(buf, n);
        espera = 300;  // the rest follows at once
    }
}

void LabelTest::SetUp() {
    DatabaseTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    // Comes after the base SetUp, as it needs the connection.
    session::definirEmpresa(connection_, 1);
}

QByteArray LabelTest::conteudo(const QString& caminho) {
    QFile f(caminho);
    // The marker tells a port that was never opened from one opened without any output, which
    // gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void LabelTest::criarLayoutCampos(int id, const QString& sql, const std::vector<CampoTeste>& campos,
                                  int ativo) {
    connection_.execute(
        "INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql) "
        "VALUES (:ID, 'TESTE', :ATIVO, 0, :SQL)",
        {{"ID", id}, {"ATIVO", ativo}, {"SQL", sql}});
    // Keys in the tests' range 99990000-99990999, whatever the layout number.
    int idCampo = 99990000 + (id % 10) * 100 + 50;
    QList<int> registros;
    for (const CampoTeste& c : campos) {
        const int idRegistro = 99990000 + (id % 10) * 100 + c.registro;
        // Fields of one record share a single row, inserted when its number first appears, so that
        // it exists before the field that refers to it.
        if (!registros.contains(c.registro)) {
            registros << c.registro;
            connection_.execute(
                "INSERT INTO korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem) "
                "VALUES (:R, :ID, :ORDEM)",
                {{"R", idRegistro}, {"ID", id}, {"ORDEM", c.registro}});
        }
        connection_.execute(
            "INSERT INTO korva_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, "
            "tipo, "
            "conteudo, formato, tamanho) VALUES (:C, :R, :ORDEM, :TIPO, :CONTEUDO, :FORMATO, :TAMANHO)",
            {{"C", ++idCampo},
             {"R", idRegistro},
             {"ORDEM", c.ordem},
             {"TIPO", QString::fromUtf8(c.tipo)},
             {"CONTEUDO", QString::fromUtf8(c.conteudo)},
             {"FORMATO", QString::fromUtf8(c.formato)},
             {"TAMANHO", c.tamanho}});
    }
}

// Inserts an active layout with novo_layout set to 1, which sets it apart from the field-list
// ones. A null QVariant leaves that resolution without ZPL.
void LabelTest::criarLayoutTemplate(int id, const QString& sql, const QVariant& zpl203,
                                    const QVariant& zpl300, const QVariant& zpl600) {
    connection_.execute(
        "INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, "
        "layout_etiqueta, "
        "layout_etiqueta_300dpi, layout_etiqueta_600dpi) VALUES (:ID, 'TESTE ZPL', 1, 1, :SQL, :Z1, :Z2, "
        ":Z3)",
        {{"ID", id}, {"SQL", sql}, {"Z1", zpl203}, {"Z2", zpl300}, {"Z3", zpl600}});
}

// Changes only the row of the test station in company 1; if there is none, the update does nothing
// and raises no error.
void LabelTest::definirResolucao(const QVariant& resolucao) {
    connection_.execute(
        "UPDATE korva_pcp.parametro_balanca SET resolucao_impressora_zebra = :R "
        "WHERE estacao = :E AND codigo_empresa = 1",
        {{"R", resolucao}, {"E", QString::fromLatin1(kEstacao)}});
}

}  // namespace korva::labels::test
