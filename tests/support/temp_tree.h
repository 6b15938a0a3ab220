// A real temporary directory for tests that touch the file system, entered
// as the current directory for the test's lifetime.
#pragma once

#include <string>

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Path() const { return root_; }
  // Creates a file (and its directories) below the root, relative path.
  void AddFile(const std::string& relative, const std::string& content = "x");
  void AddDirectory(const std::string& relative);
  bool HostExists(const std::string& relative) const;
  // Sets a file's last-write time, local time.
  void SetModified(const std::string& relative, int year, int month, int day, int hour, int minute,
                   int second) const;
  std::string ReadHost(const std::string& relative) const;

 private:
  std::string root_;
  std::string previous_;
};
