/*
 * Collects which of the given paths already exist as files and asks one Yes/No question about all
 * of them. After a No it reports that nothing was written.
 */
#include "core/Feluliras.h"

#include <QStringList>
#include <filesystem>

#include "platform/ui/Dialogs.h"
#include "platform/ui/QtString.h"

namespace {

bool Letezik(const std::string& path) {
    // The error_code overload does not throw on a path it cannot examine. The status it then
    // returns is not counted as existing.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

bool FelulirasJovahagyva(const std::vector<std::string>& paths) {
    QStringList meglevok;
    for (const std::string& p : paths)
        if (Letezik(p)) meglevok << Q(p);
    // No file would be replaced, so nothing is asked.
    if (meglevok.isEmpty()) return true;
    const bool egy = meglevok.size() == 1;
    const QString kerdes =
        egy ? QStringLiteral("A(z) ") + meglevok.front() + QStringLiteral(" fájl már létezik.\rFelülírja?")
            : QStringLiteral("A következő fájlok már léteznek:\r") + meglevok.join('\r') +
                  QStringLiteral("\rFelülírja őket?");
    // No is the default button, so a bare Enter keeps the files.
    if (ui::MessageBox(QStringLiteral("Üzenet"), kerdes, ui::Icon::Question, ui::Yes | ui::No, ui::No) ==
        ui::Yes)
        return true;
    ui::ShowMessage(egy ? QStringLiteral("A(z) ") + meglevok.front() +
                              QStringLiteral(" fájl változatlan maradt, új fájl nem készült.")
                        : QStringLiteral("A meglévő fájlok változatlanok maradtak, új fájl nem készült."));
    return false;
}
