// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/full/InstrumentDialog.h"

#include "theory/InstrumentNames.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace accords {

namespace {

// Lists the instruments it is given, or the General MIDI numbers when given none, and lets the
// user hear and choose one. Each row carries its program number, which selectedProgram reads back
// for the listen callback and for the caller once the dialog has closed. Playing is left to that
// callback.
constexpr int GeneralMidiPrograms = 128;

// "1 – Piano acoustique [Yamaha Grand Piano]": the French General MIDI name, then the
// sound source's own where it differs.
QString rowText(const Instrument &instrument)
{
    return QString::fromStdString(instrumentText(instrument.program, instrument.name));
}

} // namespace

InstrumentDialog::InstrumentDialog(std::vector<Instrument> instruments, int currentProgram,
                                   std::function<void(int)> listen, QWidget *parent)
    : QDialog(parent), m_instruments(std::move(instruments)), m_currentProgram(currentProgram),
      m_listen(std::move(listen))
{
    setObjectName(QStringLiteral("InstrumentDialog"));
    setWindowTitle(QString::fromUtf8("Choix du timbre"));
    if (m_instruments.empty()) {
        for (int program = 1; program <= GeneralMidiPrograms; ++program)
            m_instruments.push_back({program, {}});
    }

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("instruments"));
    m_list->setAccessibleName(QString::fromUtf8("Timbres"));
    for (const Instrument &instrument : m_instruments) {
        auto *item = new QListWidgetItem(rowText(instrument), m_list);
        // The number travels with the row because a row's position may differ from it: with only
        // programs 1 and 25 offered, 25 sits at index 1.
        item->setData(Qt::UserRole, instrument.program);
        if (instrument.program == currentProgram)
            m_list->setCurrentItem(item);
    }
    if (m_list->currentItem())
        m_list->scrollToItem(m_list->currentItem(), QAbstractItemView::PositionAtCenter);

    m_listenButton = new QPushButton(QString::fromUtf8("Écouter"), this);
    m_listenButton->setObjectName(QStringLiteral("listen"));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_listenButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(340, 400);

    connect(m_listenButton, &QPushButton::clicked, this, [this] {
        // Stays true even when the dialog is then cancelled, which is how FullMode knows to send
        // the kept program again.
        m_listened = true;
        m_listen(selectedProgram());
    });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The click has already made that row current, so selectedProgram returns the double-clicked
    // instrument.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int InstrumentDialog::selectedProgram() const
{
    // No row is current when the constructor found none for currentProgram and nothing has
    // selected one since; the program passed in is then returned unchanged.
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : m_currentProgram;
}

} // namespace accords
