// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trainer/FullSettings.h"

#include <QString>

class QSettings;

#include <functional>
#include <map>
#include <string>

namespace accords {

// The full trainer's settings file, in INI form. Nothing it finds in the file can stop the
// program: an unreadable file reads as empty and each bad value falls back to its default.
// A file that cannot be written is reported once, through the reporter.
class SettingsFile {
public:
    using Reporter = std::function<void(const std::string &utf8Text)>;

    // ~/.config/Vellarinde/Accords.conf (or under $XDG_CONFIG_HOME), the home folder as
    // userHomeFolder() finds it.
    static QString defaultPath();
    // Writes the text and a line feed to standard error.
    static void reportOnStandardError(const std::string &utf8Text);

    explicit SettingsFile(QString path, Reporter report = reportOnStandardError);

    FullSettings load() const;
    // Stores the values that differ from those last loaded or saved; false when the file
    // could not be written.
    bool save(const FullSettings &settings);

    // The MIDI input chosen with "Clavier MIDI…" (key midiInput), empty when none.
    std::string midiInput() const;
    // Stores it (empty: none); false when the file could not be written.
    bool saveMidiInput(const std::string &name);

    const QString &path() const { return m_path; }

private:
    bool synced(QSettings &file);

    QString m_path;
    Reporter m_report;
    bool m_reported = false;
    mutable std::map<std::string, std::string> m_written; // key -> text, as last loaded or saved
};

} // namespace accords
