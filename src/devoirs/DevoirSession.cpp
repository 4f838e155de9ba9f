// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/DevoirSession.h"

#include "devoirs/DevoirFile.h"
#include "devoirs/DevoirText.h"

#include <system_error>

namespace accords {

std::filesystem::path devoirsFolder(const std::filesystem::path &home)
{
    return home / "Vellarinde" / "Devoirs";
}

std::string copieTimeText(const LocalDateTime &t)
{
    const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return std::to_string(t.year) + "-" + two(t.month) + "-" + two(t.day) + "T" + two(t.hour) + ":" + two(t.minute) + ":"
           + two(t.second);
}

// The clock is kept by reference, so it must outlive the session; the other three arguments are
// moved into members. The copy stays default-built until open() is called.
DevoirSession::DevoirSession(Devoir devoir, std::string digest, std::filesystem::path folder, const Clock &clock)
    : m_devoir(std::move(devoir)), m_digest(std::move(digest)), m_folder(std::move(folder)), m_clock(clock)
{
}

// The name depends on the copy's student, so the path changes when open() replaces m_copie.
std::filesystem::path DevoirSession::path() const
{
    return m_folder / copieFileName(m_devoir.title, m_copie.student);
}

namespace {

// The digest ties a copy to the exact bytes of the devoir. Names are compared through plainWord,
// so "RENÉ" and "rene" count as the same student.
bool answers(const Copie &copie, const Devoir &devoir, const std::string &digest, std::string_view student)
{
    if (copie.devoirDigest != digest || devoirs::plainWord(copie.student) != devoirs::plainWord(student)
        || copie.parts.size() != devoir.parts.size())
        return false;
    // Parts are paired by index, so both the number and the kind at each position must agree
    // before the copy is used with this devoir.
    for (std::size_t i = 0; i < copie.parts.size(); ++i) {
        if (copie.parts[i].kind != devoir.parts[i].kind)
            return false;
    }
    return true;
}

} // namespace

std::string DevoirSession::open(std::string_view student)
{
    // The new copy must be set before path() is called, since the file name comes from its
    // student. It also stays in place on each return that takes up no older copy. Nothing is
    // written here; that waits for save().
    m_copie = newCopie(m_devoir, m_digest, devoirs::cleanText(student, MaximumTitleCharacters));
    const std::filesystem::path file = path();
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return {};
    const FileBytes bytes = readFileBytes(file, MaximumCopieBytes, "une copie");
    CopieReading reading;
    if (bytes.bytes)
        reading = readCopie(*bytes.bytes);
    if (reading.status == CopieStatus::Intact && answers(*reading.copie, m_devoir, m_digest, student)) {
        m_copie = std::move(*reading.copie);
        // An index equal to the number of parts means that none is left to do. Otherwise it is
        // counted from zero, hence the + 1 in the message: index 2 is "partie 3".
        const std::size_t next = nextPart(m_copie);
        if (next >= m_copie.parts.size())
            return "Ce devoir est déjà fait : sa copie est " + devoirs::quoted(file.filename().string()) + ".";
        return "Copie reprise à la partie " + std::to_string(next + 1) + ".";
    }
    // Not taken up: kept aside under the first free name.
    const std::string why = !bytes.bytes ? bytes.error
                            : reading.status == CopieStatus::Intact ? std::string("une autre version du devoir")
                                                                     : reading.reason;
    const std::string stem = file.filename().string().substr(0, file.filename().string().size() - CopieExtension.size());
    // Numbers 1 to 999 are tried and a name in use is skipped, so copies set aside earlier are
    // kept. A failed rename ends the search rather than trying further names.
    for (int n = 1; n < 1000; ++n) {
        const std::filesystem::path aside = m_folder / (stem + " (ancienne " + std::to_string(n) + ")" + std::string(CopieExtension));
        if (std::filesystem::exists(aside, error))
            continue;
        std::filesystem::rename(file, aside, error);
        if (error)
            break;
        return "Une copie trouvée ne répond pas à ce devoir (" + why + ") : elle est gardée sous le nom " + devoirs::quoted(aside.filename().string()) + ".";
    }
    return "Une copie trouvée ne répond pas à ce devoir et ne peut pas être mise de côté : elle sera remplacée.";
}

std::string DevoirSession::save()
{
    // The stamp goes in before copieText turns the copy into text, so the file carries the time of
    // this save.
    m_copie.written = copieTimeText(m_clock.now());
    std::error_code error;
    // A folder that already exists is not an error here, so repeated saves pass through.
    std::filesystem::create_directories(m_folder, error);
    if (error)
        return "le dossier " + devoirs::quoted(m_folder.string()) + " ne peut pas être créé";
    return writeFileAtomically(path(), copieText(m_copie));
}

} // namespace accords
