// lv-icon: the build step that draws the program's icon at one size, as a PNG.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tools/common/png_writer.h"
#include "tools/lv-gen/content/families.h"

// Checks the size, draws the icon in memory and only then writes the PNG, exiting with 2 for a bad
// command line and 1 when drawing or writing fails.
int main(int argc, char** argv)
{
    // A wrong argument count becomes size 0, which the range check below rejects like any other
    // bad size.
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 16 || size > 1024) {
        std::fputs("usage: lv-icon SIZE FILE.png   (SIZE from 16 to 1024 pixels)\n", stderr);
        return 2;
    }
    std::string error;
    try {
        const GrayPicture icon = make_icon(size);
        if (!write_png_gray_ramp(argv[2], icon.width, icon.height, icon.pixels.data(), icon.width, &error)) {
            std::fprintf(stderr, "lv-icon: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lv-icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
