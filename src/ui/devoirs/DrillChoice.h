// SPDX-License-Identifier: GPL-3.0-or-later
// Drilling one's own choice in "Enchaînements" and its dictation: "Tonalités et formules…" at
// the end of its Paramètres ticks the keys and the formulas (by level) that "?" draws from,
// kept in the settings file; "Enregistrer comme devoir…" saves the choice as a devoir of one
// part for oneself.
#pragma once

#include "devoirs/Devoir.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QListWidget;
class QPushButton;

namespace accords {

class ProgressionWindow;
class RandomSource;

namespace DrillChoiceKey {
inline const QString Formulas = QStringLiteral("progressions/formulas"); // "Cadence parfaite (majeur)", ...
inline const QString Keys = QStringLiteral("progressions/keys");         // "ré majeur", ...
} // namespace DrillChoiceKey

// The two lists: formulas of the level in the modes, the 24 keys; none ticked means all.
class DrillChoiceDialog : public QDialog {
    Q_OBJECT
public:
    DrillChoiceDialog(const DevoirPart &part, QWidget *parent = nullptr);
    std::vector<int> formulas() const;
    std::vector<Key> keys() const;
    // The choice as a devoir file; the error's text, empty when written.
    QString saveAsDevoir(const QString &file, const QString &title) const;

    QListWidget *formulasList = nullptr;
    QListWidget *keysList = nullptr;
    QPushButton *saveAsDevoirButton = nullptr;

private:
    DevoirPart m_part;
};

class DrillChoice : public QObject {
    Q_OBJECT
public:
    // settingsPath keeps the choice; empty for none. The window must outlive this, or this is
    // made its child (attach).
    DrillChoice(ProgressionWindow &window, RandomSource &random, QString settingsPath);
    static DrillChoice *attach(ProgressionWindow &window, RandomSource &random, const QString &settingsPath);

    const std::vector<int> &formulas() const { return m_formulas; }
    const std::vector<Key> &keys() const { return m_keys; }
    void setChoice(std::vector<int> formulas, std::vector<Key> keys);
    // The window's settings with the choice, as a devoir part of its mode (Enchaînements or
    // Dictée); the formulas and keys that do not fit its level and modes left out.
    DevoirPart part() const;
    // "?": a progression of the choice, or as the window draws one when nothing is chosen.
    void ask();

private:
    void choose();

    ProgressionWindow &m_window;
    RandomSource &m_random;
    QString m_settingsPath;
    std::vector<int> m_formulas;
    std::vector<Key> m_keys;
};

} // namespace accords
