/*
 * Checks the life cycle of components made through CreateComponent: construction, the
 * AfterConstruction call, ownership and destruction. A logging component adds a line to one shared
 * global log at its constructor, AfterConstruction and destructor, and the tests compare that log
 * with the expected order. The log outlives a test, so each test clears it before creating
 * anything.
 */
#include "platform/object/Component.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kestro::TComponent;

std::vector<std::string> gLog;

class TLogged : public TComponent {
public:
    TLogged(TComponent* aOwner, std::string name, bool failAfter = false)
        : TComponent(aOwner), fName(std::move(name)), fFailAfter(failAfter) {
        gLog.push_back("construct " + fName);
    }
    ~TLogged() override { gLog.push_back("destroy " + fName); }
    void AfterConstruction() override {
        gLog.push_back("after " + fName);
        if (fFailAfter) throw std::runtime_error("after construction failed");
    }

private:
    std::string fName;
    bool fFailAfter;
};

class TDerived : public TLogged {
public:
    TDerived(TComponent* aOwner, std::string name) : TLogged(aOwner, name) { gLog.push_back("construct derived"); }
};

TEST(Component, AfterConstructionRunsOnceTheOutermostConstructorHasFinished) {
    gLog.clear();
    auto component = Kestro::CreateComponent<TDerived>(nullptr, "a");
    EXPECT_EQ(gLog, (std::vector<std::string>{"construct a", "construct derived", "after a"}));
    EXPECT_EQ(component->Owner(), nullptr);
}

TEST(Component, OwnerDestroysWhatItOwnsNewestFirst) {
    gLog.clear();
    {
        auto owner = Kestro::CreateComponent<TLogged>(nullptr, "owner");
        auto& first = Kestro::CreateComponent<TLogged>(*owner, "first");
        Kestro::CreateComponent<TLogged>(*owner, "second");
        EXPECT_EQ(first.Owner(), owner.get());
        EXPECT_EQ(owner->ComponentCount(), 2u);
        EXPECT_EQ(&owner->Components(0), &first);
        // Drops the construction lines, so the comparison after the block sees destruction alone.
        gLog.clear();
    }
    // The body of ~TLogged logs before the TComponent part is destroyed, so the owner's line
    // precedes those of its children.
    EXPECT_EQ(gLog, (std::vector<std::string>{"destroy owner", "destroy second", "destroy first"}));
}

TEST(Component, AFailedAfterConstructionDestroysTheComponentAndLeavesTheOwner) {
    gLog.clear();
    auto owner = Kestro::CreateComponent<TLogged>(nullptr, "owner");
    EXPECT_THROW(Kestro::CreateComponent<TLogged>(*owner, "bad", true), std::runtime_error);
    EXPECT_EQ(owner->ComponentCount(), 0u);
    // The constructors had finished when AfterConstruction threw, so the destructor runs and logs.
    EXPECT_EQ(gLog.back(), "destroy bad");
}

}  // namespace
