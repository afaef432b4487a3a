// How the shell says what went wrong: its own words first, the host's reason on a second line.
#pragma once

#include <string>

#include "platform/platform.h"

// The message alone when the host gave no reason.
std::string with_reason(const char* message, const HostReason& reason);
// One report on stderr, after the window's title: "lumen_vessel / vostra: message".
void report(const std::string& message);
