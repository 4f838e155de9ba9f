// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (standard dialogs, their buttons) in the language of the user's locale.
#include "ui/platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace accords {

namespace {

// Qt's base module translation, and the few French texts that Qt 6 asks for under a name
// its translation (Debian 12's, Qt 6.4) does not hold yet: the file dialog's "Type" column
// says "Folder" of a folder otherwise.
class QtBaseTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && m_french && std::strcmp(context, "QAbstractFileIconProvider") == 0)
            text = fileTypeInFrench(sourceText);
        return text;
    }

    void setFrench(bool french) { m_french = french; }

private:
    static QString fileTypeInFrench(const char *sourceText)
    {
        static const struct {
            const char *english;
            const char *french;
        } names[] = {{"Folder", "Dossier"},     {"File Folder", "Dossier de fichiers"},
                     {"Drive", "Lecteur"},      {"Shortcut", "Raccourci"},
                     {"Alias", "Alias"},        {"Unknown", "Inconnu"}};
        for (const auto &name : names) {
            if (std::strcmp(sourceText, name.english) == 0)
                return QString::fromUtf8(name.french);
        }
        return {};
    }

    bool m_french = false;
};

} // namespace

QTranslator *installQtTranslation(const QLocale &locale, const QString &folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Owned by the application, so that it lives as long as the texts it translates.
    auto *translator = new QtBaseTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), from)) {
        delete translator;
        return nullptr;
    }
    translator->setFrench(translator->language().startsWith(QStringLiteral("fr")));
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace accords
