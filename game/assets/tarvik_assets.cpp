// tarvik-assets: draws the game's pictures and tiles and writes them in the
// formats the game reads, "tarvik.dat" and "particle.bin".
//
//   tarvik-assets [OUTPUT_DIR]      (default: the current directory)
#include <cstdio>

#include "assets/asset_files.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output directory]\n", argv[0]);
        return 2;
    }
    return art::write_game_assets(argc == 2 ? argv[1] : ".") ? 0 : 1;
}
