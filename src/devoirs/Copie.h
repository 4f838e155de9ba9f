// SPDX-License-Identifier: GPL-3.0-or-later
// A student's copy ("copie") of a devoir: the devoir it answers (title and digest), the
// student, each part's questions with what was asked, every press or note and its time, the
// marks, a summary per part, and a checksum of its own content (against accidents and hand
// edits: a checksum, not a signature).
#pragma once

#include "devoirs/Devoir.h"
#include "theory/progression/ChordInKey.h"
#include "theory/progression/FourVoices.h"
#include "theory/progression/Key.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace accords {

inline constexpr int CopieVersion = 1;
inline constexpr std::string_view CopieFormatName = "accords-copie";
inline constexpr std::string_view CopieExtension = ".accords-copie";
inline constexpr std::size_t MaximumCopieBytes = 8 * 1024 * 1024;

// Accords: the chord type asked, each press on the grid (the chord type of the cell) with its
// time from the question asked, given up or not, its time to the right press or the give-up.
struct ChordPress {
    int cell = 0;
    long long ms = 0;
    friend bool operator==(const ChordPress &, const ChordPress &) = default;
};
struct ChordQuestionRecord {
    int asked = 0;
    std::vector<ChordPress> presses;
    bool givenUp = false;
    long long ms = 0;
    friend bool operator==(const ChordQuestionRecord &, const ChordQuestionRecord &) = default;
};

// Enchaînements: each chord asked (degree, chord type), each pair pressed with its time from
// the chord becoming the one to answer, how it ended (SlotOutcome's numbers) and its time.
struct DegreeFigurePress {
    int degree = 0;
    int chordType = 0;
    long long ms = 0;
    friend bool operator==(const DegreeFigurePress &, const DegreeFigurePress &) = default;
};
struct ProgressionChordRecord {
    ChordInKey asked{};
    std::vector<DegreeFigurePress> presses;
    int outcome = 0; // 0 open, 1 right, 2 given up
    long long ms = 0;
    friend bool operator==(const ProgressionChordRecord &, const ProgressionChordRecord &) = default;
};
struct ProgressionRecord {
    Key key{};
    int formula = 0; // index in progressionFormulas()
    std::vector<ProgressionChordRecord> chords;
    // The four voices heard, chord by chord (MIDI notes, bass first), as the staff writes them;
    // none in a copy written without them.
    std::vector<FourVoices> voices;
    friend bool operator==(const ProgressionRecord &, const ProgressionRecord &) = default;
};

// Dictée: per measure the bass and soprano (MIDI notes) and the figure (a chord type, the
// grid's cell), 0 for none; the corrigé and what was written; every note or figure entered
// with its measure, its voice, its value and its time from the dictation asked.
struct DictationChord {
    int bass = 0;
    int soprano = 0;
    int figure = 0;
    friend bool operator==(const DictationChord &, const DictationChord &) = default;
};
enum class DictationVoice { Bass = 0, Soprano = 1, Figure = 2 };
struct DictationEntryRecord {
    int measure = 0; // 0-based
    DictationVoice voice = DictationVoice::Bass;
    int value = 0;   // a MIDI note, a chord type, 0 for cleared
    long long ms = 0;
    friend bool operator==(const DictationEntryRecord &, const DictationEntryRecord &) = default;
};
struct DictationRecord {
    Key key{};
    int formula = 0;
    std::vector<DictationChord> corrige;
    std::vector<DictationChord> written;
    std::vector<DictationEntryRecord> entries;
    int hearings = 0;
    bool givenUp = false;
    double mark = 0; // out of 20, as the dictation marks it
    long long ms = 0;
    friend bool operator==(const DictationRecord &, const DictationRecord &) = default;
};

struct CopyPart {
    PartKind kind = PartKind::Chords;
    bool finished = false;
    std::vector<ChordQuestionRecord> questions;  // Accords
    std::vector<ProgressionRecord> progressions; // Enchaînements
    std::vector<DictationRecord> dictations;     // Dictée
    friend bool operator==(const CopyPart &, const CopyPart &) = default;
};

// What the class table shows of a part. Accords: the questions answered (a press or a give-up),
// those right at the first press. Enchaînements: the chords done, those right at the first
// press. Dictée: the dictations marked, those right throughout (20 / 20). The mark out of 20
// (right at the first press over done; the dictations' mean), to a hundredth, none before
// anything is done; the mean time in seconds.
struct PartSummary {
    int questions = 0;
    int rightFirst = 0;
    std::optional<double> mark;
    double meanSeconds = 0;
    friend bool operator==(const PartSummary &, const PartSummary &) = default;
};
PartSummary summarize(const CopyPart &part);

struct Copie {
    std::string devoirTitle;
    std::string devoirDigest; // SHA-256 of the devoir file, 64 hexadecimal digits
    std::string student;
    std::string written;      // local time of the last write, "2027-01-10T14:03:00"
    std::vector<CopyPart> parts; // one per part of the devoir, in its order
    friend bool operator==(const Copie &, const Copie &) = default;
};

// An empty copy of devoir for student: each part of its kind, not finished.
Copie newCopie(const Devoir &devoir, std::string_view digest, std::string_view student);

// The part to take up: the first not finished; parts.size() when every part is.
std::size_t nextPart(const Copie &copie);

// The copy's file text (JSON, UTF-8): its fields, each part's summary, and last "controle",
// the SHA-256 of the canonical text of all the rest.
std::string copieText(const Copie &copie);

enum class CopieStatus {
    Intact,       // read, its checksum agrees
    Modified,     // read, but its checksum does not agree: changed since it was written
    Damaged,      // not readable as a copy (cut, broken, a wrong value)
    NotACopy,     // some other file
    LaterVersion, // written by a later version of the program
};

struct CopieReading {
    std::optional<Copie> copie; // Intact and Modified
    CopieStatus status = CopieStatus::Damaged;
    std::string reason;         // in French, for all but Intact
};

CopieReading readCopie(std::string_view text);

// "modifiée", "abîmée", ...: the status as the class window lists it.
std::string_view copieStatusWord(CopieStatus status);

// "Devoir 3 - Camille Martin.accords-copie": the file name of a copy, title and student made
// safe (safeFileName).
std::string copieFileName(std::string_view title, std::string_view student);

} // namespace accords
