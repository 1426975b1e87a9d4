// The module as a host sees it: loaded with dlopen, driven through its C entry points, and
// reporting failures through the host's error hook instead of throwing across the boundary.
#include "support/TestDatabase.h"

#include <dlfcn.h>

#include <string>

namespace {
// The last failure reported through the hook. SetUp clears both, so an empty gMessage means that
// no call in the test has failed so far.
std::string gEntry;
std::string gMessage;
}  // namespace

// C linkage and default visibility keep the symbol findable by its plain name from the loaded
// module. The texts are copied, so they need not outlive the call.
extern "C" __attribute__((visibility("default"))) void korva_host_error(const char* entryPoint,
                                                                        const char* message) {
    gEntry = entryPoint;
    gMessage = message;
}

namespace korva::module {
namespace {

class ExportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gEntry.clear();
        gMessage.clear();
        // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
        // keeps the module's symbols reachable only through this handle.
        handle_ = dlopen(KORVA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    // Runs even when the assertion in SetUp fails, hence the check for null.
    void TearDown() override {
        if (handle_)
            dlclose(handle_);
    }
    // T must match the exported signature exactly, as nothing checks the cast. An unknown name
    // gives a null pointer.
    template <typename T>
    T entry(const char* name) {
        return reinterpret_cast<T>(dlsym(handle_, name));
    }
    void* handle_ = nullptr;
};

TEST_F(ExportsTest, ResolvesTheFourEntryPoints) {
    for (const char* name : {"DBSyncXE", "SetEmpresa", "Ex_F_ClassificacaoFinal", "LibExit"})
        EXPECT_NE(dlsym(handle_, name), nullptr) << name;
    EXPECT_EQ(dlsym(handle_, "_ZN5korva6module6ModuloC1Ev"), nullptr);  // internals stay hidden
}

TEST_F(ExportsTest, FailuresReachTheHostHookWithTheDriverText) {
    auto dbSync = entry<void (*)(void*, void*, const char*)>("DBSyncXE");
    auto libExit = entry<void (*)()>("LibExit");
    // The entry point returns nothing, so the hook is the only sign of failure. The database name
    // in the message shows that the driver's own text came through.
    dbSync(nullptr, nullptr, "SERVER NAME=dbname=banco_que_nao_existe\r\nROLE PASSWORD=X");
    EXPECT_EQ(gEntry, "DBSyncXE");
    EXPECT_NE(gMessage.find("banco_que_nao_existe"), std::string::npos) << gMessage;
    libExit();
}

TEST_F(ExportsTest, ConnectsAndSetsTheCompanyThroughTheEntryPoints) {
    test::ScratchDatabase database;
    auto dbSync = entry<void (*)(void*, void*, const char*)>("DBSyncXE");
    auto setEmpresa = entry<void (*)(double)>("SetEmpresa");
    auto libExit = entry<void (*)()>("LibExit");
    // Plain LF separates the settings here and CR LF in the test above; both are accepted.
    const QByteArray text = QStringLiteral("SERVER NAME=%1\nROLE PASSWORD=%2\nDEFAULT COMPANY=5")
                                .arg(database.settings().server, test::testRolePassword())
                                .toUtf8();
    dbSync(nullptr, nullptr, text.constData());
    EXPECT_EQ(gMessage, "");
    setEmpresa(9);
    EXPECT_EQ(gMessage, "");
    libExit();
    EXPECT_EQ(gMessage, "");
}

}  // namespace
}  // namespace korva::module
