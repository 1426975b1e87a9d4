/*
 * Turns function keys and command codes into station actions. FormKeyDown acts on function keys
 * and Enter at once, while FormKeyPress feeds characters to captura_ until a code is complete and
 * then runs ExecutaComando. A code runs in two phases: the first performs the command and reports,
 * as a Seguimento, whether the second gets nothing, the remainder or the whole code. The phases
 * are joined by the keyboard focus: phase 1 leaves it on a pick list, and escolherValor takes the
 * table to search from the control that has it. Keys and codes share abrirLista and gravar but
 * differ in when they show, hide and focus the lists.
 */
#include "Comandos.h"

#include "Identificacao.h"
#include "LeitorCracha.h"
#include "Ocorrencias.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "forms/GlobalForm7.h"
#include "session/Consultas.h"
#include "session/Estacao.h"
#include "station/codigos/Leitura.h"
#include "station/contexto/Camaras.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace korva::station {

namespace {

// The control could take the focus if it were shown: enabled, inside a visible panel. The pick
// lists are hidden until asked for, and a code asks for them.
bool podeReceberFoco(QWidget* w) {
    // The control's own visibility is deliberately not asked, as codigoEspecie tests a list it may
    // still have to show. A null control gives false, and one without a parent is judged by
    // isEnabled alone.
    return w && w->isEnabled() && (!w->parentWidget() || w->parentWidget()->isVisible());
}

bool aberto(const data::DataSet& d) {
    return d.isActive();
}

// Moves the list to the first row whose key starts with the text (case ignored); an empty text
// names no row and leaves the choice as it is.
void escolherPorPrefixo(data::DataSet& dados, const QString& chave, const QString& valor) {
    // Every key starts with an empty text, so without this test an empty value would move the list
    // to its first row.
    if (!dados.isActive() || valor.isEmpty())
        return;
    const int coluna = dados.fieldIndex(chave);
    // The first match in row order wins, even if a later key is equal to the text: with keys 10
    // and 1 in that order, "1" stops at 10. When nothing matches, the current row stays.
    for (int linha = 0; linha < dados.recordCount(); ++linha) {
        if (data::valueText(dados.valueAt(linha, coluna)).startsWith(valor, Qt::CaseInsensitive)) {
            dados.moveTo(linha);
            return;
        }
    }
}

// A key the screen acts on while a pick list's drop-down is open closes the drop-down first: the
// action moves the focus or opens boxes, and the drop-down would keep the keyboard.
void fecharListaAberta() {
    QWidget* lista = QApplication::activePopupWidget();
    if (!lista)
        return;
    // The drop-down of a combo box is a separate popup whose parent is the combo, so the combo is
    // asked to hide it. Other popups, such as menus, are simply closed.
    if (auto* combo = qobject_cast<QComboBox*>(lista->parentWidget()))
        combo->hidePopup();
    else
        lista->close();
}

// The keys the screen acts on whatever has the focus.
bool teclaDaTela(int key, Qt::KeyboardModifiers mod) {
    // Modifiers are compared for equality, so an extra one makes it a different key: Shift+F5 is
    // not F5. Enter is not among these keys and leaves an open drop-down alone.
    if (mod == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_D)
        return true;
    if (mod == Qt::AltModifier && key == Qt::Key_F12)
        return true;
    return mod == Qt::NoModifier && key >= Qt::Key_F2 && key <= Qt::Key_F12;
}

}  // namespace

// The context and the three collaborators are kept by reference and must outlive this object.
// gravar must hold a callable, since calling an empty std::function throws.
Comandos::Comandos(ContextoEstacao& ctx, Identificacao& identificacao, LeitorCracha& leitor,
                   Ocorrencias& ocorrencias, std::function<void()> gravar)
    : ctx_(ctx),
      identificacao_(identificacao),
      leitor_(leitor),
      ocorrencias_(ocorrencias),
      gravar_(std::move(gravar)) {}

// Pairs the pick list of a field with the text box that describes it. The control names do not
// follow the field names: Destino uses DBEditTipificacao, while Tipificacao uses
// DBEdiTipificacaoCarcaca.
Comandos::Escolha Comandos::escolha(Campo campo) const {
    ControlesTela& c = ctx_.c;
    switch (campo) {
        case Campo::Especie:
            return {c.DBLookupComboBox1, c.DBEditEspecie};
        case Campo::Destino:
            return {c.DBLookupComboBox2, c.DBEditTipificacao};
        case Campo::Tipificacao:
            return {c.DBLookupComboBox4, c.DBEdiTipificacaoCarcaca};
        case Campo::Qualidade:
            return {c.DBLookupComboBox3, c.DBEditQualidade};
        case Campo::Idade:
            return {c.cmbIdade, c.edtIdade};
        case Campo::Endereco:
            return {c.DBLookupComboBox5, c.DBEditEnderecamento};
    }
    // Reached only by a value without a case above. The callers use lista without testing it for
    // null, so a new Campo needs its case here.
    return {nullptr, nullptr};
}

void Comandos::abrirEspecies() {
    DadosEstacao& d = ctx_.dados;
    if (aberto(d.cds_Especie))
        return;  // an open list keeps its rows
    data::ClientDataSet& r = d.cds_Registro;
    // Lot and sex come from the loaded record. Without one the list opens with a null lot, 0 and
    // "M", and since an open list keeps its rows, a later call does not replace it by the record's
    // own list.
    if (r.isActive() && !r.isEmpty())
        d.abrirEspecies(r.fieldByName(QStringLiteral("ID_LOTE_ABATE")).value(),
                        ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL,
                        r.fieldByName(QStringLiteral("SEXO")).asString());
    else
        d.abrirEspecies(QVariant(), 0, QStringLiteral("M"));
}

void Comandos::abrirLista(Campo campo) {
    DadosEstacao& d = ctx_.dados;
    // Destino, Tipificacao and Qualidade open once and keep their rows. Idade and Endereco are
    // loaded again at each call, because they depend on the current species and on the addresses
    // of the moment.
    switch (campo) {
        case Campo::Especie:
            abrirEspecies();
            break;
        case Campo::Destino:
            if (!aberto(d.cds_Tipificacao))
                d.cds_Tipificacao.open();
            break;
        case Campo::Tipificacao:
            if (!aberto(d.cds_TipificacaoCarcaca))
                d.cds_TipificacaoCarcaca.open();
            break;
        case Campo::Qualidade:
            if (!aberto(d.cds_Qualidade))
                d.cds_Qualidade.open();
            break;
        case Campo::Idade:
            // Ages belong to the current species row, so with no species loaded the age list is
            // left as it was.
            if (aberto(d.cds_Especie) && !d.cds_Especie.isEmpty())
                d.abrirIdades(d.cds_Especie.fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value());
            break;
        case Campo::Endereco:
            recarregarEnderecos(ctx_);
            if (!ctx_.c.DBEditEnderecamento->text().isEmpty())
                reabrirCamaraAtual(ctx_);
            break;
    }
}

// Hides the list of each field but the given one. The age list is also passed over while its panel
// is not visible. Only the lists are hidden: their data sets stay open.
void Comandos::esconderOutras(Campo campo) {
    for (Campo outra : {Campo::Especie, Campo::Destino, Campo::Tipificacao, Campo::Qualidade, Campo::Endereco,
                        Campo::Idade}) {
        if (outra == campo || (outra == Campo::Idade && !ctx_.c.pnlIdade->isVisible()))
            continue;
        escolha(outra).lista->setVisible(false);
    }
}

// A first press shows, loads and focuses the list, and the next one hides it. While
// CheckBoxEtiqueta is checked the hiding branch is never taken, so each press reloads the list and
// focuses it again.
void Comandos::alternar(Campo campo) {
    const Escolha e = escolha(campo);
    if (e.lista->isVisible() && !ctx_.c.CheckBoxEtiqueta->isChecked()) {
        // The focus leaves before the list is hidden, because Qt would otherwise pass the focus of
        // a hidden control to the next one in tab order.
        ContextoEstacao::focar(e.descricao);
        e.lista->setVisible(false);
        return;
    }
    e.lista->setVisible(true);
    abrirLista(campo);
    ContextoEstacao::focar(e.lista);
    // Done last, when the focus has already been asked for the new list, so that hiding the old
    // one does not decide where it goes.
    esconderOutras(campo);
}

// Differs from alternar in that the list opens only when F_InformaGenero says the species is
// chosen here, and is hidden otherwise. The other lists are hidden in all three cases, even when
// F5 closes its own.
void Comandos::teclaEspecie() {
    ControlesTela& c = ctx_.c;
    if (c.DBLookupComboBox1->isVisible() && !c.CheckBoxEtiqueta->isChecked()) {
        ContextoEstacao::focar(c.DBEditEspecie);
        c.DBLookupComboBox1->setVisible(false);
    } else if (identificacao_.F_InformaGenero()) {
        c.DBLookupComboBox1->setVisible(true);
        abrirEspecies();
        ContextoEstacao::focar(c.DBLookupComboBox1);
    } else {
        c.DBLookupComboBox1->setVisible(false);
    }
    esconderOutras(Campo::Especie);
}

void Comandos::teclaQualidade() {
    ControlesTela& c = ctx_.c;
    const int auto_ = ctx_.parametros.UTILIZA_CLASS_AUTO_CARCACA;
    // In mode 2 the quality comes from ConsultaQualidadeAutomatica, called by Identificacao after
    // each load, so F8 does nothing.
    if (auto_ == 2)
        return;
    if (!c.DBLookupComboBox3->isVisible() || c.CheckBoxEtiqueta->isChecked()) {
        c.DBLookupComboBox3->setVisible(true);
        abrirLista(Campo::Qualidade);
        ContextoEstacao::focar(c.DBLookupComboBox3);
        // In mode 0, F8 shows and hides the list by turns. In mode 1 it can show the list but not
        // hide it, since the branch below asks for 0.
        esconderOutras(Campo::Qualidade);
    } else if (auto_ == 0) {
        ContextoEstacao::focar(c.DBEditQualidade);
        c.DBLookupComboBox3->setVisible(false);
    }
}

bool Comandos::FormKeyDown(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier. Without this mask it would fail the NoModifier
    // test below and never read a badge.
    const Qt::KeyboardModifiers mod = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (teclaDaTela(key, mod))
        fecharListaAberta();
    if (mod == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_D) {
        alterarDataAbate();
        return true;
    }
    if (mod == Qt::AltModifier && key == Qt::Key_F12) {
        focarOcorrencia();
        return true;
    }
    // The two combinations with modifiers have to be tested above this line. What remains with a
    // modifier is left to the focused control.
    if (mod != Qt::NoModifier)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return lerEnter();
    return teclaDeFuncao(key);
}

// A key listed here counts as used up even when its condition stops the action, as F9 does with
// B_Grava disabled. F10 is the exception: with the age panel hidden it returns false and goes on.
bool Comandos::teclaDeFuncao(int key) {
    ControlesTela& c = ctx_.c;
    switch (key) {
        case Qt::Key_F2:
            alternarCaixa(c.CheckBoxManual, false);
            return true;
        case Qt::Key_F3:
            ContextoEstacao::focar(c.EditCracha);
            return true;
        case Qt::Key_F4:
            alternarCaixa(c.CheckBoxEtiqueta, true);
            return true;
        case Qt::Key_F5:
            teclaEspecie();
            return true;
        case Qt::Key_F6:
            alternar(Campo::Destino);
            return true;
        case Qt::Key_F7:
            alternar(Campo::Tipificacao);
            return true;
        case Qt::Key_F8:
            teclaQualidade();
            return true;
        case Qt::Key_F9:
            if (c.B_Grava->isEnabled())
                gravar();
            return true;
        case Qt::Key_F10:
            if (c.pnlIdade->isVisible())
                alternar(Campo::Idade);
            return c.pnlIdade->isVisible();
        case Qt::Key_F11:
            if (ctx_.parametros.UTILIZA_END_CLASS_FINAL == 1)
                alternar(Campo::Endereco);
            return true;
        case Qt::Key_F12:
            if (c.pnlOcorrenciasQualidades->isVisible())
                ContextoEstacao::focar(c.cmbBanda);
            return true;
        default:
            return false;
    }
}

void Comandos::focarOcorrencia() {
    ControlesTela& c = ctx_.c;
    if (c.pnlOcorrenciasQualidades->isVisible()) {
        ContextoEstacao::focar(c.cmbBanda);
        ContextoEstacao::focar(c.cmbOcorrencia);
    }
}

// While a code is being captured the false result lets the Enter go on, and FormKeyPress gives it
// to captura_ as "\r". In the badge field the result is true even when exigir refuses the reading.
bool Comandos::lerEnter() {
    ControlesTela& c = ctx_.c;
    // The Enter that ends a command code belongs to the command, not to the badge.
    if (captura_.capturando() || !c.EditCracha->hasFocus())
        return false;
    // A reading may record, and a screen that did not open cannot.
    if (ctx_.exigir(Prontidao::Requisito::Tela))
        identificacao_.lerDoTeclado();
    return true;  // the badge field keeps the focus for the next badge
}

void Comandos::alternarCaixa(QCheckBox* caixa, bool peloF4) {
    // QCheckBox::toggle() does not emit clicked, so the handler is called by hand, after the
    // change, and finds the box in its new state. peloF4 tells it which of the two boxes was
    // switched.
    caixa->toggle();
    leitor_.CheckBoxManualClick(peloF4);
}

// F9 and XF9 both end here, so the check that the screen opened covers both. The callers test
// B_Grava themselves, as this method does not.
void Comandos::gravar() {
    if (ctx_.exigir(Prontidao::Requisito::Tela))
        gravar_();
}

bool Comandos::FormKeyPress(QKeyEvent* event) {
    const QString texto = forms::teclaEnter(event) ? QStringLiteral("\r") : event->text();
    // Keys that produce no text, such as arrows or a lone Shift, are not part of a code and go on
    // without touching the capture.
    if (texto.size() != 1)
        return false;
    ControlesTela& c = ctx_.c;
    switch (captura_.teclar(texto.at(0), c.EditCracha->hasFocus())) {
        case CapturaComando::Acao::Engolir:
            return true;
        case CapturaComando::Acao::Executar:
            fecharListaAberta();
            // The code is decoded into its own ComandoLido first, because ExecutaComando empties
            // the capture on its way out.
            ExecutaComando(decodificarComando(captura_.codigo()));
            return true;
        case CapturaComando::Acao::FocarCracha:
            if (c.EditCracha->isVisible() && c.EditCracha->isEnabled()) {
                fecharListaAberta();
                // The digit goes on to the badge field it belongs to.
                c.EditCracha->setFocus(Qt::OtherFocusReason);
                // The original event was aimed at the control that had the focus before, so a copy
                // is sent to the badge field. Returning true then keeps the same digit from being
                // typed in the old control as well. sendEvent delivers at once, so a copy on the
                // stack is enough.
                QKeyEvent copia(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
                QCoreApplication::sendEvent(c.EditCracha, &copia);
                return true;
            }
            return false;
        case CapturaComando::Acao::Passar:
            return false;
    }
    return false;
}

void Comandos::ExecutaComando(const ComandoLido& comando) {
    // The destructor empties the capture on each way out, exceptions included, so a failed command
    // cannot leave its characters in front of the next code. Declared before ocupado, it runs
    // after ocupado has ended.
    struct Limpar {
        CapturaComando& captura;
        ~Limpar() { captura.limpar(); }
    } limpar{captura_};
    // Identificacao reads queued packets only while ctx_.ocupado is 0. A badge arriving while the
    // command has a box open therefore waits in pendentes_ instead of being read in the middle of
    // the command.
    Ocupado ocupado(ctx_);
    // Take Comando1::F6 with a remainder that is the value "12": phase 1 shows the Destino list,
    // focuses it and answers Restante, then phase 2 moves it to the first ID_TIPIFICACAO_GADO
    // starting with 12.
    switch (executarFase1(comando.comando)) {
        case Seguimento::Fim:
            return;
        case Seguimento::Restante:
            executarFase2(comando.restante);
            return;
        case Seguimento::Inteiro:
            executarFase2(comando.inteiro);
            return;
    }
}

// Only sorts the command to the method that performs it. Nenhum, or a value with no case here,
// sends the whole code to phase 2.
Comandos::Seguimento Comandos::executarFase1(Comando1 comando) {
    switch (comando) {
        case Comando1::Nenhum:
            return Seguimento::Inteiro;
        case Comando1::ALTS:
        case Comando1::ALTC:
        case Comando1::ALTU:
        case Comando1::ALTB:
        case Comando1::ALTV:
        case Comando1::ALTE:
            return codigoBotao(comando);
        case Comando1::F2:
        case Comando1::F4:
        case Comando1::F9:
            return codigoTecla(comando);
        case Comando1::F5:
        case Comando1::F6:
        case Comando1::F7:
        case Comando1::F8:
        case Comando1::F10:
        case Comando1::F11:
            return codigoLista(comando);
    }
    return Seguimento::Inteiro;
}

// The codes press the real buttons, so the buttons' own handlers do the work. click() does nothing
// on a disabled button, and the code still ends here with Fim.
Comandos::Seguimento Comandos::codigoBotao(Comando1 comando) {
    ControlesTela& c = ctx_.c;
    switch (comando) {
        case Comando1::ALTS:
            ctx_.janela.close();
            return Seguimento::Fim;
        case Comando1::ALTC:
            c.B_Porta->click();
            return Seguimento::Fim;
        case Comando1::ALTU:
            c.B_UltimaEtiqueta->click();
            return Seguimento::Fim;
        case Comando1::ALTB:
            c.B_EtiquetaBranco->click();
            return Seguimento::Fim;
        case Comando1::ALTV:
            c.B_SegundaVia->click();
            return Seguimento::Fim;
        case Comando1::ALTE:
            // Only where the button is offered (the classified-carcasses panel shown).
            if (!c.bEstorno->isVisible())
                return Seguimento::Inteiro;
            c.bEstorno->click();
            return Seguimento::Fim;
        default:
            return Seguimento::Inteiro;
    }
}

// toggle() would change even a disabled box, so the control's state is tested first. When it is
// disabled the command does not apply and phase 2 tries the whole code.
Comandos::Seguimento Comandos::codigoTecla(Comando1 comando) {
    ControlesTela& c = ctx_.c;
    switch (comando) {
        case Comando1::F2:
            if (!c.CheckBoxManual->isEnabled())
                return Seguimento::Inteiro;
            alternarCaixa(c.CheckBoxManual, false);
            return Seguimento::Fim;
        case Comando1::F4:
            if (!c.CheckBoxEtiqueta->isEnabled())
                return Seguimento::Inteiro;
            alternarCaixa(c.CheckBoxEtiqueta, true);
            return Seguimento::Fim;
        case Comando1::F9:
            if (!c.B_Grava->isEnabled())
                return Seguimento::Inteiro;
            gravar();
            return Seguimento::Fim;
        default:
            return Seguimento::Inteiro;
    }
}

// Restante is returned where codigoCampo has put the focus on the list that the rest of the code
// chooses from. When the age panel or the address parameter rules the list out, nothing is shown
// and the whole code goes on.
Comandos::Seguimento Comandos::codigoLista(Comando1 comando) {
    switch (comando) {
        case Comando1::F5:
            return codigoEspecie();
        case Comando1::F6:
            codigoCampo(Campo::Destino);
            return Seguimento::Restante;
        case Comando1::F7:
            codigoCampo(Campo::Tipificacao);
            return Seguimento::Restante;
        case Comando1::F8:
            codigoCampo(Campo::Qualidade);
            return Seguimento::Restante;
        case Comando1::F10:
            if (!ctx_.c.pnlIdade->isVisible())
                return Seguimento::Inteiro;
            codigoCampo(Campo::Idade);
            return Seguimento::Restante;
        case Comando1::F11:
            if (ctx_.parametros.UTILIZA_END_CLASS_FINAL != 1)
                return Seguimento::Inteiro;
            codigoCampo(Campo::Endereco);
            return Seguimento::Restante;
        default:
            return Seguimento::Inteiro;
    }
}

Comandos::Seguimento Comandos::codigoEspecie() {
    ControlesTela& c = ctx_.c;
    if (!podeReceberFoco(c.DBLookupComboBox1))
        return Seguimento::Inteiro;
    // Phase 2 takes what follows XF5 only when this shows the list (the species is chosen here);
    // otherwise it takes the whole code, as for a code not recognised.
    Seguimento seguimento = Seguimento::Inteiro;
    // Asked once and kept, since F_InformaGenero also rewrites the text of lblGenero at each call.
    const bool escolheAqui = identificacao_.F_InformaGenero();
    if (c.DBLookupComboBox1->isVisible() && !c.CheckBoxEtiqueta->isChecked()) {
        if (escolheAqui)
            abrirEspecies();
        ContextoEstacao::focar(c.DBEditEspecie);
    } else if (escolheAqui) {
        seguimento = Seguimento::Restante;
        c.DBLookupComboBox1->setVisible(true);
        abrirEspecies();
    }
    ContextoEstacao::focar(c.DBLookupComboBox1);
    return seguimento;
}

// Shows the list if needed, and loads it through abrirLista even when it is already showing, so
// ages and addresses are fresh before phase 2 searches them.
void Comandos::codigoCampo(Campo campo) {
    const Escolha e = escolha(campo);
    // Unlike the keys, a code never hides the other lists and always ends on its own list.
    if (e.lista->isVisible() && !ctx_.c.CheckBoxEtiqueta->isChecked()) {
        abrirLista(campo);
        ContextoEstacao::focar(e.descricao);
    } else {
        e.lista->setVisible(true);
        abrirLista(campo);
    }
    // escolherValor recognises the field by this focus. If it stayed on the description, the value
    // that follows would choose nothing.
    ContextoEstacao::focar(e.lista);
}

void Comandos::executarFase2(const CodigoFase2& codigo) {
    ControlesTela& c = ctx_.c;
    const Fase2& fase2 = codigo.regra;
    switch (fase2.comando) {
        // Both exclusion codes act only when the mode is not yet the one asked for, so scanning
        // the same code twice changes nothing the second time.
        case Comando2::ExclusaoLigar:
            if (c.pnlOcorrenciasQualidades->isVisible() && !ctx_.estado.ModoExclusaoOcorrenciaAtivo)
                ocorrencias_.ativaDesativaModoExclusaoOcorrencia(true);
            return;
        case Comando2::ExclusaoDesligar:
            if (c.pnlOcorrenciasQualidades->isVisible() && ctx_.estado.ModoExclusaoOcorrenciaAtivo)
                ocorrencias_.ativaDesativaModoExclusaoOcorrencia(false);
            return;
        case Comando2::Banda: {
            ContextoEstacao::focar(c.cmbBanda);
            const int indice = c.cmbBanda->findText(fase2.texto);
            // findText gives -1 for a band that is not in the list, and the first row is taken
            // then. estado.banda is read back from the combo, so it matches what the screen shows.
            c.cmbBanda->setCurrentIndex(indice >= 0 ? indice : 0);
            ctx_.estado.banda = c.cmbBanda->currentText();
            return;
        }
        case Comando2::Ocorrencia: {
            if (podeReceberFoco(c.cmbOcorrencia))
                ContextoEstacao::focar(c.cmbOcorrencia);
            data::ClientDataSet& catalogo = ctx_.dados.cds_Ocorrencia;
            // locate has to come first: it puts the catalogue on the row of the code, and
            // btnAdicionarOcorrenciaClick gets no argument saying which occurrence to add. A
            // closed catalogue gives the same notice as an unknown code.
            if (catalogo.isActive() && catalogo.locate(QStringLiteral("CODIGO"), fase2.texto))
                ocorrencias_.btnAdicionarOcorrenciaClick();
            else
                ctx_.aviso(QStringLiteral("Atenção! Código Ocorrência não localizado. Por vafor verifique."),
                           10);
            return;
        }
        case Comando2::FocoCracha:
            if (c.EditCracha->isVisible() && c.EditCracha->isEnabled()) {
                ContextoEstacao::focar(c.EditCracha);
                return;
            }
            // With the badge field hidden or disabled the same code is taken as a value for the
            // focused list, using the text in codigo.valor.
            escolherValor(codigo.valor);
            return;
        case Comando2::Valor:
            escolherValor(fase2.texto);
            return;
    }
}

// Each list is searched by its own key column. When the focus is on none of these controls, or on
// the species list while the species is not chosen here, the value is dropped without a notice.
void Comandos::escolherValor(const QString& valor) {
    ControlesTela& c = ctx_.c;
    DadosEstacao& d = ctx_.dados;
    QWidget* foco = QApplication::focusWidget();
    if (foco == c.DBLookupComboBox1 && identificacao_.F_InformaGenero())
        escolherPorPrefixo(d.cds_Especie, QStringLiteral("ID_ESPECIE_GADO"), valor);
    else if (foco == c.DBLookupComboBox2)
        escolherPorPrefixo(d.cds_Tipificacao, QStringLiteral("ID_TIPIFICACAO_GADO"), valor);
    else if (foco == c.DBLookupComboBox4)
        escolherPorPrefixo(d.cds_TipificacaoCarcaca, QStringLiteral("ID_TIPIFICACAO_CARCACA"), valor);
    else if (foco == c.DBLookupComboBox3)
        escolherPorPrefixo(d.cds_Qualidade, QStringLiteral("ID_QUALIDADE_CARCACA"), valor);
    else if (foco == c.cmbIdade)
        escolherPorPrefixo(d.cds_Idade, QStringLiteral("ID_IDADE"), valor);
    else if (foco == c.DBLookupComboBox5)
        escolherPorPrefixo(d.cds_Endereco, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), valor);
}

void Comandos::alterarDataAbate() {
    // A badge read while the question is open is read with the date answered.
    Ocupado ocupado(ctx_);
    bool ok = false;
    const QString resposta =
        QInputDialog::getText(&ctx_.janela, QStringLiteral("Alteração Data Abate"),
                              QStringLiteral("Data Abate:"), QLineEdit::Normal, QString(), &ok);
    // Cancelling or answering with blanks keeps the current date. Only a text that cannot be read
    // as a date leads to the server's date below.
    if (!ok || resposta.trimmed().isEmpty())
        return;
    // The strict form is tried first, then the one that takes single digits, as in 5/3 before the
    // year. A day that does not exist, such as 31/02, fails both.
    QDate data = QDate::fromString(resposta.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        data = QDate::fromString(resposta.trimmed(), QStringLiteral("d/M/yyyy"));
    // An answer that is not a date brings the server's date back.
    if (!data.isValid())
        data = session::F_DataServidor(ctx_.conexao).date();
    ctx_.c.cxDateEditDataAbate->setDate(data);
}

void Comandos::TimerFocoAutomaticoTimer() {
    // One of the station's own dialogs (the message box, the login, the label dialogs, any
    // other modal box it opened) keeps the front.
    QWidget* modal = QApplication::activeModalWidget();
    // The station's own window may itself be the active modal one. That does not count as a dialog
    // in front, so it is still raised.
    if (modal && modal != &ctx_.janela)
        return;
    ctx_.janela.winId();  // the window handle exists once shown
    session::ForcaPrimeiroPlano(ctx_.janela.windowHandle());
}

}  // namespace korva::station
