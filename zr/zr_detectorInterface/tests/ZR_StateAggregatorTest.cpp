#include "ZR_StateAggregator.h"

#include <fstream>
#include <typeinfo>

#include "TestFiles.h"
#include "TestLog.h"
#include "ZR_LocationState.h"
#include "ZR_Utils.h"

namespace ZR {
namespace {

ZR_STATE_TAG(WordState);
using WordState = InheritedState<std::string, _WordState>;
ZR_STATE_TAG(CountState);
using CountState = NumericState<int, _CountState>;

TEST(StateAggregator, KeepsOneStateOfEachKindAndResetsItInPlace) {
    StateAggregator states;
    StateAggregator others;
    LocationState& location = states.get<LocationState>();
    location = ObjectLocation({1, 2}, {3, 4}, 5, Side::LEFT);
    states.get<WordState>() = "palm";
    states.get<CountState>() = 7;

    EXPECT_TRUE(states.get<LocationState>().isSet());
    EXPECT_EQ(states.get<CountState>(), 7);
    EXPECT_FALSE(others.get<LocationState>().isSet());

    states.reset();
    EXPECT_EQ(&states.get<LocationState>(), &location);
    EXPECT_EQ(toStr(location), "LocationState(" + toStr(ObjectLocation()) + ")");
    EXPECT_EQ(states.get<WordState>(), "");
    EXPECT_EQ(states.get<CountState>(), 0);
}

TEST(StateAggregator, PrintsStatesInTheOrderOfTheirKinds) {
    WordState::id();
    StateAggregator states;
    EXPECT_EQ(toStr(states), "StateAggregator()");
    states.get<CountState>() = 3;
    states.get<WordState>() = "a b";
    EXPECT_EQ(toStr(states), "StateAggregator(WordState(a b), CountState(3))");
}

TEST(StateAggregator, ReplacesTheDotFileWithAnEscapedTable) {
    const Testing::TempDirectory directory;
    const std::string path = directory.path("new/states.dot");
    StateAggregator states;
    states.saveToDot(path);
    StateAggregator::dotFile().open(directory.path("left open"));
    states.get<WordState>() = "f(a<b)\n&>";
    states.saveToDot(path);

    EXPECT_EQ(Testing::readFile(path),
              "digraph {\nrankdir=LR\nnode[fontname=\"monospace\"]\n\"" + toStr<void*>(&states) +
                  "\"[shape=plaintext label = <<table border=\"0\" cellspacing=\"0\">"
                  "<tr><td border=\"1\">WordState</td><td align=\"left\" border=\"1\">"
                  "f(a&lt;b)<br align=\"left\"/>&amp;&gt;<br align=\"left\"/></td></tr>\n"
                  "</table>>]\n}\n\n");
    EXPECT_TRUE(StateAggregator::dotFile().is_open());
    StateAggregator::dotFile().close();
    EXPECT_ASSERTION(states.saveToDot(directory.path()), "cannot open file ");
}

TEST(StateAggregator, GivesATypeNameOneSlotAndAKindOfAnUnnamedNamespaceItsOwn) {
    const int kind = StateAggregator::getId("N2ZR4KindE");
    EXPECT_EQ(StateAggregator::getId("N2ZR4KindE"), kind);
    EXPECT_NE(StateAggregator::getId("N2ZR5OtherE"), kind);
    EXPECT_NE(StateAggregator::getId("N2ZR12_GLOBAL__N_14KindE"),
              StateAggregator::getId("N2ZR12_GLOBAL__N_14KindE"));
    EXPECT_NE(WordState::id(), CountState::id());
    EXPECT_EQ(LocationState::id(), StateAggregator::getId(typeid(LocationState).name()));
}

// The last test of the file: it uses up the process's ids.
TEST(StateAggregator, WritesTheDotFileIntoAPipeThroughItsDescriptor) {
    StateAggregator states;
    Testing::PipeReader pipe;
    states.saveToDot(pipe.path());
    const std::string graph = pipe.received();
    EXPECT_EQ(graph.substr(0, 10), "digraph {\n");
    EXPECT_EQ(graph.substr(graph.size() - 3), "}\n\n");
}

TEST(StateAggregator, RefusesAHundredthKind) {
    StateAggregator states;
    states.get<CountState>() = 1;
    while (StateAggregator::getId() < 98) {
    }
    EXPECT_ASSERTION(StateAggregator::getId(), "100 >= 100\nExceeded limit");
    EXPECT_EQ(states.get<CountState>(), 1);
}

}  // namespace
}  // namespace ZR
