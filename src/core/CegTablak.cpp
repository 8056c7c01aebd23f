#include "core/CegTablak.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "core/SegedUnitDb.h"
#include "core/StartValues.h"
#include "core/TableCatalog.h"
#include "core/TableLayouts.h"
#include "core/helpers/RestoreStaging.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/Ownership.h"
#include "platform/os/ScopeGuard.h"
#include "platform/os/SystemError.h"

namespace fs = std::filesystem;

namespace {

constexpr char kJelElotag[] = "UjCeg_";
constexpr char kJelVeg[] = ".jel";

std::string JelFajl(const std::string& code) {
    return (fs::path(AliasUtvonal(AktualisAlias)) / (kJelElotag + code + kJelVeg)).string();
}

std::vector<std::string> KozpontiTablak() {
    std::vector<std::string> names;
    for (const TableComponent& c : TableComponents())
        if (c.set == ComponentSet::Core) names.push_back(c.baseName);
    return names;
}

constexpr char kJournal[] = "-journal";

// What a killed copy or write of the company's tables leaves beside them:
// "<table>_<code>.DB.tmp<digits>" (a table being copied or created) and the
// rollback journals of those and of the tables.
bool MaradekFajl(std::string name, const std::string& code) {
    const std::string table = "_" + code + ".DB";
    if (db::IsTempTableFile(name)) {
        if (name.ends_with(kJournal)) name.resize(name.size() - (sizeof kJournal - 1));
        name.resize(name.rfind(".DB.tmp") + 3);
        return name.ends_with(table) && name.size() > table.size();
    }
    return name.ends_with(table + kJournal) && name.size() > table.size() + (sizeof kJournal - 1);
}

void MaradekFajlokTorlese(const std::string& code) {
    std::vector<fs::path> left;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(AliasUtvonal(AktualisAlias), ec))
        if (MaradekFajl(entry.path().filename().string(), code)) left.push_back(entry.path());
    for (const fs::path& p : left) {
        const std::string name = p.string();
        // The journal of a table still there belongs to it.
        const std::string owner = name.substr(0, name.size() - (sizeof kJournal - 1));
        if (name.ends_with(kJournal) && owner.ends_with(".DB") && fs::exists(owner, ec)) continue;
        if (!fs::remove(p, ec) && ec)
            throw std::runtime_error("Nem törölhető: " + p.filename().string() + " (" +
                                     os::ErrorText(ec.value()) + ")");
    }
}

}  // namespace

std::vector<std::string> CegTablakLetrehozasa(const std::string& code) {
    // Tables of the code that are there already belong to no company: the
    // row of this code was just saved, and no live process makes the code
    // but this one. A company of the code that is gone left them (a restore
    // brought them back without its row): the core ones are overwritten, the
    // others removed, so that none of their rows becomes the new company's.
    std::vector<std::string> left;
    for (const TableComponent& c : TableComponents()) {
        if (!c.perCompany) continue;
        const std::string t = CompanyTableName(c.baseName, code);
        if (!db::TableExists(AktualisAlias, t)) continue;
        left.push_back(t + ".DB");
        if (c.set == ComponentSet::Core) continue;
        try {
            db::DeleteTable(AktualisAlias, t);
        } catch (const std::exception& e) {
            throw CegTablaHiba(e.what(), t + ".DB", false);
        }
    }
    std::vector<std::string> made;
    auto undo = [&] {
        for (const std::string& t : made) {
            try {
                db::DeleteTable(AktualisAlias, t);
            } catch (const std::exception&) {
                // The start-up removes what is left once the mark is there.
            }
        }
    };
    for (const std::string& base : KozpontiTablak()) {
        const std::string target = CompanyTableName(base, code);
        const TableLayout* layout = FindTableLayout(base);
        const bool history = !layout->hasTemplate;
        try {
            if (history) {
                std::string key;
                for (const std::string& k : layout->key) key += (key.empty() ? "" : ";") + k;
                db::CreateTable(AktualisAlias, target, layout->FieldDefs(), layout->primaryIndex ? key : "");
                if (!layout->indexes.empty())
                    db::EnsureIndexes(AktualisAlias, target, layout->indexes, layout->keyFigures);
            } else {
                db::CopyTable(AktualisAlias, base, target);
            }
        } catch (const std::exception& e) {
            undo();
            throw CegTablaHiba(e.what(), target + ".DB", history);
        }
        made.push_back(target);
    }
    std::sort(left.begin(), left.end());
    return left;
}

bool CegTablakVannak(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::path name = entry.path().filename();
        const std::string stem = name.stem().string();
        if (name.extension() != ".DB" || stem.size() < 5 || stem[stem.size() - 4] != '_') continue;
        if (std::all_of(stem.end() - 3, stem.end(), [](unsigned char c) { return std::isdigit(c); }))
            return true;
    }
    return false;
}

void CegTablakTorlese(const std::string& code) {
    for (const TableComponent& c : TableComponents()) {
        if (!c.perCompany) continue;
        const std::string t = CompanyTableName(c.baseName, code);
        if (db::TableExists(AktualisAlias, t)) db::DeleteTable(AktualisAlias, t);
    }
}

namespace {

// The marks this process holds (by path, as tests change the home), each
// with its open file: the lock goes when the file closes. A company being
// made holds the data folder's gate with it, so no backup copies it half
// made.
struct Tartott {
    int fd;
    std::unique_ptr<db::FolderGate> kapu;
};
std::mutex tartottMutex;
std::map<std::string, Tartott> tartott;

int TartottJel(const std::string& path) {
    std::lock_guard lock(tartottMutex);
    auto it = tartott.find(path);
    return it == tartott.end() ? os::kNotThere : it->second.fd;
}

void JelTart(const std::string& path, int fd, std::unique_ptr<db::FolderGate> kapu = {}) {
    std::lock_guard lock(tartottMutex);
    tartott[path] = {fd, std::move(kapu)};
}

// Lets the mark go without removing it; true when this process held it.
bool JelElenged(const std::string& path) {
    std::lock_guard lock(tartottMutex);
    auto it = tartott.find(path);
    if (it == tartott.end()) return false;
    ::close(it->second.fd);
    tartott.erase(it);
    return true;
}

// The codes of the creation marks in `folder` ("UjCeg_<code>.jel").
std::vector<std::string> JelKodok(const std::string& folder) {
    std::vector<std::string> codes;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kJelElotag, 0) != 0 || name.size() <= sizeof kJelElotag - 1 + sizeof kJelVeg - 1 ||
            name.substr(name.size() - (sizeof kJelVeg - 1)) != kJelVeg)
            continue;
        codes.push_back(
            name.substr(sizeof kJelElotag - 1, name.size() - (sizeof kJelElotag - 1) - (sizeof kJelVeg - 1)));
    }
    return codes;
}

void MappaSync(const std::string& path) {
    const int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

void CegLetrehozasJelIr(const std::string& code) {
    const std::string path = JelFajl(code);
    if (TartottJel(path) >= 0) return;
    // The gate before the mark: a backup that holds the gate finds no mark
    // of a live creation.
    const std::string folder = AliasUtvonal(AktualisAlias);
    // Held exclusive by a backup or by a restore's swap, which this creation
    // must not cross: it waits for the swap's end, and says what it waits for.
    auto kapu = std::make_unique<db::FolderGate>(folder, db::FolderGate::Commit, [&folder](bool) {
        return RestoreAtWork(folder) ? std::string(
                                           "Ebben az adatkönyvtárban egy visszatöltés folyamatban van "
                                           "(ezen vagy egy másik munkaállomáson)")
                                     : std::string();
    });
    const int fd = os::HoldFile(path, true);
    if (fd == os::kHeldElsewhere)
        throw CegLetrehozasFolyamatban("A(z) " + code +
                                       " kódú cég létrehozása egy másik munkaállomáson folyamatban van!");
    // Held from before its first byte: a mark of a dead process is taken over.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, code.data(), code.size(), 0) != ssize_t(code.size()) ||
        ::fsync(fd) != 0) {
        const int err = errno;
        std::error_code ec;
        fs::remove(path, ec);
        ::close(fd);
        throw os::FileError("A fájl írása nem sikerült: " + path + " (" + os::ErrorText(err) + ")");
    }
    MappaSync(path);
    JelTart(path, fd, std::move(kapu));
}

void CegLetrehozasJelTorol(const std::string& code) {
    const std::string path = JelFajl(code);
    if (TartottJel(path) < 0) {
        int fd = os::kNotThere;
        try {
            fd = os::HoldFile(path, false);
        } catch (const os::FileError&) {
            return;  // left for the next start-up
        }
        if (fd < 0) return;  // none, or another process's company still being made
        JelTart(path, fd);
    }
    // Removed while held, so no recovery takes it meanwhile.
    std::error_code ec;
    fs::remove(path, ec);
    MappaSync(path);
    JelElenged(path);
}

void CegLetrehozasJelElenged(const std::string& code) { JelElenged(JelFajl(code)); }

// The note CegLetrehozasJelHiba adds after the code.
constexpr char kHibaJel[] = "\nhiba";

void CegLetrehozasJelHiba(const std::string& code) {
    std::lock_guard lock(tartottMutex);
    auto it = tartott.find(JelFajl(code));
    if (it == tartott.end()) return;
    // Within the mark's first block: written also on a full disk.
    if (::pwrite(it->second.fd, kHibaJel, sizeof kHibaJel - 1, static_cast<off_t>(code.size())) > 0)
        ::fsync(it->second.fd);
    // The creation is over: backups go on (and refuse the folder while
    // the mark is there).
    it->second.kapu.reset();
}

std::vector<CegLetrehozasJel> CegLetrehozasJelek(const std::string& folder) {
    std::vector<CegLetrehozasJel> marks;
    for (const std::string& code : JelKodok(folder)) {
        const std::string path = (fs::path(folder) / (kJelElotag + code + kJelVeg)).string();
        bool el = TartottJel(path) >= 0;
        if (!el) {
            int fd = os::kNotThere;
            try {
                fd = os::HoldFile(path, false);
            } catch (const os::FileError&) {
                // There, but not to be opened: no live creation known to hold it.
            }
            if (fd == os::kNotThere && !fs::exists(path)) continue;  // removed meanwhile
            el = fd == os::kHeldElsewhere;
            if (fd >= 0) ::close(fd);
        }
        marks.push_back({code, el});
    }
    return marks;
}

bool CegLetrehozasJelVan(const std::string& code) {
    std::error_code ec;
    return fs::exists(JelFajl(code), ec);
}

void FelbeszakadtCegTorlese(const std::string& code, db::Table& cegek) {
    CegTablakTorlese(code);
    MaradekFajlokTorlese(code);
    if (cegek.Locate("CG_KOD", code)) cegek.Delete();
    CegLetrehozasJelTorol(code);
}

std::vector<FelbeszakadtCeg> FelbeszakadtCegekTorlese() {
    const std::vector<std::string> codes = JelKodok(AliasUtvonal(AktualisAlias));
    std::vector<FelbeszakadtCeg> removed;
    db::Table cegek;
    cegek.DatabaseName = AktualisAlias;
    cegek.TableName = "Cegek";
    for (const std::string& code : codes) {
        const std::string path = JelFajl(code);
        // A company still being made, here or on another workstation, stays.
        if (TartottJel(path) >= 0) continue;
        const int fd = os::HoldFile(path, false);
        if (fd < 0) continue;
        JelTart(path, fd);
        // A removal that fails lets the mark go for the next start.
        os::ScopeGuard release([&path] { JelElenged(path); });
        FelbeszakadtCeg ceg{code, {}, {}, {}};
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        ceg.hiba = n > 0 && std::string_view(text, static_cast<size_t>(n)).ends_with(kHibaJel);
        if (!cegek.Active() && cegek.Exists()) cegek.Open();
        if (cegek.Active()) {
            if (cegek.Locate("CG_KOD", code)) {
                ceg.name = cegek.FieldByName("CG_NEV").AsString();
                ceg.taxNumber = cegek.FieldByName("CG_ADOSZAM").AsString();
                ceg.openedAs = cegek.FieldByName("CG_NYITMOD").AsString();
            }
            FelbeszakadtCegTorlese(code, cegek);
        } else {
            // No register yet: the company has no row to remove.
            CegTablakTorlese(code);
            MaradekFajlokTorlese(code);
            CegLetrehozasJelTorol(code);
        }
        removed.push_back(std::move(ceg));
    }
    return removed;
}
