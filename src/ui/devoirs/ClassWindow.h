// SPDX-License-Identifier: GPL-3.0-or-later
// "Corriger une classe…" and --classe: the copies of one devoir read from a folder, the
// students by parts in a sortable table with the class's means, the copies set apart with
// their reason, the class's confusions as the statistics' heat map draws them; a click on a
// student opens her copy; "Exporter…" as CSV, "Imprimer…" as PDF.
#pragma once

#include "devoirs/ClassTable.h"

#include <QDialog>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;

namespace accords {

class ConfusionHeatMap;

// One student's copy, every answer, with its own "Imprimer…".
class CopieView : public QDialog {
    Q_OBJECT
public:
    CopieView(const Copie &copie, char decimalSeparator, QWidget *parent = nullptr);
    QTextBrowser *browser() const { return m_browser; }
    // The PDF of the copy; the error's text, empty when written.
    QString printTo(const QString &file) const;

private:
    Copie m_copie;
    char m_decimalSeparator;
    QTextBrowser *m_browser = nullptr;
};

class ClassWindow : public QWidget {
    Q_OBJECT
public:
    ClassWindow(ClassTable table, char decimalSeparator, QWidget *parent = nullptr);
    // The class in folder (readClass).
    static ClassTable read(const QString &folder);

    const ClassTable &table() const { return m_table; }
    QTableWidget *classTable() const { return m_classTable; }
    QListWidget *setAsideList() const { return m_setAside; }
    QLabel *meansLabel() const { return m_means; }
    QTabWidget *tabs() const { return m_tabs; }
    // The class's confusions over its Accords parts, as the statistics draw them.
    ConfusionHeatMap *confusions() const { return m_confusions; }

    // What the buttons do once a file is chosen; the error's text, empty when written.
    QString exportTo(const QString &file) const;
    QString printTo(const QString &file) const;
    // The copy of the table's row (as sorted), shown.
    CopieView *openCopie(int row);

private:
    void fill();

    ClassTable m_table;
    char m_decimalSeparator;
    QLabel *m_title = nullptr;
    QLabel *m_means = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTableWidget *m_classTable = nullptr;
    ConfusionHeatMap *m_confusions = nullptr;
    QListWidget *m_setAside = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace accords
