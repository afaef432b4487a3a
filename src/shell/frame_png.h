// The frame on screen kept as a picture: the same 8-bit PNG that lv-capture writes for that moment, as bytes for
// the page, or a file in the user's pictures folder for F12 in a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The visible 640 x 480 surface with the palette it was presented with; false while nothing is on screen.
bool frame_png(std::vector<uint8_t>* png);

// The pictures folder as xdg-user-dir PICTURES names it (user-dirs.dirs, else XDG_PICTURES_DIR), when it is one;
// else the home folder.
std::string pictures_folder();
// "lumen_vessel-01m23.450s.png", and "...-2.png" for the second copy (copy 1) of the same moment on.
std::string frame_file_name(uint32_t ms, int32_t copy);
// The frame on screen into the pictures folder, named by its moment, never over an existing file; says where on
// stdout, or why not on stderr.
void save_frame_picture();
