// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/Devoir.h"

#include "devoirs/DevoirText.h"
#include "devoirs/Json.h"
#include "base/RandomSource.h"
#include "theory/progression/ProgressionFormulas.h"
#include "trainer/FullSettings.h"
#include "trainer/TrainerState.h"
#include "trainer/progression/ProgressionSound.h"

#include <algorithm>
#include <array>
#include <set>

namespace accords {

// Converts a devoir between its JSON text and the Devoir structure, and supplies the formulas,
// keys and random progressions its parts ask for. Reading goes from readDevoir, which checks the
// root fields, to one PartReader per part; the first wrong value refuses the whole devoir, while
// unknown or repeated fields just add notes. The reader and the draw share partFormulas and
// partKeys, where an empty list means "all that the level and modes allow". devoirText writes the
// same field names and words back, so the two directions must change together.
std::string_view partKindWord(PartKind kind)
{
    switch (kind) {
    case PartKind::Chords: return "accords";
    case PartKind::Progressions: return "enchainements";
    case PartKind::Dictation: return "dictee";
    }
    return "accords";
}

std::string_view partKindTitle(PartKind kind)
{
    switch (kind) {
    case PartKind::Chords: return "Accords";
    case PartKind::Progressions: return "Enchaînements";
    case PartKind::Dictation: return "Dictée";
    }
    return "Accords";
}

int defaultPartCount(const DevoirPart &part)
{
    switch (part.kind) {
    case PartKind::Chords: {
        // A personal set counts its own types, so one round asks as many questions as it holds; a
        // family takes the count from its wording.
        if (part.series.category == Category::Personal)
            return static_cast<int>(part.series.chordSet.size());
        return familyWording(part.series.category).chordTypeCount;
    }
    case PartKind::Progressions: return 5;
    case PartKind::Dictation: return 3;
    }
    // Reached just for a value outside the enumeration, since the three cases return.
    return 1;
}

// Consumes the folded text from the left: tonic, optional accidental, then the mode, which must be
// all that remains. "si♭ mineur" gives 11, then 11 + 11 = 22, and 22 % 12 = 10 in minor. A missing
// mode or trailing text gives nullopt.
std::optional<Key> readKeyName(std::string_view text)
{
    std::string word = devoirs::foldedWord(text);
    static const std::array<std::pair<std::string_view, int>, 8> tonics = {{
        {"do", 0}, {"ut", 0}, {"ré", 2}, {"re", 2}, {"mi", 4}, {"fa", 5}, {"sol", 7}, {"la", 9}}};
    std::string_view rest = word;
    int tonic = -1;
    // "si" last: the longest names first would not matter, none is a prefix of another.
    for (const auto &[name, pitch] : tonics) {
        // substr from 0 just shortens when the text is shorter than the name, so no length check
        // is needed.
        if (rest.substr(0, name.size()) == name) {
            tonic = pitch;
            rest.remove_prefix(name.size());
            break;
        }
    }
    if (tonic < 0 && rest.substr(0, 2) == "si") {
        tonic = 11;
        rest.remove_prefix(2);
    }
    if (tonic < 0)
        return std::nullopt;
    // Removes the prefix only when it matches, so the || chains below stop at the first accidental
    // found and consume one. In "do♯♯ majeur" the second sign stays in rest and the mode
    // comparison refuses it.
    const auto take = [&rest](std::string_view prefix) {
        if (rest.substr(0, prefix.size()) != prefix)
            return false;
        rest.remove_prefix(prefix.size());
        return true;
    };
    // The spelled accidentals carry their leading space, so "mi bémol majeur" leaves " majeur",
    // just as "mi♭ majeur" does. A flat adds 11 rather than subtracting 1, which keeps the tonic
    // from going negative.
    if (take("♯") || take("#") || take(" dièse") || take(" diese"))
        tonic += 1;
    else if (take("♭") || take("b") || take(" bémol") || take(" bemol"))
        tonic += 11;
    Mode mode;
    if (rest == " majeur")
        mode = Mode::Major;
    else if (rest == " mineur")
        mode = Mode::Minor;
    else
        return std::nullopt;
    // The modulo brings both ends back into 0 to 11: si♯ is 12, so 0, and do♭ is 0 + 11 = 11.
    return Key{tonic % 12, mode};
}

// The index is not checked here: it must be a valid position in progressionFormulas().
std::string formulaText(int formula)
{
    const ProgressionFormula &f = progressionFormulas()[static_cast<std::size_t>(formula)];
    return std::string(f.name) + (f.mode == Mode::Major ? " (majeur)" : " (mineur)");
}

// Compares the folded text with both the full form and the bare name of each formula, so a bare
// name shared by two modes yields two indexes. The result is in increasing order, and empty when
// nothing matches.
std::vector<int> formulasNamed(std::string_view text)
{
    const std::string wanted = devoirs::foldedWord(text);
    std::vector<int> found;
    const auto &library = progressionFormulas();
    for (std::size_t i = 0; i < library.size(); ++i) {
        const int index = static_cast<int>(i);
        if (devoirs::foldedWord(formulaText(index)) == wanted || devoirs::foldedWord(library[i].name) == wanted)
            found.push_back(index);
    }
    return found;
}

namespace {

// Apart from Both, it compares two booleans: Minor with a minor mode is false == false, hence
// true. This holds only while each enumeration has no further value.
bool modeIn(ModeChoice modes, Mode mode)
{
    return modes == ModeChoice::Both || (modes == ModeChoice::Major) == (mode == Mode::Major);
}

} // namespace

// Formulas named by the part win outright: its level and modes are not applied to them again here.
std::vector<int> partFormulas(const DevoirPart &part)
{
    if (!part.formulas.empty())
        return part.formulas;
    return formulasFor(part.progression.level, part.progression.modes);
}

// Explicit keys win; otherwise the twelve tonics of each allowed mode are built, the major ones
// first. Both gives 24 keys, a single mode 12.
std::vector<Key> partKeys(const DevoirPart &part)
{
    if (!part.keys.empty())
        return part.keys;
    std::vector<Key> keys;
    for (const Mode mode : {Mode::Major, Mode::Minor}) {
        if (!modeIn(part.progression.modes, mode))
            continue;
        for (int tonic = 0; tonic < 12; ++tonic)
            keys.push_back({tonic, mode});
    }
    return keys;
}

// Lists each pair of formula and key that share a mode, then draws one index. Two major formulas
// and one minor, with the keys do majeur, sol majeur and la mineur, make 2 × 2 + 1 × 1 = 5 pairs,
// each as likely; a major formula therefore comes up four times in five.
Progression drawPartProgression(const DevoirPart &part, RandomSource &random)
{
    std::vector<std::pair<int, Key>> pairs;
    const std::vector<Key> keys = partKeys(part);
    for (const int formula : partFormulas(part)) {
        const Mode mode = progressionFormulas()[static_cast<std::size_t>(formula)].mode;
        for (const Key &key : keys) {
            if (key.mode == mode)
                pairs.emplace_back(formula, key);
        }
    }
    // A part read always has one (the reader refuses it otherwise); a made-up one falls back.
    if (pairs.empty())
        return drawProgression(part.progression.level, part.progression.modes, random);
    // The bounds include both ends, hence size - 1. The test for an empty list must come before,
    // or the upper bound would be -1.
    const auto &[formula, key] = pairs[static_cast<std::size_t>(random.uniform(0, static_cast<int>(pairs.size()) - 1))];
    return realiseProgression(key, formula, random);
}

namespace {

using devoirs::quoted;
using devoirs::valueText;

// The fields each kind reads; any other is said and ignored.
constexpr std::array<std::string_view, 7> ChordsFields = {"type", "famille", "accords", "positions",
                                                          "style", "instrument", "nombre"};
// Shared by progressions and dictations; noteUnknownFields excludes "ecoutes" for the former.
constexpr std::array<std::string_view, 8> ProgressionsFields = {"type", "niveau", "formules", "tonalites",
                                                                "tempo", "style", "nombre", "ecoutes"};

// Reads one part from its JSON object. It keeps references to the object and to the caller's
// notes, so both must outlive it; the number, counted from 1, goes into the prefix of its
// messages.
class PartReader {
public:
    PartReader(const json::Value &object, int number, std::vector<std::string> &notes)
        : m_object(object), m_prefix("partie " + std::to_string(number) + " : "), m_notes(notes)
    {
    }

    // The type comes first because it decides which fields are known and which reader runs. On
    // refusal the result is nullopt and error holds the message; notes already added stay in the
    // caller's list.
    std::optional<DevoirPart> read(std::string &error)
    {
        const json::Value *type = m_object.find("type");
        if (!type)
            return fail(error, "type manquant (accords, enchaînements ou dictée)");
        // A type that is not a string becomes an empty word, matches no kind and is refused by the
        // same message as an unknown one.
        const std::string word = type->isString() ? devoirs::plainWord(type->string()) : std::string();
        DevoirPart part;
        if (word == "accords")
            part.kind = PartKind::Chords;
        else if (word == "enchainements")
            part.kind = PartKind::Progressions;
        else if (word == "dictee")
            part.kind = PartKind::Dictation;
        else
            return fail(error, "type " + quoted(valueText(*type)) + " inconnu (accords, enchaînements ou dictée)");
        noteUnknownFields(part.kind);
        // Dictations go through readProgressions too, which reads their hearing limit as an extra
        // field.
        const bool ok = part.kind == PartKind::Chords ? readChords(part) : readProgressions(part);
        if (!ok) {
            error = m_error;
            return std::nullopt;
        }
        // Zero can only mean that "nombre" was absent, since readCount accepts nothing below 1.
        // The default must wait until here because for chords it depends on the family or set just
        // read.
        if (part.count == 0)
            part.count = defaultPartCount(part);
        return part;
    }

private:
    // Serves read itself, which returns an optional; the field readers return a bool and go
    // through wrong, whose message read then copies out.
    std::optional<DevoirPart> fail(std::string &error, const std::string &what)
    {
        error = m_prefix + what;
        return std::nullopt;
    }
    bool wrong(const std::string &what)
    {
        m_error = m_prefix + what;
        return false;
    }

    // Walks the members in file order and never refuses the part. A repeated name gets the
    // duplicate note alone: an unknown field given twice yields one "inconnu" note, then one
    // "donné deux fois".
    void noteUnknownFields(PartKind kind)
    {
        std::set<std::string> seen;
        for (const auto &[name, value] : m_object.members()) {
            if (!seen.insert(name).second) {
                m_notes.push_back(m_prefix + "champ " + quoted(name) + " donné deux fois : le premier est retenu");
                continue;
            }
            bool known = false;
            if (kind == PartKind::Chords)
                known = std::find(ChordsFields.begin(), ChordsFields.end(), name) != ChordsFields.end();
            else
                known = std::find(ProgressionsFields.begin(), ProgressionsFields.end(), name) != ProgressionsFields.end()
                        && (name != "ecoutes" || kind == PartKind::Dictation);
            if (!known)
                m_notes.push_back(m_prefix + "champ " + quoted(name) + " inconnu, ignoré");
        }
    }

    // Leaves count untouched when the field is absent, so read can fill in the default. With a
    // maximum of 200, 200 passes and 201 is refused.
    bool readCount(DevoirPart &part)
    {
        const json::Value *value = m_object.find("nombre");
        if (!value)
            return true;
        const auto count = value->wholeNumber(1, MaximumPartCount);
        if (!count)
            return wrong("nombre " + quoted(valueText(*value)) + " hors de 1 à " + std::to_string(MaximumPartCount));
        part.count = static_cast<int>(*count);
        return true;
    }

    // The argument goes in and out: an absent field keeps the value the caller put there, so the
    // default stays with the caller.
    bool readStyle(bool &arpeggiated)
    {
        const json::Value *value = m_object.find("style");
        if (!value)
            return true;
        const std::string word = value->isString() ? devoirs::plainWord(value->string()) : std::string();
        if (word == "arpeges")
            arpeggiated = true;
        else if (word == "plaques")
            arpeggiated = false;
        else
            return wrong("style " + quoted(valueText(*value)) + " inconnu (arpégés ou plaqués)");
        return true;
    }

    // The order matters between "famille" and "accords": the second overwrites the category set by
    // the first. An invalid family still refuses the part, even when a chord list would have
    // replaced it.
    bool readChords(DevoirPart &part)
    {
        if (const json::Value *value = m_object.find("famille")) {
            const auto family = value->wholeNumber(1, FamilyCount);
            if (!family)
                return wrong("famille " + quoted(valueText(*value)) + " inconnue (1 à 6)");
            part.series.category = categoryOf(static_cast<int>(*family));
        }
        if (const json::Value *value = m_object.find("accords")) {
            if (!value->isArray())
                return wrong("accords " + quoted(valueText(*value)) + " : une liste de numéros de 1 à 40 attendue");
            // The set sorts the numbers and drops repeats before the minimum is checked, so [7, 3,
            // 7] counts as two types, stored as 3, 7.
            std::set<int> types;
            for (const json::Value &item : value->array()) {
                const auto type = item.wholeNumber(1, MaxChordTypes);
                if (!type)
                    return wrong("accord " + quoted(valueText(item)) + " inconnu (1 à 40)");
                types.insert(static_cast<int>(*type));
            }
            if (static_cast<int>(types.size()) < MinimumChordSet)
                return wrong("«accords» en nomme moins de " + std::to_string(MinimumChordSet));
            // Category and chordSet are set together: defaultPartCount and devoirText look at the
            // set only under Personal.
            part.series.category = Category::Personal;
            part.series.chordSet.assign(types.begin(), types.end());
            if (m_object.find("famille"))
                m_notes.push_back(m_prefix + "«famille» et «accords» à la fois : «accords» est retenu");
        }
        if (const json::Value *value = m_object.find("positions")) {
            const std::string word = value->isString() ? devoirs::plainWord(value->string()) : std::string();
            if (word == "reduites")
                part.series.width = VoicingWidth::Close;
            else if (word == "moyennes")
                part.series.width = VoicingWidth::Medium;
            else if (word == "larges")
                part.series.width = VoicingWidth::Wide;
            else
                return wrong("positions " + quoted(valueText(*value)) + " inconnues (réduites, moyennes ou larges)");
        }
        // Starts from the series' current style, so that an absent field converts back to the same
        // playing style.
        bool arpeggiated = part.series.arpeggiated();
        if (!readStyle(arpeggiated))
            return false;
        part.series.style = playingStyleOf(arpeggiated);
        // The program is stored as written, counted from 1, and devoirText writes it back without
        // a shift.
        if (const json::Value *value = m_object.find("instrument")) {
            const auto program = value->wholeNumber(1, 128);
            if (!program)
                return wrong("instrument " + quoted(valueText(*value)) + " inconnu (1 à 128)");
            part.program = static_cast<int>(*program);
        }
        return readCount(part);
    }

    // The order of the steps is a rule here: the level and modes must be settled before the
    // formulas are checked against them, and all of these before the final test that something can
    // be played.
    bool readProgressions(DevoirPart &part)
    {
        // The pointer is kept beyond this block because an explicit level limits the formulas,
        // whereas an absent one is deduced from them.
        const json::Value *level = m_object.find("niveau");
        if (level) {
            const auto number = level->wholeNumber(1, ProgressionLevels);
            if (!number)
                return wrong("niveau " + quoted(valueText(*level)) + " inconnu (1 à 4)");
            part.progression.level = static_cast<int>(*number);
        }
        // A string may be a mode word or a single key; a list takes keys only, so ["majeur"] is
        // refused. Mode words leave part.keys empty, which partKeys expands to the twelve tonics.
        if (const json::Value *value = m_object.find("tonalites")) {
            if (value->isString()) {
                const std::string word = devoirs::plainWord(value->string());
                if (word == "majeur")
                    part.progression.modes = ModeChoice::Major;
                else if (word == "mineur")
                    part.progression.modes = ModeChoice::Minor;
                else if (word == "les deux")
                    part.progression.modes = ModeChoice::Both;
                else if (const auto key = readKeyName(value->string()))
                    part.keys = {*key};
                else
                    return wrong("tonalité " + quoted(value->string()) + " inconnue");
            } else if (value->isArray()) {
                for (const json::Value &item : value->array()) {
                    const auto key = item.isString() ? readKeyName(item.string()) : std::nullopt;
                    if (!key)
                        return wrong("tonalité " + quoted(valueText(item)) + " inconnue");
                    // A repeated key is dropped without a note; kept twice, it would double its
                    // pairs in the draw.
                    if (std::find(part.keys.begin(), part.keys.end(), *key) == part.keys.end())
                        part.keys.push_back(*key);
                }
                // An empty list has to be refused: left in the part, it would mean every tonic of
                // the modes.
                if (part.keys.empty())
                    return wrong("«tonalites» n'en nomme aucune");
            } else {
                return wrong("tonalité " + quoted(valueText(*value)) + " inconnue");
            }
            if (!part.keys.empty()) {
                // Orders by mode, then tonic, so two files listing the same keys differently give
                // equal parts: sol majeur, do majeur becomes do majeur, sol majeur.
                std::sort(part.keys.begin(), part.keys.end(), [](const Key &a, const Key &b) {
                    return std::pair(a.mode, a.tonic) < std::pair(b.mode, b.tonic);
                });
                const bool major = std::any_of(part.keys.begin(), part.keys.end(),
                                               [](const Key &k) { return k.mode == Mode::Major; });
                const bool minor = std::any_of(part.keys.begin(), part.keys.end(),
                                               [](const Key &k) { return k.mode == Mode::Minor; });
                // The modes follow from the keys, as the formula checks below rely on them: do
                // majeur with la mineur gives Both, do majeur with sol majeur gives Major.
                part.progression.modes = major && minor ? ModeChoice::Both : major ? ModeChoice::Major : ModeChoice::Minor;
            }
        }
        if (const json::Value *value = m_object.find("formules")) {
            if (!value->isArray())
                return wrong("formules " + quoted(valueText(*value)) + " : une liste de noms attendue");
            // A set, because the same formula may be named twice, by its bare name and by its full
            // form; it also gives the increasing order part.formulas must have.
            std::set<int> chosen;
            int highest = 1;
            for (const json::Value &item : value->array()) {
                // An item that is not a string yields no index and is refused like an unknown
                // name.
                const std::vector<int> named = item.isString() ? formulasNamed(item.string()) : std::vector<int>{};
                if (named.empty())
                    return wrong("formule " + quoted(valueText(item)) + " inconnue");
                // A bare name can stand for a formula in each mode: those outside the requested
                // modes are skipped, and the name is refused only if none remains. "Cadence
                // parfaite" with major keys keeps the major one alone.
                bool fits = false;
                for (const int formula : named) {
                    const ProgressionFormula &f = progressionFormulas()[static_cast<std::size_t>(formula)];
                    if (!modeIn(part.progression.modes, f.mode))
                        continue;
                    fits = true;
                    chosen.insert(formula);
                    // Applies only when the file gives a level. With "niveau" 2, a level 3 formula
                    // is refused; without it, formulas of levels 2 and 3 set the part's level to
                    // 3.
                    if (level && f.level > part.progression.level)
                        return wrong("formule " + quoted(item.string()) + " du niveau " + std::to_string(f.level)
                                     + ", au-dessus du niveau " + std::to_string(part.progression.level) + " demandé");
                    highest = std::max(highest, f.level);
                }
                if (!fits)
                    return wrong("formule " + quoted(item.string()) + " dans aucune des tonalités demandées");
            }
            // Only an empty list gets here with nothing chosen, as each item has either added a
            // formula or returned. Stored empty, it would mean every formula of the level.
            if (chosen.empty())
                return wrong("«formules» n'en nomme aucune");
            part.formulas.assign(chosen.begin(), chosen.end());
            if (!level)
                part.progression.level = highest;
        }
        if (const json::Value *value = m_object.find("tempo")) {
            const auto tempo = value->wholeNumber(SlowestTempo, FastestTempo);
            if (!tempo)
                return wrong("tempo " + quoted(valueText(*value)) + " hors de " + std::to_string(SlowestTempo) + " à "
                             + std::to_string(FastestTempo));
            part.progression.tempo = static_cast<int>(*tempo);
        }
        if (!readStyle(part.progression.arpeggiated))
            return false;
        // For a progressions part the field is not read at all; noteUnknownFields has already
        // reported it as ignored.
        if (part.kind == PartKind::Dictation) {
            if (const json::Value *value = m_object.find("ecoutes")) {
                const auto limit = value->wholeNumber(0, 6);
                // The range alone would let values such as 1 or 5 through; the lookup in
                // HearingLimits decides. The test on limit comes first because *limit needs a
                // value.
                if (!limit || std::find(HearingLimits.begin(), HearingLimits.end(), *limit) == HearingLimits.end())
                    return wrong("écoutes " + quoted(valueText(*value)) + " inconnues (0 pour illimitées, 3, 4 ou 6)");
                part.hearingLimit = static_cast<int>(*limit);
            }
        }
        // The keys and the formulas must give at least one progression to draw.
        const std::vector<int> formulas = partFormulas(part);
        const std::vector<Key> keys = partKeys(part);
        // Uses the same two lists as drawPartProgression, so a part accepted here has at least one
        // pair and the draw does not need its fallback.
        const bool playable = std::any_of(formulas.begin(), formulas.end(), [&](int formula) {
            const Mode mode = progressionFormulas()[static_cast<std::size_t>(formula)].mode;
            return std::any_of(keys.begin(), keys.end(), [mode](const Key &k) { return k.mode == mode; });
        });
        if (!playable)
            return wrong("aucune formule ne se joue dans les tonalités demandées");
        return readCount(part);
    }

    const json::Value &m_object;
    std::string m_prefix;
    std::vector<std::string> &m_notes;
    // Set by wrong and copied out by read; meaningful only after a field reader has returned
    // false.
    std::string m_error;
};

constexpr std::array<std::string_view, 6> DevoirFields = {"format", "version", "titre", "professeur", "rendu", "parties"};

// Builds a refusal: no devoir, the message, and the notes gathered so far, so that they are still
// reported.
DevoirReading failed(std::string error, std::vector<std::string> notes = {})
{
    return {std::nullopt, std::move(error), std::move(notes)};
}

} // namespace

// Goes from the cheapest and broadest checks to the finest: size, JSON, format, version, root
// fields, then the parts. Format and version come before any other field, so a file of another
// kind or of a later version is not judged by these rules.
DevoirReading readDevoir(std::string_view text)
{
    if (text.size() > MaximumDevoirBytes)
        return failed(devoirs::tooLargeText(text.size(), MaximumDevoirBytes, "un devoir"));
    const json::ParseResult parsed = json::parse(text);
    const std::string notADevoir = "ce fichier n'est pas un devoir d'Accords";
    if (!parsed.value)
        return failed(notADevoir + " (ligne " + std::to_string(parsed.error.line) + " : " + parsed.error.reason + ")");
    const json::Value &root = *parsed.value;
    const json::Value *format = root.find("format");
    if (!format || !format->isString() || format->string() != DevoirFormatName) {
        // A pupil's copy is recognised by its own format name, so the message can point to the
        // right command.
        if (format && format->isString() && format->string() == "accords-copie")
            return failed("ce fichier est la copie d'un élève, pas un devoir : ouvrez-le avec «Corriger une classe…»");
        return failed(notADevoir);
    }
    const json::Value *version = root.find("version");
    // The upper bound is far above DevoirVersion on purpose of the next test: version 2 is
    // readable here, then refused as too recent, while 0 is called unreadable.
    const auto number = version ? version->wholeNumber(1, 1'000'000) : std::nullopt;
    if (!number)
        return failed("version " + (version ? quoted(valueText(*version)) : std::string("manquante"))
                      + " illisible : ce fichier n'est pas un devoir d'Accords");
    if (*number > DevoirVersion)
        return failed("ce devoir est d'une version plus récente (" + std::to_string(*number) + ") que celle que lit ce programme ("
                      + std::to_string(DevoirVersion) + ") : mettez Accords à jour");

    DevoirReading reading;
    std::set<std::string> seen;
    // Notes on the root fields are added before the parts are read, so they precede those of the
    // parts.
    for (const auto &[name, value] : root.members()) {
        if (!seen.insert(name).second)
            reading.notes.push_back("champ " + quoted(name) + " donné deux fois : le premier est retenu");
        else if (std::find(DevoirFields.begin(), DevoirFields.end(), name) == DevoirFields.end())
            reading.notes.push_back("champ " + quoted(name) + " inconnu, ignoré");
    }
    Devoir devoir;
    const json::Value *title = root.find("titre");
    // The title is tested after cleaning: one that cleans down to nothing counts as missing.
    if (!title || !title->isString() || devoirs::cleanText(title->string(), MaximumTitleCharacters).empty())
        return failed("ce devoir n'a pas de titre", std::move(reading.notes));
    devoir.title = devoirs::cleanText(title->string(), MaximumTitleCharacters);
    if (const json::Value *teacher = root.find("professeur")) {
        if (!teacher->isString())
            return failed("professeur " + quoted(valueText(*teacher)) + " : un nom attendu", std::move(reading.notes));
        devoir.teacher = devoirs::cleanText(teacher->string(), MaximumTitleCharacters);
    }
    if (const json::Value *due = root.find("rendu")) {
        // The date is stored exactly as written once it has passed the calendar check.
        if (!due->isString() || !devoirs::isCalendarDate(due->string()))
            return failed("date de rendu " + quoted(valueText(*due)) + " illisible (AAAA-MM-JJ attendu)",
                          std::move(reading.notes));
        devoir.due = due->string();
    }
    const json::Value *parts = root.find("parties");
    if (!parts || !parts->isArray() || parts->array().empty())
        return failed("ce devoir n'a aucune partie", std::move(reading.notes));
    if (parts->array().size() > static_cast<std::size_t>(MaximumParts))
        return failed("ce devoir a trop de parties (" + std::to_string(parts->array().size()) + " ; "
                          + std::to_string(MaximumParts) + " au plus)",
                      std::move(reading.notes));
    // Counted from 1, as the messages name the parts.
    int number1 = 0;
    for (const json::Value &item : parts->array()) {
        ++number1;
        if (!item.isObject())
            return failed("partie " + std::to_string(number1) + " : " + quoted(valueText(item)) + " n'est pas une partie",
                          std::move(reading.notes));
        std::string error;
        // The reader adds its notes straight to reading.notes; the list is moved away only on a
        // path that returns.
        auto part = PartReader(item, number1, reading.notes).read(error);
        if (!part)
            return failed(std::move(error), std::move(reading.notes));
        devoir.parts.push_back(std::move(*part));
    }
    // Set last, so a devoir is present only when each part has been accepted.
    reading.devoir = std::move(devoir);
    return reading;
}

// Does not validate: it expects values readDevoir would accept, such as formula indexes within the
// library.
std::string devoirText(const Devoir &devoir)
{
    json::Value root{json::Members{}};
    root.add("format", std::string(DevoirFormatName));
    root.add("version", DevoirVersion);
    root.add("titre", devoir.title);
    if (!devoir.teacher.empty())
        root.add("professeur", devoir.teacher);
    if (!devoir.due.empty())
        root.add("rendu", devoir.due);
    // parts refers to the array held inside root, so pushing items fills the document itself; no
    // further root field is added while the reference is in use.
    json::Value &parts = root.add("parties", json::Array{});
    for (const DevoirPart &part : devoir.parts) {
        json::Value item{json::Members{}};
        item.add("type", std::string(partKindWord(part.kind)));
        if (part.kind == PartKind::Chords) {
            // Writes either "accords" or "famille", not both, which would make the reader add a
            // note.
            if (part.series.category == Category::Personal) {
                json::Array types;
                for (const int type : part.series.chordSet)
                    types.emplace_back(type);
                item.add("accords", std::move(types));
            } else {
                item.add("famille", categoryNumber(part.series.category));
            }
            item.add("positions", std::string(voicingWidthWording(part.series.width).shortText));
            item.add("style", part.series.arpeggiated() ? "arpégés" : "plaqués");
            item.add("instrument", part.program);
        } else {
            // The level is always written, so on reading it limits the formulas: it must be no
            // lower than the highest level among them.
            item.add("niveau", part.progression.level);
            if (!part.formulas.empty()) {
                json::Array names;
                // The full form carries the mode, so a name that exists in both modes reads back
                // as one formula rather than two.
                for (const int formula : part.formulas)
                    names.emplace_back(formulaText(formula));
                item.add("formules", std::move(names));
            }
            // Explicit keys replace the mode word, since both share one field; the reader deduces
            // the modes again from the keys.
            if (!part.keys.empty()) {
                json::Array names;
                for (const Key &key : part.keys)
                    names.emplace_back(keyName(key));
                item.add("tonalites", std::move(names));
            } else {
                item.add("tonalites", part.progression.modes == ModeChoice::Major   ? "majeur"
                                      : part.progression.modes == ModeChoice::Minor ? "mineur"
                                                                                    : "les deux");
            }
            item.add("tempo", part.progression.tempo);
            item.add("style", part.progression.arpeggiated ? "arpégés" : "plaqués");
            if (part.kind == PartKind::Dictation)
                item.add("ecoutes", part.hearingLimit);
        }
        // A count still at 0 is written as the default of its kind, because the reader refuses 0.
        item.add("nombre", part.count > 0 ? part.count : defaultPartCount(part));
        parts.push(std::move(item));
    }
    return json::write(root);
}

} // namespace accords
