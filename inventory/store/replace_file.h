// The one way a whole new version of a file is written: the window's Save
// and Save As, and every command of belvane-tool that rewrites a data file.
//
//   ReplaceResult r = replace_file(files, target, [&](File& copy) {
//       return write_everything_into(copy);   // IoStatus::ok or why not
//   }, &identity_last_read);                   // or nullptr
//
// What it does, in order:
//  1. Resolves `target` through every link (real_path): a link stays a link
//     and the file it names gets the new version; a new name is resolved
//     through its directory.
//  2. Notes the target's owner, group and mode. A target that is there but is
//     not a regular file is refused (error).
//  3. Creates the copy beside the resolved target (same directory, so the
//     rename never crosses file systems): "TEMP.BK" when that name is free,
//     else "TEMP-<process>-<n>.BK". Every copy is created exclusively
//     (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600) and locked by its writer at
//     once, so two saves in one directory never share a copy and nothing
//     planted under a copy's name (a symbolic or hard link, or any file) is
//     ever written through. A copy left by a save that did not finish (a
//     crash) is removed when its name comes up and no writer holds it; links
//     and files with more than one name are left alone and another name used.
//  4. Calls `write` with the copy open for writing at offset 0. It returns the
//     first failure it met (disk_full for a full disk) or ok.
//  5. Gives the copy the target's owner and group (as far as the process may
//     set them) and its mode; a new target gets the mode of a new file.
//  6. Syncs the copy.
//  7. Opens the existing target for writing and locks it (in_use when
//     another writer has it, denied when it may not be written: a read-only
//     inventory is never replaced). With `expected`, the target must still be
//     that version of that file (device, inode, size and modification time):
//     otherwise `changed`, and nothing is replaced.
//  8. Renames the copy over the resolved target in one step, then syncs the
//     directory. At every moment the target is the old file or the whole new
//     one.
//  9. Removes copies under numbered names ("TEMP-<n>-<n>.BK") in that
//     directory that no save holds: left by saves that crashed.
// On any failure the copy is removed and the target is as it was.
//
// It shows no message: the caller says what failed (report_replace_failure
// in data_file.h speaks for the data file).
#pragma once

#include <functional>
#include <string>

#include "store/file_system.h"

namespace belvane {

// The step of replace_file that failed.
enum class ReplaceStep { none, resolve, target, create, write, attributes, sync, lock, rename };

struct ReplaceResult {
    IoStatus status = IoStatus::ok;
    ReplaceStep step = ReplaceStep::none;
    std::string target;     // the resolved target (empty when resolving failed)
    FileIdentity identity;  // of the new file, when it replaced the target

    bool ok() const { return status == IoStatus::ok; }
};

using ContentWriter = std::function<IoStatus(File& copy)>;

ReplaceResult replace_file(FileSystem& files, const std::string& target, const ContentWriter& write,
                           const FileIdentity* expected = nullptr);

// The names a copy beside a file in `directory` may take, in the order they
// are tried: `attempt` 0 is "TEMP.BK".
std::string copy_name(const std::string& directory, int attempt);

}  // namespace belvane
