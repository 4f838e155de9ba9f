// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace accords;
using Action = CommandLine::Action;

namespace {

// Checks how parseCommandLine turns a list of arguments, without the program's own name, into a
// CommandLine holding an action, option values, flags and an error text. A table of parameterised
// cases compares the action, two of the values and whether there is an error; the plain tests
// after it look at the wording of refusals, at options that clash or go together, and at the
// flags. Each parse starts from its own list, so the tests share no state and need no order.
// Several expectations spell out the French message in full, so rewording a refusal means changing
// them too.
struct CommandLineCase {
    std::vector<std::string> arguments;
    Action action;
    std::string midiPort;
    std::string soundfont;
};

// The fixture adds nothing of its own: it carries the row type, so that GetParam hands the test
// one CommandLineCase at a time.
class CommandLines : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLines, AreReadAsTabled)
{
    const CommandLineCase &c = GetParam();
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << line.error;
    // Both values are compared on refused lines too. The last row is an error and still expects
    // "a" and "b", whereas {"--midi-port", "--full"} expects an empty port because "--full" was
    // not taken as its value.
    EXPECT_EQ(line.midiPort, c.midiPort);
    EXPECT_EQ(line.soundfont, c.soundfont);
    // Works in both directions: a refused line must carry a message, and an accepted one must
    // carry none.
    EXPECT_EQ(line.error.empty(), c.action != Action::Error);
}

// The rows fix which option wins. --help beats --version, --stats and --progressions in the order
// tried, but an unknown option beats --help. A value given as a separate argument may not be empty
// or look like an option, so {"--midi-port", "--full"} is refused; after "=" it is taken as it
// stands, so "--midi-port=--full" runs with the port "--full". Cases are numbered by position in
// their test names, so a row inserted in the middle renumbers those after it.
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

// Options that ask for two things at once are refused by name, in the order given, whatever
// else the line holds and in either form of a value; the ones that go together are taken.
TEST(CommandLine, ContradictoryOptionsAreRefusedByName)
{
    // Several pairs differ in order or in the form of the value, so that the message is seen to
    // follow the line and to leave values out: "--midi-input=x" is named as plain --midi-input. In
    // the row with --help, the repeated --full does not clash with itself and the clash with
    // --progressions is still reported, so --help does not hide a contradiction.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } refused[] = {
        {{"--today", "--progressions"}, "--today et --progressions ne vont pas ensemble"},
        {{"--stats", "--today"}, "--stats et --today ne vont pas ensemble"},
        {{"--full", "--dictee"}, "--full et --dictee ne vont pas ensemble"},
        {{"--stats", "--midi-input", "x"}, "--stats et --midi-input ne vont pas ensemble"},
        {{"--midi-input=x", "--stats"}, "--midi-input et --stats ne vont pas ensemble"},
        {{"--stats", "--progressions"}, "--stats et --progressions ne vont pas ensemble"},
        {{"--stats", "--soundfont=a.sf2"}, "--stats et --soundfont ne vont pas ensemble"},
        {{"--stats", "--midi-port", "x"}, "--stats et --midi-port ne vont pas ensemble"},
        {{"--full", "--stats"}, "--full et --stats ne vont pas ensemble"},
        {{"--list-midi-ports", "--full"}, "--list-midi-ports et --full ne vont pas ensemble"},
        {{"--soundfont", "a.sf2", "--list-midi-ports"}, "--soundfont et --list-midi-ports ne vont pas ensemble"},
        {{"--midi-port", "a", "--soundfont", "b"}, "--midi-port et --soundfont ne vont pas ensemble"},
        {{"--help", "--full", "--full", "--progressions"}, "--full et --progressions ne vont pas ensemble"},
        {{"--devoir", "a.accords", "--full"}, "--devoir et --full ne vont pas ensemble"},
        {{"--classe", "copies", "--midi-port", "x"}, "--classe et --midi-port ne vont pas ensemble"},
        {{"--devoir-nouveau", "--classe", "b"}, "--devoir-nouveau et --classe ne vont pas ensemble"},
    };
    for (const auto &c : refused) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, Action::Error) << c.error;
        // The whole text is compared, not just the two names, so swapping the options in the
        // message fails as well.
        EXPECT_EQ(line.error, c.error);
    }
    // The counterpart of the refusals: combinations that must stay allowed. --today goes with
    // --full though it clashes with --progressions, and --stats given twice is no contradiction,
    // so --help still decides the last row.
    const struct {
        std::vector<std::string> arguments;
        Action action;
    } taken[] = {
        {{"--today", "--full"}, Action::Run},
        {{"--dictee", "--progressions"}, Action::Progressions},
        {{"--progressions", "--midi-input", "x", "--soundfont", "a.sf2"}, Action::Progressions},
        {{"--today", "--midi-port", "x", "--midi-input", "y"}, Action::Run},
        {{"--stats", "--stats", "--help"}, Action::Help},
    };
    // The second parse is there for the failure message; the streamed part is evaluated just when
    // the comparison fails.
    for (const auto &c : taken)
        EXPECT_EQ(parseCommandLine(c.arguments).action, c.action) << parseCommandLine(c.arguments).error;
}

TEST(CommandLine, ErrorsNameTheOffendingOption)
{
    EXPECT_NE(parseCommandLine({"--frobnicate"}).error.find("--frobnicate"), std::string::npos);
    EXPECT_NE(parseCommandLine({"--soundfont"}).error.find("--soundfont"), std::string::npos);
    // An argument of megabytes is named by its start.
    const std::string huge = "--" + std::string(10 * 1024 * 1024, 'x');
    // The cut counts the dashes: 2 dashes and 198 x make 200 characters, then the ellipsis.
    // Without a cut the message would repeat over ten million characters.
    EXPECT_EQ(parseCommandLine({huge}).error, "option inconnue : --" + std::string(198, 'x') + "…");
}

TEST(CommandLine, UsageNamesEveryOption)
{
    const std::string usage = usageText("accords");
    // This list is kept by hand, so a new option has to be added here to be checked. --full and
    // --today are looked for in the usage text by FullIsAFlagBesideTheOtherOptions.
    for (const char *option : {"--help", "--version", "--list-midi-ports", "--midi-port", "--midi-input", "--soundfont",
                               "--stats", "--progressions", "--dictee", "--devoir", "--devoir-nouveau", "--classe"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    const std::string version = versionText("1.0.0");
    // Takes the first line with its line feed. If the text had no line feed, find would give npos,
    // npos + 1 wraps to 0, and the empty piece would fail the comparison.
    EXPECT_EQ(version.substr(0, version.find('\n') + 1), "Accords 1.0.0\n");
    EXPECT_NE(version.find("GPLv3+"), std::string::npos) << version;
}

TEST(CommandLine, DevoirsHaveThreeWaysOfRunningOneAtATime)
{
    // The space belongs to the file name: arguments arrive already split, so the value must come
    // back whole.
    const CommandLine devoir = parseCommandLine({"--devoir", "Devoir 3.accords"});
    EXPECT_EQ(devoir.action, Action::Devoir);
    EXPECT_EQ(devoir.devoirFile, "Devoir 3.accords");
    // A soundfont goes with a devoir, unlike --full, which is refused beside it below.
    EXPECT_EQ(parseCommandLine({"--devoir=d.accords", "--soundfont", "x.sf2"}).action, Action::Devoir);
    EXPECT_EQ(parseCommandLine({"--devoir-nouveau"}).action, Action::NewDevoir);
    const CommandLine classe = parseCommandLine({"--classe", "/home/prof/Copies"});
    EXPECT_EQ(classe.action, Action::Class);
    EXPECT_EQ(classe.classFolder, "/home/prof/Copies");
    EXPECT_EQ(parseCommandLine({"--classe", "x", "--help"}).action, Action::Help);
    // Covers a missing value, an empty one, an option where a value should be, a value given to a
    // flag, and two ways of running at once. The first element names its type because the element
    // type of the braced list is deduced from it; bare braces would give nothing to deduce from.
    for (const std::vector<std::string> &wrong :
         {std::vector<std::string>{"--devoir"}, {"--classe="}, {"--devoir", "--full"}, {"--devoir-nouveau=x"},
          {"--devoir", "a", "--classe", "b"}, {"--devoir-nouveau", "--classe", "b"}}) {
        const CommandLine line = parseCommandLine(wrong);
        EXPECT_EQ(line.action, Action::Error) << wrong.front();
        // A loose check that the message names some option, since these refusals are of different
        // kinds and have different wordings.
        EXPECT_NE(line.error.find("--"), std::string::npos) << line.error;
    }
}

// The table above gives Action::Progressions for all three of these lines, so the dictation flag
// is what tells them apart.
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
    // A flag takes no value: "--full=1" is refused rather than read as --full.
    EXPECT_EQ(parseCommandLine({"--full=1"}).action, Action::Error);
    EXPECT_NE(usageText("accords").find("--full"), std::string::npos);
    // --today is the full trainer that opens on the day's session.
    const CommandLine today = parseCommandLine({"--today"});
    EXPECT_EQ(today.action, Action::Run);
    // The implication runs one way: --today sets both flags, while --full alone leaves today
    // unset.
    EXPECT_TRUE(today.full && today.today);
    EXPECT_FALSE(full.today);
    EXPECT_NE(usageText("accords").find("--today"), std::string::npos);
}

} // namespace

// The input is independent of where the sound goes: it is accepted with no output option, with a
// port and with a soundfont. The same name may serve as input and output, as "jack:synth" does,
// and colons inside a value are kept.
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
    // The three ways of giving no value: nothing after the option, nothing after "=", and an empty
    // argument. All must be refused, not read as the empty default that stands for no
    // --midi-input.
    for (const std::vector<std::string> &wrong : {std::vector<std::string>{"--midi-input"}, {"--midi-input="},
                                                 {"--midi-input", ""}}) {
        const CommandLine line = parseCommandLine(wrong);
        EXPECT_EQ(line.action, Action::Error);
        EXPECT_NE(line.error.find("--midi-input"), std::string::npos) << line.error;
    }
}
