// belvane-tool: the inventory's data files from the command line.
#include <csignal>

#include "tool/commands.h"

int main(int argc, char** argv) {
    // A write past a file-size limit then fails with EFBIG (told as a full
    // disk, and taken back) instead of killing the tool mid-record.
    std::signal(SIGXFSZ, SIG_IGN);
    belvane::PosixFileSystem files;
    belvane::StderrMessages messages;
    belvane::HeapMemory memory;
    return belvane::run_tool(argc, argv, {files, messages, memory});
}
