// SPDX-License-Identifier: GPL-3.0-or-later
// --devoir FICHIER: the devoir's window. It names the devoir and its parts, asks the student's
// name once (kept in the settings file), runs each part in turn in its exercise's own window
// (DevoirPartRunner), writes the copy whenever a part records something done, remembers where
// it stands (the copy itself), and prints the copy as a PDF.
#pragma once

#include "devoirs/DevoirSession.h"
#include "devoirs/PartRecorders.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace accords {

// Runs one part in its exercise's window with the part's choices fixed, its events told to
// the copy's part; told (changed) after each thing done; ended when its window closes or the
// part is finished.
class DevoirPartRunner {
public:
    virtual ~DevoirPartRunner() = default;
    virtual void runPart(const DevoirPart &part, CopyPart &copyPart, PartChanged changed, std::function<void()> ended) = 0;
    // The devoir's window closes: the part's window closes too.
    virtual void stopPart() = 0;
};

// "Accords parfaits, positions réduites, accords arpégés, Piano acoustique, 8 questions"
QString partDescription(const DevoirPart &part);

class DevoirWindow : public QWidget {
    Q_OBJECT
public:
    // settingsPath keeps the student's name (devoirs/student); empty for none. notes: what
    // reading the devoir said and ignored.
    DevoirWindow(DevoirSession &session, DevoirPartRunner &runner, char decimalSeparator, QString settingsPath,
                 std::vector<std::string> notes = {}, QWidget *parent = nullptr);
    // The part running is stopped: the runner must outlive the window.
    ~DevoirWindow() override;

    QLineEdit *studentName() const { return m_student; }
    QListWidget *partsList() const { return m_parts; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *printButton() const { return m_print; }
    QLabel *statusLabel() const { return m_status; }

    // "Commencer": the name taken (once), the copy opened, the next part run.
    void start();
    bool running() const { return m_running; }
    // "Imprimer…" once a file is chosen; the error's text, empty when written.
    QString printTo(const QString &file) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void refresh();
    void partChanged(std::size_t part, bool finished);

    DevoirSession &m_session;
    DevoirPartRunner &m_runner;
    char m_decimalSeparator;
    QString m_settingsPath;
    bool m_opened = false;
    bool m_running = false;
    QLabel *m_title = nullptr;
    QLabel *m_notes = nullptr;
    QLineEdit *m_student = nullptr;
    QListWidget *m_parts = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_print = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace accords
