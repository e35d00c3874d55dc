#include "store/replace_file.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <unistd.h>

namespace belvane {

namespace {

constexpr int MAX_ATTEMPTS = 100;

// Copy names of this process never repeat, whichever thread saves.
std::atomic<unsigned> next_copy_number{0};

ReplaceResult failed(ReplaceStep step, IoStatus status, const std::string& target) {
    ReplaceResult r;
    r.status = status == IoStatus::ok ? IoStatus::error : status;
    r.step = step;
    r.target = target;
    return r;
}

// Whether `name` is one that copy_name gives after "TEMP.BK":
// "TEMP-<digits>-<digits>.BK".
bool is_numbered_copy(std::string_view name) {
    constexpr std::string_view head = "TEMP-", tail = ".BK";
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) return false;
    name = name.substr(head.size(), name.size() - head.size() - tail.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (i != dash && !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Copies under numbered names that saves left when they crashed while
// "TEMP.BK" was taken: each is removed once no save holds it (a save at
// work keeps its copy locked). Nothing else in the directory is touched.
void remove_numbered_leftovers(FileSystem& files, const std::string& directory, const FileIdentity& keep) {
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    if (error) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (is_numbered_copy(name)) files.remove_unused(entry.path().string(), keep);
    }
}

}  // namespace

std::string copy_name(const std::string& directory, int attempt) {
    std::string path = directory;
    if (path.empty() || path.back() != '/') path += '/';
    if (attempt == 0) return path + "TEMP.BK";
    return path + "TEMP-" + std::to_string(::getpid()) + "-" + std::to_string(next_copy_number++) + ".BK";
}

ReplaceResult replace_file(FileSystem& files, const std::string& target, const ContentWriter& write,
                           const FileIdentity* expected) {
    std::string real;
    if (IoStatus s = files.real_path(target, real); s != IoStatus::ok) return failed(ReplaceStep::resolve, s, {});

    FileIdentity before;
    bool exists = false;
    if (IoStatus s = files.path_identity(real, before); s == IoStatus::ok) {
        if (before.is_directory()) return failed(ReplaceStep::target, IoStatus::is_directory, real);
        if (!before.is_regular()) return failed(ReplaceStep::target, IoStatus::error, real);
        exists = true;
    } else if (s != IoStatus::not_found) {
        return failed(ReplaceStep::target, s, real);
    }
    // The file was removed or renamed away since it was read.
    if (expected && !exists) return failed(ReplaceStep::target, IoStatus::changed, real);
    if (expected && !before.same_version(*expected)) return failed(ReplaceStep::target, IoStatus::changed, real);

    // 3. A copy of our own, under a name nobody else uses.
    const std::string directory = directory_of(real);
    File copy(files);
    std::string copy_path;
    for (int attempt = 0;; ++attempt) {
        if (attempt == MAX_ATTEMPTS) return failed(ReplaceStep::create, IoStatus::exists, real);
        copy_path = copy_name(directory, attempt);
        IoStatus s = copy.try_open(copy_path, OpenMode::create_new);
        if (s == IoStatus::exists && files.remove_unused(copy_path, before) == IoStatus::ok)
            s = copy.try_open(copy_path, OpenMode::create_new);
        if (s == IoStatus::ok) break;
        if (s != IoStatus::exists) return failed(ReplaceStep::create, s, real);
    }
    auto give_up = [&](ReplaceStep step, IoStatus status) {
        // We hold the copy locked, so its name is still ours to remove.
        copy.close();
        files.remove(copy_path);
        return failed(step, status, real);
    };

    if (IoStatus s = write(copy); s != IoStatus::ok) return give_up(ReplaceStep::write, s);
    if (IoStatus s = copy.set_attributes(exists ? &before : nullptr); s != IoStatus::ok)
        return give_up(ReplaceStep::attributes, s);
    if (!copy.sync()) return give_up(ReplaceStep::sync, IoStatus::error);

    // 7. The target, locked against every other writer until it is replaced.
    File guard(files);
    if (exists) {
        IoStatus s = guard.try_open(real, OpenMode::write);
        if (s == IoStatus::not_found && !expected) {
            // Removed meanwhile: the rename makes it anew.
        } else if (s != IoStatus::ok) {
            return give_up(ReplaceStep::lock, s == IoStatus::not_found ? IoStatus::changed : s);
        } else if (expected) {
            FileIdentity now;
            if (IoStatus t = guard.identity(now); t != IoStatus::ok) return give_up(ReplaceStep::lock, t);
            if (!now.same_version(*expected)) return give_up(ReplaceStep::lock, IoStatus::changed);
        }
    }

    ReplaceResult result;
    result.target = real;
    copy.identity(result.identity);
    if (IoStatus s = files.rename(copy_path, real); s != IoStatus::ok) return give_up(ReplaceStep::rename, s);
    // The rename has happened either way: a directory that cannot be synced
    // costs durability only, and the caller must go on with the new file.
    File dir(files);
    if (dir.open(directory, OpenMode::directory)) dir.sync();
    copy.close();
    guard.close();
    remove_numbered_leftovers(files, directory, result.identity);
    return result;
}

}  // namespace belvane
