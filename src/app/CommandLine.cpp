// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "base/ShortText.h"

#include <algorithm>

namespace accords {

namespace {

// An option that takes a value: "--name VALUE" or "--name=VALUE". A next argument that is an
// option ("--full") is not taken as the value: "--name=--VALUE" says so when meant.
bool takeValue(const std::vector<std::string> &arguments, std::size_t &i, const std::string &name, std::string &value,
               std::string &error)
{
    // True means the argument was this option, even when its value is bad: the caller then looks
    // at `error`. False leaves `i`, `value` and `error` as they were, so the next name can be
    // tried.
    const std::string &argument = arguments[i];
    if (argument == name) {
        // Three cases have no usable value: nothing follows, an empty argument follows, or one
        // starting with two dashes does. A single dash is let through, so "--midi-port -x" gives
        // the value "-x".
        if (i + 1 >= arguments.size() || arguments[i + 1].empty() || arguments[i + 1].rfind("--", 0) == 0) {
            error = "l'option " + name + " demande une valeur";
            return true;
        }
        // The caller's index moves on to the value; without this its loop would read the value
        // again as an option of its own.
        value = arguments[++i];
        return true;
    }
    // With the equals sign in the prefix, a longer name that merely starts the same does not
    // match. Only the first sign separates: "--soundfont=a=b.sf2" gives "a=b.sf2".
    const std::string withEquals = name + "=";
    if (argument.rfind(withEquals, 0) == 0) {
        value = argument.substr(withEquals.size());
        if (value.empty())
            error = "l'option " + name + " demande une valeur";
        return true;
    }
    return false;
}

// The way of running an option belongs to; two options of different ways contradict.
enum class Way { None, Trainer, Statistics, Progressions, PortList, Devoir, NewDevoir, Class };

// Options that share a way can be given together, as --full with --today or --dictee with
// --progressions. A new option that opens something of its own needs a line here, or it will be
// accepted beside every other way.
Way wayOf(const std::string &option)
{
    if (option == "--full" || option == "--today")
        return Way::Trainer;
    if (option == "--stats")
        return Way::Statistics;
    if (option == "--progressions" || option == "--dictee")
        return Way::Progressions;
    if (option == "--list-midi-ports")
        return Way::PortList;
    if (option == "--devoir")
        return Way::Devoir;
    if (option == "--devoir-nouveau")
        return Way::NewDevoir;
    if (option == "--classe")
        return Way::Class;
    // Reached by --help, --version and the sound options, which do not choose a way by themselves.
    return Way::None;
}

bool soundOption(const std::string &option)
{
    return option == "--midi-port" || option == "--soundfont" || option == "--midi-input";
}

// Whether two options ask for things that cannot both be done: two ways of running (the
// trainer, the statistics, the progressions, the list of ports, a devoir done or made, a
// class read); a sound or keyboard option with a way that opens none (the statistics, the
// list, the class); an external port with a soundfont.
bool contradict(const std::string &a, const std::string &b)
{
    const Way first = wayOf(a);
    const Way second = wayOf(b);
    // When both options name a way, that alone decides: --full with --today passes, --stats with
    // --classe does not.
    if (first != Way::None && second != Way::None)
        return first != second;
    // The ways left out here accept the sound options, so "--devoir f.accords --midi-port x" is
    // allowed.
    const auto silent = [](Way way) { return way == Way::Statistics || way == Way::PortList || way == Way::Class; };
    // Both orders are tested because the caller passes each pair only once, in the order typed.
    if ((silent(first) && soundOption(b)) || (silent(second) && soundOption(a)))
        return true;
    // --midi-input is in neither half, so a keyboard can be combined with an external port or with
    // a soundfont.
    return (a == "--midi-port" && b == "--soundfont") || (a == "--soundfont" && b == "--midi-port");
}

// The option an argument gives ("--midi-port=x" gives "--midi-port").
std::string optionOf(const std::string &argument)
{
    // Without an equals sign `find` gives npos and `substr` returns the whole argument.
    return argument.substr(0, argument.find('='));
}

} // namespace

// Works in two passes and a choice. The first pass reads the arguments from left to right and
// stops at the first one it cannot read; the second compares the options given, pair by pair; then
// one action is chosen. Both kinds of error come before the choice, so "--help --stats --classe d"
// is an error and does not show the help.
CommandLine parseCommandLine(const std::vector<std::string> &arguments)
{
    CommandLine result;
    // These flags only note what was seen; the action is set after the loop, so it does not depend
    // on the order of the options.
    bool help = false;
    bool version = false;
    bool listPorts = false;
    bool stats = false;
    bool progressions = false;
    std::vector<std::string> given; // each option once, in the order given
    bool newDevoir = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // A repeated option is kept once and its last value wins: "--midi-port a --midi-port b"
        // plays on b. Values written as separate arguments do not get here, since takeValue steps
        // over them.
        if (const std::string option = optionOf(argument);
            std::find(given.begin(), given.end(), option) == given.end())
            given.push_back(option);
        std::string error;
        // Options without a value are compared whole, so "--full=1" matches none of them and ends
        // as unknown.
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--list-midi-ports") {
            listPorts = true;
        } else if (argument == "--stats") {
            stats = true;
        } else if (argument == "--progressions") {
            progressions = true;
        } else if (argument == "--dictee") {
            result.dictation = true;
        } else if (argument == "--devoir-nouveau") {
            newDevoir = true;
        } else if (argument == "--full") {
            result.full = true;
        } else if (argument == "--today") {
            // The action stays Run for --full and --today; only these fields tell the trainer
            // apart from its plain form.
            result.full = true;
            // The chain stops at the first name that matches, so `i` moves at most once per
            // argument.
            result.today = true;
        } else if (takeValue(arguments, i, "--midi-port", result.midiPort, error)
                   || takeValue(arguments, i, "--soundfont", result.soundfont, error)
                   || takeValue(arguments, i, "--midi-input", result.midiInput, error)
                   || takeValue(arguments, i, "--devoir", result.devoirFile, error)
                   || takeValue(arguments, i, "--classe", result.classFolder, error)) {
            if (!error.empty()) {
                result.action = CommandLine::Action::Error;
                result.error = error;
                return result;
            }
        } else {
            // A bare word, such as a file name without its option, also ends here.
            result.action = CommandLine::Action::Error;
            result.error = "option inconnue : " + shortForMessage(argument);
            return result;
        }
    }
    // Starting `b` after `a` takes each pair once. "--stats --soundfont x" gives "--stats et
    // --soundfont ne vont pas ensemble", the names in the order typed.
    for (std::size_t a = 0; a < given.size(); ++a) {
        for (std::size_t b = a + 1; b < given.size(); ++b) {
            if (contradict(given[a], given[b])) {
                result.action = CommandLine::Action::Error;
                result.error = given[a] + " et " + given[b] + " ne vont pas ensemble";
                return result;
            }
        }
    }
    // Help and version go with any single way and win over it, help first. Among the branches
    // after them the order does not matter: the pair check has left at most one way standing.
    if (help) {
        result.action = CommandLine::Action::Help;
    } else if (version) {
        result.action = CommandLine::Action::Version;
    } else if (listPorts) {
        result.action = CommandLine::Action::ListMidiPorts;
    } else if (stats) {
        // A non-empty string is enough to show that --devoir was given, since takeValue refuses an
        // empty value; the same holds for --classe below.
        result.action = CommandLine::Action::Stats;
    } else if (!result.devoirFile.empty()) {
        result.action = CommandLine::Action::Devoir;
    } else if (newDevoir) {
        result.action = CommandLine::Action::NewDevoir;
    } else if (!result.classFolder.empty()) {
        result.action = CommandLine::Action::Class;
    } else if (progressions || result.dictation) {
        // --dictee alone is enough to open the progressions.
        result.action = CommandLine::Action::Progressions;
    }
    // With no branch taken the action is still Run, as for an empty command line or one with only
    // sound options.
    return result;
}

// The parser does not read this text, so an option added or renamed there must be changed here by
// hand.
std::string usageText(const std::string &programName)
{
    // After the program's name the adjacent literals form one string, so each line needs its own
    // "\n" and no plus sign.
    return "Usage : " + programName + " [OPTION]...\n"
           "Reconnaissance auditive d'accords : un accord est joué, cliquez son chiffrage dans la grille.\n"
           "\n"
           "  --midi-port NOM      joue sur le port MIDI externe NOM au lieu du synthétiseur\n"
           "                       intégré : « jack:NOM » pour un port JACK, « alsa:NOM » ou NOM\n"
           "                       pour le séquenceur ALSA ; le nom complet affiché par\n"
           "                       --list-midi-ports, ou une partie qui ne désigne qu'un port\n"
           "  --midi-input NOM     répond en jouant les accords sur un clavier MIDI branché au\n"
           "                       port d'entrée NOM (noms comme pour --midi-port) ; les notes\n"
           "                       jouées sonnent aussi avec le timbre de l'entraînement\n"
           "  --list-midi-ports    affiche les ports MIDI externes, un par ligne sous la forme\n"
           "                       que prend --midi-port, puis les ports d'entrée (pour\n"
           "                       --midi-input) précédés de « entrée » (« Aucun port MIDI »\n"
           "                       s'il n'y en a aucun), et quitte\n"
           "  --soundfont FICHIER  joue avec une autre banque de sons (.sf2)\n"
           "  --stats              ouvre les statistiques des réponses enregistrées, sans son\n"
           "  --progressions       ouvre l'exercice « Enchaînements » : une cadence donne la\n"
           "                       tonalité, puis un enchaînement à quatre voix dont on nomme\n"
           "                       chaque accord par son degré et son chiffrage\n"
           "  --dictee             ouvre « Enchaînements » en dictée : on écrit la basse, le\n"
           "                       soprano et les chiffrages de ce qu'on entend\n"
           "  --full               entraînement complet : toutes les catégories, positions et\n"
           "                       styles, le choix du timbre, les enchaînements (menu\n"
           "                       Paramètres), et les réglages gardés d'une séance à l'autre\n"
           "                       dans ~/.config/Vellarinde/Accords.conf\n"
           "  --today              ouvre l'entraînement complet sur la « Séance du jour » : les\n"
           "                       accords à revoir aujourd'hui et quelques nouveaux\n"
           "  --devoir FICHIER     fait le devoir FICHIER (.accords) donné par un professeur :\n"
           "                       chaque partie dans la fenêtre de son exercice, la copie\n"
           "                       écrite dans ~/Vellarinde/Devoirs/\n"
           "  --devoir-nouveau     ouvre « Créer un devoir… » : les parties, leurs réglages,\n"
           "                       enregistrées dans un fichier .accords à donner à la classe\n"
           "  --classe DOSSIER     lit les copies d'un devoir rendues dans DOSSIER : les notes\n"
           "                       des élèves partie par partie et la moyenne de la classe\n"
           "  --help               affiche cette aide et quitte\n"
           "  --version            affiche la version et quitte\n"
           "\n"
           "Sans option, le son vient du synthétiseur intégré avec la banque General MIDI de Debian.\n"
           "Les résultats s'ajoutent à ~/Vellarinde/Résultats.txt ; chaque réponse est aussi gardée\n"
           "dans ~/.local/share/accords/history.sqlite (ou sous $XDG_DATA_HOME).\n";
}

std::string versionText(const std::string &version)
{
    // The version is inserted as given: "1.0" makes the first line "Accords 1.0".
    return "Accords " + version + "\n"
           "Copyright © 2026 les développeurs d'Accords\n"
           "Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>.\n"
           "Ceci est un logiciel libre : vous êtes libre de le modifier et de le redistribuer.\n"
           "Il n'est accompagné d'AUCUNE GARANTIE, dans les limites permises par la loi.\n";
}

} // namespace accords
