// The port dialog of the graphics upload and its PORT.INI.
#include "support/ModalDriver.h"

#include "labels/PortaImpressao.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace korva::labels {
namespace {

// The marker tells a missing file from an empty one, which reads as an empty text.
QByteArray conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// The file is written in an inner block so that it is closed and on disk before the dialog reads
// it. The blanks around COM2 are not part of the port offered.
TEST(PortaImpressao, OffersTheStoredPortAndRefusesAnEmptyOne) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("PORT.INI");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[PORTA]    COM2   ");
    }
    TF_PortaImpressao7 dialogo(nullptr, ini);
    EXPECT_EQ(dialogo.windowTitle(), QString::fromUtf8("Porta Impressão"));
    EXPECT_EQ(dialogo.GroupBox1->title(), "Porta");
    EXPECT_EQ(dialogo.cmbPorta->count(), 10);
    EXPECT_EQ(dialogo.cmbPorta->itemText(1), "TSPRN");
    EXPECT_EQ(dialogo.B_OK->text(), "&OK");
    dialogo.show();
    EXPECT_EQ(dialogo.porta(), "COM2");

    dialogo.cmbPorta->setEditText("");
    // Set up before the click, which does not return while the message box is open. The refusal
    // must leave both the dialog and the file as they were.
    test::ModalDriver driver([](QWidget* w) { test::ModalDriver::pressButton(w, "OK"); });
    dialogo.B_OK->click();
    EXPECT_EQ(driver.seen(), QStringList({QString::fromUtf8("A porta de impressão não foi selecionada!")}));
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(conteudo(ini), "[PORTA]    COM2   ");

    // A port may be typed without being in the list. OK rewrites the whole file with a single
    // blank after [PORTA].
    dialogo.cmbPorta->setEditText("/dev/usb/lp1");
    dialogo.B_OK->click();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(conteudo(ini), "[PORTA] /dev/usb/lp1");
}

// A missing file is no error: the port starts empty, and OK creates the file with the chosen
// entry, LPT1 at index 2.
TEST(PortaImpressao, WithoutAFileTheListStartsEmptyAndOkWritesIt) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("PORT.INI");
    TF_PortaImpressao7 dialogo(nullptr, ini);
    dialogo.show();
    EXPECT_EQ(dialogo.porta(), "");
    dialogo.cmbPorta->setCurrentIndex(2);
    dialogo.B_OK->click();
    EXPECT_EQ(conteudo(ini), "[PORTA] LPT1");
}

}  // namespace
}  // namespace korva::labels
