// Where objects live: one size's objects handed out side by side in the order they are made,
// memory given back handed out again, every object aligned, and a scene's soldiers' brains next
// to one another.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Pool.h"

namespace {

/// Takes what waits given back of `size`, so what is made next comes from new memory in order:
/// the tests before this one in the same process have given back memory of every size.
struct Drained {
    std::size_t size;
    std::vector<void*> held;
    explicit Drained(std::size_t bytes) : size(bytes) {
        while (eng::pool::spare(size) > 0)
            held.push_back(eng::pool::take(size));
    }
    ~Drained() {
        for (void* p : held)
            eng::pool::give(p, size);
    }
};

TEST(Pool, OneSizeComesInOrderAlignedAndGivenBackMemoryIsUsedAgain) {
    if (!eng::pool::pooled()) GTEST_SKIP() << "this build gives every object its own heap block";
    const Drained drained(40);
    std::vector<char*> made;
    for (int i = 0; i < 50; ++i)
        made.push_back(static_cast<char*>(eng::pool::take(40)));
    int nextToLast = 0;
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(made[i]) % 16, 0u);
        if (i > 0 && made[i] == made[i - 1] + 48) ++nextToLast;
    }
    EXPECT_GE(nextToLast, 48) << "objects of one size are not kept together";
    eng::pool::give(made[7], 40);
    EXPECT_EQ(eng::pool::take(33), made[7]) << "sizes that round alike share the memory given back";
    std::set<char*> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.size(), made.size());
    for (char* p : made)
        eng::pool::give(p, 40);
    // Too big to keep together: from the general heap, and given back there.
    void* big = eng::pool::take(100000);
    ASSERT_NE(big, nullptr);
    eng::pool::give(big, 100000);
}

struct Brain : eng::Behaviour {
    double state[5] = {};
};
struct Legs : eng::Behaviour {
    double state[40] = {};
};

TEST(Pool, ASoldiersPartsMadeInTurnKeepEachKindTogether) {
    if (!eng::pool::pooled()) GTEST_SKIP() << "this build gives every object its own heap block";
    const Drained brainsSize(sizeof(Brain)), legsSize(sizeof(Legs));
    // As a crowd is built: each soldier's brain, its legs and its name, one soldier after another.
    std::vector<std::unique_ptr<eng::Component>> parts;
    std::vector<std::unique_ptr<std::string>> names;
    std::vector<Brain*> brains;
    for (int i = 0; i < 64; ++i) {
        brains.push_back(new Brain);
        parts.emplace_back(brains.back());
        parts.emplace_back(new Legs);
        names.push_back(std::make_unique<std::string>(100, 'x'));
    }
    int together = 0;
    for (size_t i = 1; i < brains.size(); ++i)
        if (reinterpret_cast<char*>(brains[i]) - reinterpret_cast<char*>(brains[i - 1]) ==
            static_cast<std::ptrdiff_t>((sizeof(Brain) + 15) / 16 * 16))
            ++together;
    EXPECT_GE(together, 56) << "a crowd's behaviours are scattered over the heap";
}

} // namespace
