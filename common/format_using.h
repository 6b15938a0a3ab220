// Formatted output by template: "\  \" is a text field as wide as itself
// (cut or padded), a run of "#" a right-aligned number field (a number too
// wide comes out whole after "%"), anything else is copied.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct UsingValue {
  UsingValue(std::string t) : isText(true), text(std::move(t)) {}
  UsingValue(long long n) : number(n) {}
  bool isText = false;
  std::string text;
  long long number = 0;
};

std::string FormatUsing(const std::string& templ, const std::vector<UsingValue>& values);

