// UnitMainFrmPages -- the main window's bands and pages as they are built: header, footer and
// the six pages with their controls.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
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
#include "ui/UnitAppIcon.h"
#include "ui/UnitCheckList.h"
#include "ui/UnitElidedLabel.h"
#include "ui/UnitLogView.h"
#include "ui/UnitMainFrm.h"
#include "ui/UnitQtText.h"
#include "ui/UnitWelcomePage.h"

namespace jornavo {

namespace {

// Draws three white bars, at heights 5, 10 and 15 of a 20-pixel square, each from x = 3 to x = 17,
// so the margin is the same on both sides. The picture is made in code and needs no image file.
QIcon PaintMenuIcon() {
  QPixmap pm(20, 20);
  // A new pixmap has undefined content; without this fill the area around the bars could show
  // garbage instead of the button.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(QColor(255, 255, 255), 2));  // on the round blue button, like the "?"
  for (int y : {5, 10, 15})
    p.drawLine(3, y, 17, y);
  return QIcon(pm);
}

// The plain text format keeps markup characters such as "<" in a text or path visible as typed; a
// QLabel would otherwise guess the format from the content. The object name lets a style sheet or
// findChild reach the label.
QLabel* PlainLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// Puts header, pages and footer on top of each other. The actions must exist before this runs:
// header, file page, run page and footer put them into menus and toolbars or connect to them. The
// pages must be added in the order of TPage, because the stack numbers them as they come: welcome
// is 0, SD card 1, files 2, destination 3, check 4 and run 5.
void TMainFrm::BuildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildHeader());

  // Created before the pages, since the builders below take it as the parent of what they make.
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
  // The five pages built in this unit share this object name, so one style rule can match them
  // together.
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
  // The stretch of 1 gives the pages all spare height; the footer keeps the height its buttons
  // need.
  layout->addWidget(PageControl, 1);
  layout->addWidget(BuildFooter());
  setCentralWidget(central);
  resize(770, 424);
  setMinimumSize(600, 360);
}

// Builds the band with the icon, the two title lines, the help button and the menu. The title
// labels and the language menu get no text here, so whatever sets the translated texts has to fill
// them after the window is built.
QWidget* TMainFrm::BuildHeader() {
  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("HeaderBand"));
  band->setAttribute(Qt::WA_StyledBackground);
  band->setFixedHeight(56);
  auto* layout = new QHBoxLayout(band);
  layout->setContentsMargins(10, 4, 8, 4);
  FHeaderIcon = new QLabel(band);
  // The band is 56 pixels high with margins of 4 above and below, which leaves 48 for the 40-pixel
  // icon.
  FHeaderIcon->setPixmap(PaintAppIcon(40));
  layout->addWidget(FHeaderIcon);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  LabelTitle = PlainLabel(band, "LabelTitle");
  LabelSubTitle = PlainLabel(band, "LabelSubTitle");
  // This stretch and the one after the labels share the spare height, which centres the two lines
  // as a pair.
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
  // One press opens the menu at once; the button has no click action of its own.
  FMenuButton->setPopupMode(QToolButton::InstantPopup);
  FMenuButton->setMenu(FWindowMenu);
  layout->addWidget(FMenuButton, 0, Qt::AlignTop);
  return band;
}

// The buttons hold no logic: a click triggers the action of the same purpose, and a disabled
// action ignores the trigger. Only the click is connected, so an action's text and enabled state
// do not reach its button and must be set on both.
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

// Builds the folder tree on the left and the found files on the right. Changing the tree's current
// folder is what starts a search; the offer button below the list goes the same way, by moving the
// tree.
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
  // The model stores the bare pointer and does not take ownership, so the provider must stay alive
  // as long as the model asks it for icons.
  FFolderModel->setIconProvider(FFolderIcons.get());
  // Only folders and drives are listed, without "." and ".."; files stay out, and hidden folders
  // too because QDir::Hidden is not set.
  FFolderModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  // The empty path means the top of the file system, so every drive can be reached in the tree.
  FFolderModel->setRootPath(QString());
  FFolderTree = new QTreeView(splitter);
  FFolderTree->setObjectName(QStringLiteral("FolderTree"));
  FFolderTree->setModel(FFolderModel);
  // Column 0 is the name. The model has four columns, so this hides 1 to 3: size, type and date.
  for (int c = 1; c < FFolderModel->columnCount(); ++c)
    FFolderTree->hideColumn(c);
  FFolderTree->setHeaderHidden(true);
  FFolderTree->installEventFilter(this);
  // The tree loads folders in the background; the selected one is brought into view once there.
  connect(FFolderModel, &QFileSystemModel::directoryLoaded, this, [this] {
    // After the view has laid out the new rows.
    QTimer::singleShot(20, this, [this] {
      // The signal comes for each folder loaded, also when nothing is selected yet, and the
      // selection may vanish during the 20 ms; then there is nothing to scroll to.
      if (FFolderTree->currentIndex().isValid()) {
        FFolderTree->scrollTo(FFolderTree->currentIndex(), QAbstractItemView::PositionAtCenter);
      }
    });
  });
  // Must come after setModel, which gives the view a new selection model; a connection made
  // earlier would not hear the changes.
  connect(FFolderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // The current index becomes invalid when the selection is lost, and no search is
            // started then.
            if (current.isValid()) {
              // The model returns paths with "/", the search gets the system's form: on Windows
              // "D:/Data" becomes "D:\Data", elsewhere the path stays as it is.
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
  // The view measures one row and uses its size for all, which keeps long lists quick; the
  // delegate must therefore give every row the same height.
  FFileList->setUniformItemSizes(true);
  FFileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // rows are cut to fit instead
  // The folder is passed as a function, not as a value, so the delegate can ask for the one
  // selected at that moment.
  FFileList->setItemDelegate(
      new TJournalListDelegate(FFileList, [this] { return CurrentTreeFolder(); }));
  // With this policy the context menu consists of the list's own actions, so the two added below
  // fill it. They are the same objects as in the toolbar and share its texts and enabled state.
  FFileList->setContextMenuPolicy(Qt::ActionsContextMenu);
  FFileList->addAction(ActAll);
  FFileList->addAction(ActNone);
  FFileList->installEventFilter(this);
  rightLayout->addWidget(FFileList, 1);
  FSourceHint = PlainLabel(right, "SourceHint");
  FSourceHint->setWordWrap(true);
  FSourceHint->setVisible(false);
  rightLayout->addWidget(FSourceHint);
  FSourceOffer = new QPushButton(right);
  FSourceOffer->setObjectName(QStringLiteral("SourceOffer"));
  FSourceOffer->setVisible(false);
  connect(FSourceOffer, &QPushButton::clicked, this, [this] {
    // The folder is read at the click, so the button follows the latest hint; when it is empty,
    // the click does nothing.
    if (!FSourceHintFolder.isEmpty()) SelectSourceFolder(FSourceHintFolder);
  });
  rightLayout->addWidget(FSourceOffer, 0, Qt::AlignLeft);
  splitter->addWidget(FFolderTree);
  splitter->addWidget(right);
  // The splitter treats these as proportions, 2 to 3, and scales them to the width it really has.
  splitter->setSizes({300, 450});
  layout->addWidget(splitter, 1);
  return page;
}

// Builds the field for the target folder and the option to open it. The icon inside the field and
// the button beside it both call BrowseDestination.
QWidget* TMainFrm::BuildDestinationPage() {
  auto* page = new QWidget(PageControl);
  page->setObjectName(QStringLiteral("Page"));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(24, 24, 24, 24);
  FDestLabel = new QLabel(page);
  FDestLabel->setObjectName(QStringLiteral("DestLabel"));
  layout->addWidget(FDestLabel);
  auto* row = new QHBoxLayout();
  FDestEdit = new QLineEdit(page);
  FDestEdit->setObjectName(QStringLiteral("DestEdit"));
  // Only with a buddy does an "&" in the label's text act as an access key; without one it would
  // be shown as a character.
  FDestLabel->setBuddy(FDestEdit);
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

// Builds the summary as a flat two-column tree used like a table, with the password button below
// it. The rows are not created here.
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
  // The hidden header still rules the widths. With the last column not stretched, the columns keep
  // 200 + 1200 = 1400 pixels, more than the window's initial 770, so long values can be scrolled
  // to instead of being cut.
  FSummaryList->header()->setStretchLastSection(false);
  FSummaryList->setColumnWidth(0, 200);
  FSummaryList->setColumnWidth(1, 1200);
  FSummaryList->installEventFilter(this);
  layout->addWidget(FSummaryList);
  // The archives' password is the user's to choose: the recipient gets it separately.
  FBtnSetPassword = new QPushButton(page);
  FBtnSetPassword->setObjectName(QStringLiteral("SetPasswordButton"));
  // Guarded shows an error raised while the password is set; an exception must not leave a slot
  // and pass through Qt's event loop.
  connect(FBtnSetPassword, &QPushButton::clicked, this,
          [this] { Guarded([this] { SetArchivePassword(); }); });
  auto* buttonRow = new QHBoxLayout();
  buttonRow->addWidget(FBtnSetPassword);
  buttonRow->addStretch(1);
  layout->addLayout(buttonRow);
  return page;
}

// Stacks two views in FRunPages: index 0 is the progress, index 1 the log with its toolbar and
// verdict. Keep this order, as code may switch between them by index.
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
  // Qt replaces "%p" with the percentage and keeps the last "%": in the default range of 0 to 100,
  // the value 42 shows as "42%".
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
  connect(FBtnOpenReport, &QPushButton::clicked, this, [this] {
    // The path is empty when the run made no report, and calling an empty std::function would
    // throw, so both are checked at the click.
    if (!FReportPath.empty() && Shell.OpenDocument) Shell.OpenDocument(FReportPath);
  });
  verdictLayout->addWidget(FVerdictLabel, 1);
  verdictLayout->addWidget(FBtnOpenReport);
  // Hidden until there is a verdict to show, so the log takes the whole height before that.
  FVerdictBar->setVisible(false);
  logLayout->addWidget(FVerdictBar);
  MemoLogView = new TLogView(logPage);
  MemoLogView->setObjectName(QStringLiteral("MemoLogView"));
  MemoLogView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(MemoLogView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The view's own entries (Copy, Select All) stay, between the two commands of the log.
    const std::unique_ptr<QMenu> menu(MemoLogView->createStandardContextMenu(at));
    menu->setObjectName(QStringLiteral("LogContextMenu"));
    // Null when the view offers no entries; inserting before a null action appends, so the menu
    // still comes out in order.
    QAction* first = menu->actions().value(0);
    // The menu only borrows the two actions: deleting it after use leaves them alive for the
    // toolbar. The result is save, separator, the view's entries, separator, log folder.
    menu->insertAction(first, ActSaveLog);
    menu->insertSeparator(first);
    menu->addSeparator();
    menu->addAction(ActShowLogFolder);
    // exec returns only once the menu is closed, so the menu can be deleted at the end of this
    // handler. It needs screen coordinates, while the signal gives a position within the widget.
    menu->exec(MemoLogView->mapToGlobal(at));
  });
  logLayout->addWidget(MemoLogView, 1);
  FRunPages->addWidget(logPage);
  layout->addWidget(FRunPages);
  return page;
}

}  // namespace jornavo
