// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace accords;
using Action = CommandLine::Action;

namespace {

struct CommandLineCase {
    std::vector<std::string> arguments;
    Action action;
    std::string midiPort;
    std::string soundfont;
};

class CommandLines : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLines, AreReadAsTabled)
{
    const CommandLineCase &c = GetParam();
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << line.error;
    EXPECT_EQ(line.midiPort, c.midiPort);
    EXPECT_EQ(line.soundfont, c.soundfont);
    EXPECT_EQ(line.error.empty(), c.action != Action::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLines,
    ::testing::Values(CommandLineCase{{}, Action::Run, "", ""},
                      CommandLineCase{{"--help"}, Action::Help, "", ""},
                      CommandLineCase{{"-h"}, Action::Help, "", ""},
                      CommandLineCase{{"--version"}, Action::Version, "", ""},
                      CommandLineCase{{"--version", "--help"}, Action::Help, "", ""},
                      CommandLineCase{{"--list-midi-ports"}, Action::ListMidiPorts, "", ""},
                      CommandLineCase{{"--stats"}, Action::Stats, "", ""},
                      CommandLineCase{{"--stats", "--help"}, Action::Help, "", ""},
                      CommandLineCase{{"--progressions"}, Action::Progressions, "", ""},
                      CommandLineCase{{"--progressions", "--soundfont=x.sf2"}, Action::Progressions, "", "x.sf2"},
                      CommandLineCase{{"--progressions", "--help"}, Action::Help, "", ""},
                      CommandLineCase{{"--progressions", "--dictee"}, Action::Progressions, "", ""},
                      CommandLineCase{{"--dictee"}, Action::Progressions, "", ""},
                      CommandLineCase{{"--midi-port", "FLUID Synth"}, Action::Run, "FLUID Synth", ""},
                      CommandLineCase{{"--midi-port=128:0"}, Action::Run, "128:0", ""},
                      CommandLineCase{{"--soundfont", "/tmp/a b.sf2"}, Action::Run, "", "/tmp/a b.sf2"},
                      CommandLineCase{{"--soundfont=x.sf2"}, Action::Run, "", "x.sf2"},
                      CommandLineCase{{"--midi-port"}, Action::Error, "", ""},
                      CommandLineCase{{"--midi-port="}, Action::Error, "", ""},
                      CommandLineCase{{"--midi-port", "--full"}, Action::Error, "", ""},
                      CommandLineCase{{"--soundfont", "--stats"}, Action::Error, "", ""},
                      CommandLineCase{{"--midi-port=--full"}, Action::Run, "--full", ""},
                      CommandLineCase{{"--soundfont"}, Action::Error, "", ""},
                      CommandLineCase{{"--soundfont", ""}, Action::Error, "", ""},
                      CommandLineCase{{"--bogus"}, Action::Error, "", ""},
                      CommandLineCase{{"file.txt"}, Action::Error, "", ""},
                      CommandLineCase{{"--help", "--bogus"}, Action::Error, "", ""},
                      CommandLineCase{{"--midi-port", "a", "--soundfont", "b"}, Action::Error, "a", "b"}));

TEST(CommandLine, ErrorsNameTheOffendingOption)
{
    EXPECT_NE(parseCommandLine({"--frobnicate"}).error.find("--frobnicate"), std::string::npos);
    EXPECT_NE(parseCommandLine({"--soundfont"}).error.find("--soundfont"), std::string::npos);
}

TEST(CommandLine, UsageNamesEveryOption)
{
    const std::string usage = usageText("accords");
    for (const char *option : {"--help", "--version", "--list-midi-ports", "--midi-port", "--midi-input", "--soundfont",
                               "--stats", "--progressions", "--dictee", "--devoir", "--devoir-nouveau", "--classe"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    const std::string version = versionText("1.0.0");
    EXPECT_EQ(version.substr(0, version.find('\n') + 1), "Accords 1.0.0\n");
    EXPECT_NE(version.find("GPLv3+"), std::string::npos) << version;
}

TEST(CommandLine, DevoirsHaveThreeWaysOfRunningOneAtATime)
{
    const CommandLine devoir = parseCommandLine({"--devoir", "Devoir 3.accords"});
    EXPECT_EQ(devoir.action, Action::Devoir);
    EXPECT_EQ(devoir.devoirFile, "Devoir 3.accords");
    EXPECT_EQ(parseCommandLine({"--devoir=d.accords", "--soundfont", "x.sf2"}).action, Action::Devoir);
    EXPECT_EQ(parseCommandLine({"--devoir-nouveau"}).action, Action::NewDevoir);
    const CommandLine classe = parseCommandLine({"--classe", "/home/prof/Copies"});
    EXPECT_EQ(classe.action, Action::Class);
    EXPECT_EQ(classe.classFolder, "/home/prof/Copies");
    EXPECT_EQ(parseCommandLine({"--classe", "x", "--help"}).action, Action::Help);
    for (const std::vector<std::string> &wrong :
         {std::vector<std::string>{"--devoir"}, {"--classe="}, {"--devoir", "--full"}, {"--devoir-nouveau=x"},
          {"--devoir", "a", "--classe", "b"}, {"--devoir-nouveau", "--classe", "b"}}) {
        const CommandLine line = parseCommandLine(wrong);
        EXPECT_EQ(line.action, Action::Error) << wrong.front();
        EXPECT_NE(line.error.find("--"), std::string::npos) << line.error;
    }
}

TEST(CommandLine, DicteeOpensTheProgressionsInTheirDictation)
{
    EXPECT_FALSE(parseCommandLine({"--progressions"}).dictation);
    EXPECT_TRUE(parseCommandLine({"--progressions", "--dictee"}).dictation);
    EXPECT_TRUE(parseCommandLine({"--dictee"}).dictation);
}

TEST(CommandLine, FullIsAFlagBesideTheOtherOptions)
{
    EXPECT_FALSE(parseCommandLine({}).full);
    const CommandLine full = parseCommandLine({"--full"});
    EXPECT_EQ(full.action, Action::Run);
    EXPECT_TRUE(full.full);
    const CommandLine withPort = parseCommandLine({"--midi-port", "x", "--full"});
    EXPECT_EQ(withPort.action, Action::Run);
    EXPECT_TRUE(withPort.full);
    EXPECT_EQ(withPort.midiPort, "x");
    EXPECT_EQ(parseCommandLine({"--full=1"}).action, Action::Error);
    EXPECT_NE(usageText("accords").find("--full"), std::string::npos);
    // --today is the full trainer that opens on the day's session.
    const CommandLine today = parseCommandLine({"--today"});
    EXPECT_EQ(today.action, Action::Run);
    EXPECT_TRUE(today.full && today.today);
    EXPECT_FALSE(full.today);
    EXPECT_NE(usageText("accords").find("--today"), std::string::npos);
}

} // namespace

TEST(CommandLine, MidiInputGoesWithEveryOutput)
{
    EXPECT_EQ(parseCommandLine({}).midiInput, "");
    const struct {
        std::vector<std::string> arguments;
        std::string midiInput;
    } cases[] = {
        {{"--midi-input", "jack:clavier:out"}, "jack:clavier:out"},
        {{"--midi-input=alsa:Keystation", "--full"}, "alsa:Keystation"},
        {{"--soundfont", "x.sf2", "--midi-input", "24:0"}, "24:0"},
        {{"--midi-port", "jack:synth", "--midi-input", "jack:synth"}, "jack:synth"},
    };
    for (const auto &c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, Action::Run) << line.error;
        EXPECT_EQ(line.midiInput, c.midiInput);
    }
    for (const std::vector<std::string> &wrong : {std::vector<std::string>{"--midi-input"}, {"--midi-input="},
                                                 {"--midi-input", ""}}) {
        const CommandLine line = parseCommandLine(wrong);
        EXPECT_EQ(line.action, Action::Error);
        EXPECT_NE(line.error.find("--midi-input"), std::string::npos) << line.error;
    }
}
