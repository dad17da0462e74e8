// range_digest: every byte the results of the whole date range produce,
// folded into one FNV-1a 64 digest per site and one for all of them.
//
// Every date 01-01-1800 .. 12-31-2200 runs at four sites through the
// program's own run loop (run_date_range: prepare_date_fields, the day count with the date's
// own zone, compute_day) and its own step for each date (show_day: the results
// screen drawn by the real formatter, print_day into a printer that keeps what
// it is sent). After each date the digest takes in the engine's day
// statuses, the bytes print_day sent, every DayTexts field, the five printout
// lines of the date as the line builders make them (long and short, whatever
// the run prints), the console's bells and cursor, and the whole of page 0 of
// the video memory.
//
// The digest changes when any of those bytes changes, so it is the check that
// a change meant to leave the output alone did: record it before the change,
// compare after. With --expect HEX the program exits 1 when the combined
// digest differs. With --dates it also prints one line per site and date,
// the digest of that date's bytes alone ("SITE MM-DD-YYYY HEX"), so that two
// builds' lines can be compared to find the dates whose output differs.
//
// The sites cover a named zone with daylight time, the midnight sun and the
// polar night, the southern hemisphere east of Greenwich, and the origin; the
// runs between them cover the short and the long printout, the bottom lines
// of a range with and without a pause, and the monochrome images.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "astro/day_result.h"
#include "driver/config.h"
#include "driver/day.h"
#include "driver/run_state.h"
#include "platform/printer.h"
#include "present/printerror.h"
#include "present/printout.h"
#include "present/records.h"
#include "present/results.h"
#include "screen/screen.h"
#include "screen/text_console.h"
#include "screen/video_memory.h"

namespace varnel {
namespace {

constexpr std::int32_t kFirstDay = 2378497;  // 01-01-1800
constexpr std::int32_t kLastDay = 2524958;   // 12-31-2200

class Fnv1a64 {
 public:
  Fnv1a64() = default;
  // A digest whose bytes also go into another one.
  explicit Fnv1a64(Fnv1a64* also) : also_(also) {}

  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= bytes[i];
      hash_ *= 0x100000001b3ULL;
    }
    if (also_ != nullptr) also_->add(data, size);
  }
  // A text with its length first, so that "ab","c" and "a","bc" differ.
  void add_text(std::string_view text) {
    add_number(text.size());
    add(text.data(), text.size());
  }
  void add_number(std::uint64_t value) { add(&value, sizeof value); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
  Fnv1a64* also_ = nullptr;
};

// A printer that takes everything; what it was sent goes into the digest
// when the digest takes it.
class DigestPrinter final : public PrinterPort {
 public:
  LptResult send_to_printer(int printer_number, std::string_view text) override {
    sent_.push_back({printer_number, std::string(text)});
    return {static_cast<int>(text.size()), 0};
  }
  std::uint16_t end_job() override { return 0; }

  void fold_into(Fnv1a64& digest) {
    for (const Sent& s : sent_) {
      digest.add_number(static_cast<std::uint64_t>(s.printer_number));
      digest.add_text(s.text);
    }
    sent_.clear();
  }

 private:
  struct Sent {
    int printer_number;
    std::string text;
  };
  std::vector<Sent> sent_;
};

// Never asked: the digest printer does not fail.
class NoErrors final : public PrinterErrorReport {
 public:
  PrinterErrorAction report(std::uint16_t) override { return PrinterErrorAction::kGoOn; }
};

struct SiteRun {
  const char* config_line;  // as the configuration file holds it
  OutputMode print_mode;
  bool pause_each;
  bool monochrome;
};

constexpr SiteRun kRuns[] = {
    {"33.82,-84.35,-5,1,9\r\n", kShortPrintout, false, false},
    {"70,20,1,0,9\r\n", kLongPrintout, true, false},
    {"-33.87,151.21,10,0,9\r\n", kShortPrintout, false, false},
    {"0,0,0,0,9\r\n", kLongPrintout, false, true},
};

// The site as the program loads it: the configuration file read and its
// zone named. False (with a message) when the file cannot be made or read.
bool load_site(const char* config_line, SiteConfig& site) {
  char path[] = "/tmp/range_digest_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    std::perror("mkstemp");
    return false;
  }
  const std::size_t length = std::strlen(config_line);
  const bool written = write(fd, config_line, length) == static_cast<ssize_t>(length);
  close(fd);
  float title_pause = 0;
  bool need_setup = false;
  const ConfigResult result =
      written ? load_config(path, site, title_pause, need_setup) : ConfigResult{};
  unlink(path);
  if (!written || !result.ok() || need_setup) {
    std::fprintf(stderr, "cannot load the site %s: %s\n", config_line, result.message.c_str());
    return false;
  }
  return true;
}

void add_texts(Fnv1a64& digest, const DayTexts& t) {
  for (const std::string* s :
       {&t.morning_twilight_text, &t.evening_twilight_text, &t.sunrise, &t.sunset, &t.moonrise,
        &t.moonset, &t.darkness_hours_text, &t.moon_ra_text, &t.moon_dec_text, &t.sun_ra_text,
        &t.sun_dec_text, &t.moon_age_text, &t.moon_phase_text, &t.sunrise_azimuth_text,
        &t.sunset_azimuth_text, &t.moonrise_azimuth_text, &t.moonset_azimuth_text,
        &t.colongitude_text, &t.equation_of_time_text}) {
    digest.add_text(*s);
  }
}

// site_index and by_date: print each date's own digest as a line (--dates).
bool digest_site(const SiteRun& site_run, int site_index, bool by_date, std::uint64_t& result) {
  RunState run;
  SiteConfig site;
  if (!load_site(site_run.config_line, site)) return false;

  VideoMemory video;
  Screen screen(video);
  TextConsole console(screen, stderr);
  console.set_screen_mode(true);
  if (site_run.monochrome) {
    screen.use_mono_images();
    run.colors.highlight_fg = 15;
    run.output.colour_display = false;
  }
  run.output.print_mode = site_run.print_mode;
  run.output.range_mode = true;
  run.output.pause_each = site_run.pause_each;
  const std::int16_t twilight_angle = 18;

  Fnv1a64 digest;
  DigestPrinter printer;
  NoErrors errors;
  PrinterLink link{printer, errors, run.printer_number};
  ResultsFormatter results(&screen, console, run.output, run.colors, run.date, site, run.day_texts);

  const auto digest_date = [&](const astro::DayResult& day, Fnv1a64& digest) {
    show_day(day, results, run, site, link);
    digest.add_number(static_cast<std::uint64_t>(day.sun.events.status));
    digest.add_number(static_cast<std::uint64_t>(day.moon.events.status));
    printer.fold_into(digest);
    add_texts(digest, run.day_texts);
    digest.add_text(long_jd_line(run.date));
    digest.add_text(long_sun_line(run.day_texts));
    digest.add_text(long_moon_line(run.day_texts));
    digest.add_text(long_age_line(run.day_texts));
    digest.add_text(short_line(run.date, run.day_texts));
    digest.add_number(static_cast<std::uint64_t>(console.take_bells()));
    digest.add_number(static_cast<std::uint64_t>(console.row()));
    digest.add_number(static_cast<std::uint64_t>(console.col()));
    digest.add(video.data() + VideoMemory::offset(0, 1, 1), VideoMemory::kPageBytes);
  };

  run.begin_jd = kFirstDay;
  run.end_jd = kLastDay;
  run_date_range(site, run, twilight_angle, [&](const astro::DayResult& day) {
    if (!by_date) {
      digest_date(day, digest);
      return RunStep::kNextDate;
    }
    // The date's bytes go into its own digest and the site's.
    Fnv1a64 date_digest(&digest);
    digest_date(day, date_digest);
    std::printf("%d %02d-%02d-%04d %016llx\n", site_index, static_cast<int>(day.month),
                static_cast<int>(day.day), static_cast<int>(day.year),
                static_cast<unsigned long long>(date_digest.value()));
    return RunStep::kNextDate;
  });
  end_print_run(link);
  printer.fold_into(digest);

  result = digest.value();
  return true;
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
  const char* expected = nullptr;
  bool by_date = false;
  if (argc == 3 && std::string_view(argv[1]) == "--expect") {
    expected = argv[2];
  } else if (argc == 2 && std::string_view(argv[1]) == "--dates") {
    by_date = true;
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--expect HEX | --dates]\n", argv[0]);
    return 2;
  }
  varnel::Fnv1a64 all;
  int site_index = 0;
  for (const varnel::SiteRun& run : varnel::kRuns) {
    std::uint64_t site_digest = 0;
    if (!varnel::digest_site(run, site_index++, by_date, site_digest)) return 2;
    all.add_number(site_digest);
    std::string line(run.config_line);
    line.resize(line.find('\r'));
    std::printf("%016llx  %s\n", static_cast<unsigned long long>(site_digest), line.c_str());
  }
  char combined[17];
  std::snprintf(combined, sizeof combined, "%016llx", static_cast<unsigned long long>(all.value()));
  std::printf("%s  all sites\n", combined);
  if (expected != nullptr && std::string_view(expected) != combined) {
    std::fprintf(stderr, "digest differs: expected %s\n", expected);
    return 1;
  }
  return 0;
}
