// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/devoirs/ClassWindow.h"

#include "base/DecimalText.h"
#include "ui/devoirs/CopieReport.h"
#include "ui/statistics/ConfusionHeatMap.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextDocument>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace accords {

namespace {

// Shows a class's results in a window and one student's copy in a dialog, both working from data
// they keep as members. The class window creates its widgets, connects the buttons and the table's
// clicks, then fills everything from the stored ClassTable. Sorting moves rows on the screen but
// not in that table, so a name cell carries the index of its row, and a click goes through this
// index to the right copy. Export and print build their output from the stored data, so the order
// on the screen has no effect on the files.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// A cell shown as text, sorted by its number (a missing mark below every mark).
class NumberItem : public QTableWidgetItem {
public:
    // The key is kept apart from the shown text, so the order doesn't depend on the separator or a
    // suffix: compared as text, "10,00" would come before "9,50".
    NumberItem(const QString &shown, double key) : QTableWidgetItem(shown) { setData(Qt::UserRole, key); }
    bool operator<(const QTableWidgetItem &other) const override
    {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// The student's name sorted as a reader sorts it: capitals and accents aside.
class NameItem : public QTableWidgetItem {
public:
    explicit NameItem(const QString &name) : QTableWidgetItem(name) {}
    bool operator<(const QTableWidgetItem &other) const override
    {
        // Compares by the user's locale. Plain QString order goes by code units and would put
        // "Élise" after "Zoé".
        return QString::localeAwareCompare(text(), other.text()) < 0;
    }
};

// One past the role that holds NumberItem's sort key, so the two meanings stay apart.
constexpr int RowRole = Qt::UserRole + 1; // the row's index in the table read

} // namespace

// Keeps its own copy of the record, because the print button needs it long after the constructor
// has returned and the caller's reference may be gone.
CopieView::CopieView(const Copie &copie, char decimalSeparator, QWidget *parent)
    : QDialog(parent), m_copie(copie), m_decimalSeparator(decimalSeparator)
{
    setWindowTitle(QStringLiteral("Copie de %1").arg(QString::fromStdString(copie.student)));
    auto *layout = new QVBoxLayout(this);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("copieText"));
    // The images go in before the HTML that names them, so the document finds them among its
    // resources when it lays out the text.
    addCopieImages(*m_browser->document(), copie);
    m_browser->setHtml(copieHtml(copie, decimalSeparator));
    layout->addWidget(m_browser);
    auto *buttons = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("Imprimer…"), this);
    print->setObjectName(QStringLiteral("printButton"));
    connect(print, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(
            this, QStringLiteral("Imprimer la copie"),
            QDir::home().filePath(QString::fromStdString(copieFileName(m_copie.devoirTitle, m_copie.student)) + QStringLiteral(".pdf")),
            QStringLiteral("Fichiers PDF (*.pdf)"));
        // An empty name means that the user cancelled, so nothing is written and no message
        // appears.
        if (file.isEmpty())
            return;
        if (const QString error = printTo(file); !error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
    });
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(760, 600);
}

// Builds the HTML again and hands writePdf a function that loads the images, since the PDF is laid
// out in a new document that has none of the browser's resources. writePdf calls that function
// before it returns, so capturing this is enough.
QString CopieView::printTo(const QString &file) const
{
    return writePdf(copieHtml(m_copie, m_decimalSeparator), windowTitle(), file,
                    [this](QTextDocument &document) { addCopieImages(document, m_copie); });
}

// Static, so a folder can be read before a window exists; the result is then given to the
// constructor.
ClassTable ClassWindow::read(const QString &folder)
{
    return readClass(std::filesystem::path(folder.toStdString()));
}

ClassWindow::ClassWindow(ClassTable table, char decimalSeparator, QWidget *parent)
    : QWidget(parent), m_table(std::move(table)), m_decimalSeparator(decimalSeparator)
{
    setObjectName(QStringLiteral("classWindow"));
    setWindowTitle(QStringLiteral("Classe — %1").arg(QString::fromStdString(m_table.devoirTitle)));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("classTitle"));
    m_title->setTextFormat(Qt::RichText); // the devoir's title and the folder's name escaped
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("classTabs"));
    m_classTable = new QTableWidget(m_tabs);
    m_classTable->setObjectName(QStringLiteral("classTable"));
    m_classTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_classTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_classTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_classTable->verticalHeader()->hide();
    m_classTable->setTabKeyNavigation(false); // Tab goes on to the copies set apart and the buttons
    m_tabs->addTab(m_classTable, QStringLiteral("Élèves"));
    auto *scroll = new QScrollArea(m_tabs);
    m_confusions = new ConfusionHeatMap(scroll);
    m_confusions->setObjectName(QStringLiteral("classConfusions"));
    scroll->setWidget(m_confusions);
    scroll->setWidgetResizable(true);
    m_tabs->addTab(scroll, QStringLiteral("Confusions"));
    m_tabs->setFocusPolicy(Qt::NoFocus); // Tab goes from the table to the copies set apart
    // The stretch factor gives the spare height to the tabs when the window grows.
    layout->addWidget(m_tabs, 1);
    m_means = new QLabel(this);
    m_means->setObjectName(QStringLiteral("classMeans"));
    m_means->setWordWrap(true);
    layout->addWidget(m_means);
    auto *asideTitle = new QLabel(QStringLiteral("Copies mises à part :"), this);
    layout->addWidget(asideTitle);
    m_setAside = new QListWidget(this);
    m_setAside->setObjectName(QStringLiteral("setAsideList"));
    m_setAside->setMaximumHeight(120);
    layout->addWidget(m_setAside);
    auto *buttons = new QHBoxLayout;
    m_export = new QPushButton(QStringLiteral("Exporter…"), this);
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_print = new QPushButton(QStringLiteral("Imprimer…"), this);
    m_print->setObjectName(QStringLiteral("printButton"));
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_print);
    layout->addLayout(buttons);

    connect(m_export, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter la classe"),
                                                          QDir::home().filePath(QStringLiteral("classe.csv")),
                                                          QStringLiteral("Fichiers CSV (*.csv)"));
        if (file.isEmpty())
            return;
        if (const QString error = exportTo(file); !error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
    });
    connect(m_print, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Imprimer la classe"),
                                                          QDir::home().filePath(QStringLiteral("classe.pdf")),
                                                          QStringLiteral("Fichiers PDF (*.pdf)"));
        if (file.isEmpty())
            return;
        if (const QString error = printTo(file); !error.isEmpty())
            QMessageBox::warning(this, windowTitle(), error);
    });
    // cellClicked gives the row as sorted, which is what openCopie takes. openCopie only builds
    // the dialog, so it is shown here; show doesn't block, and several copies can be open side by
    // side.
    connect(m_classTable, &QTableWidget::cellClicked, this, [this](int row, int) {
        CopieView *view = openCopie(row);
        if (view)
            view->show();
    });
    // Must come after the widgets are created, since fill writes to them without testing for null.
    fill();
    resize(820, 560);
}

void ClassWindow::fill()
{
    const ClassTable &t = m_table;
    // The error is tested first: a table with an error may also have no rows, and would then read
    // as a folder without copies.
    if (!t.error.empty())
        m_title->setText(QString::fromStdString(t.error).toHtmlEscaped()); // it names the folder
    else if (t.rows.empty())
        m_title->setText(QStringLiteral("Aucune copie lisible dans ce dossier."));
    else
        m_title->setText(QStringLiteral("<b>%1</b> : %2 copies").arg(QString::fromStdString(t.devoirTitle).toHtmlEscaped()).arg(t.rows.size()));

    // One column for the name, three for each part and one for the mean: two parts give 1 + 2 × 3
    // + 1 = 8. The cells set below must follow the same order.
    QStringList headers{QStringLiteral("Élève")};
    for (std::size_t i = 0; i < t.partKinds.size(); ++i) {
        const QString part = QStringLiteral("%1. %2").arg(i + 1).arg(fromUtf8(partKindTitle(t.partKinds[i])));
        headers << part + QStringLiteral(" : note") << QStringLiteral("justes") << QStringLiteral("temps");
    }
    headers << QStringLiteral("Moyenne");
    // Sorting stays off while the cells are set. With it on, setting a cell of the sorted column
    // could move its row at once, and the next cells would land on another student's row.
    m_classTable->setSortingEnabled(false);
    m_classTable->setColumnCount(static_cast<int>(headers.size()));
    m_classTable->setHorizontalHeaderLabels(headers);
    m_classTable->setRowCount(static_cast<int>(t.rows.size()));
    // The key is the mark before rounding, so marks that differ beyond the two decimals shown
    // still sort apart. A missing mark takes -1, which keeps it below a real 0.
    const auto markItem = [this](const std::optional<double> &mark) {
        return new NumberItem(mark ? QString::fromStdString(decimalText(*mark, 2, m_decimalSeparator)) : QStringLiteral("—"),
                              mark ? *mark : -1.0);
    };
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const ClassRow &row = t.rows[r];
        const int at = static_cast<int>(r);
        auto *name = new NameItem(QString::fromStdString(row.student));
        // Here the view's row and the index in m_table.rows are still equal. After a sort the item
        // moves with this value, and openCopie reads it back.
        name->setData(RowRole, at);
        name->setToolTip(QString::fromStdString(row.fileName));
        m_classTable->setItem(at, 0, name);
        int column = 1;
        for (const PartSummary &s : row.parts) {
            m_classTable->setItem(at, column++, markItem(s.mark));
            // Sorted by the share and not by the count: 3 / 4 has the key 0.75 and ranks above 5 /
            // 10 with 0.5. Without questions the key is -1, which also avoids dividing by zero.
            m_classTable->setItem(at, column++, new NumberItem(QStringLiteral("%1 / %2").arg(s.rightFirst).arg(s.questions),
                                                               s.questions > 0 ? double(s.rightFirst) / s.questions : -1.0));
            m_classTable->setItem(at, column++,
                                  new NumberItem(s.questions > 0 ? QString::fromStdString(decimalText(s.meanSeconds, 1, m_decimalSeparator))
                                                                       + QStringLiteral(" s")
                                                                 : QStringLiteral("—"),
                                                 s.meanSeconds));
        }
        // column now stands after the last part. This is the mean's column only if row.parts has
        // as many entries as partKinds.
        m_classTable->setItem(at, column, markItem(row.mark));
    }
    // Turning sorting on sorts at once by the header's current column, so from here on a view row
    // no longer tells the index in m_table.rows.
    m_classTable->setSortingEnabled(true);
    m_classTable->resizeColumnsToContents();

    QStringList means;
    for (std::size_t i = 0; i < t.partMeans.size(); ++i)
        means << QStringLiteral("partie %1 : %2").arg(i + 1).arg(markText(t.partMeans[i], m_decimalSeparator));
    // With a comma and two parts this reads "Moyenne de la classe : 12,50 / 20 (partie 1 : 11,00 /
    // 20 ; partie 2 : 14,00 / 20)"; without parts the brackets are left out.
    m_means->setText(QStringLiteral("Moyenne de la classe : %1").arg(markText(t.classMean, m_decimalSeparator))
                     + (means.isEmpty() ? QString() : QStringLiteral(" (") + means.join(QStringLiteral(" ; ")) + QStringLiteral(")")));
    const ClassConfusions confusions = classConfusions(t);
    // The class's counts are turned into the pair type that the heat map takes, field by field.
    std::vector<Confusion> pairs;
    for (const ClassConfusion &c : confusions.confusions)
        pairs.push_back({c.asked, c.pressed, c.count});
    m_confusions->setData(confusions.questions, pairs);
    m_setAside->clear();
    for (const SetAsideCopy &s : t.setAside)
        m_setAside->addItem(QStringLiteral("%1 : %2").arg(QString::fromStdString(s.fileName), QString::fromStdString(s.reason)));
    if (t.otherFiles > 0)
        m_setAside->addItem(QStringLiteral("%1 autres fichiers, qui ne sont pas des copies, non lus").arg(t.otherFiles));
}

QString ClassWindow::exportTo(const QString &file) const
{
    const std::string csv = classCsv(m_table, m_decimalSeparator);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an earlier CSV whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("Ne peut écrire le fichier %1").arg(file);
    // The result needs no test here, as commit returns false after a failed write. The file isn't
    // opened in text mode, so the line ends go out just as classCsv made them.
    out.write(csv.data(), static_cast<qint64>(csv.size()));
    if (!out.commit())
        return QStringLiteral("Ne peut écrire le fichier %1").arg(file);
    return {};
}

// No function for images is passed, because classHtml refers to none.
QString ClassWindow::printTo(const QString &file) const
{
    return writePdf(classHtml(m_table, m_decimalSeparator), windowTitle(), file);
}

// Goes from the sorted row to the name cell, then to the stored index and the record. If the
// student at index 2 is sorted to the top, row 0 carries 2 and rows[2] is opened. Returns null
// when the row has no name cell or the index is out of range.
CopieView *ClassWindow::openCopie(int row)
{
    const QTableWidgetItem *name = m_classTable->item(row, 0);
    if (!name)
        return nullptr;
    const int index = name->data(RowRole).toInt();
    // Tested before the cast to std::size_t, which would turn a negative index into a huge one.
    if (index < 0 || index >= static_cast<int>(m_table.rows.size()))
        return nullptr;
    auto *view = new CopieView(m_table.rows[static_cast<std::size_t>(index)].copie, m_decimalSeparator, this);
    // Closing the dialog deletes it; otherwise closed copies would pile up until their parent
    // window goes. A caller must not use the pointer after that.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setObjectName(QStringLiteral("copieView"));
    return view;
}

} // namespace accords
