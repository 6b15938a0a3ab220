// Ways a built document's file gets damaged, and the line its viewer must
// say for each: for every processor's viewer alike.
#pragma once

#include <string>
#include <vector>

struct DocumentDamage {
  std::string what, bytes, says;  // says: what follows "this document is damaged: "
};

// The text the damages are made for: numbered lines past the index's 16000,
// so a cut among the lines the viewer finds for itself is caught too.
std::string NumberedLines();
// The damages of `whole`, a document built from NumberedLines() without a
// logo.
std::vector<DocumentDamage> DamagesOf(const std::string& whole);
// The whole line a program named `name` says for one.
std::string DamageLine(const std::string& name, const DocumentDamage& damage);
