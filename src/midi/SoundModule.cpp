// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/SoundModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace accords {

// Finds the sound module, opens it with dlopen and passes calls on through the table of function
// pointers that its entry function returns. open() runs the search once, with places() giving the
// candidates and openFrom() trying them, and later calls return the same result, a failure
// included. The object keeps a reference to the module's table rather than a copy, so the library
// has to stay loaded.
std::vector<std::filesystem::path> SoundModule::places(const char *namedFile, const std::filesystem::path &executable)
{
    if (namedFile && *namedFile)
        return {namedFile};
    const std::filesystem::path folder = executable.parent_path();
    // With /usr/bin/accords and a libdir of lib, the second place is
    // /usr/bin/../lib/accords/modules/accords_sound.so.
    return {folder / FileName, folder / ".." / ACCORDS_INSTALL_LIBDIR / "accords" / "modules" / FileName};
}

std::unique_ptr<SoundModule> SoundModule::openFrom(const std::vector<std::filesystem::path> &places, std::string &error)
{
    for (const std::filesystem::path &place : places) {
        std::error_code ignored;
        // With an error code, exists() answers false for a path it cannot examine instead of
        // throwing, so the search goes on.
        if (!std::filesystem::exists(place, ignored))
            continue;
        // Never closed: the synth's libraries do not expect to be unloaded.
        void *handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char *reason = dlerror();
            error = "le module de son « " + place.string() + " » ne peut pas être ouvert (" +
                    (reason ? reason : "raison inconnue") + ")";
            // The first file that exists decides: one that cannot be opened ends the search, so a
            // later place does not hide the failure.
            return nullptr;
        }
        auto *entry = reinterpret_cast<SoundEntryPointsFunction *>(dlsym(handle, SoundEntryPointsSymbol));
        const SoundEntryPoints *entryPoints = entry ? entry() : nullptr;
        // The version is checked before any function pointer is used, since another build may lay
        // the table out differently.
        if (!entryPoints || entryPoints->version != SoundEntryPointsVersion) {
            error = "le module de son « " + place.string() + " » ne vient pas de cette version du programme";
            return nullptr;
        }
        // make_unique cannot reach the private constructor.
        return std::unique_ptr<SoundModule>(new SoundModule(*entryPoints));
    }
    error = "le module de son " + std::string(FileName) + " est introuvable (cherché :";
    for (std::size_t i = 0; i < places.size(); ++i)
        error += (i == 0 ? " " : ", ") + places[i].lexically_normal().string();
    error += ")";
    return nullptr;
}

const SoundModule *SoundModule::open()
{
    static std::once_flag once;
    static std::unique_ptr<SoundModule> module;
    // Threads that arrive during the first call wait here until the search is over.
    std::call_once(once, [] {
        std::error_code ignored;
        const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ignored);
        std::string error;
        module = openFrom(places(std::getenv("ACCORDS_SOUND_MODULE"), executable), error);
        if (!module)
            std::fprintf(stderr, "accords : %s.\n", error.c_str());
    });
    return module.get();
}

std::unique_ptr<OutputPort> SoundModule::makeOutputPort(const std::string &midiPort, const std::string &soundfont) const
{
    return m_entryPoints.makeOutputPort(midiPort, soundfont);
}

std::vector<std::string> SoundModule::listMidiPorts() const { return m_entryPoints.listMidiPorts(); }

std::unique_ptr<InputPort> SoundModule::openInputPort(const std::string &name, InputReceiver receiver) const
{
    return m_entryPoints.openInputPort(name, std::move(receiver));
}

std::vector<std::string> SoundModule::listMidiInputPorts() const { return m_entryPoints.listMidiInputPorts(); }

} // namespace accords
