// UnitCsvCopies -- the plain copies of a run's archived CSVs, outside the export, while it lasts.
#pragma once

#include <memory>
#include <string>

namespace jornavo {

namespace platform {
class FolderLock;
}

// In archive mode a CSV goes into its archive only, never into the export as a file of its own:
// an archive fits on a file system whose file-size limit its CSV would pass. A plain copy of each
// CSV is written to a folder of the run's own in the data folder's temporary area ("tmp/" and the
// date and time), held by a lock while the run lives. A run in which a file failed keeps the
// copies: they move to "csv/" and the date and time in the data folder, where nothing removes
// them. Any other run removes its folder at its end, and the folder of a run that never reached
// its end (killed, a power cut) goes at the start of the next run.
class TCsvCopies {
 public:
  // nullptr when no folder can be made or locked (the run then keeps no copies).
  static std::unique_ptr<TCsvCopies> Create(const std::string& dataFolder);
  ~TCsvCopies();  // removes the folder with the copies not kept
  TCsvCopies(const TCsvCopies&) = delete;
  TCsvCopies& operator=(const TCsvCopies&) = delete;

  const std::string& Folder() const { return FFolder; }  // ends with the separator

  // Removes the copy of the CSV named `csvName` (a bare file name), when there is one.
  void Remove(const std::string& csvName);
  // Moves every finished copy to a new folder below "csv/" and returns that folder (ending with
  // the separator); empty when there was no copy to keep.
  std::string Keep();

 private:
  TCsvCopies() = default;
  std::string FDataFolder;
  std::string FFolder;
  std::unique_ptr<platform::FolderLock> FLock;
};

}  // namespace jornavo
