// UnitContainerFrm -- the appearance container: the active appearance for all windows and its
// choice.
#pragma once

#include <QDialog>
#include <QObject>
#include <string>

class QListWidget;

namespace jornavo {

// The appearance-selection dialog: the five appearances, the active one selected.
class TSkinSelectDlg : public QDialog {
  Q_OBJECT
 public:
  TSkinSelectDlg(QWidget* parent, int selected);
  int SelectedIndex() const;
  QListWidget* List() const { return FList; }

 private:
  QListWidget* FList = nullptr;
};

class TDataContainerFrm : public QObject {
  Q_OBJECT
 public:
  // Activates appearance 0. With `AllowWriting`, a chosen appearance is saved in the settings.
  TDataContainerFrm(QObject* owner, bool AllowWriting);

  // The saved appearance; a missing file keeps appearance 0, an index outside 0-4 gives 0, a
  // file that cannot be read activates appearance 0 and leaves SkinIndex as it was.
  void ReadSkinIndexFromFile(const std::string& fileName);
  // Lets the user choose; true when a choice was confirmed (then saved when writing is allowed).
  bool SelectSkin(const std::string& fileName);

  // Applies the appearance's style sheet to every window of the program.
  void ActivateSkin(int index);
  int ActiveSkin() const { return FActiveSkin; }
  bool AllowWriting() const { return FAllowWriting; }

  int SkinIndex = 0;

 private:
  bool FAllowWriting;
  int FActiveSkin = -1;
};

}  // namespace jornavo
