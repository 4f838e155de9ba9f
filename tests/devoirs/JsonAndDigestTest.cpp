// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/Json.h"
#include "devoirs/Sha256.h"

#include <gtest/gtest.h>

using namespace accords;

namespace {

struct DigestCase {
    std::string bytes;
    const char *hex;
};

// FIPS 180-4's examples, and lengths about each block's end (55, 56, 63, 64, 119 bytes), where
// the padding takes one block or two.
TEST(Sha256, GivesThePublishedDigests)
{
    // The padding adds at least 9 bytes, one marker and eight for the length. 55 + 9 = 64 fits one
    // block, while 56 + 9 = 65 needs a second one; 119 + 9 = 128 fills two blocks exactly. The
    // million letters run through many blocks, and the last case fixes the digest of text beyond
    // ASCII, taken over its UTF-8 bytes.
    const DigestCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"Dictée é♭", "2b9830b28f97ce3fbac440df67b99a7dc909e4d251c896ea2f59c70f8d2faa19"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sha256Hex(c.bytes), c.hex) << c.bytes.size() << " bytes";
}

struct BadJson {
    const char *text;
    int line;
};

TEST(Json, RefusesWhatIsNotJsonWithItsLine)
{
    const BadJson cases[] = {
        {"", 1},
        {"{", 1},
        {"{\"a\": 1,}", 1},
        {"[1 2]", 1},
        {"{\"a\"\n:\n}", 3},
        {"01", 1},
        {"1.", 1},
        {"-", 1},
        {"1e999", 1},
        {"\"\\x\"", 1},
        {"\"\\ud800\"", 1},
        {"\"a\nb\"", 1},
        {"\"\xC3\"", 1},       // a cut UTF-8 sequence
        {"\"\xC0\xAF\"", 1},   // an overlong one
        {"\"\xED\xA0\x80\"", 1}, // a surrogate written in UTF-8
        {"tru", 1},
        {"{} {}", 1},
        {"NaN", 1},
    };
    for (const auto &c : cases) {
        const auto parsed = json::parse(c.text);
        EXPECT_FALSE(parsed.value) << c.text;
        EXPECT_EQ(parsed.error.line, c.line) << c.text;
        EXPECT_FALSE(parsed.error.reason.empty()) << c.text;
    }
}

TEST(Json, RefusesNestingTooDeepInsteadOfOverflowing)
{
    // Exactly MaximumDepth levels are still accepted. The deeper text is closed correctly, so its
    // depth is the one thing that can be refused.
    EXPECT_TRUE(json::parse(std::string(json::MaximumDepth, '[') + std::string(json::MaximumDepth, ']')).value);
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const auto parsed = json::parse(deep);
    EXPECT_FALSE(parsed.value);
    EXPECT_EQ(parsed.error.reason, "données imbriquées trop profondément");
}

TEST(Json, ReadsEscapesNumbersAndUtf8)
{
    const auto parsed = json::parse("\xEF\xBB\xBF {\"t\": \"\\u00e9\\ud834\\udd1e\\\"\\n\", \"n\": [-0, 2.5e1, 0.1, 12345678901],"
                                    " \"é♭\": true, \"z\": null}");
    ASSERT_TRUE(parsed.value) << parsed.error.reason;
    const json::Value &v = *parsed.value;
    EXPECT_EQ(v.find("t")->string(), "é\xF0\x9D\x84\x9E\"\n");
    const auto &n = v.find("n")->array();
    EXPECT_EQ(n[0].number(), 0.0);
    // What counts is the value and not the spelling: 2.5e1 is the whole number 25, while 0.1 gives
    // nothing. The last number doesn't fit in 32 bits.
    EXPECT_EQ(n[1].wholeNumber(0, 100), 25);
    EXPECT_EQ(n[2].number(), 0.1);
    EXPECT_FALSE(n[2].wholeNumber(0, 100));
    EXPECT_EQ(n[3].wholeNumber(0, 100'000'000'000LL), 12345678901LL);
    EXPECT_TRUE(v.find("é♭")->boolean());
    EXPECT_TRUE(v.find("z")->isNull());
}

// The writer is canonical: what it writes reads back equal and writes the same text again
// (the copy's checksum rests on this).
TEST(Json, WritesACanonicalTextThatReadsBackEqual)
{
    json::Value v{json::Members{}};
    v.add("titre", "Devoir «1» \"guillemets\" \\ \x01 é");
    // 2.0 / 3.0 has no finite decimal form, so it reads back equal only if enough digits are
    // written; 0.1 and 15.8 must nevertheless stay short.
    v.add("nombres", json::Array{0, -3, 0.1, 15.8, 1e21, 2.0 / 3.0, 1234567890123LL});
    v.add("vide", json::Array{});
    // add returns the value just added, so "oui" goes into the inner object and not beside it.
    v.add("objet", json::Members{}).add("oui", true);
    v.add("liste", json::Array{json::Value(json::Members{})});
    const std::string text = json::write(v);
    const auto parsed = json::parse(text);
    ASSERT_TRUE(parsed.value) << parsed.error.reason << "\n" << text;
    EXPECT_EQ(*parsed.value, v);
    // Equal values alone would not be enough: a checksum taken over the text needs the same bytes
    // after reading and writing again.
    EXPECT_EQ(json::write(*parsed.value), text);
    EXPECT_NE(text.find("[0, -3, 0.1, 15.8, 1e+21"), std::string::npos) << text;
    EXPECT_NE(text.find("\\u0001"), std::string::npos);
    // A whole number is written without a decimal point, so a mark of 20 has one spelling.
    EXPECT_EQ(json::numberText(20), "20");
}

} // namespace
