// SPDX-License-Identifier: GPL-3.0-or-later
// "Créer un devoir…" (and --devoir-nouveau): the devoir's title, teacher and due date, its
// parts in order, each with the choices of its exercise's own settings (the family or the
// chord-set dialog, width, style, instrument; level, modes, the formulas and keys as lists
// with checkboxes, tempo, style, hearings; how many); a part previewed (one question of it);
// the devoir saved as a file, or an existing one opened to change it.
#pragma once

#include "devoirs/Devoir.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace accords {

class DevoirDialog : public QDialog {
    Q_OBJECT
public:
    // preview: asks one question of a part in its exercise's window; none hides "Aperçu".
    explicit DevoirDialog(std::function<void(const DevoirPart &)> preview = {}, QWidget *parent = nullptr);

    const Devoir &devoir() const { return m_devoir; }
    void setDevoir(const Devoir &devoir);
    void addPart(PartKind kind);
    void removePart();
    void movePart(int delta);
    void selectPart(int index);

    // The devoir as a file; the error's text, empty when written (a title and a part needed).
    QString saveTo(const QString &file);
    // An existing devoir opened; the error's text, empty when read.
    QString openFrom(const QString &file);

    QLineEdit *titleEdit = nullptr;
    QLineEdit *teacherEdit = nullptr;
    QLineEdit *dueEdit = nullptr; // AAAA-MM-JJ, empty for none
    QListWidget *partsList = nullptr;
    QStackedWidget *editors = nullptr;
    // Accords
    QComboBox *familyBox = nullptr; // the six families, then "Choix des accords…"
    QPushButton *chordSetButton = nullptr;
    QComboBox *widthBox = nullptr;
    QComboBox *chordStyleBox = nullptr;
    QSpinBox *instrumentBox = nullptr;
    QLabel *instrumentName = nullptr;
    QSpinBox *questionsBox = nullptr;
    // Enchaînements, Dictée
    QComboBox *levelBox = nullptr;
    QComboBox *modesBox = nullptr;
    QListWidget *formulasList = nullptr; // the formulas of the level in the modes; none checked: all
    QListWidget *keysList = nullptr;     // the 24 keys; none checked: the twelve tonics of the modes
    QSpinBox *tempoBox = nullptr;
    QComboBox *progressionStyleBox = nullptr;
    QComboBox *hearingsBox = nullptr;
    QSpinBox *countBox = nullptr;
    QPushButton *previewButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *openButton = nullptr;
    QLabel *messageLabel = nullptr;

private:
    void buildChordsEditor();
    void buildProgressionsEditor();
    void showPart();
    void takeChords();
    void takeProgressions();
    void fillFormulas();
    void refreshList();
    DevoirPart *current();

    Devoir m_devoir;
    int m_current = -1;
    bool m_showing = false;
    std::function<void(const DevoirPart &)> m_preview;
};

} // namespace accords
