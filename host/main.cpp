// korva-host: stands in for the ERP host. Loads the module, hands it the connection settings,
// optionally sets the company, opens the station (modal or not) and calls LibExit before exiting.
//
// With --respostas FILE it also plays the operator at the boxes the station shows: each line of
// the file is "PATTERN => BUTTON"; a modal window on screen whose visible texts (its labels and its
// title, one a line) match the pattern (a regular expression) has the button of that caption
// ("&" left out) pressed, by the first line that matches. A window no line matches waits as it
// would for an operator. Each answer is said on stderr ("korva-host: resposta ...").
// "PATTERN => [ITEM, ITEM] BUTTON" first ticks those entries in the window's check lists (a
// drop-down whose entries can be ticked, as the reason dialog's), each named by its text as the
// closed list shows it, then presses the button; an entry the window does not offer leaves it
// waiting, as an operator who cannot find the reason would.

#include "ambiente/PastaExecucao.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace {

std::string gLastError;

using DBSyncXEFn = void (*)(void*, void*, const char*);
using SetEmpresaFn = void (*)(double);
using ExClassificacaoFn = void (*)(void*, unsigned int);
using LibExitFn = void (*)();

int fail(int code, const QString& message) {
    QTextStream(stderr) << "korva-host: " << message << '\n';
    return code;
}

template <typename T>
T symbol(void* module, const char* name) {
    return reinterpret_cast<T>(dlsym(module, name));
}

// The module beside the program (the build tree), else where the install rules put it,
// relative to the program's folder (/usr/bin -> /usr/lib/korva in the package).
QString defaultModulePath() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral("libkorva_classificacao.so");
    const QString beside = programDir.filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(programDir.filePath(QStringLiteral(KORVA_MODULE_DIR_FROM_BIN "/") + name));
}

struct Resposta {
    QRegularExpression padrao;
    QString botao;
    QStringList marcar;  // check-list entries ticked before the button is pressed
};

// "[ITEM, ITEM] BUTTON": the entries to tick and the button; false when the brackets do not close.
bool lerAcao(const QString& acao, Resposta& r) {
    if (!acao.startsWith(u'[')) {
        r.botao = acao;
        return true;
    }
    const qsizetype fim = acao.indexOf(u']');
    if (fim < 0)
        return false;
    for (const QString& item : acao.mid(1, fim - 1).split(u',', Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            r.marcar << item.trimmed();
    r.botao = acao.mid(fim + 1).trimmed();
    return !r.marcar.isEmpty();
}

// The lines of a --respostas file; false with a line that is not "PATTERN => BUTTON".
bool lerRespostas(const QString& caminho, QList<Resposta>& respostas, QString& erro) {
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly)) {
        erro = file.errorString();
        return false;
    }
    int numero = 0;
    for (const QByteArray& bruta : file.readAll().split('\n')) {
        ++numero;
        const QString linha = QString::fromUtf8(bruta).trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const qsizetype seta = linha.lastIndexOf(QLatin1String("=>"));
        Resposta r{QRegularExpression(seta > 0 ? linha.left(seta).trimmed() : QString()), {}, {}};
        if (seta <= 0 || !lerAcao(linha.mid(seta + 2).trimmed(), r) || r.botao.isEmpty() ||
            !r.padrao.isValid()) {
            erro = QStringLiteral("linha %1 não é \"PADRÃO => [ITEM, ...] BOTÃO\"").arg(numero);
            return false;
        }
        respostas << r;
    }
    return true;
}

QString semAtalho(QString texto) {
    return texto.remove(QLatin1Char('&'));
}

// Ticks each named entry in the window's check lists; false when one of them is offered nowhere.
bool marcarItens(QWidget* janela, const QStringList& itens) {
    for (const QString& item : itens) {
        bool achou = false;
        for (QComboBox* lista : janela->findChildren<QComboBox*>()) {
            if (!lista->isVisibleTo(janela))
                continue;
            QAbstractItemModel* modelo = lista->model();
            for (int i = 0; i < modelo->rowCount() && !achou; ++i) {
                const QModelIndex indice = modelo->index(i, lista->modelColumn());
                if ((modelo->flags(indice) & Qt::ItemIsUserCheckable) && lista->itemText(i) == item)
                    achou = modelo->setData(indice, Qt::Checked, Qt::CheckStateRole);
            }
            if (achou)
                break;
        }
        if (!achou)
            return false;
    }
    return true;
}

// Presses the button the first matching line names on the modal window on screen, if any.
void responder(const QList<Resposta>& respostas) {
    QWidget* janela = QApplication::activeModalWidget();
    if (!janela || !janela->isVisible())
        return;
    QStringList textos{janela->windowTitle()};
    for (const QLabel* l : janela->findChildren<QLabel*>())
        if (l->isVisibleTo(janela) && !l->text().isEmpty())
            textos << l->text();
    const QString texto = textos.join(QLatin1Char('\n'));
    for (const Resposta& r : respostas) {
        if (!r.padrao.match(texto).hasMatch())
            continue;
        for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
            if (b->isVisibleTo(janela) && b->isEnabled() && semAtalho(b->text()) == r.botao) {
                if (!marcarItens(janela, r.marcar))
                    return;
                QTextStream(stderr) << "korva-host: resposta "
                                    << (r.marcar.isEmpty()
                                            ? QString()
                                            : QLatin1Char('[') + r.marcar.join(QLatin1String(", ")) +
                                                  QLatin1String("] "))
                                    << r.botao << ": "
                                    << QString(texto).replace(QLatin1Char('\n'), QLatin1String(" | "))
                                    << '\n';
                b->click();
                return;
            }
        }
        return;  // the line matched, its button is not there: the window waits
    }
}

}  // namespace

// The module reports a failed entry point here, with the database's own text.
extern "C" __attribute__((visibility("default"))) void korva_host_error(const char* entryPoint,
                                                                        const char* message) {
    gLastError = std::string(entryPoint) + ": " + message;
}

int main(int argc, char** argv) {
    // The help opens no window: it must print on a machine without a display too.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all")
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // A runtime folder of its own, so Qt does not warn of a missing one on every start.
    korva::ambiente::prepararPastaExecucao();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korva-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Abre a estação de classificação final."));
    parser.addHelpOption();
    const QString moduleDefault = defaultModulePath();
    parser.addOption({QStringLiteral("module"),
                      QStringLiteral("Caminho do módulo (padrão: %1).").arg(moduleDefault),
                      QStringLiteral("path"), moduleDefault});
    parser.addOption({QStringLiteral("settings"),
                      QStringLiteral("Arquivo com o texto de conexão (\"-\" para a entrada padrão)."),
                      QStringLiteral("file"), QStringLiteral("-")});
    parser.addOption({QStringLiteral("company"), QStringLiteral("Empresa a definir após conectar."),
                      QStringLiteral("code")});
    parser.addOption({QStringLiteral("non-modal"), QStringLiteral("Abre a estação sem ser modal.")});
    parser.addOption(
        {QStringLiteral("respostas"),
         QStringLiteral("Arquivo de respostas às janelas modais, uma linha \"PADRÃO => [ITEM, ...] BOTÃO\" "
                        "cada (para testes e demonstrações)."),
         QStringLiteral("file")});
    parser.process(app);

    QList<Resposta> respostas;
    QTimer operador;
    if (parser.isSet(QStringLiteral("respostas"))) {
        QString erro;
        if (!lerRespostas(parser.value(QStringLiteral("respostas")), respostas, erro))
            return fail(2, QStringLiteral("não foi possível ler as respostas de %1: %2")
                               .arg(parser.value(QStringLiteral("respostas")), erro));
        QObject::connect(&operador, &QTimer::timeout, [&respostas] { responder(respostas); });
        operador.start(20);
    }

    QFile settingsFile;
    const QString settingsPath = parser.value(QStringLiteral("settings"));
    const bool opened = settingsPath == QLatin1String("-") ? settingsFile.open(stdin, QIODevice::ReadOnly)
                                                           : (settingsFile.setFileName(settingsPath),
                                                              settingsFile.open(QIODevice::ReadOnly));
    if (!opened)
        return fail(2, QStringLiteral("não foi possível ler as configurações de %1: %2")
                           .arg(settingsPath, settingsFile.errorString()));
    const QByteArray settings = settingsFile.readAll();

    const QString modulePath = parser.value(QStringLiteral("module"));
    void* module = dlopen(QFile::encodeName(modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return fail(3, QStringLiteral("não foi possível carregar o módulo %1: %2")
                           .arg(modulePath, QString::fromLocal8Bit(dlerror())));
    auto dbSync = symbol<DBSyncXEFn>(module, "DBSyncXE");
    auto setEmpresa = symbol<SetEmpresaFn>(module, "SetEmpresa");
    auto abrir = symbol<ExClassificacaoFn>(module, "Ex_F_ClassificacaoFinal");
    auto libExit = symbol<LibExitFn>(module, "LibExit");
    if (!dbSync || !setEmpresa || !abrir || !libExit)
        return fail(3, QStringLiteral("o módulo %1 não tem os pontos de entrada esperados").arg(modulePath));

    int status = 0;
    dbSync(nullptr, nullptr, settings.constData());
    if (!gLastError.empty()) {
        status = fail(4, QStringLiteral("falha ao conectar: %1").arg(QString::fromStdString(gLastError)));
    } else {
        if (parser.isSet(QStringLiteral("company"))) {
            setEmpresa(parser.value(QStringLiteral("company")).toDouble());
        }
        if (gLastError.empty()) {
            const bool modal = !parser.isSet(QStringLiteral("non-modal"));
            abrir(nullptr, modal ? 1u : 0u);
            if (gLastError.empty() && !modal)
                QApplication::exec();  // until the last station window closes
        }
        if (!gLastError.empty())
            status = fail(5, QString::fromStdString(gLastError));
    }
    libExit();
    dlclose(module);
    return status;
}
