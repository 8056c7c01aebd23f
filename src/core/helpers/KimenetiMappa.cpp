/*
 * Builds and names the output folders below os::BaseFolder(). At start-up it also cleans up after
 * killed writes: it removes abandoned temporaries under the two output roots and turns each
 * recovered file set into a Hungarian message for the user.
 */
#include "core/helpers/KimenetiMappa.h"

#include <stdexcept>

#include "platform/os/AtomicFile.h"
#include "platform/os/FileSet.h"
#include "platform/os/System.h"

std::string KimenetiMappa(std::initializer_list<std::string> levels) {
    std::string folder = os::BaseFolder();
    for (const std::string& level : levels) {
        // Levels are created one at a time, so the error names the first one that fails rather
        // than the whole path.
        folder += '/' + level;
        if (!os::ForceDirectories(folder)) throw std::runtime_error(folder + " mappa nem hozható létre.");
    }
    return folder + '/';
}

std::string AdatszolgMappa(const std::string& year, const std::string& kind) {
    return KimenetiMappa({"ADATSZLG", year, kind});
}

std::string AdatszolgMappaUtja(const std::string& year, const std::string& kind) {
    return os::BaseFolder() + "/ADATSZLG/" + year + "/" + kind + "/";
}

std::vector<std::string> RemoveAbandonedOutputs() {
    std::vector<std::string> removed;
    // The roots KimenetiMappa's callers make their folders under.
    for (const std::string& root : {os::BaseFolder() + "/ADATSZLG", os::BaseFolder() + "/PDF"})
        for (std::string& path : os::RemoveAbandonedWrites(root, {.tree = true, .ownFolder = true}))
            removed.push_back(std::move(path));
    return removed;
}

std::vector<FelbeszakadtFajlIras> FelbeszakadtFajlIrasok() {
    std::vector<FelbeszakadtFajlIras> said;
    for (const os::RecoveredFileSet& set : os::RecoverFileSets()) {
        // The wording is singular or plural by the count of targets; two targets read "A(z) a.xml,
        // b.xml fájlok írása ...".
        const bool egy = set.targets.size() == 1;
        std::string szoveg = "A(z) ";
        for (size_t i = 0; i < set.targets.size(); ++i) szoveg += (i ? ", " : "") + set.targets[i];
        szoveg += egy ? " fájl írása a program leállása miatt " : " fájlok írása a program leállása miatt ";
        // A completed set tells the user the new files are in place; an undone one asks for the
        // work to be repeated.
        if (set.completed)
            szoveg += egy ? "félbeszakadt, de most befejeződött: a fájl az új tartalmával elkészült."
                          : "félbeszakadt, de most befejeződött: mindegyik fájl az új tartalmával elkészült.";
        else
            szoveg +=
                egy ? "nem fejeződött be, ezért visszavonásra került: a fájl a korábbi állapotában van. "
                      "Kérem, ismételje meg!"
                    : "nem fejeződött be, ezért visszavonásra került: a fájlok a korábbi állapotukban "
                      "vannak. Kérem, ismételje meg!";
        said.push_back({set.completed, std::move(szoveg)});
    }
    return said;
}
