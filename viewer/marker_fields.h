// The three fields the builder fills in, in every copy of the viewer.
#pragma once

#include <string>

// Contents as the builder left them: the program's display name (blanks
// trimmed), the document title and the date stamp (trailing blanks trimmed).
std::string NameMarkerContent();
std::string TitleMarkerContent();
std::string DateMarkerContent();
