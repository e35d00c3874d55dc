// The commands of belvane-tool, apart from main() so that they can run over
// any file system and message sink (tests put faults and a script there).
#pragma once

#include "store/data_file.h"

namespace belvane {

// Messages on standard error. Nobody can answer a box here: questions get
// No, Retry/Cancel gets Cancel.
class StderrMessages final : public MessageSink {
public:
    Button show(int number, BoxStyle style, std::string_view title, std::string_view text) override;
};

// Runs one command line (argv[0] the program) and returns the exit status:
// 0 done, 1 refused or failed (the data file as it was), 2 wrong command line.
int run_tool(int argc, char** argv, Services services);

}  // namespace belvane
