// Subscriptions to a dataset's changes end with whichever side goes first.
#include "data/ClientDataSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace korva::data {
namespace {

// Two posted records, filled before any test subscribes, so these appends and posts are not among
// the calls counted.
std::unique_ptr<ClientDataSet> lista() {
    auto cds = std::make_unique<ClientDataSet>();
    cds->addFieldDef("ID", FieldType::Int32);
    cds->open();
    for (int id : {1, 2}) {
        cds->append();
        cds->fieldByName("ID").setValue(id);
        cds->post();
    }
    return cds;
}

TEST(Subscription, EndsWhenResetDestroyedOrReplaced) {
    auto cds = lista();
    int chamadas = 0;
    Subscription a = cds->subscribe([&](DataSetChange) { ++chamadas; });
    cds->first();
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(a.active());
    a.reset();
    EXPECT_FALSE(a.active());
    cds->last();
    EXPECT_EQ(chamadas, 1);

    {
        Subscription b = cds->subscribe([&](DataSetChange) { ++chamadas; });
        // Had both b and c stayed subscribed, the first() below would bring the count to 3 instead
        // of 2.
        Subscription c = std::move(b);  // moved: one subscription, told once
        EXPECT_FALSE(b.active());
        cds->first();
        EXPECT_EQ(chamadas, 2);
        // Assigning over c ends its old subscription: last() adds 10 to 2, giving 12, where a
        // surviving old one would make it 13. Leaving the block then ends the new one too.
        c = cds->subscribe([&](DataSetChange) { chamadas += 10; });  // the earlier one ends
        cds->last();
        EXPECT_EQ(chamadas, 12);
    }
    cds->first();
    EXPECT_EQ(chamadas, 12);
}

TEST(Subscription, ADatasetDestroyedFirstTellsItsObserversOnceAndEndsTheirSubscriptions) {
    auto cds = lista();
    std::vector<DataSetChange> vistas;
    Subscription s = cds->subscribe([&](DataSetChange m) { vistas.push_back(m); });
    // The dataset goes while s is still held, so s must learn that it ended; resetting or moving
    // it afterwards must not reach the freed dataset.
    cds.reset();
    EXPECT_EQ(vistas, std::vector<DataSetChange>{DataSetChange::Destroyed});
    EXPECT_FALSE(s.active());
    s.reset();  // nothing left to touch
    Subscription movida = std::move(s);
    EXPECT_FALSE(movida.active());
}

TEST(Subscription, AnObserverWhoseSubscriptionEndedWhileOthersAreToldIsNotCalled) {
    auto cds = lista();
    // Held by pointer so that the first observer can destroy it in the middle of a notification.
    // The test relies on observers being told in the order they subscribed.
    auto segunda = std::make_unique<Subscription>();
    int chamadasDaSegunda = 0;
    // The first observer ends the second one's subscription (a widget deleting another).
    Subscription primeira = cds->subscribe([&](DataSetChange) { segunda.reset(); });
    *segunda = cds->subscribe([&](DataSetChange) { ++chamadasDaSegunda; });
    cds->last();
    EXPECT_EQ(chamadasDaSegunda, 0);
}

}  // namespace
}  // namespace korva::data
