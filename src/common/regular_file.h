// Opening a data file for reading: never blocking, and only a regular file.
#pragma once

#include <cstdio>
#include <string>

// Opens path for reading in binary, or gives null with *why saying why not: it can't be opened, or it is not a
// regular file (a directory, a FIFO, a device, a socket). The open can't block, so a FIFO with no writer can't
// hang start-up, and a file that is not regular can't hand a reader a size it never delivers.
FILE* open_regular_file(const char* path, std::string* why);
