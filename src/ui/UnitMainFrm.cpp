// UnitMainFrm -- the wizard's main window: its bands, pages, actions and navigation.
#include "ui/UnitMainFrm.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/UnitGlobals.h"
#include "app/UnitTranslate.h"
#include "log/UnitSessionLog.h"
#include "platform/Platform.h"
#include "ui/UnitAppIcon.h"
#include "ui/UnitCheckList.h"
#include "ui/UnitContainerFrm.h"
#include "ui/UnitElidedLabel.h"
#include "ui/UnitFileDialogs.h"
#include "ui/UnitLogView.h"
#include "ui/UnitQtText.h"
#include "ui/UnitWelcomePage.h"
#include "ui/bsMisc.h"

#ifndef JORNAVO_PRODUCT_VERSION
#define JORNAVO_PRODUCT_VERSION "0.0.0"
#endif

namespace jornavo {

namespace {

QIcon PaintMenuIcon() {
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(QColor(255, 255, 255), 2));  // on the round blue button, like the "?"
  for (int y : {5, 10, 15})
    p.drawLine(3, y, 17, y);
  return QIcon(pm);
}

QLabel* PlainLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

TMainFrm::TMainFrm(TDataContainerFrm* container, TMainFrmOptions options, QWidget* parent)
    : QMainWindow(parent), FContainer(container), FOptions(std::move(options)) {
  setObjectName(QStringLiteral("MainFrm"));
  Shell.OpenFolder = [](const std::string& path) { return platform::OpenFolder(path); };
  Shell.OpenDocument = [](const std::string& path) { return platform::OpenDocument(path); };
  Shell.OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

  // 1. Caption and taskbar title.
  setWindowTitle(Q(AppTitle));
  SetApplicationTitle(Q(AppTitle));
  setWindowIcon(AppIcon());
  // 2. The data folder.
  SetupDataFolder(FOptions.DataDir);
  CreateActions();
  BuildWindow();
  // 3. The first page.
  SetPage(pgWelcome);
  // 4.-6. Language, appearance, texts.
  UILanguage = ReadIniInteger(SettingsFileName(), "UI", "Language", 1);
  if (FContainer) FContainer->ReadSkinIndexFromFile(SettingsFileName());
  ApplyLanguage();
  // 7. The caption with the product version (UpdateCaption adds it), also on the welcome page.
  UpdateCaption();
  // 8. The rest starts once the window is on screen.
  FTimer = new QTimer(this);
  FTimer->setSingleShot(true);
  FTimer->setInterval(1);
  connect(FTimer, &QTimer::timeout, this, &TMainFrm::DeferredStart);
  FTimer->start();
  FBtnNext->setFocus();
}

void TMainFrm::CreateActions() {
  ActNext = new QAction(this);
  ActBack = new QAction(this);
  ActClose = new QAction(this);
  ActAll = new QAction(this);
  ActNone = new QAction(this);
  ActSaveLog = new QAction(this);
  ActShowLogFolder = new QAction(this);
  ActSelectSkin = new QAction(this);
  Deutsch1 = new QAction(this);
  Englisch1 = new QAction(this);
  ActNext->setObjectName(QStringLiteral("ActNext"));
  ActBack->setObjectName(QStringLiteral("ActBack"));
  ActClose->setObjectName(QStringLiteral("ActClose"));
  ActAll->setObjectName(QStringLiteral("ActAll"));
  ActNone->setObjectName(QStringLiteral("ActNone"));
  ActSaveLog->setObjectName(QStringLiteral("ActSaveLog"));
  ActShowLogFolder->setObjectName(QStringLiteral("ActShowLogFolder"));
  ActSelectSkin->setObjectName(QStringLiteral("ActSelectSkin"));
  Deutsch1->setObjectName(QStringLiteral("Deutsch1"));
  Englisch1->setObjectName(QStringLiteral("Englisch1"));
  ActSaveLog->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  ActShowLogFolder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

  Deutsch1->setCheckable(true);
  Englisch1->setCheckable(true);
  Deutsch1->setData(1);
  Englisch1->setData(2);
  FLanguageGroup = new QActionGroup(this);
  FLanguageGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  FLanguageGroup->addAction(Deutsch1);
  FLanguageGroup->addAction(Englisch1);
  Deutsch1->setChecked(true);

  connect(ActNext, &QAction::triggered, this, [this] { Guarded([this] { NextPage(); }); });
  connect(ActBack, &QAction::triggered, this, &TMainFrm::PreviousPage);
  connect(ActClose, &QAction::triggered, this, &TMainFrm::OnCloseButton);
  connect(ActAll, &QAction::triggered, this, [this] {
    SetAllChecked(FFileList, true);
    UpdateActions();
  });
  connect(ActNone, &QAction::triggered, this, [this] {
    SetAllChecked(FFileList, false);
    UpdateActions();
  });
  connect(ActSaveLog, &QAction::triggered, this, &TMainFrm::SaveLogAs);
  connect(ActShowLogFolder, &QAction::triggered, this, &TMainFrm::ShowLogFolder);
  connect(ActSelectSkin, &QAction::triggered, this, &TMainFrm::SelectSkin);
  connect(FLanguageGroup, &QActionGroup::triggered, this,
          [this](QAction* entry) { SwitchLanguage(entry->data().toInt()); });
}

void TMainFrm::BuildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildHeader());

  PageControl = new QStackedWidget(central);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  FWelcomePage = new TWelcomePage(PageControl);
  connect(FWelcomePage, &TWelcomePage::PictureClicked, this, [this] {
    // The maker's address is a setting (UI/WebSite): shipping a guessed one could send
    // users to a stranger's site. Without it the picture does nothing.
    const std::string site = ReadIniString(SettingsFileName(), "UI", "WebSite", std::string());
    if (!site.empty()) Shell.OpenUrl(QUrl(QString::fromLatin1(site.c_str())));
  });
  PageControl->addWidget(FWelcomePage);

  auto* sdPage = new QWidget(PageControl);
  sdPage->setObjectName(QStringLiteral("Page"));
  auto* sdLayout = new QVBoxLayout(sdPage);
  sdLayout->setContentsMargins(24, 24, 24, 24);
  FSDCardText = PlainLabel(sdPage, "SDCardText");
  FSDCardText->setWordWrap(true);
  sdLayout->addWidget(FSDCardText);
  sdLayout->addStretch(1);
  PageControl->addWidget(sdPage);

  PageControl->addWidget(BuildFilePage());
  PageControl->addWidget(BuildDestinationPage());
  PageControl->addWidget(BuildCheckPage());
  PageControl->addWidget(BuildRunPage());
  layout->addWidget(PageControl, 1);
  layout->addWidget(BuildFooter());
  setCentralWidget(central);
  resize(770, 424);
  setMinimumSize(600, 360);
}

QWidget* TMainFrm::BuildHeader() {
  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("HeaderBand"));
  band->setAttribute(Qt::WA_StyledBackground);
  band->setFixedHeight(56);
  auto* layout = new QHBoxLayout(band);
  layout->setContentsMargins(10, 4, 8, 4);
  FHeaderIcon = new QLabel(band);
  FHeaderIcon->setPixmap(PaintAppIcon(40));
  layout->addWidget(FHeaderIcon);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  LabelTitle = PlainLabel(band, "LabelTitle");
  LabelSubTitle = PlainLabel(band, "LabelSubTitle");
  texts->addStretch(1);
  texts->addWidget(LabelTitle);
  texts->addWidget(LabelSubTitle);
  texts->addStretch(1);
  layout->addLayout(texts, 1);

  // What the title bar and the window menu offer elsewhere: the quick guide and the menu.
  FHelpButton = new QToolButton(band);
  FHelpButton->setObjectName(QStringLiteral("HelpButton"));
  FHelpButton->setText(QStringLiteral("?"));
  FHelpButton->setAutoRaise(true);
  connect(FHelpButton, &QToolButton::clicked, this, &TMainFrm::ShowQuickGuide);
  // F1 opens the quick guide from anywhere in the window, as the button does.
  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  connect(helpKey, &QShortcut::activated, this, &TMainFrm::ShowQuickGuide);
  layout->addWidget(FHelpButton, 0, Qt::AlignTop);

  FWindowMenu = new QMenu(this);
  FWindowMenu->setObjectName(QStringLiteral("WindowMenu"));
  FLanguageMenu = FWindowMenu->addMenu(QString());
  FLanguageMenu->setObjectName(QStringLiteral("LanguageMenu"));
  FLanguageMenu->addAction(Deutsch1);
  FLanguageMenu->addAction(Englisch1);
  FWindowMenu->addAction(ActSelectSkin);
  FMenuButton = new QToolButton(band);
  FMenuButton->setObjectName(QStringLiteral("WindowMenuButton"));
  FMenuButton->setIcon(PaintMenuIcon());
  FMenuButton->setAutoRaise(true);
  FMenuButton->setPopupMode(QToolButton::InstantPopup);
  FMenuButton->setMenu(FWindowMenu);
  layout->addWidget(FMenuButton, 0, Qt::AlignTop);
  return band;
}

QWidget* TMainFrm::BuildFooter() {
  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("FooterBand"));
  band->setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QHBoxLayout(band);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->addStretch(1);
  FBtnBack = new QPushButton(band);
  FBtnNext = new QPushButton(band);
  FBtnClose = new QPushButton(band);
  FBtnBack->setObjectName(QStringLiteral("BtnBack"));
  FBtnNext->setObjectName(QStringLiteral("BtnNext"));
  FBtnClose->setObjectName(QStringLiteral("BtnClose"));
  connect(FBtnBack, &QPushButton::clicked, ActBack, &QAction::trigger);
  connect(FBtnNext, &QPushButton::clicked, ActNext, &QAction::trigger);
  connect(FBtnClose, &QPushButton::clicked, ActClose, &QAction::trigger);
  // Enter clicks the focused button, as Space does ("Weiter" has the focus at start).
  for (QPushButton* button : {FBtnBack, FBtnNext, FBtnClose})
    button->setAutoDefault(true);
  layout->addWidget(FBtnBack);
  layout->addWidget(FBtnNext);
  layout->addWidget(FBtnClose);
  return band;
}

QWidget* TMainFrm::BuildFilePage() {
  auto* page = new QWidget(PageControl);
  page->setObjectName(QStringLiteral("Page"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(8, 4, 8, 8);
  auto* bar = new QToolBar(page);
  bar->setObjectName(QStringLiteral("FileToolBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addAction(ActAll);
  bar->addAction(ActNone);
  layout->addWidget(bar);

  auto* splitter = new QSplitter(Qt::Horizontal, page);
  FFolderModel = new QFileSystemModel(this);
  // The desktop's icons, and the style's where the desktop has no icon theme.
  FFolderIcons = std::make_unique<QFileIconProvider>();
  FFolderModel->setIconProvider(FFolderIcons.get());
  FFolderModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  FFolderModel->setRootPath(QString());
  FFolderTree = new QTreeView(splitter);
  FFolderTree->setObjectName(QStringLiteral("FolderTree"));
  FFolderTree->setModel(FFolderModel);
  for (int c = 1; c < FFolderModel->columnCount(); ++c)
    FFolderTree->hideColumn(c);
  FFolderTree->setHeaderHidden(true);
  FFolderTree->installEventFilter(this);
  // The tree loads folders in the background; the selected one is brought into view once there.
  connect(FFolderModel, &QFileSystemModel::directoryLoaded, this, [this] {
    // After the view has laid out the new rows.
    QTimer::singleShot(20, this, [this] {
      if (FFolderTree->currentIndex().isValid()) {
        FFolderTree->scrollTo(FFolderTree->currentIndex(), QAbstractItemView::PositionAtCenter);
      }
    });
  });
  connect(FFolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) {
              ScanSourceFolder(QToPath(QDir::toNativeSeparators(FFolderModel->filePath(current))));
            }
          });

  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  FFileListTitle = PlainLabel(right, "FileListTitle");
  rightLayout->addWidget(FFileListTitle);
  FFileList = new QListWidget(right);
  FFileList->setObjectName(QStringLiteral("FileList"));
  FFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FFileList->setUniformItemSizes(true);
  FFileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // rows are cut to fit instead
  FFileList->setItemDelegate(
      new TJournalListDelegate(FFileList, [this] { return CurrentTreeFolder(); }));
  FFileList->setContextMenuPolicy(Qt::ActionsContextMenu);
  FFileList->addAction(ActAll);
  FFileList->addAction(ActNone);
  FFileList->installEventFilter(this);
  rightLayout->addWidget(FFileList, 1);
  splitter->addWidget(FFolderTree);
  splitter->addWidget(right);
  splitter->setSizes({300, 450});
  layout->addWidget(splitter, 1);
  return page;
}

QWidget* TMainFrm::BuildDestinationPage() {
  auto* page = new QWidget(PageControl);
  page->setObjectName(QStringLiteral("Page"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(24, 24, 24, 24);
  auto* row = new QHBoxLayout();
  FDestEdit = new QLineEdit(page);
  FDestEdit->setObjectName(QStringLiteral("DestEdit"));
  FBrowseAction = FDestEdit->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                       QLineEdit::TrailingPosition);
  connect(FBrowseAction, &QAction::triggered, this, &TMainFrm::BrowseDestination);
  FDestButton = new QPushButton(page);
  FDestButton->setObjectName(QStringLiteral("DestButton"));
  connect(FDestButton, &QPushButton::clicked, this, &TMainFrm::BrowseDestination);
  row->addWidget(FDestEdit, 1);
  row->addWidget(FDestButton);
  layout->addLayout(row);
  layout->addSpacing(12);
  FOpenDestCheck = new QCheckBox(page);
  FOpenDestCheck->setObjectName(QStringLiteral("CheckOpenDest"));
  FOpenDestCheck->setChecked(false);
  layout->addWidget(FOpenDestCheck);
  layout->addStretch(1);
  return page;
}

QWidget* TMainFrm::BuildCheckPage() {
  auto* page = new QWidget(PageControl);
  page->setObjectName(QStringLiteral("Page"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(8, 8, 8, 8);
  FSummaryList = new QTreeWidget(page);
  FSummaryList->setObjectName(QStringLiteral("SummaryList"));
  FSummaryList->setColumnCount(2);
  FSummaryList->setHeaderHidden(true);
  FSummaryList->setRootIsDecorated(false);
  FSummaryList->setItemsExpandable(false);
  FSummaryList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FSummaryList->header()->setStretchLastSection(false);
  FSummaryList->setColumnWidth(0, 200);
  FSummaryList->setColumnWidth(1, 1200);
  FSummaryList->installEventFilter(this);
  layout->addWidget(FSummaryList);
  return page;
}

QWidget* TMainFrm::BuildRunPage() {
  auto* page = new QWidget(PageControl);
  page->setObjectName(QStringLiteral("Page"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  FRunPages = new QStackedWidget(page);
  FRunPages->setObjectName(QStringLiteral("RunPages"));

  auto* progress = new QWidget(FRunPages);
  auto* progressLayout = new QVBoxLayout(progress);
  progressLayout->setContentsMargins(24, 40, 24, 24);
  LabelTotal = new TElidedLabel(progress);
  LabelTotal->setObjectName(QStringLiteral("LabelTotal"));
  GaugeTotal = new QProgressBar(progress);
  GaugeTotal->setObjectName(QStringLiteral("GaugeTotal"));
  GaugeTotal->setTextVisible(true);
  GaugeTotal->setFormat(QStringLiteral("%p%"));
  progressLayout->addWidget(LabelTotal);
  progressLayout->addWidget(GaugeTotal);
  progressLayout->addStretch(1);
  FRunPages->addWidget(progress);

  auto* logPage = new QWidget(FRunPages);
  auto* logLayout = new QVBoxLayout(logPage);
  logLayout->setContentsMargins(0, 0, 0, 0);
  logLayout->setSpacing(0);
  auto* bar = new QToolBar(logPage);
  bar->setObjectName(QStringLiteral("LogToolBar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setIconSize(QSize(16, 16));  // the style's folder and disk icons differ in size otherwise
  bar->addAction(ActShowLogFolder);
  bar->addAction(ActSaveLog);
  logLayout->addWidget(bar);
  // The verification verdict in one line, with the check report a click away.
  FVerdictBar = new QWidget(logPage);
  FVerdictBar->setObjectName(QStringLiteral("VerdictBar"));
  auto* verdictLayout = new QHBoxLayout(FVerdictBar);
  verdictLayout->setContentsMargins(8, 4, 8, 4);
  FVerdictLabel = new QLabel(FVerdictBar);
  FVerdictLabel->setObjectName(QStringLiteral("VerdictLabel"));
  FVerdictLabel->setWordWrap(true);
  FBtnOpenReport = new QPushButton(FVerdictBar);
  FBtnOpenReport->setObjectName(QStringLiteral("OpenReportButton"));
  FBtnOpenReport->setText(Q(Translate("Prüfprotokoll öffnen")));
  connect(FBtnOpenReport, &QPushButton::clicked, this, [this] {
    if (!FReportPath.empty() && Shell.OpenDocument) Shell.OpenDocument(FReportPath);
  });
  verdictLayout->addWidget(FVerdictLabel, 1);
  verdictLayout->addWidget(FBtnOpenReport);
  FVerdictBar->setVisible(false);
  logLayout->addWidget(FVerdictBar);
  MemoLogView = new TLogView(logPage);
  MemoLogView->setObjectName(QStringLiteral("MemoLogView"));
  MemoLogView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemoLogView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The view's own entries (Copy, Select All) stay, between the two commands of the log.
    const std::unique_ptr<QMenu> menu(MemoLogView->createStandardContextMenu(at));
    menu->setObjectName(QStringLiteral("LogContextMenu"));
    QAction* first = menu->actions().value(0);
    menu->insertAction(first, ActSaveLog);
    menu->insertSeparator(first);
    menu->addSeparator();
    menu->addAction(ActShowLogFolder);
    menu->exec(MemoLogView->mapToGlobal(at));
  });
  logLayout->addWidget(MemoLogView, 1);
  FRunPages->addWidget(logPage);
  layout->addWidget(FRunPages);
  return page;
}

// ---- Texts ----

void TMainFrm::RetranslateUi() {
  UpdateCaption();
  UpdateHeader();
  UpdateNextCaption();
  UpdateFooterButtons();
  FWelcomePage->Retranslate();
  FSDCardText->setText(
      Q(Translate("Sofern noch nicht geschehen, legen Sie bitte die SD-Karte ein.")) +
      QLatin1Char('\n') +
      Q(Translate("Wählen Sie <Weiter>, um mit dem nächsten Schritt fortzufahren.")));
  FFileListTitle->setText(Q(Translate("Gefunden Dateien")));
  ActAll->setText(Q(Translate("Alle")));
  ActAll->setToolTip(Q(Translate("Alle Dateien auswählen")));
  ActNone->setText(Q(Translate("Keine")));
  ActNone->setToolTip(Q(Translate("Keine Datei auswählen")));
  FDestButton->setText(Q(Translate("Verzeichnis wählen")));
  FBrowseAction->setToolTip(Q(Translate("Verzeichnis wählen")));
  FOpenDestCheck->setText(Q(Translate("Zielordner nach Abschluss öffnen")));
  ActSaveLog->setText(Q(Translate("Speichern unter")));
  ActSaveLog->setToolTip(Q(Translate("Das Protokoll unter neuem Namen speichern")));
  ActShowLogFolder->setText(Q(Translate("Ordner anzeigen")));
  ActShowLogFolder->setToolTip(Q(Translate("Den Ordner für die Protokolldateien öffnen")));
  FHelpButton->setToolTip(Q(Translate("Kurzanleitung aufrufen")));
  FMenuButton->setToolTip(Q(Translate("Fenstermenü")));
  FLanguageMenu->setTitle(Q(Translate("Sprache auswählen")));
  Deutsch1->setText(Q(Translate("Deutsch")));
  Englisch1->setText(Q(Translate("Englisch")));
  ActSelectSkin->setText(Q(Translate("Oberfläche auswählen")));
  if (CurrentPage() == pgCheck) FillSummary();
}

void TMainFrm::UpdateCaption() {
  const QString caption = Q(AppTitle) + QLatin1Char(' ') + QLatin1String(JORNAVO_PRODUCT_VERSION);
  FWelcomePage->LabelCompanyTitle->setText(caption);
  if (FExtractCaption) {
    setWindowTitle(caption + QLatin1String(" [") + Q(Translate("Extraktionsmodus")) +
                   QLatin1Char(']'));
  } else {
    setWindowTitle(caption);
  }
}

void TMainFrm::UpdateHeader() {
  switch (CurrentPage()) {
    case pgWelcome:
      LabelTitle->setText(Q(Translate("Datenträgerüberlassung nach GoBD")));
      LabelSubTitle->setText(
          Q(Translate("Bitte wählen Sie <Weiter>, um mit der Bereitstellung zubeginnen.")));
      break;
    case pgSDCard:
      LabelTitle->setText(Q(Translate("SD-Karte")));
      LabelSubTitle->setText(Q(Translate("Ist die SD-Karte eingelegt?")));
      break;
    case pgFiles:
      LabelTitle->setText(Q(Translate("Dateiauswahl")));
      LabelSubTitle->setText(Q(Translate("Bitte wählen Sie die gewünschten Dateien aus.")));
      break;
    case pgDestination:
      LabelTitle->setText(Q(Translate("Zielverzeichnis festlegen")));
      LabelSubTitle->setText(Q(Translate("Geben Sie bitte den Speicherpfad an.")));
      break;
    case pgCheck:
      LabelTitle->setText(Q(Translate("Abschließende Prüfung")));
      LabelSubTitle->setText(Q(Translate("Bitte überprüfen Sie Ihre Angaben.")));
      break;
    case pgRun:
      if (FShowingLog) {
        LabelTitle->setText(Q(Translate("Protokollansicht")));
        LabelSubTitle->setText(Q(Translate("Datenbereitstellung beendet.")));
      } else {
        LabelTitle->setText(Q(Translate("Datenbereitstellung")));
        LabelSubTitle->setText(Q(Translate("Die Dateien werden nun gelesen und konvertiert.")));
      }
      break;
    default:
      break;
  }
}

void TMainFrm::UpdateNextCaption() {
  UpdateFooterButtons();
}

namespace {

// The caption with an access key: the first letter of it that no earlier button took.
QString WithMnemonic(const QString& caption, QString& taken) {
  for (qsizetype i = 0; i < caption.size(); ++i) {
    const QChar c = caption[i].toLower();
    if (!c.isLetter() || taken.contains(c)) continue;
    taken += c;
    return caption.left(i) + QLatin1Char('&') + caption.mid(i);
  }
  return caption;
}

}  // namespace

// The footer's captions for the page and the run, with access keys that do not clash in either
// language, and one width for all of them so no button moves when a caption changes.
void TMainFrm::UpdateFooterButtons() {
  QString nextCaption;
  switch (CurrentPage()) {
    case pgCheck:
      nextCaption = Q(Translate("Ausführen"));
      break;
    case pgRun:
      nextCaption = Q(Translate("Nächste Karte"));
      break;
    default:
      nextCaption = Q(Translate("Weiter"));
      break;
  }
  const QString closeCaption = FRunning ? Q(Translate("Abbrechen")) : Q(Translate("Beenden"));
  QString taken;
  FBtnBack->setText(WithMnemonic(Q(Translate("Zurück")), taken));
  FBtnNext->setText(WithMnemonic(nextCaption, taken));
  FBtnClose->setText(WithMnemonic(closeCaption, taken));

  int width = 0;
  const QFontMetrics metrics(FBtnNext->font());
  for (const char* caption :
       {"Zurück", "Weiter", "Ausführen", "Nächste Karte", "Beenden", "Abbrechen"}) {
    width = std::max(width, metrics.horizontalAdvance(Q(Translate(caption))));
  }
  for (QPushButton* button : {FBtnBack, FBtnNext, FBtnClose}) {
    // Room for the style's padding and frame around the widest caption.
    button->setMinimumWidth(width + 40);
  }
}

void TMainFrm::OnCloseButton() {
  if (FRunning) {
    AskCancelRun();
    return;
  }
  close();
}

bool TMainFrm::AskCancelRun() {
  if (!FRunning) return false;
  if (FCancelRun.load()) return true;
  if (MessageDlgLocalized(Q(Translate("Möchten Sie die Bereitstellung abbrechen?")), mtConfirmation,
                          Btn(mbYes) | Btn(mbNo), 0, 0) != mrYes) {
    return false;
  }
  // The run may have ended while the question was open; then there is nothing to stop.
  if (!FRunning) return false;
  FCancelRun = true;
  LabelTotal->setText(Q(Translate("Die Verarbeitung wird abgebrochen...")));
  FBtnClose->setEnabled(false);
  return true;
}

// What the idle-time evaluation of the actions decides; run after every change of state.
void TMainFrm::UpdateActions() {
  const int page = CurrentPage();
  FBtnBack->setVisible(page >= pgSDCard && page <= pgCheck);
  ActBack->setEnabled(page >= pgFiles && page <= pgCheck);
  FBtnBack->setEnabled(ActBack->isEnabled());
  ActNext->setEnabled(!FRunning);
  // The run reads the language on its own thread: it stays as the run began.
  FLanguageMenu->setEnabled(!FRunning);
  FBtnNext->setEnabled(ActNext->isEnabled());
  const bool hasEntries = FFileList->count() > 0;
  ActAll->setEnabled(hasEntries);
  ActNone->setEnabled(hasEntries);
}

// ---- Navigation ----

int TMainFrm::CurrentPage() const {
  return PageControl ? PageControl->currentIndex() : -1;
}

void TMainFrm::SetPage(int page) {
  PageControl->setCurrentIndex(page);
  OnPageChanged();
}

void TMainFrm::OnPageChanged() {
  FShowingLog = false;
  UpdateHeader();
  switch (CurrentPage()) {
    case pgFiles:
      FFolderTree->setFocus();
      break;
    case pgDestination:
      if (FPathCounter == 0) {
        SetSelectedPath(PathToQ(FExportParams.DestPath));
        FPathCounter = 1;
      }
      break;
    default:
      break;
  }
  UpdateFooterButtons();
  UpdateActions();
}

void TMainFrm::NextPage() {
  if (FRunning) return;
  switch (CurrentPage()) {
    case pgWelcome:
    case pgSDCard:
      SetPage(CurrentPage() + 1);
      break;
    case pgFiles:
      CollectSelectedFiles();
      if (FExportParams.SrcFiles.empty()) {
        ShowInfoMessage(Q(Translate("Sie müssen mindestens eine Quelldatei auswählen.")));
      } else {
        SetPage(pgDestination);
      }
      break;
    case pgDestination:
      if (SelectedPath().trimmed().isEmpty()) {
        ShowInfoMessage(Q(Translate("Tragen Sie bitte einen Zielpfad ein.")));
      } else {
        // What the user typed ("~/Export", "export") becomes the absolute folder the run
        // writes to, and is shown, summarised and logged as such.
        FDestEdit->setText(PathToQ(platform::ExpandUserPath(QToPath(SelectedPath()))));
        SetPage(pgCheck);
        FillSummary();
      }
      break;
    case pgCheck:
      if (!DoNotAskBefore &&
          MessageDlgLocalized(Q(Translate("Möchten Sie die Bereitstellung jetzt starten?")),
                              mtConfirmation, Btn(mbYes) | Btn(mbNo), 0, 0) != mrYes) {
        break;
      }
      RunConversion();
      break;
    case pgRun:
      SetPage(pgSDCard);
      FFinished = false;
      break;
    default:
      break;
  }
  UpdateNextCaption();
}

void TMainFrm::PreviousPage() {
  const int page = CurrentPage();
  if (page >= pgFiles && page <= pgRun) SetPage(page - 1);
  UpdateFooterButtons();
}

void TMainFrm::FillSummary() {
  FSummaryList->clear();
  auto addRow = [this](const QString& first, const QString& second) {
    auto* item = new QTreeWidgetItem(FSummaryList);
    item->setText(0, first);
    item->setText(1, second);
  };
  addRow(QString(), QString());
  addRow(Q(Translate("Zielpfad")), SelectedPath());
  addRow(QString(), QString());
  addRow(Q(Translate("Selektierte Dateien")), QString::number(CountChecked(FFileList)));
  for (const std::string& file : FExportParams.SrcFiles)
    addRow(QString(), PathToQ(file));
}

QString TMainFrm::SelectedPath() const {
  return FDestEdit->text();
}

void TMainFrm::SetSelectedPath(const QString& path) {
  if (!path.isEmpty() && platform::DirectoryExists(QToPath(path))) FDestEdit->setText(path);
}

void TMainFrm::BrowseDestination() {
  // This dialog title is shown as it stands, in every language.
  TFolderDialog dialog(this, SelectedPath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SetSelectedPath(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FFolderTree || watched == FFileList || watched == FSummaryList) {
    const bool press = event->type() == QEvent::KeyPress;
    const bool release = event->type() == QEvent::KeyRelease;
    if (press || release) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Only a release whose press this control saw counts: the Enter that closed a message
        // box must not act again here.
        if (press) {
          if (!key->isAutoRepeat()) FEnterPressedIn = watched;
        } else if (!key->isAutoRepeat() && FEnterPressedIn == watched) {
          FEnterPressedIn = nullptr;
          if (ActNext->isEnabled()) {
            ActNext->trigger();
          } else {
            focusNextChild();
          }
        }
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::closeEvent(QCloseEvent* event) {
  // During a run the user is asked first; a confirmed close cancels the run, which still ends
  // with its log saved, and the window closes after that.
  if (FRunning) {
    event->ignore();
    if (AskCancelRun()) FCloseRequested = true;
    return;
  }
  QMainWindow::closeEvent(event);
}

void TMainFrm::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowErrorMessage(Q(e.what()));
  }
}

}  // namespace jornavo
