#pragma once

#include <string>

#include "builder_state.h"

enum class CommandLineResult { Ok, Help, Unexpected, UnknownTarget };

// Reads the builder's words from the command tail as typed. On Unexpected,
// badWord holds the word as typed; on UnknownTarget, the target's name as
// typed (empty when --target ends the line).
CommandLineResult ReadBuilderCommandLine(const std::string& tail, BuilderState& state,
                                         std::string& badWord);
