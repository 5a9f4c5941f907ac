// UnitCsvCopies -- the plain copies of a run's archived CSVs, outside the export, while it lasts.
#include "run/UnitCsvCopies.h"

#include <vector>

#include "platform/Platform.h"
#include "run/UnitAnalyzerMaster.h"
#include "util/QuarnTools.h"
#include "util/UnitDateTime.h"

namespace jornavo {

namespace {

std::string WithoutTrailingSeparator(std::string folder) {
  if (folder.size() > 1 && platform::IsPathDelim(folder.back())) folder.pop_back();
  return folder;
}

// The run folders below `temporaryArea` that no run holds any more: what a killed run left.
void RemoveAbandonedFolders(const std::string& temporaryArea) {
  const auto entries = platform::ListDir(temporaryArea);
  if (!entries) return;
  for (const platform::DirEntry& entry : *entries) {
    if (!entry.isDir || entry.isLink) continue;
    const std::string folder = WithTrailingBackslash(temporaryArea) + entry.name;
    platform::FolderLock::TResult result;
    auto lock = platform::FolderLock::Acquire(folder, result);
    if (!lock) continue;  // its run still converts
    DeleteFilesInFolder(folder);
    lock.reset();
    platform::RemoveDir(folder);
  }
}

}  // namespace

std::unique_ptr<TCsvCopies> TCsvCopies::Create(const std::string& dataFolder) {
  if (dataFolder.empty()) return nullptr;
  const std::string temporaryArea = WithTrailingBackslash(dataFolder) + "tmp";
  const std::string folder = CreateRunFolder(temporaryArea, Now());
  if (folder.empty()) return nullptr;
  std::unique_ptr<TCsvCopies> copies(new TCsvCopies);
  platform::FolderLock::TResult result;
  copies->FLock = platform::FolderLock::Acquire(folder, result);
  if (!copies->FLock) {
    // A run that holds a folder above the data folder, say: this run keeps no copies.
    platform::RemoveDir(folder);
    return nullptr;
  }
  copies->FDataFolder = WithTrailingBackslash(dataFolder);
  copies->FFolder = WithTrailingBackslash(folder);
  // After this run's own folder is held, so that it is never taken for an abandoned one.
  RemoveAbandonedFolders(temporaryArea);
  return copies;
}

TCsvCopies::~TCsvCopies() {
  DeleteFilesInFolder(FFolder);
  FLock.reset();
  platform::RemoveDir(WithoutTrailingSeparator(FFolder));
}

void TCsvCopies::Remove(const std::string& csvName) {
  const std::string copy = FFolder + csvName;
  if (platform::FileExists(copy)) platform::DeleteFile(copy);
}

std::string TCsvCopies::Keep() {
  const auto entries = platform::ListDir(FFolder);
  if (!entries) return std::string();
  std::vector<std::string> names;
  for (const platform::DirEntry& entry : *entries) {
    if (entry.isDir || entry.isLink || entry.name == platform::FolderLock::LockFileName ||
        platform::IsTempFileName(entry.name)) {
      continue;  // a copy given up midway is no copy
    }
    names.push_back(entry.name);
  }
  if (names.empty()) return std::string();
  const std::string kept = CreateRunFolder(FDataFolder + "csv", Now());
  if (kept.empty()) return std::string();
  const std::string keptFolder = WithTrailingBackslash(kept);
  for (const std::string& name : names) {
    // The same file system as a rule; otherwise copied.
    if (!platform::RenameFile(FFolder + name, keptFolder + name) &&
        platform::CopyFile(FFolder + name, keptFolder + name)) {
      platform::DeleteFile(FFolder + name);
    }
  }
  return keptFolder;
}

}  // namespace jornavo
