// UnitLanguage -- the toolkit's own texts (standard dialogs) in the language of the program.
#include "ui/UnitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace jornavo {

void ApplyToolkitLanguage(int language) {
  static QTranslator* active = nullptr;
  if (!QCoreApplication::instance()) return;
  if (active) {
    QCoreApplication::removeTranslator(active);
    delete active;
    active = nullptr;
  }
  // Month names and number formats of the standard dialogs follow the program's language.
  QLocale::setDefault(QLocale(language >= 2 ? QLocale::English : QLocale::German,
                              language >= 2 ? QLocale::UnitedKingdom : QLocale::Germany));
  // English is the toolkit's own language; German comes from its shipped catalogue when present.
  if (language >= 2) return;
  auto* translator = new QTranslator();
  if (translator->load(QStringLiteral("qtbase_de"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    active = translator;
  } else {
    delete translator;
  }
}

}  // namespace jornavo
