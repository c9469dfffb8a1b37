// The choices of the print dialog that outlive a job (colour marks, collation, the report's
// type size, the page scale), shared by page printing and report printing, and the lists the
// dialog offers for them.
#pragma once

#include <cstdint>

namespace quorvex {

// Entries of the report-print type-size list; index 6 is the default.
inline constexpr int kPrintFontSizeCount = 22;
inline constexpr int kDefaultPrintFontSize = 6;
// Entries of the page-print scale list (page/print_tiles.h); index 3 is 100 percent.
inline constexpr int kPrintScaleCount = 9;
inline constexpr int kDefaultPrintScale = 3;

// The names of the type sizes, index 0 to 21 (UTF-8), in the order of TypeSizeTable.
inline constexpr const char* kPrintFontSizeNames[kPrintFontSizeCount] = {
    "小七号", "七号", "小六号", "六号", "小五号", "五号", "小四号", "四号", "三号", "小二号", "二号",
    "小一号", "一号", "小初号", "初号", "小特号", "特号", "特大号", "63磅", "72磅", "84磅", "96磅"};
// The names of the scales, index 0 to 8, in percent.
inline constexpr const char* kPrintScaleNames[kPrintScaleCount] = {"25",  "50",  "75",  "100", "125",
                                                                  "150", "200", "300", "400"};

struct PrintOptions {
  bool color = false;    // marks in colour (or grey) rather than as underlines
  bool collate = false;  // copies collated
  int32_t font_size = kDefaultPrintFontSize;  // index into the type-size list (report printing)
  int32_t scale = kDefaultPrintScale;         // index into the scale list (page printing)
  bool operator==(const PrintOptions&) const = default;
};

// Where the choices live between jobs (the application object; tests keep their own).
class PrintOptionsHost {
 public:
  virtual ~PrintOptionsHost() = default;
  virtual PrintOptions LoadPrintOptions() const = 0;
  virtual void StorePrintOptions(const PrintOptions& options) = 0;
};

// A host that keeps the choices in itself.
class PrintOptionsStore : public PrintOptionsHost {
 public:
  PrintOptionsStore() = default;
  explicit PrintOptionsStore(const PrintOptions& options) : options_(options) {}
  PrintOptions LoadPrintOptions() const override { return options_; }
  void StorePrintOptions(const PrintOptions& options) override { options_ = options; }

 private:
  PrintOptions options_;
};

}  // namespace quorvex
