#pragma once
// Printers: a job of pages with text placed in the printer's own units (dots).
// QtPrinter prints on the default printer, or into a PDF file where no printer
// is set up; RecordingPrinter keeps what it was asked to print, for tests.

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Printer {
 public:
  virtual ~Printer() = default;

  virtual bool ready() const = 0;
  // A job starts with its first page.
  virtual bool begin_job(std::string_view title) = 0;
  virtual void end_job() = 0;
  virtual bool begin_page() = 0;
  virtual void end_page() = 0;
  // `top` is the top of the line the text sits on.
  virtual void text(int left, int top, std::string_view text) = 0;
  virtual int text_height(std::string_view text) const = 0;
  virtual int char_width() const = 0;
  virtual int page_width() const = 0;
  virtual int page_height() const = 0;
};

class QtPrinter : public Printer {
 public:
  // `pdf` is where the output goes when no printer is set up.
  explicit QtPrinter(std::filesystem::path pdf);
  ~QtPrinter() override;

  // A null `printer` writes the PDF.
  QtPrinter(const QPrinterInfo& printer, std::filesystem::path pdf);

  bool to_pdf() const { return to_pdf_; }

  bool ready() const override;
  bool begin_job(std::string_view title) override;
  void end_job() override;
  bool begin_page() override;
  void end_page() override;
  void text(int left, int top, std::string_view text) override;
  int text_height(std::string_view text) const override;
  int char_width() const override;
  int page_width() const override;
  int page_height() const override;

 private:
  QPrinter printer_;
  QPainter painter_;
  QFont font_;
  bool to_pdf_ = false;
  bool page_open_ = false;
  int pages_ = 0;
};

class RecordingPrinter : public Printer {
 public:
  // Each call as a line: "job <title>", "page", "text <left> <top> <text>",
  // "end page", "end job".
  std::vector<std::string> calls;
  bool is_ready = true;
  int line_height = 10;
  int cell_width = 5;
  int width = 400;
  int height = 100;

  bool ready() const override { return is_ready; }
  bool begin_job(std::string_view title) override;
  void end_job() override { calls.push_back("end job"); }
  bool begin_page() override;
  void end_page() override { calls.push_back("end page"); }
  void text(int left, int top, std::string_view text) override;
  int text_height(std::string_view) const override { return line_height; }
  int char_width() const override { return cell_width; }
  int page_width() const override { return width; }
  int page_height() const override { return height; }
};

}  // namespace kit
