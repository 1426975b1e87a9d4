// The station's database session is ended with pg_terminate_backend at each chosen point of a
// recording, three times in a row; the fourth try records the half.
#include "QuedaNaGravacaoFixture.h"

namespace korva::station::test {
namespace {

TEST_P(QuedaNaGravacaoTest, NothingOfTheRunIsLeftAndTheNextTryRecordsIt) {
    quebrarEVoltar();
}

INSTANTIATE_TEST_SUITE_P(Pontos, QuedaNaGravacaoTest,
                         ::testing::Values(Queda{"as_the_record_is_posted", Ponto::AoPostar},
                                           Queda{"after_the_record_update", Ponto::DepoisDoRegistro},
                                           Queda{"inside_the_reason_dialog", Ponto::NoMotivo},
                                           Queda{"just_before_the_commit", Ponto::AntesDoCommit}),
                         [](const ::testing::TestParamInfo<Queda>& caso) {
                             return std::string(caso.param.nome);
                         });

}  // namespace
}  // namespace korva::station::test
