// The programs' runtime folder: made private where XDG_RUNTIME_DIR is missing, never taken from
// someone else.
#include "ambiente/PastaExecucao.h"

#include "support/VariavelTemporaria.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace korva::ambiente {
namespace {

// Member order matters: tmp_ is built first because tmpdir_ takes its path.
class PastaExecucaoTest : public ::testing::Test {
  protected:
    QTemporaryDir tmp_;
    test::VariavelTemporaria tmpdir_{"TMPDIR", tmp_.path().toLocal8Bit()};
    test::VariavelTemporaria runtime_{"XDG_RUNTIME_DIR", QByteArray()};

    // The name carries the effective user id: user 1000 gets a folder ending in
    // /korva-runtime-1000.
    QByteArray esperada() const {
        return tmp_.path().toLocal8Bit() + "/korva-runtime-" + QByteArray::number(::geteuid());
    }
    // lstat describes a link itself and not its target. The mask also keeps the setuid, setgid and
    // sticky bits, so a comparison with 0700 fails if one of them is set. A missing path gives 0.
    static mode_t modo(const QByteArray& caminho) {
        struct stat st {};
        return ::lstat(caminho.constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

TEST_F(PastaExecucaoTest, WithoutOneAPrivateFolderIsMadeAndSet) {
    ASSERT_TRUE(tmp_.isValid());
    EXPECT_EQ(prepararPastaExecucao(), esperada());
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), esperada());
    EXPECT_EQ(modo(esperada()), mode_t(0700));
    // A second program of the same user takes the same folder.
    qunsetenv("XDG_RUNTIME_DIR");
    // The folder exists by now, so this call has to accept it as it stands instead of failing on
    // creation.
    EXPECT_EQ(prepararPastaExecucao(), esperada());
}

TEST_F(PastaExecucaoTest, ATrailingSlashOfTmpdirIsLeftOut) {
    // Two slashes, while the expected path has none: both must be dropped.
    test::VariavelTemporaria barra("TMPDIR", tmp_.path().toLocal8Bit() + "//");
    EXPECT_EQ(prepararPastaExecucao(), esperada());
}

TEST_F(PastaExecucaoTest, OneSetAlreadyIsKept) {
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    // An empty answer means no folder was chosen here; the existence check below confirms that
    // none was made on the side.
    EXPECT_TRUE(prepararPastaExecucao().isEmpty());
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/4242"));
    EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(esperada())));
}

TEST_F(PastaExecucaoTest, AFolderOfOursOpenToOthersIsNarrowed) {
    ASSERT_EQ(::mkdir(esperada().constData(), 0755), 0);
    // mkdir's mode is reduced by the umask, so chmod is needed to get exactly 0777.
    ASSERT_EQ(::chmod(esperada().constData(), 0777), 0);
    EXPECT_EQ(prepararPastaExecucao(), esperada());
    EXPECT_EQ(modo(esperada()), mode_t(0700));
}

TEST_F(PastaExecucaoTest, AFileOrALinkInItsPlaceIsNotTaken) {
    QFile arquivo(QString::fromLocal8Bit(esperada()));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_TRUE(prepararPastaExecucao().isEmpty());
    EXPECT_TRUE(qgetenv("XDG_RUNTIME_DIR").isEmpty());
    ASSERT_TRUE(arquivo.remove());

    // A link to a folder of ours, as someone could leave in a shared /tmp.
    const QByteArray alvo = tmp_.path().toLocal8Bit() + "/alvo";
    ASSERT_EQ(::mkdir(alvo.constData(), 0777), 0);
    ASSERT_EQ(::chmod(alvo.constData(), 0777), 0);
    ASSERT_EQ(::symlink(alvo.constData(), esperada().constData()), 0);
    EXPECT_TRUE(prepararPastaExecucao().isEmpty());
    EXPECT_TRUE(qgetenv("XDG_RUNTIME_DIR").isEmpty());
    // chmod follows links, so narrowing the folder through the link would turn the target's 0777
    // into 0700.
    EXPECT_EQ(modo(alvo), mode_t(0777)) << "the link's target was narrowed";
}

TEST_F(PastaExecucaoTest, AFolderOfAnotherUserIsNotTaken) {
    // Giving a folder away with chown needs root, so the case is skipped for ordinary users.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a folder of another user's";
    ASSERT_EQ(::mkdir(esperada().constData(), 0777), 0);
    ASSERT_EQ(::chmod(esperada().constData(), 0777), 0);
    ASSERT_EQ(::chown(esperada().constData(), 65534, 65534), 0);
    EXPECT_TRUE(prepararPastaExecucao().isEmpty());
    EXPECT_TRUE(qgetenv("XDG_RUNTIME_DIR").isEmpty());
    // Root could change this mode, so an unchanged 0777 shows that the folder was left alone and
    // not merely refused.
    EXPECT_EQ(modo(esperada()), mode_t(0777));
}

TEST_F(PastaExecucaoTest, AFolderThatCannotBeMadeLeavesItUnset) {
    // The parent levels are missing too. The expected outcome is an empty answer and an unset
    // variable, not an exception.
    test::VariavelTemporaria semPasta("TMPDIR", tmp_.path().toLocal8Bit() + "/nao/existe");
    EXPECT_TRUE(prepararPastaExecucao().isEmpty());
    EXPECT_TRUE(qgetenv("XDG_RUNTIME_DIR").isEmpty());
}

}  // namespace
}  // namespace korva::ambiente
