// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ManualClock.h"
#include "base/RandomSource.h"
#include "base/RegionalSettings.h"
#include "results/ResultsLog.h"
#include "trainer/TrainerState.h"
#include "RecordingPort.h"
#include "midi/ShortMessage.h"
#include "midi/TMidi.h"
#include "ui/trainer/TForm1.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace accords::fakes {

// A message box that a handler opened and the test closed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// The window with its real controls, a recording MIDI port, a manual clock whose sleep
// only moves the clock, a seeded generator and a results log in a temporary folder.
class FormFixture : public ::testing::Test {
protected:
    explicit FormFixture(std::uint32_t seed = 20240314)
        : random(seed), port([this] { return clock.elapsedMilliseconds(); }),
          resultsFolder(std::filesystem::path(temporaryFolder.path().toStdString()) / "Vellarinde"),
          resultsLog(resultsFolder / "Résultats.txt")
    {
        midi = std::make_unique<TMidi>(port, clock.sleeper(), random, [] {});
        Midi = midi.get();
        port.clearMessages();
        form = std::make_unique<TForm1>(state, clock, random, resultsLog, RegionalSettings::french());
        form->show();
    }

    ~FormFixture() override
    {
        form.reset();
        Midi = nullptr;
    }

    // What reached the port since the last call, as "on 52", "off 52", ...
    std::vector<std::string> takeSent()
    {
        std::vector<std::string> sent;
        for (const auto &message : port.messages())
            sent.push_back(RecordingPort::describe(message.message));
        port.clearMessages();
        return sent;
    }

    // The notes that the chord-notes string holds, as the arpeggio sends them.
    static std::vector<std::string> arpeggio(const std::string &notes)
    {
        std::vector<std::string> sent;
        for (std::size_t i = 0; i + 1 < notes.size(); i += 2) {
            const int note = std::stoi(notes.substr(i, 2));
            sent.push_back("on " + std::to_string(note));
            sent.push_back("off " + std::to_string(note));
        }
        return sent;
    }

    // Closes the next modal box as soon as it shows, remembering what it said.
    void closeNextBox()
    {
        QTimer::singleShot(0, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            box->accept();
        });
    }

    // The cell of `chordType` as a press position inside Image1.
    static QPoint cellCentre(int chordType)
    {
        const int index = chordType - 1;
        return {307 + 70 * (index % 4) + 35, 35 * (index / 4) + 17};
    }

    void pressCell(int chordType)
    {
        const QPoint at = cellCentre(chordType);
        form->FormMouseDown(Qt::LeftButton, Qt::NoModifier, at.x(), at.y());
    }

    int wrongCellFor(int chordType) const { return chordType == 1 ? 2 : 1; }

    std::string resultsFileBytes() const
    {
        std::ifstream file(resultsFolder / "Résultats.txt", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    bool resultsFileExists() const { return std::filesystem::exists(resultsFolder / "Résultats.txt"); }

    QTemporaryDir temporaryFolder;
    ManualClock clock;
    RandomSource random;
    RecordingPort port;
    std::filesystem::path resultsFolder;
    ResultsLog resultsLog;
    TrainerState state;
    std::unique_ptr<TMidi> midi;
    std::unique_ptr<TForm1> form;
    std::vector<SeenBox> boxes;
};

} // namespace accords::fakes
