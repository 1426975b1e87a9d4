/*
 * Lists the GRF files of the packages under one work key and sends the marked ones to the port
 * named in sPorta, one after another. abrirArquivos() fills the list, and sPorta has to be set
 * before the send starts. B_EnviarClick walks the rows, and the current row of cdsArquivos is the
 * state its helpers share: enviarArquivo, marcar and gravarEnvio all act on that row. Each file
 * gets its own channel and its own log transaction, so one that fails is counted and the loop goes
 * on to the next.
 */
#include "ImpressaoGRF7Enviar.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "forms/DBGrid.h"
#include "forms/Protegido.h"
#include "labels/CanalPorta.h"
#include "labels/ErroEtiqueta.h"
#include "session/Estacao.h"

#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::station {

namespace {

// SELECIONADO is the constant 1, so each row starts marked. STATUS has no table column behind it:
// the 254 blanks give the dataset a text column that marcar can fill.
const char* const kSqlArquivos =
    "SELECT 1 SELECIONADO, G.ID_ARQUIVOS_GRF, g.nome_arquivo, lpad(' ', 254) status,\n"
    "       P.DESCRICAO AS DESCRICAO_PACOTE\n"
    "  FROM KORVA_PCP.ARQUIVOS_GRF G\n"
    "  JOIN KORVA_PCP.PACOTE_GRF P ON P.ID_PACOTE_GRF = G.ID_PACOTE_GRF\n"
    " WHERE P.ID_PACOTE_GRF IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C\n"
    "                            WHERE C.CHAVE = CAST(:CHAVE AS numeric(8,0)))\n"
    // The file id after the package only makes the order of a package's files the same every time.
    " ORDER BY P.ID_PACOTE_GRF, G.ID_ARQUIVOS_GRF";

const char* const kSqlConteudo =
    "SELECT ARQUIVO FROM KORVA_PCP.ARQUIVOS_GRF\n"
    " WHERE ID_ARQUIVOS_GRF = CAST(:ID_ARQUIVOS_GRF AS numeric(8,0))";

// The package description and file name are copied into the row beside the id, so the log keeps
// them as they read when the file was sent.
const char* const kSqlLogEnvio =
    "INSERT INTO korva_pcp.arquivos_grf_impressao\n"
    "  (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo, data_impressao,\n"
    "   usuario_impressao, estacao_trabalho, porta_impressao)\n"
    "VALUES (nextval('korva_pcp.sq_arquivos_grf_impressao'), CAST(:ID_ARQUIVOS_GRF AS numeric(8,0)),\n"
    "        CAST(:DESCRICAO_PACOTE AS varchar), CAST(:NOME_ARQUIVO AS varchar), korva.sysdate(),\n"
    "        trim(korva.usuario()), CAST(:ESTACAO_TRABALHO AS varchar), CAST(:PORTA_IMPRESSAO AS varchar))";

// The package ids must already be in CLAUSULA_IN under this key when abrirArquivos runs; with none
// there, the list opens empty.
const int kChaveArquivos = 1;

// Outer spaces and case are ignored, but the whole name must match: " prn " is PRN, "PRN1" is not.
bool ehPorta(const QString& porta, QLatin1String nome) {
    return porta.trimmed().compare(nome, Qt::CaseInsensitive) == 0;
}

// Graphics go to PRN through the default printer's job, as to TSPRN (labels open PRN as a device).
QString rotaDaPorta(const QString& porta) {
    return ehPorta(porta, QLatin1String("PRN")) ? QStringLiteral("TSPRN") : porta;
}

}  // namespace

// Moves the first action to the end: exit, send becomes send, exit. Call it once, after the last
// button is added; a second call would move the send button behind exit. removeAction only
// detaches the action, so the same object can be added again.
void sairPorUltimo(QToolBar& barra) {
    const QList<QAction*> acoes = barra.actions();
    if (acoes.isEmpty())
        return;
    QAction* sair = acoes.first();
    barra.removeAction(sair);
    barra.addAction(sair);
}

TF_ImpressaoGRF7_Enviar::TF_ImpressaoGRF7_Enviar(data::Connection& conexao, QWidget* parent)
    : TCF_Single_Form7(parent), cdsArquivos(conexao), conexao_(conexao) {
    setObjectName(QStringLiteral("F_ImpressaoGRF7_Enviar"));
    setWindowTitle(QStringLiteral("Selecionar Arquivos"));
    // Only the text is set here; the query waits for abrirArquivos, which supplies CHAVE.
    cdsArquivos.setCommandText(QString::fromLatin1(kSqlArquivos));

    B_Enviar = adicionarBotao(QStringLiteral("B_Enviar"), QStringLiteral("&Enviar"),
                              QStringLiteral("Envia .GRF para a Impressora"));
    sairPorUltimo(*ToolBar1());
    connect(B_Enviar, &QToolButton::clicked, this, forms::protegido(this, [this] { B_EnviarClick(); }));

    DBGrid1 = new forms::DBGrid(Corpo());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsArquivos, {{QStringLiteral("SELECIONADO"), QString(), true},
                                      {QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Arquivo GRF")},
                                      {QStringLiteral("ID_ARQUIVOS_GRF"), QStringLiteral("ID")},
                                      {QStringLiteral("DESCRICAO_PACOTE"), QStringLiteral("Pacote")},
                                      {QStringLiteral("STATUS"), QStringLiteral("Status")}});
    mmLog = new QPlainTextEdit(Corpo());
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    auto* corpo = new QVBoxLayout(Corpo());
    corpo->addWidget(DBGrid1, 3);
    corpo->addWidget(mmLog, 1);
    resize(640, 420);
}

TF_ImpressaoGRF7_Enviar::~TF_ImpressaoGRF7_Enviar() = default;

void TF_ImpressaoGRF7_Enviar::abrirArquivos() {
    // Closing first makes a repeated call read the packages again, which also resets marks and
    // statuses.
    cdsArquivos.close();
    cdsArquivos.param(QStringLiteral("CHAVE")).setInteger(kChaveArquivos);
    cdsArquivos.open();
}

void TF_ImpressaoGRF7_Enviar::registrar(const QString& linha) {
    mmLog->appendPlainText(linha);
}

// Changes the current row only. A negative selecionado leaves the mark as it is, so a refused file
// keeps its 1 and goes out again on the next send; 0 unmarks it.
void TF_ImpressaoGRF7_Enviar::marcar(int selecionado, const QString& status) {
    cdsArquivos.edit();
    if (selecionado >= 0)
        cdsArquivos.fieldByName(QStringLiteral("SELECIONADO")).setValue(selecionado);
    cdsArquivos.fieldByName(QStringLiteral("STATUS")).setValue(status);
    cdsArquivos.post();
}

void TF_ImpressaoGRF7_Enviar::B_EnviarClick() {
    mmLog->clear();
    const QString marcado = QStringLiteral("SELECIONADO");
    const int colunaMarca = cdsArquivos.fieldIndex(marcado);
    bool algum = false;
    // Reads by row and column without moving the current row, and stops at the first mark. An
    // empty list ends in the same warning as one with no marks.
    for (int linha = 0; linha < cdsArquivos.recordCount() && !algum; ++linha)
        algum = cdsArquivos.valueAt(linha, colunaMarca).toInt() == 1;
    if (!algum) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("É Necessário selecionar ao menos um arquivo!"));
        return;
    }

    const QString estacao = session::F_NomeEstacao();
    int falhas = 0;
    for (int linha = 0; linha < cdsArquivos.recordCount(); ++linha) {
        cdsArquivos.moveTo(linha);
        if (cdsArquivos.fieldByName(marcado).asInteger() != 1)
            continue;
        const QString nome = cdsArquivos.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString();
        // A false return has already been logged and marked by enviarArquivo; an exception has
        // not, so the handler does both. Either way the file counts once: with three marked and
        // the second refused, falhas ends at 1 and the third is still sent.
        try {
            if (!enviarArquivo(estacao))
                ++falhas;
        } catch (const std::exception& e) {
            registrar(QStringLiteral("FALHA: ") + labels::textoDaFalha(e) + QStringLiteral(". Arquivo ") +
                      nome);
            marcar(-1, QStringLiteral("Falhou"));
            ++falhas;
        }
    }

    cdsArquivos.first();
    if (falhas > 0)
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    else
        QMessageBox::information(this, windowTitle(), QStringLiteral("Procedimento de Envio concluído!"));
}

bool TF_ImpressaoGRF7_Enviar::enviarArquivo(const QString& estacao) {
    const QString nome = cdsArquivos.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString();
    if (ehPorta(sPorta, QLatin1String("GENERIC"))) {
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("Porta inválida! (") + sPorta + QStringLiteral(")"));
        throw data::Abort();
    }

    // The channel closes (a print job not finished is cancelled) on every way out, so a failure
    // after the open never leaves the port held.
    labels::CanalPorta canal;
    // The handler for the silent printer must stay ahead of the general one, which would otherwise
    // report it as denied access.
    try {
        canal.abrir(rotaDaPorta(sPorta), labels::Codificacao::Utf8);
    } catch (const labels::ImpressoraSemResposta&) {
        throw;  // not a refusal: logged with its own text, as any other failure of the file
    } catch (const std::exception&) {
        registrar(QStringLiteral("FALHA: Acesso Negado. Arquivo ") + nome);
        marcar(-1, QStringLiteral("Falhou"));
        return false;
    }

    {
        // The block ends the query before the channel is flushed and closed. If the file's row is
        // gone, an empty text is written.
        data::Query conteudo(conexao_);
        conteudo.sql() << QString::fromLatin1(kSqlConteudo);
        conteudo.param(QStringLiteral("ID_ARQUIVOS_GRF"))
            .setInteger(cdsArquivos.fieldByName(QStringLiteral("ID_ARQUIVOS_GRF")).asLargeInt());
        conteudo.open();
        // Stored printer commands, passed on as they are: no line end of ours.
        canal.escrever(conteudo.isEmpty() ? QString()
                                          : conteudo.fieldByName(QStringLiteral("ARQUIVO")).asString());
    }
    // Flushing and closing come before the success line, so an error thrown by either leaves the
    // row marked and no log row written.
    canal.descarregar();
    canal.fechar();

    registrar(QStringLiteral("SUCESSO: Arquivo ") + nome + QStringLiteral(" OK!"));
    marcar(0, QStringLiteral("Enviado com sucesso!"));
    gravarEnvio(estacao);
    return true;
}

// Commits one file at a time, so log rows of files already sent survive a later failure. It reads
// the current row, which must still be the file just sent.
void TF_ImpressaoGRF7_Enviar::gravarEnvio(const QString& estacao) {
    data::Transaction transacao(conexao_);
    data::Query log(conexao_);
    log.sql() << QString::fromLatin1(kSqlLogEnvio);
    log.param(QStringLiteral("ID_ARQUIVOS_GRF"))
        .setInteger(cdsArquivos.fieldByName(QStringLiteral("ID_ARQUIVOS_GRF")).asLargeInt());
    log.param(QStringLiteral("DESCRICAO_PACOTE"))
        .setText(cdsArquivos.fieldByName(QStringLiteral("DESCRICAO_PACOTE")).asString());
    log.param(QStringLiteral("NOME_ARQUIVO"))
        .setText(cdsArquivos.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString());
    log.param(QStringLiteral("ESTACAO_TRABALHO")).setText(estacao);
    // Logs the port as chosen, not the route opened: PRN is stored as PRN although the channel
    // opened TSPRN.
    log.param(QStringLiteral("PORTA_IMPRESSAO")).setText(sPorta);
    log.execSql();
    transacao.commit();
}

}  // namespace korva::station
