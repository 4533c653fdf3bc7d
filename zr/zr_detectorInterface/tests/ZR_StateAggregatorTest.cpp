/*
 * Tests how kinds of states get their slots and how an aggregator stores, prints and saves its
 * states. Slots belong to the process, not to one aggregator: a slot once taken is never given
 * back, so the tests share a limited supply and their order matters. Kinds that several files can
 * name are found by the text of their type, in the spelling of either compiler, while kinds of an
 * unnamed namespace get slots of their own. The race between threads runs in forked children,
 * which leaves the slots of this process untouched.
 */
#include "ZR_StateAggregator.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "TestLog.h"
#include "ZR_LocationState.h"
#include "ZR_Utils.h"

namespace ZR {

// Kinds that another file could name too, so that they find their slots by their names.
namespace StateKinds {

ZR_STATE_TAG(SharedState);
using SharedState = NumericState<float, _SharedState>;

/// No other test names these.
template <int N>
struct NumberedTag {
    // The same for every N, so only the type tells these kinds apart.
    static constexpr const char* NAME = "NumberedState";
};
template <int N>
using NumberedState = NumericState<int, NumberedTag<N>>;

}  // namespace StateKinds

namespace {

/// Its value type belongs to this file.
using FileValueState = InheritedState<std::vector<struct FileValue>, StateKinds::_SharedState>;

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
    // The slot is common to both aggregators, but the state in it is not.
    EXPECT_FALSE(others.get<LocationState>().isSet());

    states.reset();
    // A reset must not replace the object, since callers keep references such as `location`.
    EXPECT_EQ(&states.get<LocationState>(), &location);
    EXPECT_EQ(toStr(location), "LocationState(" + toStr(ObjectLocation()) + ")");
    EXPECT_EQ(states.get<WordState>(), "");
    EXPECT_EQ(states.get<CountState>(), 0);
}

TEST(StateAggregator, PrintsStatesInTheOrderOfTheirKinds) {
    // Takes the slot of WordState before that of CountState, also when this test runs alone. The
    // states are then created the other way round, to show that the slot decides the order.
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
    // Creates the missing directory `new`; the second save has to replace this file, not add to
    // it.
    states.saveToDot(path);
    // The stream is shared by the whole process; saving to a path must leave it alone.
    StateAggregator::dotFile().open(directory.path("left open"));
    // Has a parenthesis, a line break and all three escaped characters. The value is cut out
    // between the first parenthesis and the last character of the text, so the inner pair
    // survives.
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
    // The path is a directory, which cannot be opened for writing.
    EXPECT_ASSERTION(states.saveToDot(directory.path()), "cannot open file ");
}

TEST(StateAggregator, FindsTheSlotOfAKindByTheCompilersTextOfItsType) {
    EXPECT_EQ(detail::typeText<LocationState>(),
              "ZR::InheritedState<ZR::ObjectLocation, ZR::_LocationState>");
    EXPECT_EQ(detail::typeText<StateKinds::SharedState>(),
              "ZR::NumericState<float, ZR::StateKinds::_SharedState>");
    EXPECT_EQ(StateAggregator::getId("ZR::NumericState<float, ZR::StateKinds::_SharedState>"),
              StateKinds::SharedState::id());
    EXPECT_EQ(StateAggregator::getId(detail::typeText<LocationState>().c_str()),
              LocationState::id());
    // An unknown text takes a new slot at the first call; later calls find it again.
    const int kind = StateAggregator::getId("ZR::Kind");
    EXPECT_EQ(StateAggregator::getId("ZR::Kind"), kind);
    EXPECT_NE(StateAggregator::getId("ZR::Other"), kind);
}

TEST(StateAggregator, GivesEachKindThatNoOtherFileCanNameASlotOfItsOwn) {
    struct Kind {
        const char* name;
        int slot;
        std::string text;
    };
    const Kind kinds[] = {
        {"a tag of an unnamed namespace", WordState::id(), detail::typeText<WordState>()},
        {"another tag of an unnamed namespace", CountState::id(), detail::typeText<CountState>()},
        {"a value of an unnamed namespace", FileValueState::id(),
         detail::typeText<FileValueState>()},
    };
    // Starts with two kinds that are found by their text, so that the others are compared with
    // them too.
    std::set<int> slots = {StateKinds::SharedState::id(), LocationState::id()};
    for (const Kind& kind : kinds) {
        EXPECT_TRUE(slots.insert(kind.slot).second) << kind.name;
        // Such a text may appear in another file for a different type. Asking for it must
        // therefore lead to another slot than the one the kind itself holds.
        EXPECT_NE(StateAggregator::getId(kind.text.c_str()), kind.slot) << kind.name;
    }
}

constexpr int THREADS = 8;
constexpr int THREADED_KINDS = 80;
constexpr int PROCESSES = 200;
/// A table that races may loop for ever: such a child is ended as one that crashed.
constexpr unsigned CHILD_SECONDS = 20;

template <int... N>
std::array<int (*)(), sizeof...(N)> idsOfNumberedKinds(std::integer_sequence<int, N...>) {
    // Only takes the addresses. A kind gets its slot when a thread first calls its function.
    return {&StateKinds::NumberedState<N>::id...};
}

/// Eight threads name the numbered kinds at once, each from another one on. True when every thread
/// sees the same slots and no two kinds share one.
bool threadsNameKindsApart() {
    const auto kinds = idsOfNumberedKinds(std::make_integer_sequence<int, THREADED_KINDS>());
    // Holds the threads back until all are started, so that their first calls collide.
    std::atomic<bool> go{false};
    // Sized beforehand and with a row for each thread, so the writes need no lock.
    std::vector<std::vector<int>> seen(THREADS, std::vector<int>(THREADED_KINDS));
    std::vector<std::thread> threads;
    for (int thread = 0; thread < THREADS; ++thread) {
        threads.emplace_back([&, thread] {
            while (!go) {
                std::this_thread::yield();
            }
            for (int step = 0; step < THREADED_KINDS; ++step) {
                // Starts are 10 kinds apart: thread 3 begins with kind 30 and wraps around after
                // 79.
                const int kind = (step + thread * THREADED_KINDS / THREADS) % THREADED_KINDS;
                seen[thread][kind] = kinds[kind]();
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::set<int> slots(seen[0].begin(), seen[0].end());
    // 80 different slots in the first row mean that no two kinds share one; equal rows mean that
    // all threads agree.
    return slots.size() == THREADED_KINDS &&
           std::all_of(seen.begin(), seen.end(), [&](const auto& ids) { return ids == seen[0]; });
}

TEST(StateAggregator, GivesKindsThatThreadsNameAtOnceASlotEach) {
    int crashed = 0;
    int shared = 0;
    for (int process = 0; process < PROCESSES; ++process) {
        // A kind takes its slot once in a process, so the race can be run again only in a fresh
        // one. This process never names the numbered kinds itself.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The signal ends a child that hangs, so that waitpid() below returns and counts it as
            // crashed.
            alarm(CHILD_SECONDS);
            // Leaves at once, without going on to the remaining tests or running the exit handlers
            // copied from the parent.
            _exit(threadsNameKindsApart() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child ended by a signal counts here; one that ran to its end but found wrong slots
        // counts below.
        crashed += !WIFEXITED(status);
        shared += WIFEXITED(status) && WEXITSTATUS(status) != 0;
    }
    EXPECT_EQ(crashed, 0);
    EXPECT_EQ(shared, 0);
}

// After the threads, whose processes need 80 slots.
TEST(StateAggregator, GivesAKindOneSlotWhicheverCompilerWroteItsType) {
    // As g++ and clang write the types of kinds that the library names, and some of a host's.
    const std::pair<const char*, const char*> sameKinds[] = {
        {"ZR::InheritedState<std::vector<ZR::BasePoint<float> >, ZR::_SkeletonState>",
         "ZR::InheritedState<std::vector<ZR::BasePoint<float>>, ZR::_SkeletonState>"},
        {"ZR::InheritedState<std::__cxx11::basic_string<char>, ZR::_GestureState>",
         "ZR::InheritedState<std::basic_string<char>, ZR::_GestureState>"},
        {"ZR::InheritedState<std::basic_string<char>, ZR::_GestureState>",
         "ZR::InheritedState<std::string, ZR::_GestureState>"},
        {"ZR::InheritedState<std::map<std::__cxx11::basic_string<char>, "
         "std::__cxx11::basic_string<char> >, ZR::_FrameParametersState>",
         "ZR::InheritedState<std::map<std::string, std::string>, ZR::_FrameParametersState>"},
        {"ZR::NumericState<long long int, Host::_A>", "ZR::NumericState<long long, Host::_A>"},
        {"ZR::NumericState<long unsigned int, Host::_A>",
         "ZR::NumericState<unsigned long, Host::_A>"},
        {"ZR::NumericState<short unsigned int, Host::_A>",
         "ZR::NumericState<unsigned short, Host::_A>"},
        {"ZR::NumericState<int, Host::T<const int*> >",
         "ZR::NumericState<int, Host::T<const int *>>"},
        {"ZR::NumericState<int, Host::T<int* [3]> >", "ZR::NumericState<int, Host::T<int *[3]>>"},
    };
    for (const auto& [gnu, clang] : sameKinds) {
        EXPECT_EQ(StateAggregator::getId(gnu), StateAggregator::getId(clang)) << gnu;
    }
    // Pairs that look alike but name different types. A respelling must not match inside a longer
    // name, as in `mystd::`, or behind another namespace, as in `Host::std::`, and the blank in `_
    // A` must stay because it parts two words.
    const std::pair<const char*, const char*> otherKinds[] = {
        {"ZR::NumericState<long int, Host::_A>", "ZR::NumericState<long long int, Host::_A>"},
        {"ZR::NumericState<unsigned int, Host::_A>", "ZR::NumericState<int, Host::_A>"},
        {"ZR::InheritedState<Host::__cxx11::Text, Host::_A>",
         "ZR::InheritedState<Host::Text, Host::_A>"},
        {"ZR::InheritedState<mystd::basic_string<char>, Host::_A>",
         "ZR::InheritedState<mystd::string, Host::_A>"},
        {"ZR::NumericState<int, Host::_A>", "ZR::NumericState<int, Host::_ A>"},
        {"ZR::InheritedState<Host::std::basic_string<char>, Host::_A>",
         "ZR::InheritedState<Host::std::string, Host::_A>"},
        {"ZR::InheritedState<Host::std::__cxx11::Text, Host::_A>",
         "ZR::InheritedState<Host::std::Text, Host::_A>"},
    };
    for (const auto& [one, other] : otherKinds) {
        EXPECT_NE(StateAggregator::getId(one), StateAggregator::getId(other)) << one;
    }
    // The slot found by g++'s text has to be the one that the compiled type itself uses.
    EXPECT_EQ(
        StateAggregator::getId("ZR::InheritedState<std::vector<std::__cxx11::basic_string<char> >, "
                               "ZR::StateKinds::_SharedState>"),
        (InheritedState<std::vector<std::string>, StateKinds::_SharedState>::id()));
}

// The last test of the file: it uses up the process's ids.
TEST(StateAggregator, WritesTheDotFileIntoAPipeThroughItsDescriptor) {
    StateAggregator states;
    Testing::PipeReader pipe;
    states.saveToDot(pipe.path());
    const std::string graph = pipe.received();
    // Both ends are checked, so that a graph cut short would be noticed.
    EXPECT_EQ(graph.substr(0, 10), "digraph {\n");
    EXPECT_EQ(graph.substr(graph.size() - 3), "}\n\n");
}

TEST(StateAggregator, RefusesAHundredthKind) {
    StateAggregator states;
    // Created while there are slots left, to be read again at the end.
    states.get<CountState>() = 1;
    // Without a text each call takes a new slot. After 98 is handed out the count is 99, and the
    // next call fails on 99 + 1 < 100.
    while (StateAggregator::getId() < 98) {
    }
    EXPECT_ASSERTION(StateAggregator::getId(), "100 >= 100\nExceeded limit");
    // A text not seen before needs a new slot too, so it meets the same limit.
    EXPECT_ASSERTION(StateAggregator::getId("ZR::AHundredthKind"),
                     "`(numBaseStates_ + 1) < (MAX_NUM_BASE_STATES)` failed");
    // A kind that has its slot can still be used after the refusals.
    EXPECT_EQ(states.get<CountState>(), 1);
}

}  // namespace
}  // namespace ZR
