// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/QtTranslation.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

using namespace accords;

namespace {

// Removes the translation again so that the other tests see Qt as it starts.
struct InstalledTranslation {
    // Owned by this struct, and null when no translation was installed. A copy would delete the
    // same translator twice, so each installation keeps to one holder.
    QTranslator *translator;
    // The tests declare their holder before any widget, so it is destroyed last and the widgets
    // live their whole life under the translation.
    ~InstalledTranslation()
    {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

TEST(QtTranslation, StandardButtonsAndTheFileDialogSpeakFrenchUnderFrFr)
{
    const InstalledTranslation french{installQtTranslation(QLocale(QStringLiteral("fr_FR")))};
    ASSERT_NE(french.translator, nullptr) << "qt6-translations-l10n is missing: scripts/install-deps installs it";

    // Built after the installation, since the buttons take their texts as they are created.
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Enregistrer"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), QStringLiteral("Ouvrir"));

    // Qt's own file dialog, as "Exporter…" opens it where the desktop has none of its own.
    QFileDialog dialog(nullptr, QStringLiteral("Exporter"));
    // A native dialog has no Qt child widgets to search, so findChild would return null below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Save mode gives the accept button the text "Save" instead of "Open", hence the "Enregistrer"
    // expected below.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto *box = dialog.findChild<QDialogButtonBox *>();
    ASSERT_NE(box, nullptr);
    QStringList texts;
    for (const QAbstractButton *button : box->buttons())
        texts << button->text().remove(u'&'); // the mnemonic's mark
    EXPECT_TRUE(texts.contains(QStringLiteral("Enregistrer"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Annuler"))) << texts.join(u'|').toStdString();
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    // Only the absence of the English label is checked, which leaves the French wording free.
    EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << labels.join(u'|').toStdString();
    // Its "Type" column, which Qt's own translation leaves in English for a folder.
    const QTemporaryDir folder;
    // The folder must really exist: the type is taken from what the path is on disk.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("Dossier"));
}

TEST(QtTranslation, WithoutTheTranslationsQtKeepsItsEnglish)
{
    // The locale is still French, so the null result comes from the directory alone.
    const InstalledTranslation none{installQtTranslation(QLocale(QStringLiteral("fr_FR")), QStringLiteral("/nonexistent"))};
    EXPECT_EQ(none.translator, nullptr);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
    const QTemporaryDir folder;
    // Also shows that "Dossier" does not outlast a French translation installed earlier in the
    // same process.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("Folder"));
}

TEST(QtTranslation, TheFoldersTypeStaysInTheLanguageOfTheTranslation)
{
    const InstalledTranslation german{installQtTranslation(QLocale(QStringLiteral("de_DE")))};
    // Without this, a missing German translation would leave the English "Folder" and the last
    // check would pass without testing anything.
    ASSERT_NE(german.translator, nullptr);
    const QTemporaryDir folder;
    // Guards against the French word being given under whatever translation is installed; the
    // German word itself is not fixed here.
    EXPECT_NE(QFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("Dossier"));
}

} // namespace
