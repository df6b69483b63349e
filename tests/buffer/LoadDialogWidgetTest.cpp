/*
 * Widget tests for TLoadDlg and for the Dump Edit buttons that open it. Each test works in a
 * temporary folder, with the settings file at History.ini and the program path at bin/QZ_HOME, so
 * the program INI also lands there. The tests drive the dialog with real clicks and key presses.
 * They then check the text fields, the message boxes captured by ScriptedMessageBoxes, the
 * [LoadDlg] keys, and the names passed to the loaded-file reporter. A modal dialog is answered
 * from a QTimer::singleShot(0) callback queued before the click that opens it, because the click
 * blocks until that dialog's own event loop runs the callback and closes it.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "buffer/DumpEdit.h"
#include "buffer/LoadDialog.h"
#include "buffer/core/DialogSettings.h"
#include "buffer/core/FileChecks.h"
#include "buffer/core/LoadDialogRules.h"
#include "platform/winapi/IniFile.h"
#include "platform/winapi/Paths.h"
#include "platform/winapi/ScriptedMessageBoxes.h"
#include "tests/support/TempDir.h"

namespace {

using namespace buffer;
using winapi::ScriptedMessageBoxes;

class LoadDialogWidgetTest : public ::testing::Test {
 protected:
  // previousSettings_ is captured before the settings path is redirected, so the destructor can
  // restore it. data.bin holds 0x100 bytes, which is why a dialog naming it shows the end address
  // "0000FF".
  LoadDialogWidgetTest() : previousSettings_(SettingsPath()) {
    SetSettingsPath(dir_.File("History.ini"));
    winapi::SetProgramPath(dir_.File("bin/QZ_HOME"));
    dir_.Write("bin/.keep", "");
    dir_.Write("data.bin", std::string(0x100, 'x'));
    SetLoadedFileReporter([this](const std::string& name) { reported_.push_back(name); });
    SetLastLoadFormat(kFormatMotorolaHex);
  }
  // The reporter is cleared first, because its lambda captures this object and would otherwise
  // outlive reported_.
  ~LoadDialogWidgetTest() override {
    SetLoadedFileReporter(nullptr);
    winapi::SetProgramPath("");
    SetSettingsPath(previousSettings_);
  }

  // Clicking at (middle, middle) lands inside the button's left square, where the radio indicator
  // sits, whatever the button's width.
  static void Click(TRadioGroup* group, int index) {
    QRadioButton* button = group->findChildren<QRadioButton*>().at(index);
    // On the indicator: a short label leaves the middle of a wide button unclickable.
    int middle = button->height() / 2;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(middle, middle));
  }
  // Selecting first makes the keystrokes replace the text, and each keystroke passes through the
  // edit's own input rules, as the cut-off "123456789" later shows.
  static void Retype(QLineEdit* edit, const char* text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  std::string LoadKey(const char* key) const {
    return TIniFile(SettingsPath()).ReadString(kLoadDlgSection, key, "-");
  }

  TempDir dir_;
  ScriptedMessageBoxes boxes_;
  std::vector<std::string> reported_;
  std::string previousSettings_;
};

// Each row seeds [LoadDlg] with OK=1 and then builds a fresh dialog. Whatever the section holds,
// the dialog opens on Auto Detect with its address controls disabled. A Name is shown only when
// its file exists (gone.bin gives "None"). The end address follows the file's size, 0x100 bytes
// giving "0000FF".
TEST_F(LoadDialogWidgetTest, OpensOnAutoDetectSeededFromTheSection) {
  struct Row {
    std::string section;
    const char* name;
    const char* start;
    const char* end;
    const char* fill;
    bool fillChecked;
  };
  const std::string data = dir_.File("data.bin");
  const Row rows[] = {
      {"Format=4\nUserFill=0\nName=" + data, data.c_str(), "000000", "0000FF", "FF", true},
      {"Format=0\nUserFill=0\nUnuserFillCheck=0", "None", "000000", "000000", "00", false},
      {"Format=8\nUserFill=1\nName=" + dir_.File("gone.bin"), "None", "000000", "000000", "FF",
       true},
      {"", "None", "000000", "000000", "FF", true},
  };
  for (const Row& row : rows) {
    dir_.Write("History.ini", "[LoadDlg]\nOK=1\n" + row.section + "\n");
    SetLastLoadFormat(kFormatIntelHex);
    TLoadDlg dialog;
    SCOPED_TRACE(row.section);
    EXPECT_EQ(ReadDialogOk(kLoadDlgSection), 0);
    EXPECT_EQ(dialog.windowTitle(), "Load File");
    EXPECT_EQ(dialog.NameEdit->Text(), row.name);
    EXPECT_EQ(dialog.SourceSAdd->text(), row.start);
    EXPECT_EQ(dialog.SourceEAdd->text(), row.end);
    EXPECT_EQ(dialog.UserFill->text(), row.fill);
    EXPECT_EQ(dialog.UnuserFillCheck->isChecked(), row.fillChecked);
    EXPECT_EQ(dialog.UserFill->isEnabled(), row.fillChecked);
    EXPECT_EQ(dialog.FormatGroup->ItemIndex(), kFormatAutoDetect);
    EXPECT_EQ(dialog.DistSAdd->text(), "000000");
    EXPECT_FALSE(dialog.DistSAdd->isEnabled());
    EXPECT_FALSE(dialog.SourceSAdd->isEnabled());
    EXPECT_FALSE(dialog.EvenOddRadioGroup->isEnabled());
    EXPECT_FALSE(dialog.ByteWordRadioGroup->isEnabled());
    EXPECT_EQ(dialog.EvenOddRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(dialog.ByteWordRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(LastLoadFormat(), kFormatAutoDetect);
  }
  // Seeding never shows a box, even for the row whose named file is missing.
  EXPECT_TRUE(boxes_.boxes().empty());
}

// Binary enables the source, destination and even/odd controls, and byte/word is enabled only once
// even/odd is at index 1. The source start keeps 7 hex digits and the destination 6, so
// "123456789" becomes "1234567" and "123456".
TEST_F(LoadDialogWidgetTest, FormatsSwitchTheControlsAndTheJedecFuseValue) {
  TLoadDlg dialog;
  dialog.show();
  Click(dialog.FormatGroup, kFormatBinary);
  EXPECT_TRUE(dialog.EvenOddRadioGroup->isEnabled());
  EXPECT_TRUE(dialog.SourceSAdd->isEnabled());
  EXPECT_TRUE(dialog.DistSAdd->isEnabled());
  EXPECT_FALSE(dialog.ByteWordRadioGroup->isEnabled());
  Retype(dialog.SourceSAdd, "123456789");
  EXPECT_EQ(dialog.SourceSAdd->text(), "1234567");
  Retype(dialog.DistSAdd, "123456789");
  EXPECT_EQ(dialog.DistSAdd->text(), "123456");
  Click(dialog.EvenOddRadioGroup, 1);
  EXPECT_TRUE(dialog.ByteWordRadioGroup->isEnabled());
  EXPECT_EQ(LastLoadFormat(), kFormatBinary);

  dialog.UnuserFillCheck->setChecked(false);
  EXPECT_FALSE(dialog.UserFill->isEnabled());
  // JEDEC re-checks the fill and sets it to "1". The field then holds a single binary digit: "5",
  // a second "1" and an emptied field leave "0", "1" and "0".
  Click(dialog.FormatGroup, kFormatJedec);
  EXPECT_TRUE(dialog.UnuserFillCheck->isChecked());
  EXPECT_TRUE(dialog.UserFill->isEnabled());
  EXPECT_FALSE(dialog.DistSAdd->isEnabled());
  EXPECT_FALSE(dialog.EvenOddRadioGroup->isEnabled());
  EXPECT_FALSE(dialog.ByteWordRadioGroup->isEnabled());
  EXPECT_EQ(dialog.UserFill->text(), "1");
  Retype(dialog.UserFill, "5");
  EXPECT_EQ(dialog.UserFill->text(), "0");
  Retype(dialog.UserFill, "1");
  QTest::keyClicks(dialog.UserFill, "1");
  EXPECT_EQ(dialog.UserFill->text(), "1");
  QTest::keyClick(dialog.UserFill, Qt::Key_Backspace);
  EXPECT_EQ(dialog.UserFill->text(), "0");

  // Back on Auto Detect the fill returns to "FF" and takes two hex digits in upper case, so "abc"
  // becomes "AB".
  Click(dialog.FormatGroup, kFormatAutoDetect);
  EXPECT_TRUE(dialog.DistSAdd->isEnabled());
  EXPECT_EQ(dialog.UserFill->text(), "FF");
  Retype(dialog.UserFill, "abc");
  EXPECT_EQ(dialog.UserFill->text(), "AB");
  EXPECT_EQ(LastLoadFormat(), kFormatAutoDetect);
}

TEST_F(LoadDialogWidgetTest, LoadRefusesUntilEveryCheckPassesThenWritesTheSection) {
  // The program's folder cannot be written: the history is lost, the load is not.
  dir_.Write("readonly", "");
  // "readonly" is a file, so no folder can exist at readonly/QZ_HOME's parent, and writing the
  // program INI history fails. The later accepted load shows that this failure does not stop the
  // load.
  winapi::SetProgramPath(dir_.File("readonly") + "/QZ_HOME");
  TLoadDlg dialog;
  dialog.show();
  // With the name still "None", Load shows "Not Found File ! " and the dialog stays open.
  QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Not Found File ! ");
  EXPECT_TRUE(dialog.isVisible());

  const std::string data = dir_.File("data.bin");
  dialog.NameEdit->lineEdit()->selectAll();
  QTest::keyClicks(dialog.NameEdit->lineEdit(), QString::fromStdString(data));
  // Typing the name re-reads the file's size, giving an end of 0000FF for 0x100 bytes.
  EXPECT_EQ(dialog.SourceEAdd->text(), "0000FF");
  Click(dialog.FormatGroup, kFormatBinary);
  Click(dialog.EvenOddRadioGroup, 1);
  Click(dialog.ByteWordRadioGroup, 1);
  Click(dialog.FormatGroup, kFormatMsDosCom);
  EXPECT_FALSE(dialog.EvenOddRadioGroup->isEnabled());
  Retype(dialog.SourceEAdd, "100");
  // An end of 100 for a 0x100-byte file is refused, and after that the destination F00000 is
  // refused: two "Input Value Error !" boxes, no OK and no report.
  QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
  Retype(dialog.SourceEAdd, "ff");
  Retype(dialog.DistSAdd, "F00000");
  QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
  ASSERT_EQ(boxes_.boxes().size(), 3u);
  EXPECT_EQ(boxes_.boxes()[1].text, "Input Value Error !");
  EXPECT_EQ(boxes_.boxes()[2].text, "Input Value Error !");
  EXPECT_EQ(ReadDialogOk(kLoadDlgSection), 0);
  EXPECT_TRUE(reported_.empty());

  Retype(dialog.SourceSAdd, "10");
  Retype(dialog.DistSAdd, "EFFFFF");
  // With start 10 and destination EFFFFF the dialog accepts. It writes the values as decimals
  // (0x10 becomes "16", 0xFF becomes "255"), reports the name once, and puts it first in the name
  // history.
  QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
  EXPECT_EQ(boxes_.boxes().size(), 3u);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(ReadDialogOk(kLoadDlgSection), 1);
  EXPECT_EQ(LoadKey("SourceSAdd"), "16");
  EXPECT_EQ(LoadKey("SourceEAdd"), "255");
  EXPECT_EQ(LoadKey("DistSAdd"), std::to_string(0xEFFFFF));
  EXPECT_EQ(LoadKey("UserFill"), "255");
  EXPECT_EQ(LoadKey("Format"), "2");
  EXPECT_EQ(LoadKey("EvenOdd"), "1") << "a disabled group is written as it stands";
  EXPECT_EQ(LoadKey("EvenOddByteWord"), "1");
  EXPECT_EQ(LoadKey("UnuserFillCheck"), "1");
  EXPECT_EQ(LoadKey("Name"), data);
  EXPECT_EQ(LastLoadFormat(), kFormatMsDosCom);
  EXPECT_EQ(reported_, std::vector<std::string>{data});
  EXPECT_EQ(dialog.NameEdit->itemText(0).toStdString(), data);
}

TEST_F(LoadDialogWidgetTest, BrowseOpensTheFileDialogAndTakesThePickedFile) {
  dir_.Write("pick/PROG.BIN", std::string(0x1234, 'x'));
  dir_.Write("pick/other.txt", "x");
  TLoadDlg dialog;
  dialog.show();
  QStringList filters;
  bool caseSensitive = true;
  // The callback records the dialog's filters and case flag, then points it at pick/ and either
  // accepts or rejects PROG.BIN. It runs before the mouse click because it is only queued there.
  auto pick = [&](bool accept) {
    QTimer::singleShot(0, [&, accept] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(files, nullptr);
      filters = files->nameFilters();
      caseSensitive = files->filter().testFlag(QDir::CaseSensitive);
      EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFile);
      files->setDirectory(QString::fromStdString(dir_.File("pick")));
      files->selectNameFilter("Binary (*.bin)");
      files->selectFile("PROG.BIN");
      // As the Open button does.
      QMetaObject::invokeMethod(files, accept ? "accept" : "reject");
    });
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  };
  // A rejected file dialog leaves the name at "None".
  pick(false);
  EXPECT_EQ(dialog.NameEdit->Text(), "None");
  pick(true);
  // Six filters with "All File (*)" first, and matching is case-insensitive, so "Binary (*.bin)"
  // lists PROG.BIN.
  EXPECT_EQ(filters.size(), 6);
  EXPECT_EQ(filters.value(0), "All File (*)");
  EXPECT_FALSE(caseSensitive);
  EXPECT_EQ(dialog.NameEdit->Text(), dir_.File("pick/PROG.BIN"));
  EXPECT_EQ(dialog.SourceSAdd->text(), "000000");
  // 0x1234 bytes give the end address 0x1233.
  EXPECT_EQ(dialog.SourceEAdd->text(), "001233");
}

TEST_F(LoadDialogWidgetTest, TheDumpEditsLoadButtonsLoadOnlyAfterAConfirmedDialog) {
  // The program INI is seeded with one history entry, so the dialog opens with one item.
  dir_.Write("bin/QZ_HOME.INI", "[BinaryEditLoadFileHistory]\nH0=/old/a.hex\n");
  const std::string data = dir_.File("data.bin");
  int loads = 0;
  InstallToolDialog(ToolCommand::Load, [](TMainEdit&) { return std::make_unique<TLoadDlg>(); });
  InstallToolAction(ToolCommand::Load, [&loads](TMainEdit&) { ++loads; });
  TMainEdit form;
  form.ShowForm();
  auto answer = [&](std::function<void(TLoadDlg&)> use) {
    QTimer::singleShot(0, [use] {
      auto* dialog = qobject_cast<TLoadDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      use(*dialog);
    });
  };
  answer([&](TLoadDlg& dialog) {
    EXPECT_EQ(dialog.NameEdit->count(), 1);
    dialog.NameEdit->SetText(data);
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
  });
  form.findChild<QToolButton*>("LoadFileB")->click();
  EXPECT_EQ(loads, 1);
  // A confirmed load puts the new name at H0 and moves the older one to H1, written with CRLF line
  // ends.
  const std::string history = "[BinaryEditLoadFileHistory]\r\nH0=" + data + "\r\nH1=/old/a.hex\r\n";
  EXPECT_EQ(dir_.Read("bin/QZ_HOME.INI"), history);

  answer([&](TLoadDlg& dialog) {
    EXPECT_EQ(dialog.NameEdit->Text(), data) << "the last loaded name comes back";
    dialog.NameEdit->setCurrentIndex(1);
    EXPECT_EQ(dialog.NameEdit->Text(), "/old/a.hex");
    Click(dialog.FormatGroup, kFormatIntelHex);
    QTest::mouseClick(dialog.BitBtn3, Qt::LeftButton);
  });
  // SpeedButton1 opens the same Load dialog. Cancel (BitBtn3) runs no load, leaves OK at 0, keeps
  // Name, the history and the reports, but keeps the format chosen before cancelling.
  form.findChild<QToolButton*>("SpeedButton1")->click();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(ReadDialogOk(kLoadDlgSection), 0);
  EXPECT_EQ(LoadKey("Name"), data);
  EXPECT_EQ(dir_.Read("bin/QZ_HOME.INI"), history) << "Cancel keeps the history";
  EXPECT_EQ(reported_, std::vector<std::string>{data});
  EXPECT_EQ(LastLoadFormat(), kFormatIntelHex) << "a chosen format outlives Cancel";
  // The dialog and action factories are process-wide, so they are removed for the tests that
  // follow.
  InstallToolDialog(ToolCommand::Load, nullptr);
  InstallToolAction(ToolCommand::Load, nullptr);
}

// A 300-byte path loaded: the Dump Edit and the Load dialog that has it in its history stay
// within the screen, the name cut in the middle and whole in the tooltip.
TEST_F(LoadDialogWidgetTest, ALongPathLeavesTheWindowsWithinTheScreen) {
  std::string folders;
  while (dir_.File(folders).size() < 250) folders += "a-folder-with-a-long-name/";
  const std::string name = dir_.File(folders + std::string(300 - dir_.File(folders).size(), 'n'));
  ASSERT_EQ(name.size(), 300u);
  // Stripping dir_.File("") makes the path relative to the temporary folder, which is what Write
  // takes.
  dir_.Write(name.substr(dir_.File("").size()), std::string(0x100, 'x'));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  InstallToolDialog(ToolCommand::Load, [](TMainEdit&) { return std::make_unique<TLoadDlg>(); });
  InstallToolAction(ToolCommand::Load, [](TMainEdit& edit) { edit.ShowBufferInfo(); });
  TMainEdit form;
  form.ShowForm();
  // The second pass finds the long name in the dialog's history, so only then is the dialog's
  // width and tooltip checked.
  for (const bool again : {false, true}) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TLoadDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (again) {
        EXPECT_LE(dialog->frameGeometry().width(), screen.width());
        EXPECT_EQ(dialog->NameEdit->toolTip().toStdString(), name);
      }
      dialog->NameEdit->SetText(name);
      QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
    });
    form.findChild<QToolButton*>("LoadFileB")->click();
  }
  // Page 2 is shown and pending events are processed before the form's size is measured.
  form.MainEditPage()->setCurrentIndex(2);
  QApplication::processEvents();  // the layout's pending resize
  // The offscreen screen keeps a window within it; a window manager gives the form its size.
  EXPECT_LE(form.sizeHint().width(), screen.width());
  EXPECT_TRUE(screen.contains(form.frameGeometry()));
  EXPECT_EQ(form.InfoPages().LastLoadFileNameLabel->toolTip().toStdString(), name);
  InstallToolDialog(ToolCommand::Load, nullptr);
  InstallToolAction(ToolCommand::Load, nullptr);
}

// Names picked in Browse that the settings file would hand the load as another name (its
// namesake beside it holds other bytes) or as lines of its own: the box names each and the
// dialog keeps the name it had, so Load reaches none of them. A picked UTF-8 name reaches its
// file; a typed name with blanks at its ends keeps the range typed beside it; a typed name
// with a line break is refused and nothing is written.
TEST_F(LoadDialogWidgetTest, NamesTheSettingsFileCannotCarryAreRefusedByName) {
  struct Picked {
    const char* file;
    const char* namesake;  // the file the settings file would name
  };
  // Each refused name has a namesake, the file the settings file would really name, holding 0x40
  // 'A' bytes instead of 0x20 'B' bytes, so a load that reached the namesake would show a
  // different end address.
  const Picked refused[] = {{"a.bin\nb", "a.bin"}, {"t.bin ", "t.bin"}, {"back\\slash.bin", "back/slash.bin"}};
  const Picked accepted[] = {{"donn\xC3\xA9" "es.bin", nullptr}};
  for (const Picked& p : refused) {
    dir_.Write(std::string("pick/") + p.file, std::string(0x20, 'B'));
    dir_.Write(std::string("pick/") + p.namesake, std::string(0x40, 'A'));
  }
  dir_.Write(std::string("pick/") + accepted[0].file, std::string(0x30, 'U'));
  TLoadDlg dialog;
  dialog.show();
  auto pick = [&](const std::string& file) {
    QTimer::singleShot(0, [&] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(files, nullptr);
      files->setDirectory(QString::fromStdString(dir_.File("pick")));
      files->selectFile(QString::fromUtf8(file.c_str()));
      QMetaObject::invokeMethod(files, "accept");
    });
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  };
  for (const Picked& p : refused) {
    boxes_.Clear();
    pick(p.file);
    ASSERT_EQ(boxes_.boxes().size(), 1u) << p.file;
    // Each refusal shows one "Wrong" box built by UnstorableNameText from the full picked path,
    // and the name stays at "None".
    EXPECT_EQ(boxes_.boxes()[0].text, UnstorableNameText(dir_.File(std::string("pick/") + p.file)));
    EXPECT_EQ(boxes_.boxes()[0].caption, "Wrong");
    EXPECT_EQ(dialog.NameEdit->Text(), "None") << p.file;
  }
  // After the loop the first box is the last refusal, and it quotes the name with its backslash
  // exactly as picked.
  EXPECT_NE(boxes_.boxes()[0].text.find("\"" + dir_.File("pick/back\\slash.bin") + "\""), std::string::npos);

  pick(accepted[0].file);
  // The UTF-8 name is accepted, and its 0x30 bytes give the end 00002F.
  EXPECT_EQ(dialog.NameEdit->Text(), dir_.File(std::string("pick/") + accepted[0].file));
  EXPECT_EQ(dialog.SourceEAdd->text(), "00002F");

  boxes_.Clear();
  // A typed name is refused at Load, not when it is set. The box shows the line break as "<LF>",
  // and no Name key is written.
  dialog.NameEdit->SetText(dir_.File("pick/a.bin") + "\nb");
  QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, UnstorableNameText(dir_.File("pick/a.bin\nb")));
  EXPECT_NE(boxes_.boxes()[0].text.find("a.bin<LF>b"), std::string::npos);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(LoadKey("Name"), "-");

  // The trailing blank is trimmed before the file is checked, so data.bin is reached. The end 7F
  // typed after the name is kept and written as "127".
  dialog.NameEdit->SetText(dir_.File("data.bin") + " ");
  Click(dialog.FormatGroup, kFormatBinary);
  Retype(dialog.SourceEAdd, "7F");
  QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(LoadKey("Name"), dir_.File("data.bin"));
  EXPECT_EQ(LoadKey("SourceEAdd"), "127") << "the range typed beside the name stands";
  EXPECT_EQ(reported_, std::vector<std::string>{dir_.File("data.bin")});
}

}  // namespace
