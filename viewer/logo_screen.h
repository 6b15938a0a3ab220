#pragma once

#include <string>

// Shows the logo screen from its stored form and its prompt; false when the
// program is to end (Esc, or a logo without its starting colour code).
bool ShowLogo(const std::string& payload);
