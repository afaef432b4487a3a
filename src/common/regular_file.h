// Opening a data file for reading: never blocking, and only a regular file; what an output may replace; the
// names of the temporaries beside an output.
#pragma once

#include <cstdio>
#include <string>

// Opens path for reading in binary, or gives null with *why saying why not: it can't be opened, or it is not a
// regular file (a directory, a FIFO, a device, a socket). The open can't block, so a FIFO with no writer can't
// hang start-up, and a file that is not regular can't hand a reader a size it never delivers.
FILE* open_regular_file(const char* path, std::string* why);

// Whether an output may be written to path: a name that is free, or a regular file (through a link too). A
// directory gives false with *why "Is a directory", a FIFO, socket or device "not a regular file but a FIFO";
// a name that can't be looked up gives false with the system's reason.
bool output_may_replace(const char* path, std::string* why);

// The start of a file name that leaves `added` bytes for what a temporary's name adds to it, within the file
// system's limit on a name; cut between UTF-8 characters.
std::string name_fitting(const std::string& name, size_t added);

// Whether two names name one file: both exist and are the same file (through links too), or neither exists and
// their absolute names are alike.
bool same_file(const std::string& a, const std::string& b);
