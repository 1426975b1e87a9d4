#pragma once
// The controls of the classification screen, named as the plant's documentation and its
// operators name them. The window builds them (montarControles) and owns them through Qt's
// parent chain; the station's concerns reach them through the shared context.

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;
class QToolButton;
class QWidget;

namespace korva::forms {
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBComboBox;
class TCF_Single_Form7;
}  // namespace korva::forms

namespace korva::station {

struct ControlesTela {
    // ---- tool bar (B_Sair comes from the base window)
    QToolButton* B_Grava = nullptr;           // "<F9> &Grava e Imprime"
    QToolButton* B_Porta = nullptr;           // "&Configurar"
    QLabel* ComLed1 = nullptr;                // reader lamp
    QToolButton* B_UltimaEtiqueta = nullptr;  // "&Última Etiqueta"
    QToolButton* B_EtiquetaBranco = nullptr;  // "Etiqueta em &Branco"
    QToolButton* B_SegundaVia = nullptr;      // "Segunda &Via"
    QToolButton* bEstorno = nullptr;          // "Estornar"
    QToolButton* B_CarregarGRF = nullptr;     // "Carregar GRF"
    // "Rastreabilidade: N envios pendentes" while sends have been owed for long; empty otherwise
    QLabel* lblRastreabilidade = nullptr;

    // ---- the status strip, under both columns: the last half recorded and what became of it,
    //      and how many halves this screen recorded today
    QFrame* pnlSituacao = nullptr;
    QLabel* lblSituacao = nullptr;
    QLabel* lblContagem = nullptr;

    // ---- centre: badge, reading mode, pick fields
    QLabel* lblCracha = nullptr;  // "<F3> Crachá Identificador"
    QLineEdit* EditCracha = nullptr;
    QCheckBox* CheckBoxManual = nullptr;    // "<F2> Manual"
    QCheckBox* CheckBoxEtiqueta = nullptr;  // "<F4> Impressão Automática"

    QLabel* lblGenero = nullptr;  // "<F5> Gênero" or "Gênero"
    forms::DBEdit* DBEditEspecie = nullptr;
    forms::DBLookupComboBox* DBLookupComboBox1 = nullptr;  // species
    QLabel* lblDestino = nullptr;                          // "<F6> Destino"
    forms::DBEdit* DBEditTipificacao = nullptr;
    forms::DBLookupComboBox* DBLookupComboBox2 = nullptr;  // destination typification
    QLabel* lblTipificacao = nullptr;                      // "<F7> Tipificação"
    forms::DBEdit* DBEdiTipificacaoCarcaca = nullptr;
    forms::DBLookupComboBox* DBLookupComboBox4 = nullptr;  // carcass typification
    QLabel* lblQualidade = nullptr;                        // "<F8> Qualidade"
    forms::DBEdit* DBEditQualidade = nullptr;
    forms::DBLookupComboBox* DBLookupComboBox3 = nullptr;  // quality
    QLabel* lblEnderecamento = nullptr;                    // "<F11> Endereçamento"
    forms::DBEdit* DBEditEnderecamento = nullptr;
    forms::DBLookupComboBox* DBLookupComboBox5 = nullptr;  // storage address

    QGroupBox* GroupBoxLote = nullptr;  // "Lote"
    forms::DBEdit* DBEditSequencia = nullptr;
    forms::DBEdit* DBEditNumeroLote = nullptr;
    QGroupBox* GroupBoxSequencial = nullptr;  // "Sequencial Abate"
    forms::DBEdit* DBEditSequenciaAbate = nullptr;
    QGroupBox* GroupBox3 = nullptr;  // "Câmara:"
    forms::DBEdit* DBEditCapacidade = nullptr;
    forms::DBEdit* DBEditEnderecado = nullptr;
    forms::DBEdit* DBEditRestante = nullptr;
    forms::DBEdit* DBEditCamara = nullptr;

    QWidget* pnlEtiquetas = nullptr;
    QLabel* lblEtiquetas = nullptr;  // "Gerando Etiquetas"
    QProgressBar* Gauge1 = nullptr;

    // ---- centre, lower
    QDateEdit* cxDateEditDataAbate = nullptr;  // "Data do Abate"
    QLabel* lblImpressora = nullptr;           // "Impressão Simultânea" / "Impressora"
    forms::DBComboBox* cmbPorta1 = nullptr;
    forms::DBComboBox* cmbPorta2 = nullptr;
    QLabel* lblTerminal = nullptr;   // "Classificação Final" / "Classificação DIF"
    QWidget* pnlInferior = nullptr;  // everything below the age panel moves down with it

    // ---- age panel
    QWidget* pnlIdade = nullptr;
    QLabel* lblIdade = nullptr;  // "<F10> Idade Faixa"
    forms::DBEdit* edtIdade = nullptr;
    forms::DBLookupComboBox* cmbIdade = nullptr;

    // ---- per-lot panel
    QWidget* pnlLote = nullptr;
    forms::DBGrid* gridClassificados = nullptr;  // "Classificado"
    forms::DBGrid* gridAClassificar = nullptr;   // "A Classificar"

    // ---- last sequence
    QGroupBox* GroupBoxUltimaSequencia = nullptr;  // "Última Sequência Classificada"
    forms::DBEdit* DBEditUltimaSequencia = nullptr;

    // ---- right column
    QWidget* pnlDireita = nullptr;
    QWidget* pnlOcorrenciasQualidades = nullptr;  // "Ocorrências Qualidade"
    QLabel* lblTituloOcorrencias = nullptr;
    QLabel* lblBanda = nullptr;  // "<F12>Banda"
    QComboBox* cmbBanda = nullptr;
    QLabel* lblOcorrencia = nullptr;  // "<ALT+F12>Ocorrência"
    forms::DBLookupComboBox* cmbOcorrencia = nullptr;
    QToolButton* btnAdicionarOcorrencia = nullptr;  // "+"
    QToolButton* btnExcluirOcorrencia = nullptr;    // "-"
    forms::DBGrid* gridOcorrenciaQualidade = nullptr;
    QWidget* pnlCarcacasClassificadas = nullptr;  // "Carcaças Classificadas"
    forms::DBGrid* gridCarcacasClassificadas = nullptr;

    // ---- timers
    QTimer* TimerClassificados = nullptr;   // 5000 ms, classified-list refresh
    QTimer* TimerFocoAutomatico = nullptr;  // 1000 ms, keep in front
    QTimer* TimerLeitorUSB = nullptr;       // 680 ms, empties an incomplete keyboard reading
};

// Builds the controls into the window's tool bar and body. The widths of the two columns are
// kLarguraCentro and kLarguraDireita; the right column can be hidden whole.
void montarControles(forms::TCF_Single_Form7& janela, ControlesTela& c);

inline constexpr int kLarguraCentro = 700;
inline constexpr int kLarguraDireita = 330;
inline constexpr int kAlturaComEndereco = 616;
inline constexpr int kAlturaSemEndereco = 524;
// The status strip adds its own height to both.
inline constexpr int kAlturaFaixaSituacao = 48;

}  // namespace korva::station
