#include "Identificacao.h"

#include "Auditoria.h"
#include "Ocorrencias.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "forms/Protegido.h"
#include "session/Consultas.h"
#include "station/codigos/Leitura.h"
#include "station/contexto/Camaras.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <stdexcept>
#include <tuple>

namespace korva::station {

namespace {

const QString kNaoEncontrado = QStringLiteral("Crachá inexistente ou Já foi Lido ! ");

const QString kLerBandaA =
    QStringLiteral("Atenção! É necessário ler a Etiqueta da banda \"A\" desta Sequência de Abate");

QString lerBandaB(const QString& sequencia) {
    return QStringLiteral("Atenção! É necessário ler a Etiqueta Sequência ") + sequencia +
           QStringLiteral(" Banda \"B\"");
}

// The badge field is where the station's focus is and none of its boxes is open. Whether the
// desktop has the station's window active at that instant does not matter: the reader keeps
// reading while keep-in-front brings the window back.
bool focoNoCracha(QWidget& janela, QWidget* cracha) {
    QWidget* modal = QApplication::activeModalWidget();
    return janela.focusWidget() == cracha && (!modal || modal == &janela);
}

bool registroCarregado(DadosEstacao& d) {
    return d.cds_Registro.isActive() && !d.cds_Registro.isEmpty();
}

MetodoIdentificacao metodo(const ContextoEstacao& ctx) {
    return metodoIdentificacao(ctx.parametros.METODO_IDENTIFICA_ANIMAL_ABATE);
}

}  // namespace

Identificacao::Identificacao(ContextoEstacao& ctx, Ocorrencias& ocorrencias, std::function<void()> gravar,
                             std::function<void(const ComandoLido&)> executarComando)
    : ctx_(ctx),
      ocorrencias_(ocorrencias),
      gravar_(std::move(gravar)),
      executarComando_(std::move(executarComando)) {
    ctx_.aoFicarLivre = [this] {
        if (pendentes_.empty() || leituraAgendada_)
            return;
        leituraAgendada_ = true;
        QTimer::singleShot(0, &ctx_.janela, [this] {
            leituraAgendada_ = false;
            lerPendentes();
        });
    };
}

void Identificacao::pacoteRecebido(const QString& pacote) {
    pendentes_.push_back(pacote);
    if (ctx_.ocupado == 0)
        lerPendentes();
}

void Identificacao::lerPendentes() {
    while (!pendentes_.empty() && ctx_.ocupado == 0) {
        const QString pacote = pendentes_.front();
        pendentes_.pop_front();
        forms::executarProtegido(&ctx_.janela, [&] { lerPacoteSerial(pacote); });
    }
}

void Identificacao::lerPacoteSerial(const QString& pacote) {
    Ocupado ocupado(ctx_);
    const Leitura leitura = decodificarPacote(pacote, metodo(ctx_), ctx_.textoDataAbate());
    switch (leitura.tipo) {
        case Leitura::Tipo::Nada:
            return;
        case Leitura::Tipo::Comando:
            executarComando_(leitura.comando);
            return;
        case Leitura::Tipo::Cracha:
            // The record is looked for only while the badge field has the focus; a value code
            // applies wherever the focus is.
            if (focoNoCracha(ctx_.janela, ctx_.c.EditCracha) && !lerCrachaDoLeitor(leitura))
                return;
            executarCodigoValor(leitura.valor);
            return;
    }
}

bool Identificacao::lerCrachaDoLeitor(const Leitura& leitura) {
    ControlesTela& c = ctx_.c;
    c.EditCracha->setText(leitura.cracha.texto);
    carregarRegistro(leitura.cracha);
    if (!leitura.dataLida.data.isValid()) {
        ctx_.MostraMensagem(QStringLiteral("Data inválida"), 18);
        return false;
    }
    if (leitura.dataLida.data != ctx_.dataAbate()) {
        ctx_.aviso(QStringLiteral("Data da Etiqueta Inválida: ") + leitura.dataLida.texto);
        return false;
    }
    if (!registroCarregado(ctx_.dados)) {
        // Logged as the keyboard path logs it: every reading that found nothing leaves a trace.
        GravaLogAuditoria(ctx_.conexao, leitura.cracha.texto, QString(), QString());
        ctx_.aviso(kNaoEncontrado);
        ContextoEstacao::focar(c.EditCracha);
        return false;
    }
    if (!prepararEdicao())
        return false;
    if (!c.CheckBoxEtiqueta->isChecked()) {
        ContextoEstacao::focar(c.DBEditEspecie);
        return false;
    }
    if (ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL == 0)
        gravar_();
    return true;
}

void Identificacao::executarCodigoValor(const CodigoValor& codigo) {
    struct Alvo {
        const char* tabela;
        const char* coluna;
        forms::DBEdit* campo;
    };
    ControlesTela& c = ctx_.c;
    Alvo alvo{nullptr, nullptr, nullptr};
    switch (codigo.acao) {
        case AcaoValor::Nenhuma:
            return;
        case AcaoValor::Gravar:
            gravar_();
            return;
        case AcaoValor::Especie:
            alvo = {"KORVA_PEC.ESPECIE_GADO", "ID_ESPECIE_GADO", c.DBEditEspecie};
            break;
        case AcaoValor::Tipificacao:
            alvo = {"KORVA_PEC.TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO", c.DBEditTipificacao};
            break;
        case AcaoValor::Qualidade:
            alvo = {"KORVA_PEC.QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA", c.DBEditQualidade};
            break;
        case AcaoValor::TipificacaoCarcaca:
            alvo = {"KORVA_PEC.TIPIFICACAO_CARCACA", "ID_TIPIFICACAO_CARCACA", c.DBEdiTipificacaoCarcaca};
            break;
    }
    const QVariant descricao =
        session::F_BuscaValor(ctx_.conexao, QLatin1String(alvo.tabela), QStringLiteral("DESCRICAO"),
                              QLatin1String(alvo.coluna), codigo.identificador);
    alvo.campo->setText(descricao.toString());
}

void Identificacao::lerDoTeclado() {
    Ocupado ocupado(ctx_);
    ControlesTela& c = ctx_.c;
    // The reading is whole: the USB reader's timer, there to empty a half-read code, must not
    // fire later, in the middle of the next reading.
    c.TimerLeitorUSB->stop();
    if (ctx_.parametroPeriferico.TerminalSemPortaSerial != 0 && !c.CheckBoxManual->isChecked())
        return;
    const Leitura leitura = decodificarCampoCracha(c.EditCracha->text(), metodo(ctx_));
    if (leitura.tipo == Leitura::Tipo::Cracha) {
        // The field shows the code as read, its lost leading zero put back: it is what the
        // recording and the audit row take.
        if (c.EditCracha->text() != leitura.cracha.texto)
            c.EditCracha->setText(leitura.cracha.texto);
        carregarRegistro(leitura.cracha);
        if (registroCarregado(ctx_.dados)) {
            if (!prepararEdicao())
                return;
            if (c.DBEditEnderecamento->isVisible() && !c.DBEditEnderecamento->text().isEmpty())
                reabrirCamaraAtual(ctx_);
            if (c.CheckBoxEtiqueta->isChecked() && ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL == 0)
                gravar_();
        } else {
            GravaLogAuditoria(ctx_.conexao, c.EditCracha->text(), QString(), QString());
            ctx_.aviso(kNaoEncontrado);
            ContextoEstacao::focar(c.EditCracha);
        }
    }
    ContextoEstacao::focar(c.EditCracha);
}

bool Identificacao::prepararEdicao() {
    try {
        if (ctx_.porBanda() && ctx_.parametros.VALIDA_CLASSIF_FINAL_BANDA == 1)
            ValidaOrdemBandas();
        ctx_.dados.cds_Registro.edit();
    } catch (const std::exception& e) {
        ctx_.aviso(QString::fromUtf8(e.what()), 12);
        ContextoEstacao::focar(ctx_.c.EditCracha);
        return false;
    }
    return true;
}

void Identificacao::carregarRegistro(const CrachaLido& leitura) {
    DadosEstacao& d = ctx_.dados;
    ctx_.estado.vBanda = leitura.banda;
    ctx_.estado.leitura = leitura;
    d.abrirRegistro(ctx_.empresa(), leitura.consulta, ctx_.dataAbate(), leitura.banda,
                    ctx_.parametros.INFORMAR_IDADE_CLASSIF_FINAL == 1);
    ocorrencias_.registroAberto();
    CarregaEspeciesLote();
    if (ctx_.parametros.INFORMA_GENERO_PRIMEIRO_PONTO == 1 &&
        ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL == 1 && registroCarregado(d)) {
        d.abrirEspeciesDoRegistro(1);
        d.abrirIdades(d.cds_Registro.fieldByName(QStringLiteral("ID_ESPECIE")).value());
    }
    // Reloading the species reloads the age bands on their first row. The band offered is the
    // animal's own, as the first control point saw it, when it has one: a half the reader
    // records at once must not take a band nobody chose (and an age-document finding with it).
    if (ctx_.c.pnlIdade->isVisibleTo(&ctx_.janela) && registroCarregado(d)) {
        const QVariant idade = d.cds_Registro.fieldByName(QStringLiteral("ID_IDADE")).value();
        if (!idade.isNull())
            ctx_.c.cmbIdade->setKeyValue(idade);
    }
    CarregaClassificacaoAutomatica();
}

void Identificacao::CarregaEspeciesLote() {
    if (F_InformaGenero())
        return;
    DadosEstacao& d = ctx_.dados;
    if (!registroCarregado(d))
        return;
    d.abrirEspeciesDoRegistro(ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// The list whose first row was classified last (same second: the later sequence, then band B);
// null when both are empty.
data::DataSet* maisRecente(data::DataSet& naoPesadas, data::DataSet& pesadas) {
    if (naoPesadas.isEmpty() || pesadas.isEmpty())
        return naoPesadas.isEmpty() ? (pesadas.isEmpty() ? nullptr : &pesadas) : &naoPesadas;
    naoPesadas.first();
    pesadas.first();
    auto chave = [](data::DataSet& lista) {
        return std::make_tuple(lista.fieldByName(QStringLiteral("DATA_CLASSIFICACAO")).asDateTime(),
                               lista.fieldByName(QStringLiteral("SEQUENCIA_ABATE")).asFloat(),
                               lista.fieldByName(QStringLiteral("BANDA")).asString());
    };
    return chave(pesadas) > chave(naoPesadas) ? &pesadas : &naoPesadas;
}

}  // namespace

void Identificacao::ValidaOrdemBandas() {
    DadosEstacao& d = ctx_.dados;
    const bool dif = ctx_.estado.FVerificaTerminalDIF;
    d.abrirCarcacasClassificadas(ctx_.empresa(), ctx_.dataAbate(), dif, ctx_.porBanda());
    d.abrirUltimaCarcacaPesada(ctx_.empresa(), ctx_.dataAbate(), dif, ctx_.porBanda());
    // The newest half classified, weighed or not: a half whose weighing was waiting for it is
    // weighed as it is classified, and its band B must still be the next reading.
    data::DataSet* ultima = maisRecente(d.CDS_CarcacasClassificadas, d.Q_UltimaCaracaPesada);
    const bool lendoB = ctx_.estado.vBanda == QLatin1String("B");
    if (!ultima) {
        if (lendoB)
            throw std::runtime_error(kLerBandaA.toStdString());
        return;
    }
    ultima->first();
    const QString banda = ultima->fieldByName(QStringLiteral("BANDA")).asString();
    const QVariant sequencia = ultima->fieldByName(QStringLiteral("SEQUENCIA_ABATE")).value();
    if (banda != QLatin1String("A")) {
        if (lendoB)
            throw std::runtime_error(kLerBandaA.toStdString());
        return;
    }
    const QVariant doRegistro = d.cds_Registro.fieldByName(QStringLiteral("SEQUENCIA_ABATE")).value();
    if (!data::sameValue(sequencia, doRegistro))
        throw std::runtime_error(lerBandaB(data::valueText(sequencia)).toStdString());
}

bool Identificacao::F_InformaGenero() {
    const ParametrosEstacao& p = ctx_.parametros;
    const bool informa = p.INFORMA_GENERO_PRIMEIRO_PONTO != 0 &&
                         !(p.INFORMA_GENERO_PRIMEIRO_PONTO == 1 && p.CONFIRMAR_GENERO_CLAS_FINAL == 0);
    ctx_.c.lblGenero->setText(informa ? QStringLiteral("<F5> Gênero") : QStringLiteral("Gênero"));
    return informa;
}

bool Identificacao::F_ValidaTrocaEspecie(const QVariant& especie, const QVariant& idRegistro) {
    const auto classificada = ctx_.dados.bandaJaClassificada(idRegistro);
    if (!classificada || data::sameValue(classificada->idEspecie, especie))
        return true;
    ctx_.aviso(QStringLiteral("Atenção a espécie não pode ser alterada porque a ") + classificada->banda +
                   QStringLiteral(" já foi classificada."),
               12);
    return false;
}

bool Identificacao::F_RacaControlaClassificacao(const QVariant& idRaca) {
    return ctx_.dados.racaControlaClassificacao(idRaca);
}

bool Identificacao::F_PermiteDigitacaoManual(const QString& usuario) {
    return ctx_.dados.permiteDigitacaoManual(usuario);
}

void Identificacao::CarregaClassificacaoAutomatica() {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    // Mode 2 asks the grading API for the quality of the badge read, after every load: with
    // vSequencia, side 1 for band A and 2 for B or AB, and the slaughter date.
    if (ctx_.parametros.UTILIZA_CLASS_AUTO_CARCACA == 2) {
        ctx_.ganchos.ConsultaQualidadeAutomatica();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    if (ctx_.parametros.UTILIZA_CLASS_AUTO_CARCACA != 1 || !r.isActive() || r.isEmpty())
        return;
    data::ClientDataSet& qualidades = ctx_.dados.cds_Qualidade;
    const QString banda = ctx_.estado.vBanda;
    auto mover = [&](const char* qualidade) {
        if (qualidades.isActive())
            qualidades.locate(QStringLiteral("id_qualidade_carcaca"),
                              r.fieldByName(QLatin1String(qualidade)).value());
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (r.fieldByName(QStringLiteral("ID_CLASSIFICACAO_AUTO")).asInteger() != 0 &&
        (banda == QLatin1String("A") || banda == QLatin1String("AB")))
        mover("ID_QUALIDADE");
    if (r.fieldByName(QStringLiteral("ID_CLASSIFICACAO_AUTO_B")).asInteger() != 0 &&
        banda == QLatin1String("B"))
        mover("ID_QUALIDADE_B");
}

}  // namespace korva::station
