// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/LocaleRegionalSettings.h"

#include <QLocale>
#include <QString>

#include <cstdlib>
#include <initializer_list>

namespace accords {

namespace {

std::string localeVariable(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

// "fr_FR.UTF-8@euro" -> "fr_FR"; empty for the C locale.
QString languageAndTerritory(const std::string &localeName)
{
    const std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    return QString::fromStdString(name);
}

// A one-character ASCII text as a char, otherwise `fallback`.
char asciiCharacter(const QString &text, char fallback)
{
    return text.size() == 1 && text.at(0).unicode() > 0x20 && text.at(0).unicode() < 0x7F
               ? static_cast<char>(text.at(0).unicode())
               : fallback;
}

// Reads the hour form, the separator and the designator's place from a Qt time format
// such as "h:mm:ss AP t" or "AP h시 m분 s초 t".
void applyTimeFormat(const QString &format, RegionalSettings &settings)
{
    int hourAt = -1;
    int designatorAt = -1;
    bool inQuote = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if ((c == u'h' || c == u'H') && hourAt < 0) {
            hourAt = i;
            int run = 1;
            while (i + run < format.size() && format.at(i + run) == c)
                ++run;
            settings.hourLeadingZero = run >= 2;
            // The separator is the first mark after the hour that is neither a letter nor a blank.
            for (int k = i + run; k < format.size(); ++k) {
                const QChar next = format.at(k);
                if (next == u'\'' || next.isLetter() || next.isSpace())
                    continue;
                settings.timeSeparator = asciiCharacter(QString(next), ':');
                break;
            }
            i += run - 1;
        } else if ((c == u'A' || c == u'a') && designatorAt < 0) {
            designatorAt = i;
        }
    }
    settings.twelveHourClock = designatorAt >= 0;
    settings.designatorFirst = designatorAt >= 0 && hourAt >= 0 && designatorAt < hourAt;
}

} // namespace

RegionalSettings regionalSettingsFromLocale()
{
    return regionalSettingsFromLocaleNames(localeVariable({"LC_ALL", "LC_NUMERIC", "LANG"}),
                                           localeVariable({"LC_ALL", "LC_TIME", "LANG"}));
}

RegionalSettings regionalSettingsFromLocaleNames(const std::string &numericLocale, const std::string &timeLocale)
{
    RegionalSettings settings;

    const QString numericName = languageAndTerritory(numericLocale);
    settings.decimalSeparator = numericName.isEmpty() ? '.' : asciiCharacter(QLocale(numericName).decimalPoint(), '.');

    const QString timeName = languageAndTerritory(timeLocale);
    if (timeName.isEmpty()) {
        // The C locale's own forms: %m/%d/%y and %H:%M:%S.
        settings.shortDateFormat = "MM/dd/yy";
        settings.hourLeadingZero = true;
        settings.timeSeparator = ':';
        settings.twelveHourClock = false;
        return settings;
    }
    const QLocale timeLocaleQt(timeName);
    // Qt's date pattern letters (d, dd, M, MM, yy, yyyy, quoted text) read as the short date pattern.
    settings.shortDateFormat = timeLocaleQt.dateFormat(QLocale::ShortFormat).toStdString();
    applyTimeFormat(timeLocaleQt.timeFormat(QLocale::LongFormat), settings);
    settings.amDesignator = timeLocaleQt.amText().toStdString();
    settings.pmDesignator = timeLocaleQt.pmText().toStdString();
    return settings;
}

} // namespace accords
