/*
 * Checks a badge reading against the screen and the database. A click runs conferirLeitura, which
 * settles the band, opens the matching record and puts it in edit state, writes an audit line and
 * compares the label's date with the slaughter date. These steps share cds_Registro and the screen
 * state: vBanda has to be set before the record is opened and before the automatic grade is
 * applied.
 */
#include "Gravacao.h"

#include "CodigoCracha.h"
#include "Contexto.h"
#include "DadosEstacao.h"
#include "Identificacao.h"
#include "data/DatabaseError.h"
#include "session/Consultas.h"

#include <QApplication>
#include <QLineEdit>

namespace korva::station {

namespace {

// A closed data set counts as having no record, so this may be asked before anything was opened.
bool temRegistro(data::ClientDataSet& r) {
    return r.isActive() && !r.isEmpty();
}

// Without a record the text is empty, which lets an audit line be built for a reading that matched
// nothing.
QString textoDoCampo(data::ClientDataSet& r, const char* campo) {
    return temRegistro(r) ? r.fieldByName(QLatin1String(campo)).asString() : QString();
}

}  // namespace

Gravacao::Gravacao(ContextoEstacao& ctx) : ctx_(ctx) {}

void Gravacao::B_GravaClick() {
    // Lives until the function returns, so it spans the early exit as well.
    Ocupado ocupado(ctx_);
    if (!conferirLeitura())
        return;
}

// True only when the record is in edit state and the label's date equals the slaughter date.
bool Gravacao::conferirLeitura() {
    ControlesTela& c = ctx_.c;
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    EstadoTela& e = ctx_.estado;
    e.vErro = false;

    const QString cracha = c.EditCracha->text().trimmed();
    // An empty badge is accepted only while a record with CLASSIFICADO 0 is loaded; otherwise the
    // reading ends without a message.
    if (cracha.isEmpty() &&
        !(temRegistro(r) && r.fieldByName(QStringLiteral("CLASSIFICADO")).asInteger() == 0))
        return false;

    const bool completo = ctx_.parametros.metodoCompleto();
    // The complete method takes both halves together; otherwise the code itself tells the band.
    e.vBanda = completo ? QStringLiteral("AB") : bandaDoCodigo(cracha);
    const bool bandaUnica = e.vBanda != QLatin1String("AB");
    // This test and the next mirror each other: a station working by band needs a single band, and
    // one that does not refuses it. Both come before the record is opened, so the audit line names
    // whichever record was already loaded.
    if (ctx_.porBanda() && !bandaUnica) {
        auditarRegistroAtual();
        ctx_.aviso(QStringLiteral("É necessário que a ultima posição(13) do código de barras seja A ou B da banda! "),
                   12);
        ContextoEstacao::focar(c.EditCracha);
        return false;
    }
    if (!ctx_.porBanda() && bandaUnica) {
        auditarRegistroAtual();
        ctx_.aviso(QStringLiteral("Código de Barras Inválido!"));
        ContextoEstacao::focar(c.EditCracha);
        return false;
    }

    // The loading steps, band order check included, run only when no edit is in progress.
    if (r.state() != data::DataSetState::Edit) {
        ctx_.dados.abrirRegistro(ctx_.empresa(), cracha.left(4), ctx_.dataAbate(), e.vBanda,
                                 ctx_.parametros.INFORMAR_IDADE_CLASSIF_FINAL == 1);
        ctx_.identificacao->CarregaEspeciesLote();
        CarregaClassificacaoAutomatica();
        if (!temRegistro(r)) {
            ctx_.aviso(QStringLiteral("Crachá inexistente ou Já foi Lido ! "));
            c.EditCracha->clear();
            ContextoEstacao::focar(c.EditCracha);
            return false;
        }
        if (ctx_.porBanda() && ctx_.parametros.VALIDA_CLASSIF_FINAL_BANDA == 1) {
            // Any standard exception from the check becomes a message and ends the reading before
            // the record enters edit state.
            try {
                ctx_.identificacao->ValidaOrdemBandas();
            } catch (const std::exception& erro) {
                ctx_.aviso(QString::fromUtf8(erro.what()), 12);
                ContextoEstacao::focar(c.EditCracha);
                return false;
            }
        }
        r.edit();
    }

    // Logged before the date checks, so a reading refused for its date leaves a trace too.
    GravaLogAuditoria(c.EditCracha->text(), textoDoCampo(r, "ID_LOTE_ABATE"), textoDoCampo(r, "ID_REGISTRO_ABATE"));

    QString textoData;
    if (completo) {
        e.vCracha = cracha;
        // Here the whole code is the badge and no date is cut from it, so the check below sets the
        // slaughter date against itself.
        textoData = ctx_.textoDataAbate();
    } else {
        e.vCracha = cracha.left(4);
        // In 0042DDMMYYYYA the badge is 0042 and the text becomes DD/MM/YYYY. mid() past the end
        // gives empty text, so a code of four characters yields "//".
        textoData = cracha.mid(4, 2) + QLatin1Char('/') + cracha.mid(6, 2) + QLatin1Char('/') + cracha.mid(8, 4);
    }
    const QDate data = dataDaEtiqueta(textoData);
    if (!data.isValid()) {
        ctx_.MostraMensagem(QStringLiteral("Data inválida"), 18);
        return false;
    }
    if (data != ctx_.dataAbate()) {
        ctx_.aviso(QStringLiteral("Data Etiqueta Inválida :") + textoData);
        c.EditCracha->clear();
        ContextoEstacao::focar(c.EditCracha);
        return false;
    }
    return true;
}

void Gravacao::auditarRegistroAtual() {
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    GravaLogAuditoria(ctx_.c.EditCracha->text(), textoDoCampo(r, "ID_LOTE_ABATE"),
                      textoDoCampo(r, "ID_REGISTRO_ABATE"));
}

void Gravacao::GravaLogAuditoria(const QString& cracha, const QString& idLote, const QString& idRegistro) {
    const QVariant ativa = session::F_Configuracao(ctx_.conexao, QStringLiteral("ativa_log_auditoria"));
    if (ativa.isNull() || ativa.toInt() != 0)
        return;
    // With no record loaded and code 0042 the text reads "ID_LOTE_ABATE:; ID_REGISTRO_ABATE:;
    // Codigo de Barras:0042".
    const QString log = QStringLiteral("ID_LOTE_ABATE:") + idLote + QStringLiteral("; ID_REGISTRO_ABATE:") +
                        idRegistro + QStringLiteral("; Codigo de Barras:") + cracha;
    try {
        // The routine swallows its own failures; it runs outside the recording's transaction.
        ctx_.conexao.execute(QStringLiteral("SELECT korva.log_korva_gravar(:form, :action, :log)"),
                             {{QStringLiteral("form"), QStringLiteral("F_ClassificacaoFinal")},
                              {QStringLiteral("action"), QStringLiteral("UPDATE")},
                              {QStringLiteral("log"), log}});
    } catch (const data::ConnectionError&) {
        // A lost connection is passed on to the caller, unlike the other database errors, which
        // are dropped below.
        throw;
    } catch (const data::DatabaseError&) {
        // Never stops a reading: the audit trail is best effort by design.
    }
}

// Moves the quality list to the grade stored in the record for the band being read: A and AB use
// ID_QUALIDADE, B uses ID_QUALIDADE_B. A zero in the matching ID_CLASSIFICACAO_AUTO field leaves
// the list where it is. At most one move happens per call.
void Gravacao::CarregaClassificacaoAutomatica() {
    // Mode 2 asks the grading service for the quality; that call is made with the station's
    // other calls to the traceability service.
    data::ClientDataSet& r = ctx_.dados.cds_Registro;
    if (ctx_.parametros.UTILIZA_CLASS_AUTO_CARCACA != 1 || !temRegistro(r))
        return;
    data::ClientDataSet& qualidades = ctx_.dados.cds_Qualidade;
    const QString banda = ctx_.estado.vBanda;
    auto mover = [&](const char* qualidade) {
        if (qualidades.isActive())
            qualidades.locate(QStringLiteral("id_qualidade_carcaca"), r.fieldByName(QLatin1String(qualidade)).value());
        // Lets the screen show the new quality at once; user input is held back so that no key or
        // click acts in the middle of the reading.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (r.fieldByName(QStringLiteral("ID_CLASSIFICACAO_AUTO")).asInteger() != 0 &&
        (banda == QLatin1String("A") || banda == QLatin1String("AB")))
        mover("ID_QUALIDADE");
    if (r.fieldByName(QStringLiteral("ID_CLASSIFICACAO_AUTO_B")).asInteger() != 0 && banda == QLatin1String("B"))
        mover("ID_QUALIDADE_B");
}

}  // namespace korva::station
