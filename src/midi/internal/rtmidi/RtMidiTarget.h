// SPDX-License-Identifier: GPL-3.0-or-later
// Port names as the user gives them ("jack:NAME", "alsa:NAME", NAME) and how they find a port.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace accords::rtmidi {

enum class Api { AlsaSequencer, Jack };

// The name under which the trainer shows up in the ALSA sequencer and in JACK.
inline constexpr const char *ClientName = "Accords";

// A port name as the user gives it: "jack:NAME" for JACK, "alsa:NAME" or a plain NAME for
// the ALSA sequencer.
struct Target {
    Api api = Api::AlsaSequencer;
    std::string name;

    bool operator==(const Target &) const = default;
};
Target parseTarget(const std::string &text);

// "alsa:" or "jack:", the form that parseTarget reads.
std::string prefix(Api api);

// The index of the wanted port among the names the API lists: the port whose name is
// exactly the wanted one, else the only one whose name contains it. Nothing when no name,
// or more than one, contains it (and for an empty wanted name).
std::optional<std::size_t> matchPort(const std::vector<std::string> &names, const std::string &wanted);

} // namespace accords::rtmidi
