/*
 * Builds the GANG TOOLS window. Files are picked from a root, a folder tree and a filtered list,
 * queued, run one by one as jobs, and their results stored as a report. Picked names travel as
 * their bytes, kept under kNameBytes, and are checked before they enter queue_. console::GangJobs
 * runs the jobs through FormJobSite, which reaches the main form and the Dump Edit. Every handler
 * that changes the jobs ends in ShowJobs, which copies their state into the result list, the
 * buttons, the time-out timer and the bar.
 */
#include "console/GangTool.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLocale>
#include <QStorageInfo>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <optional>

#include "buffer/DialogPlacement.h"
#include "buffer/DumpEdit.h"
#include "buffer/LoadDispatcher.h"
#include "buffer/core/FileChecks.h"
#include "buffer/core/SettingsPath.h"
#include "console/Qz_M_Unit.h"
#include "console/core/ConnectionDisplay.h"
#include "console/core/PanelInput.h"
#include "platform/winapi/Clock.h"
#include "platform/winapi/MessageBox.h"
#include "platform/winapi/Paths.h"
#include "platform/winapi/qt/FileNames.h"
#include "platform/winapi/qt/SelectOnFocus.h"

TGangTools* GangTools = nullptr;

namespace {

// In milliseconds. Each timer is stopped at the top of its handler. TestTimerTimer starts its
// timer again at the end, while the time-out timer starts again only when ShowJobs finds the jobs
// asking for it.
constexpr int kTimeOutInterval = 1000;
constexpr int kTestInterval = 3000;
constexpr int kFileNameColumnWidth = 330;
constexpr int kCheckSumColumnWidth = 90;
constexpr int kStatusColumnWidth = 90;
// The room the drive box asks for, in characters; a longer mount point is cut.
constexpr int kDriveRoom = 24;
// The bytes of a folder's path, or of a file's name: a name that is not UTF-8 is listed with
// U+FFFD in it, and its text no longer names it.
constexpr int kNameBytes = Qt::UserRole;

// The box of a file a click does not queue.
struct Refusal {
  std::string text;
  // A pointer, not a copy: both refusals point it at a literal or at
  // buffer::kUnstorableNameCaption.
  const char* caption;
  unsigned flags;
};

// Nothing when the file at `path`, listed as `name`, may be queued.
std::optional<Refusal> RefusalOf(const std::string& name, const std::string& path) {
  // A name that is not UTF-8 could be queued by its bytes, but the queue, the results and the
  // report would all name another file.
  if (!winapi::NameReadsBack(name))
    return Refusal{"Cannot queue \"" + path + "\": its name is not UTF-8 text, so the lists and the report could not name it.",
                   "ERROR", winapi::MB_ICONERROR};
  // Checked after the UTF-8 test, so a name failing both gets the UTF-8 box.
  if (!winapi::SettingsCarryName(path, winapi::NameSource::Picked))
    return Refusal{buffer::UnstorableNameText(path), buffer::kUnstorableNameCaption, winapi::MB_OK};
  return std::nullopt;
}

// One box per click, however many files it refuses: the first one's, counting the others
// before its closing blank lines.
std::string WithOthersRefused(const std::string& text, size_t others) {
  if (others == 0) return text;
  // The count goes before the text's closing newlines. Text "abc" ending in two newlines, with 2
  // others, keeps "abc", then gets a blank line, "2 more files were not queued." and the two
  // newlines again. A text of newlines only gives end 0, since npos + 1 wraps to 0, and the count
  // comes first.
  const size_t end = text.find_last_not_of('\n') + 1;
  const std::string count = std::to_string(others) + (others == 1 ? " more file was" : " more files were");
  return text.substr(0, end) + "\n\n" + count + " not queued." + text.substr(end);
}

// Whether the settings file carries the paths within the folder: when it does not, each of
// its files would be refused for the folder's part of its path, so the folder is named once.
bool FolderCarried(const std::string& folder) {
  // The trailing '/' tests the folder as it stands inside each file's path.
  return winapi::SettingsCarryName(folder + "/", winapi::NameSource::Picked);
}

std::string UnusableFolderText(const std::string& folder) {
  return "\nCan NOT use the files of a folder whose name holds\na control character or a '\\':\n\"" +
         winapi::VisibleName(folder) + "\"\n\n";
}

// What GANG TOOLS shows is file and folder names, and the program's own ASCII words.
QString FromStd(const std::string& text) { return winapi::ShownName(text); }
std::string ToStd(const QString& text) { return winapi::NameBytes(text); }
// The stored bytes, not the item's text, which may hold U+FFFD.
std::string BytesOf(const QListWidgetItem* item) { return item->data(kNameBytes).toByteArray().toStdString(); }

// The program around the jobs: the Dump Edit's buffer and load road, the main form's keys,
// link state and connection panel.
class FormJobSite : public console::GangJobSite {
 public:
  // No job starts, and the generation reads 0, while the main form does not exist.
  bool MayStartJob() override { return QZ_M_Form != nullptr && console::MayStartJob(*QZ_M_Form); }
  uint32_t JobGeneration() const override { return QZ_M_Form != nullptr ? QZ_M_Form->JobGeneration : 0; }

  bool LoadFile() override {
    buffer::TMainEdit* edit = buffer::MainEditForm();
    bool placed = false;
    std::int32_t size = 0;
    formats::FileImage image;
    // Only a read that returned 1 is loaded, with the size that read gave.
    if (edit != nullptr && buffer::ReadBinaryFile(*edit, size, image) == 1) {
      // The load road takes the image over and frees it, whatever the outcome.
      placed = buffer::LoadFileToBuffer(*edit, std::move(image), size, 0, 0) == 1;
    }
    // Cleared whether or not the load placed anything.
    if (QZ_M_Form != nullptr) QZ_M_Form->JedecSendMode = 0;
    return placed;
  }

  uint32_t ShowBufferInfo() override {
    buffer::TMainEdit* edit = buffer::MainEditForm();
    edit->ShowBufferInfo();
    // The sum is read back from LastSum after the information page is shown.
    return edit->Fields().LastSum;
  }

  void PressEnter() override {
    if (QZ_M_Form != nullptr) QZ_M_Form->PressKey(console::kEnterKey);
  }
  void WithdrawEnter() override {
    if (QZ_M_Form != nullptr) console::WithdrawJobKey(*QZ_M_Form);
  }

  bool LinkConnected() const override {
    // Connected is judged from the connection panel's caption alone.
    return QZ_M_Form != nullptr && QZ_M_Form->ConnectPanel->text() == console::kConnectingCaption;
  }
};

// The file-system roots a user picks from: / and every mounted volume, / first.
std::vector<std::string> DriveRoots() {
  std::vector<std::string> roots{"/"};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const std::string root = ToStd(volume.rootPath());
    // A root seen twice is listed once, / among them.
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  // Sorting from the second entry keeps / at the top.
  std::sort(roots.begin() + 1, roots.end(), [](const std::string& a, const std::string& b) {
    return console::NameLess(a, b);
  });
  return roots;
}

// The root a folder lies on: the longest root that is the folder or one of its parents.
size_t RootIndexOf(const std::vector<std::string>& roots, const std::string& folder) {
  // Index 0 is /, which holds every folder. With roots {/, /mnt/usb}, the folder /mnt/usb/data
  // gives 1 and /mnt/usbx gives 0: a root counts only as the whole folder or when it is followed
  // by '/'.
  size_t best = 0;
  for (size_t i = 1; i < roots.size(); ++i) {
    const std::string& root = roots[i];
    const bool within = folder == root || (folder.rfind(root + "/", 0) == 0);
    if (within && root.size() > roots[best].size()) best = i;
  }
  return best;
}

std::vector<size_t> SelectedRows(const QListWidget& list) {
  std::vector<size_t> rows;
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected()) rows.push_back(static_cast<size_t>(i));
  return rows;
}

QString ShortDate() {
  const QDateTime now = QDateTime::fromSecsSinceEpoch(winapi::CurrentClock().Seconds());
  return QLocale::system().toString(now.date(), QLocale::ShortFormat);
}

}  // namespace

// jobs_ is handed *site_, so site_ must be built first.
TGangTools::TGangTools(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      site_(std::make_unique<FormJobSite>()),
      jobs_(std::make_unique<console::GangJobs>(*site_)) {
  setWindowTitle("GANG TOOLS");
  auto* pages = new QTabWidget(this);
  pages->addTab(BuildPage(), "Sequential Mode");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  GangToolTimeOutTimer = new QTimer(this);
  GangToolTimeOutTimer->setInterval(kTimeOutInterval);
  connect(GangToolTimeOutTimer, &QTimer::timeout, this, &TGangTools::GangToolTimeOutTimerTimer);
  TestTimer = new QTimer(this);
  TestTimer->setInterval(kTestInterval);
  connect(TestTimer, &QTimer::timeout, this, &TGangTools::TestTimerTimer);
  // The test timer runs from the start; the time-out timer waits for ShowJobs.
  TestTimer->start();

  // BitBtn2Click asks this member for the report's name; an empty answer stores nothing.
  GangToolSaveResoult = [this] { return QFileDialog::getSaveFileName(this); };
  // The roots come before the folder: SetDirectory reads the drive box's items to pick the one the
  // folder lies on.
  FillDriveBox();
  SetDirectory(winapi::CurrentDirectory());
  adjustSize();
  buffer::CentreOnDesktop(this);
}

TGangTools::~TGangTools() = default;

QPushButton* TGangTools::MakeButton(const char* caption, const char* hint, void (TGangTools::*handler)()) {
  auto* button = new QPushButton(caption);
  button->setToolTip(hint);
  connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
  return button;
}

QWidget* TGangTools::BuildPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  GangToolDriveComboBox1 = new QComboBox;
  GangToolDirectoryListBox1 = new QListWidget;
  GangToolFilterComboBox1 = new QComboBox;
  for (const console::FilterEntry& entry : console::ParseFilter(console::kGangToolFilter))
    GangToolFilterComboBox1->addItem(FromStd(entry.description), FromStd(entry.mask));
  GangToolFileListBox1 = new QListWidget;
  GangToolFileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* picking = new QVBoxLayout;
  for (QWidget* widget : std::initializer_list<QWidget*>{GangToolDriveComboBox1, GangToolDirectoryListBox1,
                                                         GangToolFilterComboBox1, GangToolFileListBox1})
    picking->addWidget(widget);
  winapi::FitNames(GangToolDriveComboBox1, kDriveRoom);
  for (QListWidget* list : {GangToolDirectoryListBox1, GangToolFileListBox1}) winapi::FitNames(list);
  grid->addLayout(picking, 0, 0);

  GangToolSelectButton = MakeButton("Select", "Select items into Job Query", &TGangTools::GangToolSelectButtonClick);
  BitBtn4 = MakeButton("Select All", "Select ALL item into Job Query", &TGangTools::BitBtn4Click);
  GangToolDelButton = MakeButton("Delete", "Delete items in Job Query", &TGangTools::GangToolDelButtonClick);
  GangToolDelAllButton = MakeButton("Delete All", "Delect ALL items in Job Query", &TGangTools::GangToolDelAllButtonClick);
  GangToolStartButton = MakeButton("Start", "Start Program", &TGangTools::GangToolStartButtonClick);
  GangToolReDoButton = MakeButton("ReDo", "Re Program", &TGangTools::GangToolReDoButtonClick);
  BitBtn2 = MakeButton("Store", "Store Result", &TGangTools::BitBtn2Click);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {GangToolSelectButton, BitBtn4, GangToolDelButton, GangToolDelAllButton})
    buttons->addWidget(button);
  buttons->addStretch();
  for (QPushButton* button : {GangToolStartButton, GangToolReDoButton, BitBtn2}) buttons->addWidget(button);
  grid->addLayout(buttons, 0, 1);

  JobQueryLabel = new QLabel("Job Query");
  GangToolListBox1 = new QListWidget;
  GangToolListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  winapi::FitNames(GangToolListBox1);
  GangToolCheckBox1 = new QCheckBox("Sorting");
  GangToolCheckBox1->setChecked(true);
  auto* queue = new QVBoxLayout;
  queue->addWidget(JobQueryLabel);
  queue->addWidget(GangToolListBox1);
  queue->addWidget(GangToolCheckBox1);
  grid->addLayout(queue, 0, 2);

  ResultListView = new QTreeWidget;
  ResultListView->setRootIsDecorated(false);
  ResultListView->setHeaderLabels({"File Name", "Check Sum", "Status"});
  winapi::FitNames(ResultListView);
  ResultListView->setColumnWidth(0, kFileNameColumnWidth);
  ResultListView->setColumnWidth(1, kCheckSumColumnWidth);
  ResultListView->setColumnWidth(2, kStatusColumnWidth);
  ResultListView->setMinimumWidth(kFileNameColumnWidth + kCheckSumColumnWidth + kStatusColumnWidth + 24);
  grid->addWidget(ResultListView, 1, 0, 1, 3);

  Label1 = new QLabel("Process time consume");
  GangToolTimeOutBar = new TCGauge;
  GangToolTimeOutBar->setRange(0, console::kTimeOutBarMaximum);
  GangToolTimeOutBar->SetForeColor(console::kTeal);
  auto* bar = new QHBoxLayout;
  bar->addWidget(Label1);
  bar->addWidget(GangToolTimeOutBar, 1);
  grid->addLayout(bar, 2, 0, 1, 3);

  Label2 = new QLabel("Time out limation");
  // The box's text is read again at each time-out tick and by JobTimeOutMs.
  TimeOutCtrl = new QLineEdit(console::kDefaultTimeOutText);
  TimeOutCtrl->setMaximumWidth(60);
  winapi::SelectAllOnFocus(TimeOutCtrl);
  Label3 = new QLabel("Seconds");
  test = new QCheckBox("test");
  auto* limit = new QHBoxLayout;
  limit->addWidget(Label2);
  limit->addWidget(TimeOutCtrl);
  limit->addWidget(Label3);
  limit->addStretch();
  limit->addWidget(test);
  grid->addLayout(limit, 3, 0, 1, 3);

  connect(GangToolDriveComboBox1, &QComboBox::activated, this, [this] { GangToolDriveComboBox1Change(); });
  connect(GangToolDirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The item's bytes, not its indented text, name the folder.
    SetDirectory(BytesOf(item));
  });
  connect(GangToolFilterComboBox1, &QComboBox::currentIndexChanged, this, [this] { GangToolFilterComboBox1Change(); });
  // Checked by a click or from code alike: the queue follows the box either way.
  connect(GangToolCheckBox1, &QCheckBox::toggled, this, [this] { GangToolCheckBox1Click(); });
  connect(TimeOutCtrl, &QLineEdit::textChanged, this, [this] { TimeOutCtrlChange(); });
  return page;
}

// ---- picking files ----

void TGangTools::FillDriveBox() {
  GangToolDriveComboBox1->clear();
  for (const std::string& root : DriveRoots()) GangToolDriveComboBox1->addItem(FromStd(root));
}

void TGangTools::GangToolDriveComboBox1Change() { SetDirectory(ToStd(GangToolDriveComboBox1->currentText())); }

void TGangTools::SetDirectory(const std::string& folder) {
  // A path that is not UTF-8 comes from the folder list, already clean; its text would lose it.
  directory_ = winapi::NameReadsBack(folder) ? ToStd(QDir::cleanPath(FromStd(folder))) : folder;
  std::vector<std::string> roots;
  // The roots are read back from the drive box, so FillDriveBox must have run.
  for (int i = 0; i < GangToolDriveComboBox1->count(); ++i) roots.push_back(ToStd(GangToolDriveComboBox1->itemText(i)));
  if (!roots.empty()) {
    const QSignalBlocker quiet(GangToolDriveComboBox1);
    // The shown root follows the folder and is set with the box's signals blocked.
    GangToolDriveComboBox1->setCurrentIndex(static_cast<int>(RootIndexOf(roots, directory_)));
  }
  FillDirectoryList();
  GangToolDirectoryListBox1Change();
}

// The folder's parents from the root down, the folder itself, then its subfolders, each
// level indented one step more.
void TGangTools::FillDirectoryList() {
  GangToolDirectoryListBox1->clear();
  auto add = [this](const std::string& name, const std::string& target, int depth) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + FromStd(name), GangToolDirectoryListBox1);
    item->setData(kNameBytes, QByteArray::fromStdString(target));
    return item;
  };
  auto within = [](const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
  };
  // For /data/roms the list is /, data and roms, indented by 0, 2 and 4 spaces, with roms current;
  // its subfolders follow at 6.
  QListWidgetItem* current = add("/", "/", 0);
  std::string path = "/";
  int depth = 1;
  for (const QByteArray& part : QByteArray::fromStdString(directory_).split('/')) {
    // A leading or doubled '/' gives empty parts, which are skipped.
    if (part.isEmpty()) continue;
    path = within(path, part.toStdString());
    current = add(part.toStdString(), path, depth++);
  }
  GangToolDirectoryListBox1->setCurrentItem(current);
  // path is now the folder rebuilt part by part, so subfolders are joined to it, not to
  // directory_.
  for (const std::string& sub : console::ListSubfolders(directory_)) add(sub, within(path, sub), depth);
}

void TGangTools::GangToolDirectoryListBox1Change() { FillFileList(); }

void TGangTools::GangToolFilterComboBox1Change() {
  mask_ = ToStd(GangToolFilterComboBox1->currentData().toString());
  FillFileList();
}

void TGangTools::FillFileList() {
  GangToolFileListBox1->clear();
  // Only the bare name is kept; AddToQueue joins it to directory_.
  for (const std::string& name : console::ListMatchingFiles(directory_, mask_))
    (new QListWidgetItem(FromStd(name), GangToolFileListBox1))->setData(kNameBytes, QByteArray::fromStdString(name));
}

void TGangTools::AddToQueue(const std::vector<size_t>& rows) {
  if (rows.empty()) return;
  // A folder the settings file cannot carry is named once, and no file from it is queued.
  if (!FolderCarried(directory_)) {
    winapi::MessageBox(nullptr, UnusableFolderText(directory_), buffer::kUnstorableNameCaption, winapi::MB_OK);
    return;
  }
  std::vector<std::string> names;
  std::optional<Refusal> first;
  size_t others = 0;
  for (size_t row : rows) {
    const std::string name = BytesOf(GangToolFileListBox1->item(static_cast<int>(row)));
    // Joined without a doubled '/' when the folder is the root.
    std::optional<Refusal> refusal = RefusalOf(name, directory_ + (directory_ == "/" ? "" : "/") + name);
    // Accepted names are kept; of the refusals, the first keeps its box and the rest are only
    // counted.
    if (!refusal) names.push_back(name);
    else if (first) ++others;
    else first = std::move(refusal);
  }
  // The accepted files are queued even when others were refused, and the box comes after the queue
  // is shown.
  queue_.Add(console::ExistingFiles(directory_, names));
  ShowQueue();
  if (first) winapi::MessageBox(nullptr, WithOthersRefused(first->text, others), first->caption, first->flags);
}

void TGangTools::GangToolSelectButtonClick() { AddToQueue(SelectedRows(*GangToolFileListBox1)); }

void TGangTools::BitBtn4Click() {
  // Every row of the file list, 0 to count - 1.
  std::vector<size_t> rows(static_cast<size_t>(GangToolFileListBox1->count()));
  std::iota(rows.begin(), rows.end(), size_t{0});
  AddToQueue(rows);
}

void TGangTools::GangToolCheckBox1Click() {
  // Sorting is set on queue_ itself; the list only shows its items.
  queue_.SetSorting(GangToolCheckBox1->isChecked());
  ShowQueue();
}

void TGangTools::GangToolDelButtonClick() {
  // The rows of the queue list index queue_.items() directly, as ShowQueue rebuilds that list
  // whole and in the same order.
  queue_.Remove(SelectedRows(*GangToolListBox1));
  ShowQueue();
}

void TGangTools::GangToolDelAllButtonClick() {
  queue_.Clear();
  ShowQueue();
}

void TGangTools::ShowQueue() {
  QStringList names;
  for (const console::QueuedFile& file : queue_.items()) names.push_back(FromStd(file.name));
  GangToolListBox1->clear();
  GangToolListBox1->addItems(names);
}

// ---- jobs ----

void TGangTools::GangToolStartButtonClick() {
  jobs_->Start(queue_, buffer::SettingsPath());
  ShowQueue();
  ShowJobs();
}

void TGangTools::GangToolReDoButtonClick() {
  jobs_->ReDo();
  ShowJobs();
}

// SetJobResult, KeyOffered and DataFetched hand what the main form reports to the jobs; only a
// result is followed by ShowJobs.
void TGangTools::SetJobResult(int result) {
  jobs_->SetJobResult(result);
  ShowJobs();
}

void TGangTools::KeyOffered(int32_t key, bool sent) { jobs_->KeyOffered(key, sent); }

void TGangTools::DataFetched() { jobs_->DataFetched(); }

// Parsed from the box's text at each call; none of it is cached.
uint32_t TGangTools::JobTimeOutMs() const { return console::JobTimeOutMs(ToStd(TimeOutCtrl->text())); }

void TGangTools::GangToolTimeOutTimerTimer() {
  GangToolTimeOutTimer->stop();
  // The timer's interval is passed as the time gone by, with the limit as it stands in the box.
  jobs_->TimeOutTick(static_cast<uint32_t>(GangToolTimeOutTimer->interval()), ToStd(TimeOutCtrl->text()));
  ShowJobs();
}

void TGangTools::TestTimerTimer() {
  TestTimer->stop();
  // TestRound is told whether a modal window is open; a true answer from it makes the queue be
  // shown again.
  const bool modalOpen = QApplication::activeModalWidget() != nullptr;
  if (jobs_->TestRound(test->isChecked(), modalOpen, queue_, buffer::SettingsPath())) ShowQueue();
  ShowJobs();
  TestTimer->start();
}

void TGangTools::TimeOutCtrlChange() {
  // setText fires textChanged again, so CheckTimeOutEntry next sees its own replacement, and the
  // cycle ends when it returns nothing.
  if (std::optional<std::string> replacement = console::CheckTimeOutEntry(ToStd(TimeOutCtrl->text())))
    TimeOutCtrl->setText(FromStd(*replacement));
}

void TGangTools::ShowJobs() {
  const std::vector<console::ResultRow>& rows = jobs_->rows();
  // Only rows past those already shown are added; a shown row's name and sum are never rewritten.
  for (int i = ResultListView->topLevelItemCount(); i < static_cast<int>(rows.size()); ++i)
    new QTreeWidgetItem(ResultListView, QStringList{FromStd(rows[i].fileName), FromStd(rows[i].checkSum), ""});
  if (!rows.empty()) {
    // Only the last row's status ever changes.
    QTreeWidgetItem* last = ResultListView->topLevelItem(static_cast<int>(rows.size()) - 1);
    last->setText(2, FromStd(rows.back().status));
    ResultListView->scrollToItem(last);
  }
  const bool idle = !jobs_->running();
  // Every button but Select, Select All and Store is off while a job runs.
  for (QPushButton* button : {GangToolStartButton, GangToolDelButton, GangToolDelAllButton, GangToolReDoButton})
    button->setEnabled(idle);
  // The time-out timer runs exactly while the jobs want it; a running timer is left alone, so its
  // count is not restarted.
  if (!jobs_->timerEnabled()) {
    GangToolTimeOutTimer->stop();
  } else if (!GangToolTimeOutTimer->isActive()) {
    GangToolTimeOutTimer->start();
  }
  GangToolTimeOutBar->SetProgress(jobs_->bar().progress);
  GangToolTimeOutBar->SetForeColor(jobs_->bar().colour);
}

// ---- report ----

void TGangTools::BitBtn2Click() {
  const QString name = GangToolSaveResoult();
  // An empty name is taken as a cancelled dialog.
  if (name.isEmpty()) return;
  // WriteReport answers with an error text, or nothing when the report was written; the date is in
  // the system's short form.
  if (std::optional<std::string> error = console::WriteReport(ToStd(name), jobs_->rows(), ToStd(ShortDate())))
    winapi::MessageBox(nullptr, *error, "Store Result", winapi::MB_OK);
}
