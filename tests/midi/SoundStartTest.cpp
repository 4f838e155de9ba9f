// SPDX-License-Identifier: GPL-3.0-or-later
// The output's start: the sound module found and opened at run time, and the port made on a
// thread of its own that answers before the rest of its start-up.
#include "midi/OutputStart.h"
#include "midi/ShortMessage.h"
#include "midi/SoundModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace accords {
namespace {

// A port whose rest of start-up waits until the test lets it go.
class SlowStartingPort final : public OutputPort {
public:
    // The test's factory hands over a copy of its shared future, so the promise stays with the
    // test and decides when start-up may go on.
    explicit SlowStartingPort(std::shared_future<void> release) : m_release(std::move(release)) {}
    unsigned outputCount() override { return 1; }
    std::int32_t openDefault() override { return PortResult::Ok; }
    std::int32_t sendShort(std::uint32_t) override { return PortResult::Ok; }
    std::int32_t close() override { return PortResult::Ok; }
    // Blocks the starting thread until the promise is fulfilled, then calls onFinished. An empty
    // std::function would throw there, so the test must set onFinished before it releases the
    // port.
    void finishStarting() override
    {
        m_release.wait();
        onFinished();
    }

    // Assigned by the test thread and called by the starting thread. The promise and future order
    // the two: the assignment comes before set_value(), the call after wait().
    std::function<void()> onFinished;

private:
    std::shared_future<void> m_release;
};

TEST(OutputStart, AnswersBeforeTheRestOfThePortsStartWhichRunsOnTheSameThreadAndIsWaitedFor)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id madeOn;
    // Only observes: the OutputStart owns the port, so this pointer dangles once the start is
    // reset.
    SlowStartingPort *made = nullptr;
    // Held in an optional so that the test can destroy the start at a chosen moment, while its own
    // locals are still there to inspect.
    std::optional<OutputStart> start;
    start.emplace([&]() -> std::unique_ptr<OutputPort> {
        madeOn = std::this_thread::get_id();
        auto port = std::make_unique<SlowStartingPort>(released);
        made = port.get();
        return port;
    });
    OutputPort &port = start->port(); // returns while finishStarting() is held back
    EXPECT_EQ(&port, made);
    EXPECT_EQ(port.outputCount(), 1u);
    EXPECT_NE(madeOn, std::this_thread::get_id());
    // The port's own finishStarting() notes its thread before the port goes with the start.
    std::thread::id finishedOn;
    // Must come before set_value(), or the starting thread could find the function still empty.
    made->onFinished = [&finishedOn] { finishedOn = std::this_thread::get_id(); };
    // Without this release the reset below would wait for ever on the held-back finishStarting().
    release.set_value();
    start.reset(); // waits for finishStarting()
    EXPECT_EQ(finishedOn, madeOn);
}

// Covers both ways of failing, a factory that returns null and one that throws. In each case
// port() still yields a usable reference, and the exception does not reach the caller.
TEST(OutputStart, IsAPortWithNoOutputsWhenNoneCanBeMade)
{
    OutputStart none([] { return nullptr; });
    EXPECT_EQ(none.port().outputCount(), 0u);
    // The return type is spelt out because a lambda that only throws would be deduced to return
    // void.
    OutputStart failing([]() -> std::unique_ptr<OutputPort> { throw std::runtime_error("no synth"); });
    EXPECT_EQ(failing.port().outputCount(), 0u);
    EXPECT_NE(failing.port().sendShort(ShortMessage::noteOn(60)), PortResult::Ok);
}

TEST(SoundModule, IsLookedForBesideTheProgramThenWhereItIsInstalledUnlessTheEnvironmentNamesIt)
{
    const std::filesystem::path program = "/opt/accords/bin/accords";
    const auto places = SoundModule::places(nullptr, program);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], "/opt/accords/bin/accords_sound.so");
    // Normalised first, so the installed place may be spelt with ".." steps and still compare
    // equal. The library directory comes from the build as a string literal joined to its
    // neighbours.
    EXPECT_EQ(places[1].lexically_normal().parent_path(), "/opt/accords/" ACCORDS_INSTALL_LIBDIR "/accords/modules");
    EXPECT_EQ(places[1].filename(), "accords_sound.so");
    // An empty variable counts as an unset one, whereas a path given by the environment replaces
    // both places instead of being added to them.
    EXPECT_EQ(SoundModule::places("", program), places);
    EXPECT_EQ(SoundModule::places("/tmp/other.so", program), std::vector<std::filesystem::path>{"/tmp/other.so"});
}

TEST(SoundModule, SaysWhereItLookedWhenMissingAndWhyWhenItCannotBeOpened)
{
    // The process number keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("accords-sound-module-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string error;
    // Neither file exists, and "b" is never created. The second place is given as b/../c.so but
    // expected in the message as c.so, so the message shows normalised paths.
    EXPECT_EQ(SoundModule::openFrom({folder / "a.so", folder / "b" / ".." / "c.so"}, error), nullptr);
    EXPECT_EQ(error, "le module de son accords_sound.so est introuvable (cherché : " + (folder / "a.so").string() +
                         ", " + (folder / "c.so").string() + ")");

    std::ofstream(folder / "not-a-module.so") << "du texte\n";
    error.clear();
    // The first that exists is the one: a broken module is said, not passed over.
    EXPECT_EQ(SoundModule::openFrom({folder / "a.so", folder / "not-a-module.so", ACCORDS_SOUND_MODULE_FILE}, error),
              nullptr);
    // rfind with position 0 is a prefix test. The reason after the opening parenthesis is left
    // unchecked, and the message is printed if the prefix differs.
    EXPECT_EQ(error.rfind("le module de son « " + (folder / "not-a-module.so").string() + " » ne peut pas être ouvert (", 0),
              0u)
        << error;
    std::filesystem::remove_all(folder);
}

TEST(SoundModule, TheBuiltModuleMakesThePortsAndListsTheExternalOnes)
{
    std::string error;
    const auto module = SoundModule::openFrom({ACCORDS_SOUND_MODULE_FILE}, error);
    // Fatal on failure, because the lines below dereference the module.
    ASSERT_NE(module, nullptr) << error;
    // An unknown port or a missing soundfont gives a port without outputs, not a null pointer.
    // Both ports are declared after the module and so are destroyed before it.
    const std::unique_ptr<OutputPort> unknown = module->makeOutputPort("jack:Accords test: no such port", "");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->outputCount(), 0u);
    const std::unique_ptr<OutputPort> noSoundfont = module->makeOutputPort("", "/nonexistent/accords.sf2");
    EXPECT_EQ(noSoundfont->outputCount(), 0u);
    // The list depends on the machine and may be empty, in which case the loop checks nothing.
    // Only the prefix of each name is fixed.
    for (const std::string &name : module->listMidiPorts())
        EXPECT_TRUE(name.rfind("alsa:", 0) == 0 || name.rfind("jack:", 0) == 0) << name;
}

} // namespace
} // namespace accords
