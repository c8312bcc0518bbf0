// Devices and services of the kit: printers, Qt's own texts in the program's
// language, storage files found through the search folders, and a screenshot
// of the window with every object class.

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "kit/ui/printer.h"
#include "kit/ui/qt_user_port.h"
#include "tests/kit/kit_fixture.h"
#include "support/test_paths.h"

namespace kit_test {
namespace ui_devices_test {
namespace {

namespace fs = std::filesystem;
using KitDevices = KitFixture;

// Makes the output folder and any parents on every call, so each test can write into it whether or
// not it already exists.
fs::path output_folder() {
  const fs::path folder = QPA_TEST_OUTPUT_DIR;
  fs::create_directories(folder);
  return folder;
}

// The window is widened to at least 520 pixels at the height its size hint asks for, then qWait
// lets events run so the layout settles before the grab. The old image is removed first so a file
// from an earlier run cannot pass the size check.
TEST_F(KitDevices, TheWindowWithEveryClassIsSavedAsAScreenshot) {
  Window* window = show("W_ALL_CLASSES");
  window->widget()->resize(window->widget()->sizeHint().expandedTo(QSize(520, 0)));
  QTest::qWait(10);
  const fs::path png = output_folder() / "W_ALL_CLASSES.png";
  fs::remove(png);
  const QPixmap shot = window->widget()->grab();
  ASSERT_TRUE(shot.save(QString::fromStdString(png.string()), "PNG"));
  EXPECT_GT(fs::file_size(png), 1000u);
  // Every object is on screen and has room: nothing is squeezed to nothing.
  for (const char* name : {"WFI_STRING", "WFI_TIME", "WFI_COMBO", "WFI_SPIN", "NUMID_HZ_SCROLL",
                           "WFI_CHECK", "WFI_GROUP", "WFI_LIST", "WFI_TEXT", "WFI_TABLE", "BTN_OK"}) {
    QWidget* w = window->find(name)->widget();
    EXPECT_TRUE(w->isVisible()) << name;
    // A widget shorter than its minimum size hint would be squeezed, which this check rules out.
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
  }
}

// Given only a path, QtPrinter writes a PDF exactly when the system has no default printer; given
// an empty QPrinterInfo it writes one in any case. The page must hold more than 40 lines, and the
// second text starts 40 characters in.
TEST_F(KitDevices, APrinterWithoutADefaultOneWritesAPdf) {
  const fs::path pdf = output_folder() / "printer_test.pdf";
  fs::remove(pdf);
  EXPECT_EQ(QtPrinter(pdf).to_pdf(), QPrinterInfo::defaultPrinter().isNull());
  {
    QtPrinter printer(QPrinterInfo(), pdf);
    ASSERT_TRUE(printer.to_pdf());
    ASSERT_TRUE(printer.ready());
    ASSERT_TRUE(printer.begin_job("Network data"));
    ASSERT_TRUE(printer.begin_page());
    const int line = printer.text_height("A");
    EXPECT_GT(line, 0);
    EXPECT_GT(printer.char_width(), 0);
    EXPECT_GT(printer.page_height(), 40 * line);
    printer.text(0, 0, "Network name");
    printer.text(40 * printer.char_width(), 0, "ALPHA");
    printer.end_page();
    ASSERT_TRUE(printer.begin_page());
    printer.text(0, line, "Second page");
    printer.end_page();
    printer.end_job();
  }
  // The printer's block has ended, so the job is finished and the file can be read; a PDF begins
  // with "%PDF".
  std::ifstream in(pdf, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
}

// RecordingPrinter logs each call through the Printer interface as a string; "text 0 10 Line"
// shows its text_height gives 10. With is_ready false, begin_job refuses.
TEST_F(KitDevices, TheRecordingPrinterKeepsEachCall) {
  RecordingPrinter printer;
  Printer& p = printer;
  ASSERT_TRUE(p.begin_job("Manual"));
  p.begin_page();
  p.text(0, p.text_height("A"), "Line");
  p.end_page();
  p.end_job();
  EXPECT_EQ(printer.calls,
            (std::vector<std::string>{"job Manual", "page", "text 0 10 Line", "end page", "end job"}));
  printer.is_ready = false;
  EXPECT_FALSE(p.begin_job("Refused"));
}

TEST_F(KitDevices, QtsOwnTextsFollowTheLanguage) {
  auto* app = Application::current();
  // The zero-delay timer runs inside the message box's own loop, reads the Cancel button's text
  // and clicks it so show_text returns; the & marking a shortcut letter is removed.
  auto cancel_text = [] {
    QString text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->button(QMessageBox::Cancel)->text();
      box->button(QMessageBox::Cancel)->click();
    });
    QtUserPort port;
    port.show_text("T", "Question?", BOX_KIND::question);
    return text.remove('&');
  };
  ASSERT_TRUE(app->set_language("de"))
      << "Qt's German translations are missing (Debian package qt6-translations-l10n, "
         "which scripts/install-deps installs)";
  EXPECT_EQ(cancel_text(), "Abbrechen");
  // A language without translations is refused, and Qt's texts come back in English.
  EXPECT_FALSE(app->set_language("xx"));
  EXPECT_EQ(cancel_text(), "Cancel");
  EXPECT_TRUE(app->set_language("en"));
  EXPECT_EQ(app->language(), "en");
  Application::beep();
}

TEST_F(KitDevices, StorageFilesAreFoundInTheProgramFolder) {
  // Two search folders are expected, the current directory first.
  const auto& folders = Application::current()->search_folders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], fs::current_path());
  // The build copies the language files beside the programs, test programs too.
  const Storage s = Storage::open("w_dealer.en", folders);
  EXPECT_EQ(s.error(), StorageError::none) << s.error_text();
  EXPECT_NE(s.window("W_FATAL_ERROR"), nullptr);

  const Storage help = Storage::open(fs::path(QPA_TEST_DATA_DIR) / "kit_windows.en");
  const auto names = help.directory(help_directory);
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 2u);
  // The second topic is reached both by its name from the directory and by its number.
  EXPECT_EQ(help.topic(names->at(1))->title, "Second topic");
  EXPECT_EQ(help.topic(2)->text, "More text.");
}

}  // namespace
}  // namespace ui_devices_test
}  // namespace kit_test
