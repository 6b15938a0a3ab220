/*
 * Creates a fresh directory under the system temporary directory, makes it the current directory,
 * and on destruction goes back to the previous directory and deletes the whole tree. Every helper
 * joins its relative path to that root, so tests never touch files outside it.
 */
#include "support/temp_tree.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <ctime>
#include <utime.h>
#include <unistd.h>

namespace fs = std::filesystem;

TempTree::TempTree() {
  std::string templ = (fs::temp_directory_path() / "virdtestXXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  // Resolved with canonical so that Path() matches the current directory as the system reports it,
  // even when the temporary directory is reached through a symbolic link.
  root_ = fs::canonical(templ).string();
  previous_ = fs::current_path().string();
  fs::current_path(root_);
}

TempTree::~TempTree() {
  std::error_code ignored;
  // Leaves the directory before removing it. Errors are collected into ignored so the destructor
  // never throws.
  fs::current_path(previous_, ignored);
  fs::remove_all(root_, ignored);
}

void TempTree::AddFile(const std::string& relative, const std::string& content) {
  fs::path p = fs::path(root_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

void TempTree::AddDirectory(const std::string& relative) {
  fs::create_directories(fs::path(root_) / relative);
}

bool TempTree::HostExists(const std::string& relative) const {
  return fs::exists(fs::path(root_) / relative);
}

std::string TempTree::ReadHost(const std::string& relative) const {
  // In one go: a character at a time is slow for large files in a sanitized build.
  std::ifstream in(fs::path(root_) / relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

void TempTree::SetModified(const std::string& relative, int year, int month, int day, int hour, int minute,
                           int second) const {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  // A value of -1 lets mktime decide whether daylight saving applies. tm_year counts from 1900 and
  // tm_mon from 0.
  when.tm_isdst = -1;
  // The access time and the modification time get the same value.
  utimbuf times{mktime(&when), mktime(&when)};
  if (utime((root_ + "/" + relative).c_str(), &times) != 0) throw std::runtime_error("utime failed");
}
