// The output program's file name and the display name it carries.
#pragma once

#include <string>

// Whether the output is named after the input: no name given, or one that
// ends in a directory ("..", "docs/").
bool TakesInputName(const std::string& name);
// The name with EXE for its extension: the part after the last dot of its
// last component ("." and ".." are directories, a leading dot starts a
// hidden name). A name that ends in a directory ("..", "docs/") gets the
// input's file name in it. The extension is in lower case when the name
// has lower-case letters, as a name spelled by the host or the user has.
std::string OutputNameFor(std::string name, const std::string& input);
// The output's last component less its ".EXE", in the PC character set,
// for the name marker.
std::string BaseNameOf(const std::string& output);
