// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/Copie.h"

#include "devoirs/DevoirText.h"
#include "devoirs/Json.h"
#include "devoirs/SafeFileName.h"
#include "devoirs/Sha256.h"
#include "theory/progression/ProgressionFormulas.h"
#include "trainer/TrainerState.h"

#include <cmath>

namespace accords {

namespace {

// Turns a student's answers into checksummed JSON text and back, and scores each part out of 20.
// On the way out, copieText has contentValue build the tree, with partValue for the parts and
// summarize for their totals, then adds the checksum. On the way in, readCopie sorts out foreign,
// broken and later files first, then reads the fields through small checking helpers that throw
// Unreadable, which it catches itself. partValue and readPart must agree on field names, French
// words and array positions: a change to one needs the same change in the other.
double hundredths(double value)
{
    // std::round takes halves away from zero: 13.3333 becomes 1333.33, then 1333, then 13.33.
    return std::round(value * 100.0) / 100.0;
}

} // namespace

// Works from the records alone, whatever the part's finished flag says, so a part under way gets a
// mark over what is done so far. Only the records of the part's own kind are looked at.
PartSummary summarize(const CopyPart &part)
{
    PartSummary summary;
    // Summed as whole milliseconds and divided once at the end, so that rounding happens a single
    // time.
    long long ms = 0;
    switch (part.kind) {
    case PartKind::Chords:
        for (const ChordQuestionRecord &q : part.questions) {
            // A question shown but not yet touched does not count. One given up without a press
            // does count, and as not right.
            if (q.presses.empty() && !q.givenUp)
                continue;
            ++summary.questions;
            // Only the first press matters: asked 5 with presses 3 then 5 adds to questions but
            // not to rightFirst.
            if (!q.presses.empty() && q.presses.front().cell == q.asked)
                ++summary.rightFirst;
            ms += q.ms;
        }
        break;
    case PartKind::Progressions:
        for (const ProgressionRecord &p : part.progressions) {
            for (const ProgressionChordRecord &c : p.chords) {
                // A chord still open is left out even if it already has wrong presses, unlike the
                // Accords questions above, where one press is enough to count.
                if (c.outcome == 0)
                    continue;
                ++summary.questions;
                // Degree and chord type must both match on the first press; the right chord type
                // on the wrong degree is not right.
                if (!c.presses.empty() && c.presses.front().degree == c.asked.degree
                    && c.presses.front().chordType == c.asked.chordType)
                    ++summary.rightFirst;
                ms += c.ms;
            }
        }
        break;
    case PartKind::Dictation: {
        double marks = 0;
        for (const DictationRecord &d : part.dictations) {
            ++summary.questions;
            // A dictation counts as right only at full marks, but its partial mark still enters
            // the mean: 20, 15.5 and 12 give one right out of three and a mark of 47.5 / 3 =
            // 15.83.
            if (d.mark >= 20)
                ++summary.rightFirst;
            marks += d.mark;
            ms += d.ms;
        }
        if (summary.questions > 0)
            summary.mark = hundredths(marks / summary.questions);
        break;
    }
    }
    // With nothing done the mark stays empty, which is not the same as 0, and the mean time stays
    // 0; this also keeps the divisions below from dividing by zero.
    if (summary.questions > 0) {
        // A dictation part already has its mark, the mean of its dictations. The other kinds are
        // marked here: 2 right out of 3 gives 40 / 3 = 13.33.
        if (part.kind != PartKind::Dictation)
            summary.mark = hundredths(20.0 * summary.rightFirst / summary.questions);
        // From total milliseconds to seconds per question: 10000 ms over 3 questions gives 3.33.
        summary.meanSeconds = hundredths(static_cast<double>(ms) / 1000.0 / summary.questions);
    }
    return summary;
}

// Copies the kinds of the devoir's parts in their order, with no records yet, and leaves the
// written time empty for the caller to fill. The student's name should hold something, since
// readCopie refuses a copy without one.
Copie newCopie(const Devoir &devoir, std::string_view digest, std::string_view student)
{
    Copie copie;
    copie.devoirTitle = devoir.title;
    copie.devoirDigest = std::string(digest);
    copie.student = std::string(student);
    for (const DevoirPart &part : devoir.parts) {
        CopyPart copyPart;
        copyPart.kind = part.kind;
        copie.parts.push_back(std::move(copyPart));
    }
    return copie;
}

// Goes by the finished flag, not by the records: a part with answers but no flag is still the one
// to take up. The result can equal parts.size(), so compare before indexing.
std::size_t nextPart(const Copie &copie)
{
    for (std::size_t i = 0; i < copie.parts.size(); ++i) {
        if (!copie.parts[i].finished)
            return i;
    }
    return copie.parts.size();
}

namespace {

// The words stored in the file for outcomes 1 and 2; any other number is written as "ouvert".
// readPart compares with these same words.
std::string_view outcomeWord(int outcome)
{
    return outcome == 1 ? "juste" : outcome == 2 ? "abandon" : "ouvert";
}

// These words are file format too: readPart refuses a voice that is none of the three.
std::string_view voiceWord(DictationVoice voice)
{
    return voice == DictationVoice::Bass ? "basse" : voice == DictationVoice::Soprano ? "soprano" : "chiffrage";
}

// Each measure is an array without names, so the order bass, soprano, figure is part of the
// format; chordsOf reads by the same positions.
json::Value chordsValue(const std::vector<DictationChord> &chords)
{
    json::Array list;
    for (const DictationChord &c : chords)
        list.emplace_back(json::Array{c.bass, c.soprano, c.figure});
    return list;
}

// Writes only the record list of the part's kind, under a name that differs by kind, then the
// summary. Records held in the lists of another kind would not reach the file.
json::Value partValue(const CopyPart &part)
{
    json::Value item{json::Members{}};
    item.add("type", std::string(partKindWord(part.kind)));
    item.add("terminee", part.finished);
    switch (part.kind) {
    case PartKind::Chords: {
        json::Value &list = item.add("questions", json::Array{});
        for (const ChordQuestionRecord &q : part.questions) {
            json::Value question{json::Members{}};
            question.add("demande", q.asked);
            json::Array presses;
            for (const ChordPress &p : q.presses)
                presses.emplace_back(json::Array{p.cell, p.ms});
            question.add("appuis", std::move(presses));
            question.add("abandon", q.givenUp);
            question.add("ms", q.ms);
            list.push(std::move(question));
        }
        break;
    }
    case PartKind::Progressions: {
        json::Value &list = item.add("enchainements", json::Array{});
        for (const ProgressionRecord &p : part.progressions) {
            json::Value progression{json::Members{}};
            progression.add("tonalite", keyName(p.key));
            // The formula is stored by its text rather than its index, and formulaOf looks the
            // index up again on reading.
            progression.add("formule", formulaText(p.formula));
            json::Value &chords = progression.add("accords", json::Array{});
            for (const ProgressionChordRecord &c : p.chords) {
                json::Value chord{json::Members{}};
                chord.add("degre", c.asked.degree);
                chord.add("accord", c.asked.chordType);
                json::Array presses;
                for (const DegreeFigurePress &press : c.presses)
                    presses.emplace_back(json::Array{press.degree, press.chordType, press.ms});
                chord.add("appuis", std::move(presses));
                chord.add("issue", std::string(outcomeWord(c.outcome)));
                chord.add("ms", c.ms);
                chords.push(std::move(chord));
            }
            // The member is left out altogether when there are no voices; readPart then takes its
            // absence as none, whereas an empty array beside chords would be refused.
            if (!p.voices.empty()) {
                json::Value &voices = progression.add("voix", json::Array{});
                for (const FourVoices &v : p.voices)
                    voices.push(json::Array{v[0], v[1], v[2], v[3]});
            }
            list.push(std::move(progression));
        }
        break;
    }
    case PartKind::Dictation: {
        json::Value &list = item.add("dictees", json::Array{});
        for (const DictationRecord &d : part.dictations) {
            json::Value dictation{json::Members{}};
            dictation.add("tonalite", keyName(d.key));
            dictation.add("formule", formulaText(d.formula));
            dictation.add("corrige", chordsValue(d.corrige));
            dictation.add("ecrit", chordsValue(d.written));
            json::Array entries;
            for (const DictationEntryRecord &e : d.entries)
                entries.emplace_back(json::Array{e.measure, std::string(voiceWord(e.voice)), e.value, e.ms});
            dictation.add("saisies", std::move(entries));
            dictation.add("ecoutes", d.hearings);
            dictation.add("abandon", d.givenUp);
            dictation.add("note", d.mark);
            dictation.add("ms", d.ms);
            list.push(std::move(dictation));
        }
        break;
    }
    }
    // The summary is derived for whoever reads the file. readPart ignores it, so editing it
    // changes no record, but the checksum covers it and the copy then reads as modified.
    const PartSummary summary = summarize(part);
    json::Value &resume = item.add("resume", json::Members{});
    resume.add("questions", summary.questions);
    resume.add("justes_du_premier_coup", summary.rightFirst);
    // An absent mark is written as null, so the member is there in either case and cannot be taken
    // for a mark of 0.
    resume.add("note", summary.mark ? json::Value(*summary.mark) : json::Value(nullptr));
    resume.add("temps_moyen", summary.meanSeconds);
    return item;
}

// Everything in the file but the checksum, which copieText can add only once this tree is
// complete.
json::Value contentValue(const Copie &copie)
{
    json::Value root{json::Members{}};
    root.add("format", std::string(CopieFormatName));
    root.add("version", CopieVersion);
    json::Value &devoir = root.add("devoir", json::Members{});
    devoir.add("titre", copie.devoirTitle);
    devoir.add("empreinte", copie.devoirDigest);
    root.add("eleve", copie.student);
    root.add("ecrite", copie.written);
    json::Value &parts = root.add("parties", json::Array{});
    for (const CopyPart &part : copie.parts)
        parts.push(partValue(part));
    return root;
}

// A copy that cannot be read as one: why.
struct Unreadable {
    // Only the inner part of the message; readCopie wraps it as "abîmée (...)".
    std::string reason;
};

// Ends the reading at the first wrong value. Being noreturn, it lets the helpers below use a value
// straight after their check. They must run inside readCopie's try block, the only place that
// catches Unreadable.
[[noreturn]] void unreadable(std::string reason)
{
    throw Unreadable{std::move(reason)};
}

// For members a copy must have; an optional one is looked up with find instead, as "voix" is. The
// reference points into the parsed tree and lives no longer than it.
const json::Value &field(const json::Value &object, std::string_view name)
{
    const json::Value *value = object.find(name);
    if (!value)
        unreadable("champ " + devoirs::quoted(name) + " manquant");
    return *value;
}

// A value that is not a whole number in the range is refused rather than clamped; what names it in
// the French message.
long long whole(const json::Value &value, long long lowest, long long highest, std::string_view what)
{
    const auto number = value.wholeNumber(lowest, highest);
    if (!number)
        unreadable(std::string(what) + " " + devoirs::quoted(devoirs::valueText(value)) + " illisible");
    return *number;
}

// The bounds are themselves ints, so the narrowing loses nothing.
int small(const json::Value &value, int lowest, int highest, std::string_view what)
{
    return static_cast<int>(whole(value, lowest, highest, what));
}

// About 31 years, a ceiling that protects the sums in summarize: a long long holds over nine
// million such times, more than the number of bytes a copy may have.
constexpr long long LongestMs = 1'000'000'000'000LL;

const std::string &textOf(const json::Value &value, std::string_view what)
{
    if (!value.isString())
        unreadable(std::string(what) + " " + devoirs::quoted(devoirs::valueText(value)) + " illisible");
    return value.string();
}

bool flag(const json::Value &value, std::string_view what)
{
    if (!value.isBoolean())
        unreadable(std::string(what) + " " + devoirs::quoted(devoirs::valueText(value)) + " illisible");
    return value.boolean();
}

// A size of 0 means any length, an empty array included; any other size must match exactly, which
// is what lets callers index the fixed positions that follow.
const json::Array &list(const json::Value &value, std::string_view what, std::size_t size = 0)
{
    if (!value.isArray() || (size > 0 && value.array().size() != size))
        unreadable(std::string(what) + " illisible");
    return value.array();
}

Key keyOf(const json::Value &value)
{
    const auto key = readKeyName(textOf(value, "tonalité"));
    if (!key)
        unreadable("tonalité " + devoirs::quoted(value.string()) + " inconnue");
    return *key;
}

// The text must name exactly one formula; one that matches none or several is refused, as no index
// could be chosen.
int formulaOf(const json::Value &value)
{
    const std::vector<int> named = formulasNamed(textOf(value, "formule"));
    if (named.size() != 1)
        unreadable("formule " + devoirs::quoted(value.string()) + " inconnue");
    return named.front();
}

// Here 0 is allowed in all three places, for a measure with nothing in it; chord types asked or
// pressed elsewhere start at 1.
std::vector<DictationChord> chordsOf(const json::Value &value)
{
    std::vector<DictationChord> chords;
    for (const json::Value &item : list(value, "mesures")) {
        const json::Array &three = list(item, "mesure", 3);
        chords.push_back({small(three[0], 0, 127, "basse"), small(three[1], 0, 127, "soprano"),
                          small(three[2], 0, MaxChordTypes, "chiffrage")});
    }
    return chords;
}

// The reverse of partValue: the type is settled first because it decides which list is required.
// Any wrong value throws, so a part is read whole or not at all.
CopyPart readPart(const json::Value &item)
{
    if (!item.isObject())
        unreadable("partie illisible");
    CopyPart part;
    const std::string &type = textOf(field(item, "type"), "type");
    if (type == partKindWord(PartKind::Chords))
        part.kind = PartKind::Chords;
    else if (type == partKindWord(PartKind::Progressions))
        part.kind = PartKind::Progressions;
    else if (type == partKindWord(PartKind::Dictation))
        part.kind = PartKind::Dictation;
    else
        unreadable("type " + devoirs::quoted(type) + " inconnu");
    part.finished = flag(field(item, "terminee"), "terminee");
    switch (part.kind) {
    case PartKind::Chords:
        for (const json::Value &q : list(field(item, "questions"), "questions")) {
            ChordQuestionRecord record;
            record.asked = small(field(q, "demande"), 1, MaxChordTypes, "accord demandé");
            for (const json::Value &p : list(field(q, "appuis"), "appuis")) {
                const json::Array &pair = list(p, "appui", 2);
                record.presses.push_back({small(pair[0], 1, MaxChordTypes, "appui"), whole(pair[1], 0, LongestMs, "temps")});
            }
            record.givenUp = flag(field(q, "abandon"), "abandon");
            record.ms = whole(field(q, "ms"), 0, LongestMs, "temps");
            part.questions.push_back(std::move(record));
        }
        break;
    case PartKind::Progressions:
        for (const json::Value &p : list(field(item, "enchainements"), "enchainements")) {
            ProgressionRecord record;
            record.key = keyOf(field(p, "tonalite"));
            record.formula = formulaOf(field(p, "formule"));
            for (const json::Value &c : list(field(p, "accords"), "accords")) {
                ProgressionChordRecord chord;
                chord.asked = {small(field(c, "degre"), 1, 7, "degré"), small(field(c, "accord"), 1, MaxChordTypes, "accord")};
                for (const json::Value &press : list(field(c, "appuis"), "appuis")) {
                    const json::Array &three = list(press, "appui", 3);
                    chord.presses.push_back({small(three[0], 1, 7, "degré"), small(three[1], 1, MaxChordTypes, "accord"),
                                             whole(three[2], 0, LongestMs, "temps")});
                }
                // "ouvert" needs no assignment, as outcome starts at 0, but it is still checked
                // for, so that an unknown word is refused instead of passing as open.
                const std::string &outcome = textOf(field(c, "issue"), "issue");
                if (outcome == "juste")
                    chord.outcome = 1;
                else if (outcome == "abandon")
                    chord.outcome = 2;
                else if (outcome != "ouvert")
                    unreadable("issue " + devoirs::quoted(outcome) + " inconnue");
                chord.ms = whole(field(c, "ms"), 0, LongestMs, "temps");
                record.chords.push_back(std::move(chord));
            }
            if (const json::Value *voices = p.find("voix")) {
                for (const json::Value &four : list(*voices, "voix")) {
                    const json::Array &notes = list(four, "voix", VoiceCount);
                    FourVoices v{};
                    // From 1, not 0: unlike a dictation's measure, a chord heard has no missing
                    // voice.
                    for (std::size_t i = 0; i < v.size(); ++i)
                        v[i] = small(notes[i], 1, 127, "voix");
                    record.voices.push_back(v);
                }
                // Voices go with chords by position, so a list that is present must have one entry
                // per chord: 4 chords with 3 sets of voices are refused.
                if (record.voices.size() != record.chords.size())
                    unreadable("voix illisibles");
            }
            part.progressions.push_back(std::move(record));
        }
        break;
    case PartKind::Dictation:
        for (const json::Value &d : list(field(item, "dictees"), "dictees")) {
            DictationRecord record;
            record.key = keyOf(field(d, "tonalite"));
            record.formula = formulaOf(field(d, "formule"));
            record.corrige = chordsOf(field(d, "corrige"));
            record.written = chordsOf(field(d, "ecrit"));
            for (const json::Value &e : list(field(d, "saisies"), "saisies")) {
                const json::Array &four = list(e, "saisie", 4);
                DictationEntryRecord entry;
                entry.measure = small(four[0], 0, 1000, "mesure");
                const std::string &voice = textOf(four[1], "voix");
                if (voice == "basse")
                    entry.voice = DictationVoice::Bass;
                else if (voice == "soprano")
                    entry.voice = DictationVoice::Soprano;
                else if (voice == "chiffrage")
                    entry.voice = DictationVoice::Figure;
                else
                    unreadable("voix " + devoirs::quoted(voice) + " inconnue");
                entry.value = small(four[2], 0, 127, "saisie");
                entry.ms = whole(four[3], 0, LongestMs, "temps");
                record.entries.push_back(entry);
            }
            record.hearings = small(field(d, "ecoutes"), 0, 1000, "écoutes");
            record.givenUp = flag(field(d, "abandon"), "abandon");
            const json::Value &mark = field(d, "note");
            // A mark may have decimals, hence no whole-number check. Written as a negated range,
            // the test also refuses NaN, for which both comparisons are false.
            if (!mark.isNumber() || !(mark.number() >= 0 && mark.number() <= 20))
                unreadable("note " + devoirs::quoted(devoirs::valueText(mark)) + " illisible");
            record.mark = mark.number();
            record.ms = whole(field(d, "ms"), 0, LongestMs, "temps");
            part.dictations.push_back(std::move(record));
        }
        break;
    }
    return part;
}

} // namespace

// The checksum is taken before "controle" is added, so it does not cover itself. readCopie removes
// that member and hashes the tree with the same json::write, so both sides compare like with like.
std::string copieText(const Copie &copie)
{
    json::Value root = contentValue(copie);
    const std::string checksum = sha256Hex(json::write(root));
    root.add("controle", checksum);
    return json::write(root);
}

// The order of the checks decides the status. The version comes before the fields, as a later
// format may have others; the fields come before the checksum, so a copy with a wrong value is
// Damaged even when its checksum disagrees too. The copy is handed over only at the end, for
// Intact and Modified.
CopieReading readCopie(std::string_view text)
{
    CopieReading reading;
    // Checked before parsing, so an oversized text costs no parse; a text of exactly the maximum
    // is still read.
    if (text.size() > MaximumCopieBytes) {
        reading.status = CopieStatus::Damaged;
        reading.reason = devoirs::tooLargeText(text.size(), MaximumCopieBytes, "une copie");
        return reading;
    }
    json::ParseResult parsed = json::parse(text);
    if (!parsed.value) {
        // A cut or broken copy still says what it was at its start.
        const bool looksLikeOne = text.find(CopieFormatName) != std::string_view::npos;
        // The format name found anywhere in the text is enough, since without a parsed tree its
        // place cannot be checked.
        reading.status = looksLikeOne ? CopieStatus::Damaged : CopieStatus::NotACopy;
        reading.reason = looksLikeOne ? "abîmée (ligne " + std::to_string(parsed.error.line) + " : " + parsed.error.reason + ")"
                                      : "ce fichier n'est pas une copie d'Accords";
        return reading;
    }
    json::Value &root = *parsed.value;
    const json::Value *format = root.find("format");
    if (!format || !format->isString() || format->string() != CopieFormatName) {
        reading.status = CopieStatus::NotACopy;
        reading.reason = "ce fichier n'est pas une copie d'Accords";
        return reading;
    }
    const json::Value *version = root.find("version");
    // A missing version, a value that is not a whole number and one below 1 all end as no number,
    // and so as Damaged; 2 is a number above CopieVersion and goes on to LaterVersion.
    const auto number = version ? version->wholeNumber(1, 1'000'000) : std::nullopt;
    if (!number) {
        reading.status = CopieStatus::Damaged;
        reading.reason = "abîmée (version illisible)";
        return reading;
    }
    if (*number > CopieVersion) {
        reading.status = CopieStatus::LaterVersion;
        reading.reason = "écrite par une version plus récente d'Accords (" + std::to_string(*number) + ")";
        return reading;
    }
    // The checksum: the canonical text of everything but itself.
    std::optional<std::string> checksum;
    auto &members = root.members();
    // Takes out each top-level "controle" and keeps the first that is a string. erase returns the
    // next position, so the iterator is advanced only when nothing was removed.
    for (auto it = members.begin(); it != members.end();) {
        if (it->first == "controle") {
            if (!checksum && it->second.isString())
                checksum = it->second.string();
            it = members.erase(it);
        } else {
            ++it;
        }
    }
    Copie copie;
    try {
        const json::Value &devoir = field(root, "devoir");
        // Cleaning touches only the Copie being filled. The checksum below is taken over root,
        // which keeps the text as it was read, so a cleaned title does not make the copy Modified.
        copie.devoirTitle = devoirs::cleanText(textOf(field(devoir, "titre"), "titre"), MaximumTitleCharacters);
        copie.devoirDigest = textOf(field(devoir, "empreinte"), "empreinte");
        copie.student = devoirs::cleanText(textOf(field(root, "eleve"), "élève"), MaximumTitleCharacters);
        // Tested after cleaning, so a name that cleaning empties is refused as well.
        if (copie.student.empty())
            unreadable("sans nom d'élève");
        copie.written = devoirs::cleanText(textOf(field(root, "ecrite"), "date"), 40);
        for (const json::Value &item : list(field(root, "parties"), "parties"))
            copie.parts.push_back(readPart(item));
    } catch (const Unreadable &why) {
        reading.status = CopieStatus::Damaged;
        reading.reason = "abîmée (" + why.reason + ")";
        return reading;
    }
    // A missing checksum counts as a wrong one. The whole parsed tree is written again and hashed,
    // so members that the reading above ignores count too: one added by hand makes the copy
    // Modified.
    if (!checksum || *checksum != sha256Hex(json::write(root))) {
        reading.status = CopieStatus::Modified;
        reading.reason = "modifiée : son contenu ne correspond plus à son contrôle";
    } else {
        reading.status = CopieStatus::Intact;
    }
    // A modified copy is handed over as well, so the caller must look at the status and not only
    // at whether there is a copy.
    reading.copie = std::move(copie);
    return reading;
}

std::string_view copieStatusWord(CopieStatus status)
{
    switch (status) {
    case CopieStatus::Intact: return "intacte";
    case CopieStatus::Modified: return "modifiée";
    case CopieStatus::Damaged: return "abîmée";
    case CopieStatus::NotACopy: return "pas une copie";
    case CopieStatus::LaterVersion: return "version plus récente";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new status is left without a word.
    return "abîmée";
}

// Title and student are shortened together to leave room for the extension, which is added
// afterwards and so is never cut; readClass finds copies by that ending.
std::string copieFileName(std::string_view title, std::string_view student)
{
    const std::string extension(CopieExtension);
    // The extension takes 14 characters, all ASCII, so its size in bytes is also its length in
    // characters.
    const int room = MaximumFileNameCharacters - static_cast<int>(extension.size());
    return safeFileName(std::string(title) + " - " + std::string(student), room) + extension;
}

} // namespace accords
