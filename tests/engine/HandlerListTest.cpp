/*
 * Checks what happens when handlers add or remove handlers in the middle of a raise: a removal
 * counts at once, an addition only from the next raise.
 */
#include "engine/core/HandlerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HandlerList, HandlersChangedDuringARaiseCountFromTheirChange) {
    Engine::HandlerList<int> list;
    std::vector<std::string> calls;
    Engine::HandlerList<int>::HandlerId second = 0;
    Engine::HandlerList<int>::HandlerId self = 0;
    list.Add([&](int n) {
        calls.push_back("first " + std::to_string(n));
        list.Remove(second);  // not called any more, this time either
        list.Add([&](int m) { calls.push_back("added " + std::to_string(m)); });
    });
    second = list.Add([&](int n) { calls.push_back("second " + std::to_string(n)); });
    self = list.Add([&](int n) {
        calls.push_back("self " + std::to_string(n));
        list.Remove(self);  // safe while it runs
    });
    list.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "self 1"}));
    calls.clear();
    // The first handler again adds a copy and removes an id already gone; only the copy from the
    // first raise is called.
    list.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "added 2"}));
    EXPECT_FALSE(list.empty());
}

}  // namespace
