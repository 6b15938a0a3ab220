/*
 * Finds the viewer program a build copies for a target. For the native target it is carried inside
 * the builder's own file, starting where the builder's program image ends. For any other target it
 * is the file lib\vird\<target>\vird under the installation root, starting at 0, and its image
 * must name that target. A failure closes whatever was opened and leaves a one-line reason.
 * OpenTargetViewer turns that reason into a build failure, while AnswerTargetList skips the target
 * and lists only the viewers it can open.
 */
#include "target_viewer.h"

#include "build_failure.h"
#include "dos_helpers.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "platform/text_stream.h"
#include "program_layout.h"

namespace {

// The directory above the builder's own: "C:\usr\" for C:\usr\bin\virdmake.
std::string InstallationRoot() {
  const std::string self = ProgramPath();
  const size_t bin = self.find_last_of('\\');
  const size_t root = bin == std::string::npos || bin == 0 ? bin : self.find_last_of('\\', bin - 1);
  return self.substr(0, (root == std::string::npos ? bin : root) + 1);
}

std::string InstalledViewer(const Target& target) {
  return InstallationRoot() + "lib\\vird\\" + target.name + "\\vird";
}

// Leaves the handle at -1 after closing it, so a failed viewer holds nothing open.
bool Refuse(TargetViewer& viewer, std::string& why, const std::string& line) {
  if (viewer.handle >= 0) DosClose(viewer.handle);
  viewer.handle = -1;
  why = line;
  return false;
}

bool OpenCarried(TargetViewer& viewer, std::string& why) {
  viewer.file = ProgramPath();
  if (int error = DosOpen(viewer.file, DosAccess::Read, viewer.handle)) {
    return Refuse(viewer, why, "cannot read " + ShownName(viewer.file) + ": " + DosErrorCause(viewer.file, error));
  }
  // ProgramImageLength stores the builder's image length in start: the carried viewer begins
  // there.
  if (!ProgramImageLength(viewer.handle, viewer.start, why)) {
    return Refuse(viewer, why, ShownName(viewer.file) + ": " + why);
  }
  return true;
}

bool OpenInstalled(const Target& target, TargetViewer& viewer, std::string& why) {
  viewer.file = InstalledViewer(target);
  viewer.start = 0;
  const std::string shown = ShownName(viewer.file);
  int error = DosOpen(viewer.file, DosAccess::Read, viewer.handle);
  // Not found and path not found are reported as an uninstalled viewer; other errors carry their
  // cause.
  if (error == DosFileNotFound || error == DosPathNotFound) {
    return Refuse(viewer, why, std::string("the viewer for ") + target.name + " is not installed: no " + shown);
  }
  if (error) return Refuse(viewer, why, "cannot read " + shown + ": " + DosErrorCause(viewer.file, error));
  // Targets are compared by address: the image must name this very entry of the known targets.
  if (ImageTarget(viewer.handle) != &target) {
    return Refuse(viewer, why, shown + " is no viewer for " + target.name);
  }
  return true;
}

}  // namespace

bool FindTargetViewer(const Target& target, TargetViewer& viewer, std::string& why) {
  return &target == &NativeTarget() ? OpenCarried(viewer, why) : OpenInstalled(target, viewer, why);
}

TargetViewer OpenTargetViewer(const Target& target) {
  TargetViewer viewer;
  std::string why;
  if (!FindTargetViewer(target, viewer, why)) BuildFailure(why);
  return viewer;
}

std::string UnknownTargetLine(const std::string& typed) {
  const std::string list = " (virdmake --targets lists the ones it can make)";
  return typed.empty() ? "--target needs a target's name" + list : "no target is named \"" + typed + "\"" + list;
}

void AnswerTargetList() {
  bool asked = false;
  // --targets counts wherever it stands among the arguments.
  for (const std::string& word : HostProgramArguments()) asked = asked || word == "--targets";
  if (!asked) return;
  for (const Target& target : KnownTargets()) {
    TargetViewer viewer;
    std::string why;
    if (!FindTargetViewer(target, viewer, why)) continue;
    DosClose(viewer.handle);
    const std::string from = &target == &NativeTarget() ? "carried inside " : "";
    // Each name is padded to 16 columns before the file it is read from.
    StreamPrintLine(std::string(target.name) + std::string(16 - std::string(target.name).size(), ' ') + from +
                    ShownName(viewer.file));
  }
  // A failed write to standard output ends the run with exit code 1 instead of 0.
  if (StreamOutputFailed()) EndWithError(HostProgramName() + ": cannot write to standard output", 1);
  SetExitCode(0);
  EndProgram();
}
