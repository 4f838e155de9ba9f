// SPDX-License-Identifier: GPL-3.0-or-later
// A devoir: the exercises a teacher hands out as one file (title, teacher, due date, ordered
// parts), only choices the exercises' windows already offer; its text, read and written.
#pragma once

#include "theory/progression/Key.h"
#include "theory/progression/ProgressionDraw.h"
#include "trainer/SeriesSettings.h"
#include "trainer/dictation/DictationHearings.h"
#include "trainer/progression/ProgressionExercise.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accords {

class RandomSource;

// The file's format, as its "version" field gives it; a later one is refused with a word.
inline constexpr int DevoirVersion = 1;
inline constexpr std::string_view DevoirFormatName = "accords-devoir";
inline constexpr std::string_view DevoirExtension = ".accords";
// A devoir file is small: a larger one is refused before it is read.
inline constexpr std::size_t MaximumDevoirBytes = 1024 * 1024;
inline constexpr int MaximumParts = 50;
inline constexpr int MaximumTitleCharacters = 200;

enum class PartKind { Chords, Progressions, Dictation };

// "accords", "enchainements", "dictee": the file's word for each kind.
std::string_view partKindWord(PartKind kind);
// "Accords", "Enchaînements", "Dictée": the windows' names.
std::string_view partKindTitle(PartKind kind);

// How many questions, progressions or dictations a part may ask.
inline constexpr int MaximumPartCount = 200;

// One part. The fields of the other kinds keep their defaults.
struct DevoirPart {
    PartKind kind = PartKind::Chords;

    // Accords: a family (category 1 .. 6) or a personal set (PersonalCategory, its chordSet),
    // the voicing width and the style; the instrument, a General MIDI program 1 .. 128.
    SeriesSettings series{};
    int program = 1;

    // Enchaînements and Dictée: the level (the grid's rows), the modes, the tempo and the
    // style; the formulas asked (indexes in progressionFormulas(), in increasing order; empty
    // for every formula of the level in the modes); the keys (empty for the twelve tonics of
    // the modes).
    ProgressionSettings progression{};
    std::vector<int> formulas{};
    std::vector<Key> keys{};
    // Dictée: the hearings allowed, 0 for unlimited, else 3, 4 or 6.
    int hearingLimit = DefaultHearingLimit;

    // How many questions (Accords), progressions or dictations. 0 in a part read means the
    // default of its kind (defaultPartCount); the reader fills it in.
    int count = 0;

    friend bool operator==(const DevoirPart &, const DevoirPart &) = default;
};

// A round of the chord types asked (Accords), 5 progressions, 3 dictations.
int defaultPartCount(const DevoirPart &part);

struct Devoir {
    std::string title;
    std::string teacher;           // may be empty
    std::string due;               // "2027-01-15" or empty
    std::vector<DevoirPart> parts;

    friend bool operator==(const Devoir &, const Devoir &) = default;
};

// What reading gave: the devoir, or a message saying why not; and the notes on what was
// ignored ("partie 1 : champ «couleur» inconnu, ignoré"), in the order met.
struct DevoirReading {
    std::optional<Devoir> devoir;
    std::string error;
    std::vector<std::string> notes;
};

// A devoir from its file's text. Every value is checked and a wrong one named with its part
// and its field: "partie 2 : tonalité «H majeur» inconnue".
DevoirReading readDevoir(std::string_view text);

// The devoir's file text (JSON, UTF-8), each value written as readDevoir takes it back.
std::string devoirText(const Devoir &devoir);

// A key as a devoir writes it, "mi♭ majeur" (keyName), and read back: the French tonic
// (do, ré or re, mi, fa, sol, la, si) with ♯, #, "dièse", ♭, b or "bémol", then "majeur" or
// "mineur"; capitals allowed.
std::optional<Key> readKeyName(std::string_view text);

// "Cadence parfaite (majeur)": a formula by its name and mode, as a devoir writes it.
std::string formulaText(int formula);
// The formulas a name gives: "Cadence parfaite (mineur)" one, "Cadence parfaite" both modes'.
std::vector<int> formulasNamed(std::string_view text);

// The formulas a part asks (its own or every one of its level in its modes), and the keys
// (its own or the twelve tonics of its modes): the pairs that agree in mode are those drawn.
std::vector<int> partFormulas(const DevoirPart &part);
std::vector<Key> partKeys(const DevoirPart &part);

// One progression of an Enchaînements or Dictée part: a pair of formula and key that agree
// in mode, uniform among them, realised in four voices.
Progression drawPartProgression(const DevoirPart &part, RandomSource &random);

} // namespace accords
