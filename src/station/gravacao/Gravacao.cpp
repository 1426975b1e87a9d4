#include "Gravacao.h"

#include "Regras.h"
#include "data/DatabaseError.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "session/Consultas.h"
#include "station/codigos/CodigoCracha.h"
#include "station/codigos/Leitura.h"
#include "station/contexto/Camaras.h"
#include "station/contexto/Contexto.h"
#include "station/contexto/PerguntaDestino.h"
#include "station/contexto/Sons.h"
#include "station/dados/DadosEstacao.h"
#include "station/leitura/Auditoria.h"
#include "station/leitura/Comandos.h"
#include "station/leitura/Identificacao.h"
#include "station/leitura/LeitorCracha.h"

#include <QCheckBox>
#include <QLineEdit>

namespace korva::station {

namespace {

bool temRegistro(data::ClientDataSet& r) {
    return r.isActive() && !r.isEmpty();
}

QString textoDoCampo(data::ClientDataSet& r, const char* campo) {
    return temRegistro(r) ? r.fieldByName(QLatin1String(campo)).asString() : QString();
}

const char* const kSqlOcorrencia =
    "INSERT INTO korva_pec.registro_abate_ocorrencia\n"
    "    (id_registro_abate_ocorrencia, id_registro_abate, id_ocorrencia_qualidade, banda)\n"
    "  VALUES (nextval('korva_pec.sq_registro_abate_ocorrencia'), CAST(:ID_REGISTRO_ABATE AS numeric(8,0)),\n"
    "          CAST(:ID_OCORRENCIA_QUALIDADE AS numeric(8,0)), CAST(:BANDA AS varchar))";

// The record's pending changes, dropped when a failure passes through the run: only the cache is
// at stake here, the transaction rolls back on its own.
struct DescartaPendentes {
    data::ClientDataSet& r;
    bool ativo = true;
    ~DescartaPendentes() {
        if (!ativo || !r.isActive())
            return;
        try {
            r.cancel();
            r.cancelUpdates();
        } catch (...) {
        }
    }
};

// Shown after a rule that has already said why it refused.
const char* const kTextoCancelado = "Operação cancelada.";

// The chamber destination question asked again because another station changed the chamber
// while the operator answered: after this many answers the half is left to be recorded again.
constexpr int kVoltasPergunta = 3;

}  // namespace

Gravacao::Gravacao(ContextoEstacao& ctx, Identificacao& identificacao, LeitorCracha& leitor,
                   Comandos& comandos, Regras& regras)
    : ctx_(ctx), identificacao_(identificacao), leitor_(leitor), comandos_(comandos), regras_(regras) {
    // A refused record update is kept for the run that sent it (aplicarRegistro), and the
    // refused change leaves the cache: the run is rolled back and nothing retries it.
    ctx_.dados.cds_Registro.onReconcileError = [this](data::ClientDataSet&, const data::DatabaseError& erro) {
        recusa_ = QString::fromUtf8(erro.what());
        return data::ReconcileAction::Cancel;
    };
}

// The recording, from the command to the next badge:
//   1. the checks before anything is written (conferirLeitura, conferirAntesDeGravar);
//   2. the runs, each in its own transaction, with the chamber destination question asked
//      between two runs when one needs it (gravar, executarTransacao);
//   3. after the commit: the sends, the labels, the panels, and the screen made ready (concluir).
void Gravacao::B_GravaClick() {
    Ocupado ocupado(ctx_);
    if (!conferirLeitura() || !conferirAntesDeGravar())
        return;
    concluir(gravar());
}

bool Gravacao::conferirAntesDeGravar() {
    ControlesTela& c = ctx_.c;
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    EstadoTela& e = ctx_.estado;
    const bool bandaB = e.vBanda == QLatin1String("B");

    if (ctx_.parametros.UTILIZA_CLASS_AUTO_CARCACA == 1) {
        if (!bandaB && r.fieldByName(QStringLiteral("ID_CLASSIFICACAO_AUTO")).asInteger() == 0) {
            ctx_.MostraMensagem(QStringLiteral("Classificação automática da banda A não informada !"), 15);
            return false;
        }
        if (bandaB && r.fieldByName(QStringLiteral("ID_CLASSIFICACAO_AUTO_B")).asInteger() == 0) {
            ctx_.MostraMensagem(QStringLiteral("Classificação automática da banda B não informada !"), 15);
            return false;
        }
    }

    if (!e.FVerificaTerminalDIF)
        r.fieldByName(QStringLiteral("CLASSIFICADO_DIF")).setValue(0);
    else if (bandaB)
        r.fieldByName(QStringLiteral("CLASSIFICADO_DIF_BANDA_B")).setValue(1);
    else
        r.fieldByName(QStringLiteral("CLASSIFICADO_DIF")).setValue(1);

    if (!conferirEndereco(c.DBEditEnderecamento->text()))
        return false;

    if (identificacao_.F_InformaGenero() && ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL == 1) {
        data::ClientDataSet& especies = ctx_.dados.cds_Especie;
        const QVariant especie = especies.isActive() && !especies.isEmpty()
                                     ? especies.fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value()
                                     : QVariant();
        if (!identificacao_.F_ValidaTrocaEspecie(especie,
                                                 r.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value()))
            throw data::Abort();
    }
    return true;
}

bool Gravacao::conferirEndereco(const QString& descricao) {
    ControlesTela& c = ctx_.c;
    const QVariant endereco = session::F_BuscaValor(
        ctx_.conexao, QStringLiteral("KORVA_MAT.ENDERECO_ALMOXARIFADO"),
        QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), QStringLiteral("DESCRICAO"), descricao);
    if (endereco.isNull())
        return true;
    if (!ctx_.ganchos.F_ValidaEnderecamentoBloqueado(endereco))
        return false;
    if (c.DBLookupComboBox1->keyValue().isNull())
        return true;
    const QVariant especie = session::F_BuscaValor(
        ctx_.conexao, QStringLiteral("KORVA_PEC.ESPECIE_GADO"), QStringLiteral("ID_ESPECIE_GADO"),
        QStringLiteral("DESCRICAO"), c.DBEditEspecie->text(), QStringLiteral("ATIVO = 1"));
    if (especie.isNull())
        return true;
    if (ctx_.parametros.UTILIZA_END_CLASS_FINAL == 1 && !ctx_.ganchos.F_ValidaCapacidadeEndereco(endereco))
        return false;
    return ctx_.ganchos.F_ValidaEndereco(especie, endereco);
}

Gravacao::Desfecho Gravacao::gravar() {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    data::ClientDataSet& notas = ctx_.dados.cds_OcorrenciaQualidade;
    EstadoTela& e = ctx_.estado;
    paineisPendentes_ = false;
    e.respostaDestino.reset();
    // What the run may consume of the screen's datasets (the record's edit, the occurrence notes),
    // to be put back when the run is rolled back for the operator's answer.
    const data::ClientDataSet::Retrato registroAntes = r.retrato();
    const data::ClientDataSet::Retrato notasAntes = notas.retrato();
    Desfecho desfecho = Desfecho::Recusada;
    for (int volta = 1;; ++volta) {
        const Execucao execucao = executarTransacao();
        if (!execucao.pergunta) {
            desfecho = execucao.desfecho;
            break;
        }
        // Nothing of the run is in the database: the question is asked with nothing held, and
        // the run starts again from where it started.
        r.restaurar(registroAntes);
        notas.restaurar(notasAntes);
        if (!perguntarEntreExecucoes(*execucao.pergunta, volta)) {
            r.cancel();
            r.cancelUpdates();
            desfecho = Desfecho::Declinada;
            break;
        }
    }
    e.respostaDestino.reset();
    return desfecho;
}

bool Gravacao::perguntarEntreExecucoes(const PerguntaDestino& pergunta, int volta) {
    if (volta > kVoltasPergunta) {
        ctx_.aviso(
            QStringLiteral("O destino da câmara mudou enquanto a pergunta era respondida! Grave "
                           "novamente."));
        return false;
    }
    return ctx_.ganchos.PerguntaDestinoCamara(pergunta);
}

Gravacao::Execucao Gravacao::executarTransacao() {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    // No box waits for the operator while the transaction holds its locks: what the run has to
    // say is shown once it has ended.
    MensagensRetidas retidas(ctx_);
    Execucao execucao;
    QString falha;
    {
        // Everything the run writes through the session's connection belongs to this one
        // transaction; leaving the scope without the commit (a failure passing through
        // included) rolls it back.
        data::Transaction transacao(ctx_.conexao);
        DescartaPendentes descartaPendentes{r};

        bool aplicado = false;
        try {
            aplicado = aplicarRegistro();
        } catch (const data::ConnectionError&) {
            throw;
        } catch (const PerguntaPendente& pendente) {
            aplicado = false;
            execucao.pergunta = pendente.pergunta;
        } catch (const std::exception& erro) {
            aplicado = false;
            // A statement refused by the server leaves the transaction unusable: undo the run
            // now, so the chamber panel can be read again before the message.
            transacao.rollback();
            const bool cancelada = dynamic_cast<const data::Abort*>(&erro) != nullptr;
            falha = cancelada ? QString::fromUtf8(kTextoCancelado) : QString::fromUtf8(erro.what());
        }

        if (aplicado) {
            confirmar(transacao);
            descartaPendentes.ativo = false;
            execucao.desfecho = Desfecho::Gravada;
        } else {
            descartaPendentes.ativo = false;
            // Waiting for the operator's answer, the cache is put back by the caller.
            if (!execucao.pergunta && r.isActive()) {
                r.cancel();
                r.cancelUpdates();
            }
            if (transacao.active())
                transacao.rollback();
        }
    }
    retidas.soltar();
    if (!falha.isEmpty()) {
        reabrirCamaraAtual(ctx_);
        ctx_.MostraMensagem(falha, 12);
    }
    return execucao;
}

void Gravacao::confirmar(data::Transaction& transacao) {
    // Whatever the checks after the post changed in the record goes with it.
    enviarRegistro();
    transacao.commit();
}

bool Gravacao::enviarRegistro() {
    recusa_.reset();
    ctx_.dados.cds_Registro.applyUpdates(-1);
    if (recusa_)
        ctx_.aviso(*recusa_, 10);
    return !recusa_;
}

bool Gravacao::aplicarRegistro() {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    if (r.state() != data::DataSetState::Edit && r.state() != data::DataSetState::Insert)
        return true;  // nothing to post: the run commits what it has
    // The rules check and complete the record (a refusal raises data::Abort), then it is posted.
    regras_.cds_RegistroBeforePost();
    r.post();
    comandos_.limparCaptura();
    if (r.changeCount() > 0) {
        const bool enviado = enviarRegistro();
        depoisDoRegistro(!enviado);
        // A refused record update rolls the run back: no question about its destination.
        if (!enviado)
            return false;
    }
    ctx_.ganchos.ValidaDestinoCamara();
    // What the run owes the traceability service is written with it, from the record as it
    // will be committed: whatever the destination check changed goes first.
    if (r.changeCount() > 0 && !enviarRegistro())
        return false;
    ctx_.ganchos.EnfileiraEcotrace();
    return true;
}

void Gravacao::depoisDoRegistro(bool recusado) {
    ControlesTela& c = ctx_.c;
    DadosEstacao& d = ctx_.dados;
    if (c.DBEditEnderecamento->isVisible()) {
        const QVariant endereco = ctx_.estado.vEndereco;
        if (!endereco.isNull() && d.cds_Endereco.locate(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), endereco))
            c.DBLookupComboBox5->setKeyValue(
                d.cds_Endereco.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).value());
        if (c.CheckBoxEtiqueta->isChecked() && c.CheckBoxManual->isChecked())
            ContextoEstacao::focar(c.EditCracha);
    }
    // The notes stay in the list when the record update was refused: that run is rolled back.
    if (c.pnlOcorrenciasQualidades->isVisible() && !recusado)
        gravarOcorrencias();
    // The panels wait for the run's end (concluir): the record's lock is held for the writes
    // only, and the panels never show a run that then rolls back.
    paineisPendentes_ = true;
}

void Gravacao::concluir(Desfecho desfecho) {
    ControlesTela& c = ctx_.c;
    EstadoTela& e = ctx_.estado;
    const bool gravada = desfecho == Desfecho::Gravada;
    if (paineisPendentes_) {
        paineisPendentes_ = false;
        // Rolled back: the chamber panel read before the run is right again, but read it anew
        // all the same (the commit path reopens it below).
        if (!gravada && c.DBEditEnderecamento->isVisible())
            reabrirCamaraAtual(ctx_);
        ctx_.ganchos.AtualizaPaineis();
    }

    DesfechoMeia meia;
    meia.cracha = e.vCracha;
    meia.banda = e.vBanda;
    meia.hora = QTime::currentTime();
    meia.gravacao = gravada                           ? DesfechoMeia::Gravacao::Gravada
                    : desfecho == Desfecho::Declinada ? DesfechoMeia::Gravacao::Cancelada
                                                      : DesfechoMeia::Gravacao::Recusada;
    if (gravada) {
        // The last carcass this station recorded: what "Última Etiqueta" prints again.
        e.ultimaEtiqueta = {e.vCracha, e.vBanda};
        // Its sends are in the queue with it; the sender goes now, on its own thread.
        ctx_.ganchos.EnviaEcotrace();
        ctx_.dados.CDS_Camara.close();
        if (!c.DBEditEnderecamento->text().isEmpty())
            reabrirCamaraAtual(ctx_);
        if (ctx_.parametros.MODO_CLASSIFICACAO_FINAL != 0 ||
            ctx_.parametros.LOCAL_IMP_ETQ_RASTREABILIDADE == 0)
            meia.etiquetas = imprimirEtiquetas();
    }
    prepararProximaLeitura();
    ctx_.ganchos.AoConcluir(meia);
}

DesfechoMeia::Etiquetas Gravacao::imprimirEtiquetas() {
    DesfechoMeia::Etiquetas resultado = DesfechoMeia::Etiquetas::Falharam;
    try {
        ctx_.ganchos.ImprimeEtiquetas();
        resultado = DesfechoMeia::Etiquetas::Impressas;
    } catch (const data::ConnectionError&) {
        throw;
    } catch (const data::Abort&) {
        // The layout check said why. The recording stands, and the screen still gets ready for
        // the next badge: a code left in the badge field would be read again.
    } catch (const std::exception& erro) {
        ctx_.MostraMensagem(QString::fromUtf8(erro.what()), 12);
    }
    if (ctx_.c.pnlOcorrenciasQualidades->isVisible())
        ctx_.dados.cds_OcorrenciaQualidade.close();
    return resultado;
}

void Gravacao::prepararProximaLeitura() {
    ControlesTela& c = ctx_.c;
    for (QWidget* lista :
         {static_cast<QWidget*>(c.DBLookupComboBox1), static_cast<QWidget*>(c.DBLookupComboBox2),
          static_cast<QWidget*>(c.DBLookupComboBox3), static_cast<QWidget*>(c.DBLookupComboBox4),
          static_cast<QWidget*>(c.DBLookupComboBox5)})
        lista->hide();
    if (c.pnlIdade->isVisible())
        c.cmbIdade->hide();
    c.EditCracha->clear();
    c.CheckBoxManual->setChecked(false);
    leitor_.CheckBoxManualClick(false);
    ContextoEstacao::focar(c.EditCracha);
    TocaSomOK();
}

void Gravacao::gravarOcorrencias() {
    data::ClientDataSet& lista = ctx_.dados.cds_OcorrenciaQualidade;
    if (!lista.isActive())
        return;
    const QVariant idRegistro =
        ctx_.dados.cds_Registro.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value();
    const QString banda = ctx_.estado.vBanda;
    lista.first();
    while (!lista.isEmpty()) {
        const QString bandaNota = lista.fieldByName(QStringLiteral("BANDA")).asString().trimmed();
        const QVariant ocorrencia = lista.fieldByName(QStringLiteral("ID_OCORRENCIA_QUALIDADE")).value();
        // Band A or B records every note as that band; the whole carcass keeps each note's band.
        const QString bandaGravada = banda == QLatin1String("AB") ? bandaNota : banda;
        // The note leaves the list even when its row is refused; the refusal then rolls the run back.
        try {
            ctx_.conexao.execute(QString::fromLatin1(kSqlOcorrencia),
                                 {{QStringLiteral("ID_REGISTRO_ABATE"), idRegistro},
                                  {QStringLiteral("ID_OCORRENCIA_QUALIDADE"), ocorrencia},
                                  {QStringLiteral("BANDA"), bandaGravada}});
        } catch (...) {
            lista.deleteRecord();
            throw;
        }
        lista.deleteRecord();
    }
}

bool Gravacao::conferirLeitura() {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    bool carregar = true;
    const std::optional<CrachaLido> leitura = leituraAGravar(carregar);
    if (!leitura || !conferirBanda(*leitura))
        return false;
    if (carregar && !carregarLeitura(*leitura))
        return false;
    GravaLogAuditoria(ctx_.conexao, leitura->texto, textoDoCampo(r, "ID_LOTE_ABATE"),
                      textoDoCampo(r, "ID_REGISTRO_ABATE"));
    ctx_.estado.vCracha = leitura->cracha;
    return conferirDataEtiqueta(*leitura);
}

std::optional<CrachaLido> Gravacao::leituraAGravar(bool& carregar) {
    ControlesTela& c = ctx_.c;
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    EstadoTela& e = ctx_.estado;
    // The reading to record: the one that loaded the record on screen, unless the badge field
    // now holds another code (typed, F9 without Enter), which is read as Enter reads it and
    // loaded the one way every reading loads a record.
    const QString campo = c.EditCracha->text().trimmed();
    const bool emEdicao = r.state() == data::DataSetState::Edit && e.leitura.has_value();
    carregar = true;
    if (emEdicao && (campo.isEmpty() || campo == e.leitura->texto.trimmed())) {
        carregar = false;
        return *e.leitura;
    }
    if (!campo.isEmpty()) {
        const Leitura lida = decodificarCampoCracha(
            c.EditCracha->text(), metodoIdentificacao(ctx_.parametros.METODO_IDENTIFICA_ANIMAL_ABATE));
        if (lida.tipo != Leitura::Tipo::Cracha)
            return std::nullopt;
        return lida.cracha;
    }
    if (temRegistro(r) && r.fieldByName(QStringLiteral("CLASSIFICADO")).asInteger() == 0 &&
        e.leitura.has_value())
        return *e.leitura;
    return std::nullopt;
}

bool Gravacao::conferirBanda(const CrachaLido& leitura) {
    EstadoTela& e = ctx_.estado;
    e.vBanda = ctx_.parametros.metodoCompleto() ? QStringLiteral("AB") : leitura.banda;
    const bool bandaUnica = e.vBanda != QLatin1String("AB");
    if (ctx_.porBanda() && !bandaUnica) {
        auditarRegistroAtual();
        ctx_.aviso(QStringLiteral(
                       "É necessário que a ultima posição(13) do código de barras seja A ou B da banda! "),
                   12);
        ContextoEstacao::focar(ctx_.c.EditCracha);
        return false;
    }
    if (!ctx_.porBanda() && bandaUnica) {
        auditarRegistroAtual();
        ctx_.aviso(QStringLiteral("Código de Barras Inválido!"));
        ContextoEstacao::focar(ctx_.c.EditCracha);
        return false;
    }
    return true;
}

bool Gravacao::carregarLeitura(const CrachaLido& leitura) {
    ControlesTela& c = ctx_.c;
    if (!c.EditCracha->text().trimmed().isEmpty() && c.EditCracha->text() != leitura.texto)
        c.EditCracha->setText(leitura.texto);
    identificacao_.carregarRegistro(leitura);
    if (!temRegistro(ctx_.dados.cds_Registro)) {
        ctx_.aviso(QStringLiteral("Crachá inexistente ou Já foi Lido ! "));
        c.EditCracha->clear();
        ContextoEstacao::focar(c.EditCracha);
        return false;
    }
    return identificacao_.prepararEdicao();
}

bool Gravacao::conferirDataEtiqueta(const CrachaLido& leitura) {
    const QString textoData = ctx_.parametros.metodoCompleto() ? ctx_.textoDataAbate() : leitura.dataEtiqueta;
    const QDate data = dataDaEtiqueta(textoData);
    if (!data.isValid()) {
        ctx_.MostraMensagem(QStringLiteral("Data inválida"), 18);
        return false;
    }
    if (data != ctx_.dataAbate()) {
        ctx_.aviso(QStringLiteral("Data Etiqueta Inválida :") + textoData);
        ctx_.c.EditCracha->clear();
        ContextoEstacao::focar(ctx_.c.EditCracha);
        return false;
    }
    return true;
}

void Gravacao::auditarRegistroAtual() {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    GravaLogAuditoria(ctx_.conexao, ctx_.c.EditCracha->text(), textoDoCampo(r, "ID_LOTE_ABATE"),
                      textoDoCampo(r, "ID_REGISTRO_ABATE"));
}

}  // namespace korva::station
