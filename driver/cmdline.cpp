/*
 * Turns the joined arguments into a CommandLine and gives today's date by the process's local time
 * or by a given zone. command_tail builds one string, which parse_command_line upper-cases, strips
 * of "-" and "/", splits into words and reads one by one into the options. Conflicts between
 * switches are checked before the angle's range, so a line with both faults reports code 1.
 */
#include "driver/cmdline.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "astro/observer.h"
#include "text/words.h"

namespace varnel {
namespace {

constexpr int kMostWords = 4;

// Above any 16-bit angle: where the reading of a long digit run stops.
constexpr std::int32_t kTooBigAngle = 32768;

// The value of the word's leading digits, kTooBigAngle for a value that
// does not fit in 16 bits.
std::int32_t leading_digits(std::string_view word) {
  std::int32_t value = 0;
  for (char c : word) {
    if (!is_digit(c)) break;
    value = value * 10 + (c - '0');
    // Stopping here keeps the sum far from overflow: at most 32767 * 10 + 9 is ever formed, and
    // "99999" returns 32768.
    if (value >= kTooBigAngle) return kTooBigAngle;
  }
  return value;
}

// Letters a-z in upper case, leading blanks dropped.
std::string upper_tail(std::string_view tail) {
  const std::size_t first = tail.find_first_not_of(' ');
  std::string text(first == std::string_view::npos ? std::string_view() : tail.substr(first));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Takes the line by value, so the switches read so far go back with the error.
CommandLine failed(CommandLine line, int code, std::string_view message) {
  line.error_code = code;
  line.message = std::string(message);
  return line;
}

}  // namespace

std::string command_tail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

CommandLine parse_command_line(std::string_view tail) {
  CommandLine line;
  std::string text = upper_tail(tail);
  if (text.empty()) return line;
  // Tested on the whole tail before any word is read, so a point anywhere gives code 3 with the
  // options still at their defaults.
  if (text.find('.') != std::string::npos) return failed(line, 3, kDecimalAngle);

  text.resize(static_cast<std::size_t>(strip_chars(text, "-/")));
  std::vector<std::string> words;
  int count = kMostWords;
  parse_words(words, count, text);

  // Kept in 32 bits so that an oversized number reaches the range check unwrapped; the narrowing
  // comes only after it.
  std::int32_t angle = line.options.twilight_angle;
  RunOptions& options = line.options;
  for (int n = 1; n <= count && n < static_cast<int>(words.size()); ++n) {
    std::string word = words[static_cast<std::size_t>(n)];
    if (!word.empty() && is_digit(word.front())) {
      // Trailing letters are dropped ("12X" gives 12), and a later number replaces an earlier one.
      angle = leading_digits(word);
      continue;
    }
    word.resize(static_cast<std::size_t>(trim_leading_blanks(word)));
    // Only a whole word matches: "NP" sets nothing and raises no error.
    if (word == "C") {
      options.reconfigure = true;
      line.need_setup = true;
    } else if (word == "N") {
      options.one_line = true;
    } else if (word == "P") {
      options.print_only = true;
    } else if (word == "S") {
      options.snow_suppression = true;
    } else if (word == "M") {
      options.monochrome = true;
    } else if (word == "L") {
      options.quick_start = true;
    }
  }

  // S and M may stand together, but neither goes with N or P, nor N with P; C and L go with any of
  // them.
  const bool console = options.snow_suppression || options.monochrome;
  if (options.one_line && (console || options.print_only)) {
    return failed(line, 1, kIncompatibleSwitches);
  }
  if (options.print_only && (console || options.one_line)) {
    return failed(line, 1, kIncompatibleSwitches);
  }
  // 0 included: twilight at the horizon is no twilight at all.
  if (!astro::twilight_angle_valid(angle)) return failed(line, 2, kAngleOutOfRange);
  options.twilight_angle = static_cast<std::int16_t>(angle);
  return line;
}

CalendarDate calendar_date(const std::tm& date) {
  // tm_year counts from 1900 and tm_mon from 0, so 124, 0, 15 becomes 2024, 1, 15.
  return {date.tm_year + 1900, date.tm_mon + 1, date.tm_mday};
}

CalendarDate today_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return calendar_date(local);
}

CalendarDate today_date(const TimeZone& zone) {
  return local_date_at(zone, static_cast<std::int64_t>(std::time(nullptr)));
}

}  // namespace varnel
