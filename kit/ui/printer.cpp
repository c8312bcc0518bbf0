/*
 * Prints text through a QPrinter driven by one QPainter, or writes a PDF when no printer is given.
 * A job must begin before pages or text: begin_job opens the painter and resets the page count,
 * begin_page asks for a new sheet only after the first, and text draws only while the painter is
 * active. RecordingPrinter logs each call as a line instead of printing.
 */
#include "kit/ui/printer.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPrinterInfo>

#include "kit/ui/spec_values.h"

namespace kit {

QtPrinter::QtPrinter(std::filesystem::path pdf)
    : QtPrinter(QPrinterInfo::defaultPrinter(), std::move(pdf)) {}

// ScreenResolution makes page sizes and font metrics come out in screen-resolution dots.
QtPrinter::QtPrinter(const QPrinterInfo& printer, std::filesystem::path pdf)
    : printer_(printer, QPrinter::ScreenResolution),
      font_(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
  if (printer.isNull()) {
    to_pdf_ = true;
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(pdf.string()));
  }
  font_.setPointSize(10);
}

QtPrinter::~QtPrinter() {
  if (painter_.isActive()) painter_.end();
}

bool QtPrinter::ready() const {
  // For a PDF, readiness is only whether an output file name is set.
  if (to_pdf_) return !printer_.outputFileName().isEmpty();
  return printer_.isValid() && printer_.printerState() != QPrinter::Error;
}

bool QtPrinter::begin_job(std::string_view title) {
  // A job already open makes a second begin_job fail.
  if (!ready() || painter_.isActive()) return false;
  printer_.setDocName(q(title));
  if (!painter_.begin(&printer_)) return false;
  painter_.setFont(font_);
  // Resetting to 0 keeps the next begin_page from calling newPage for the job's first sheet.
  pages_ = 0;
  page_open_ = false;
  return true;
}

void QtPrinter::end_job() {
  if (painter_.isActive()) painter_.end();
  page_open_ = false;
}

bool QtPrinter::begin_page() {
  if (!painter_.isActive()) return false;
  // The job's first page is already there; later ones are asked for.
  if (pages_ > 0 && !printer_.newPage()) return false;
  ++pages_;
  page_open_ = true;
  return true;
}

void QtPrinter::end_page() { page_open_ = false; }

void QtPrinter::text(int left, int top, std::string_view text) {
  if (!painter_.isActive()) return;
  const QFontMetrics m(painter_.font(), &printer_);
  // drawText takes a baseline, so the ascent is added to the line's top: top 100 with ascent 12
  // draws at 112.
  painter_.drawText(left, top + m.ascent(), q(text));
}

// Every line of the fixed font is as high as any other.
int QtPrinter::text_height(std::string_view) const { return QFontMetrics(font_, &printer_).height(); }

int QtPrinter::char_width() const { return QFontMetrics(font_, &printer_).averageCharWidth(); }

int QtPrinter::page_width() const {
  // The printable area excluding the margins, in the printer's dots.
  return printer_.pageLayout().paintRectPixels(printer_.resolution()).width();
}

int QtPrinter::page_height() const {
  return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
}

bool RecordingPrinter::begin_job(std::string_view title) {
  // When not ready, nothing is recorded.
  if (!is_ready) return false;
  calls.push_back("job " + std::string(title));
  return true;
}

bool RecordingPrinter::begin_page() {
  calls.push_back("page");
  return true;
}

void RecordingPrinter::text(int left, int top, std::string_view text) {
  calls.push_back("text " + std::to_string(left) + " " + std::to_string(top) + " " +
                  std::string(text));
}

}  // namespace kit
