// belvane-tool: the inventory's data files from the command line.
#include "tool/commands.h"

int main(int argc, char** argv) {
    belvane::PosixFileSystem files;
    belvane::StderrMessages messages;
    belvane::HeapMemory memory;
    return belvane::run_tool(argc, argv, {files, messages, memory});
}
