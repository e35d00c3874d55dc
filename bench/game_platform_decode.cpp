// Decoding a full 640 x 350 picture from the image library into a display
// page, against netpbm's pcxtoppm decoding the same PCX file, and against a
// plain copy of the 112000 bytes the picture fills.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/library_writer.h"
#include "platform/headless.h"
#include "screen/graphics_start.h"
#include "screen/image_library.h"

namespace {

using WallClock = std::chrono::steady_clock;

double seconds_since(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

// A picture like the game's: large flat areas, shaded bands and some detail.
IndexedImage board_like_picture() {
    IndexedImage image(640, 350);
    // The fixed seed gives the same picture, and so the same PCX bytes, on every run, which keeps
    // timings comparable.
    unsigned seed = 12345;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Stays within the 16 colours 0 to 15: the bands give 0 to 7, and the diagonal adds 8.
            // At x = 200, y = 101 the band is (4 + 2) % 8 = 6, and since 301 % 7 is 0 the pixel
            // becomes 14.
            int c = (y / 22 + x / 80) % 8;
            if ((x + y) % 7 == 0) c += 8;
            // Uses the upper bits of the seed, because the low bits of a power-of-two generator
            // repeat after short cycles.
            if (y > 250 && (seed >> 16) % 5 == 0) c = static_cast<int>((seed >> 20) % 16);
            image.at(x, y) = static_cast<std::uint8_t>(c);
        }
    return image;
}

// Runs a program with its output thrown away; the wall time of `runs` runs.
double time_processes(const std::vector<std::string>& argv, int runs) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The runs go one after another, so the average covers fork, exec, the program's work and the
    // wait for its end.
    const auto start = WallClock::now();
    for (int i = 0; i < runs; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execvp(args[0], args.data());
            // Reached only when exec fails. _exit keeps the child from running on as a second
            // benchmark or flushing output buffered by the parent, and 127 makes the parent return
            // -1.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    }
    return seconds_since(start) / runs;
}

int decode_once(const char* library) {
    HeadlessPlatform host;
    host.install();
    if (!graphics_start()) return 1;
    return show_library_picture(library, "sort.pcx", 0, 0, 0) == PICTURE_OK ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before any benchmark work: time_processes starts this same program with --decode,
    // and that child has to decode once and leave.
    if (argc == 3 && std::strcmp(argv[1], "--decode") == 0) return decode_once(argv[2]);

    const auto dir = std::filesystem::temp_directory_path() / ("tarvik-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const ByteVector pcx = encode_pcx(board_like_picture());
    const std::string pcx_path = (dir / "sort.pcx").string(), library = (dir / "tarvik.dat").string();
    write_bytes_to_file(pcx_path, pcx);
    write_bytes_to_file(library, build_image_library({{"sort.pcx", pcx}}));

    HeadlessPlatform host;
    host.install();
    if (!graphics_start()) return 1;
    const int decodes = 2000;
    auto start = WallClock::now();
    for (int i = 0; i < decodes; ++i)
        if (show_library_picture(library.c_str(), "sort.pcx", 0, 0, i & 1) != PICTURE_OK) return 1;
    const double ours = seconds_since(start) / decodes;

    // 640 x 350 = 224000 pixels at 4 bits each make 112000 bytes.
    std::vector<std::uint8_t> from(112000, 0x5A), to(112000);
    const int copies = 20000;
    start = WallClock::now();
    for (int i = 0; i < copies; ++i) {
        from[static_cast<std::size_t>(i) % from.size()] = static_cast<std::uint8_t>(i);
        std::memcpy(to.data(), from.data(), from.size());
        // Tells the compiler that the copied bytes may be read here; without it the memcpy could
        // be optimised away and the loop would time nothing.
        asm volatile("" : : "r"(to.data()) : "memory");
    }
    const double copy = seconds_since(start) / copies;

    const int runs = 100;
    const double pcxtoppm = time_processes({"pcxtoppm", pcx_path}, runs);
    const double ours_process = time_processes({argv[0], "--decode", library}, runs);
    // Only now can the folder go, since the child processes read the PCX file and the library from
    // it.
    std::filesystem::remove_all(dir);

    std::printf("picture: 640 x 350, %zu bytes of PCX\n", pcx.size());
    std::printf("decode into a page, in process:   %8.1f us\n", ours * 1e6);
    std::printf("memory copy of 112000 bytes:      %8.1f us  (decode = %.1f x copy)\n", copy * 1e6, ours / copy);
    if (pcxtoppm < 0) {
        std::printf("pcxtoppm: not available\n");
        return 0;
    }
    std::printf("pcxtoppm, whole process:          %8.1f us\n", pcxtoppm * 1e6);
    std::printf("our decode, whole process:        %8.1f us\n", ours_process * 1e6);
    // Above 1 means our process is faster: 3000 us against 2000 us prints 1.50.
    std::printf("ratio pcxtoppm / ours (processes): %.2f  (target: above 1)\n", pcxtoppm / ours_process);
    // Not like for like: the pcxtoppm time still includes starting a process, while ours is the
    // decode call alone.
    std::printf("ratio pcxtoppm / ours (in process): %.1f\n", pcxtoppm / ours);
    return 0;
}
