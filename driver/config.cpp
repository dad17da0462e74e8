#include "driver/config.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "driver/dst.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "text/numtext.h"
#include "text/shown_text.h"
#include "text/words.h"

namespace varnel {
namespace {

// ---------------------------------------------------------------- location

bool directory_writable(const std::string& dir) {
  return access(dir.empty() ? "." : dir.c_str(), W_OK) == 0;
}

std::string with_slash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// The directory part of a path, ending in "/"; "" for a bare file name.
std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates dir and its missing parents (private to the user, as a per-user
// configuration directory should be).
bool make_directories(const std::string& dir) {
  struct stat info {};
  if (dir.empty() || stat(dir.c_str(), &info) == 0) return true;
  std::string partial;
  for (std::size_t i = 0; i < dir.size(); ++i) {
    partial += dir[i];
    if ((dir[i] == '/' || i + 1 == dir.size()) && partial != "/") {
      if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ------------------------------------------------------------------ values

// The five values as they stand in the file.
struct ConfigValues {
  double latitude = 0;
  double longitude = 0;
  double standard_zone = 0;
  double dst_observed = 0;
  double run_count = 0;
};

constexpr std::array<const char*, 5> kFieldNames = {"latitude", "longitude", "time zone",
                                                    "daylight-time flag", "run count"};

// What the file holds: its five values and the lines after them.
struct ConfigContents {
  ConfigValues values;
  std::string later_lines;  // the text after the numbers' line, as it is
  std::string zone;         // of the first tz= line among them; "" for none
};

std::string describe(const std::string& path, const std::string& fault) {
  return config_fault_message(path, fault);
}

ConfigResult failure(std::string message) {
  ConfigResult result;
  result.status = ConfigStatus::kFailed;
  result.message = std::move(message);
  return result;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// At most this many bytes of a bad value are quoted in a message.
constexpr std::size_t kMostQuotedBytes = 24;

// A number as the file may hold it: sign, digits with an optional point (a
// leading zero or none), an optional exponent written with E or D.
bool is_number(std::string_view token) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < token.size() && is_digit(token[i])) ++i;
    return i > start;
  };
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  bool mantissa = digits();
  if (i < token.size() && token[i] == '.') {
    ++i;
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return false;
  if (i < token.size() &&
      (token[i] == 'E' || token[i] == 'e' || token[i] == 'D' || token[i] == 'd')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == token.size();
}

// How reading the file's text ended.
enum class TextRead {
  kRead,
  kNotRegular,  // a FIFO, a device, a directory: opened without waiting, never read
  kTooLarge,    // kMostConfigBytes or more: read no further
  kFailed,      // errno says why
};

// The one way the file is read: a plain file only, opened without waiting
// for a writer, and never more than kMostConfigBytes of it.
TextRead read_file_text(const std::string& path, std::string& text) {
  text.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return TextRead::kFailed;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = errno;
    close(fd);
    errno = error;
    return TextRead::kNotRegular;
  }
  // Room for the file as it stands (a byte more to see it grow), never more
  // than kMostConfigBytes: a buffer of the whole limit would be cleared and
  // paged in for the twenty bytes of a usual file.
  constexpr std::size_t kFirstRead = 4096;
  const auto known = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
  text.assign(std::min(kMostConfigBytes, std::max(kFirstRead, known + 1)), '\0');
  std::size_t got = 0;
  while (got < kMostConfigBytes) {
    if (got == text.size()) text.resize(std::min(kMostConfigBytes, text.size() * 2));
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      text.clear();
      errno = error;
      return TextRead::kFailed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  text.resize(got);
  return got >= kMostConfigBytes ? TextRead::kTooLarge : TextRead::kRead;
}

// Splits the text into the five numbers: commas or blanks between them,
// blanks (line ends included) around them ignored, a DOS end-of-file mark
// (Ctrl+Z) ending the text. Whatever follows the fifth number is not read
// here; numbers_end is where the fifth number ends.
ConfigResult parse_values(const std::string& path, std::string_view text, ConfigValues& values,
                          std::size_t& numbers_end) {
  const std::size_t eof = text.find('\x1a');
  if (eof != std::string_view::npos) text = text.substr(0, eof);
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && is_blank(text[i])) ++i;
  };
  skip_blanks();
  if (i == text.size()) return failure(describe(path, "is empty"));

  std::array<double*, 5> targets = {&values.latitude, &values.longitude, &values.standard_zone,
                                    &values.dst_observed, &values.run_count};
  for (std::size_t field = 0; field < targets.size(); ++field) {
    skip_blanks();
    if (i == text.size()) return failure(describe(path, "holds fewer than five numbers"));
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i]) && text[i] != ',') ++i;
    const std::string_view token = text.substr(start, i - start);
    if (token.empty()) {
      return failure(describe(path, std::string("has no number for the ") + kFieldNames[field]));
    }
    if (!is_number(token)) {
      return failure(describe(path, "has \"" + visible_excerpt(token, kMostQuotedBytes) +
                                        "\" for the " + kFieldNames[field] +
                                        ", which is not a number"));
    }
    *targets[field] = text_value(token);
    numbers_end = i;
    skip_blanks();
    if (i < text.size() && text[i] == ',') ++i;
  }
  return {};
}

// The text after the line the five numbers end on.
std::string_view later_lines(std::string_view text, std::size_t numbers_end) {
  const std::size_t line_end = text.find('\n', numbers_end);
  return line_end == std::string_view::npos ? std::string_view() : text.substr(line_end + 1);
}

// Calls each(line) for each line of text, its line end included.
template <typename Each>
void for_each_line(std::string_view text, Each each) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    each(text.substr(0, length));
    text.remove_prefix(length);
  }
}

// The zone of a "tz=" line ("tz=Europe/Berlin\r\n" gives "Europe/Berlin",
// blanks around it dropped); nullopt for any other line.
std::optional<std::string_view> zone_of_line(std::string_view line) {
  if (line.substr(0, 3) != "tz=") return std::nullopt;
  line.remove_prefix(3);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  return line;
}

// The characters a zone of the database or an offset is written with.
bool is_zone_text(std::string_view zone) {
  return std::all_of(zone.begin(), zone.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || is_digit(c) || c == '_' ||
           c == '+' || c == '-' || c == '.' || c == '/' || c == ':';
  });
}

// The later lines with the zone line of the setup: the first tz= line
// replaced by one naming zone (or dropped when zone is empty), any further
// tz= line dropped, a new line first when there was none.
std::string with_zone_line(std::string_view later, const std::string& zone) {
  const std::string zone_line = zone.empty() ? std::string() : "tz=" + zone + "\r\n";
  std::string text;
  bool written = false;
  for_each_line(later, [&](std::string_view line) {
    if (!zone_of_line(line)) {
      text += line;
    } else if (!written) {
      text += zone_line;
      written = true;
    }
  });
  return written ? text : zone_line + text;
}

// Checks that the values are finite and could describe a site.
ConfigResult check_values(const std::string& path, const ConfigValues& v) {
  const std::array<double, 5> all = {v.latitude, v.longitude, v.standard_zone, v.dst_observed,
                                     v.run_count};
  for (std::size_t field = 0; field < all.size(); ++field) {
    if (!std::isfinite(all[field])) {
      return failure(describe(
          path, std::string("has a ") + kFieldNames[field] + " that is not a finite number"));
    }
  }
  auto outside = [&](const char* what, double value, const char* range) {
    return failure(describe(path, std::string("has the ") + what + " " + number_text_bare(value) +
                                      ", outside " + range));
  };
  if (std::fabs(v.latitude) > 90) return outside("latitude", v.latitude, "-90 to 90");
  if (std::fabs(v.longitude) > 180) return outside("longitude", v.longitude, "-180 to 180");
  if (v.standard_zone < -12 || v.standard_zone > 14) {
    return outside("time zone", v.standard_zone, "-12 to 14 hours");
  }
  if (v.dst_observed != 0 && v.dst_observed != 1) {
    return failure(describe(path, "has the daylight-time flag " + number_text_bare(v.dst_observed) +
                                      ", which must be 0 or 1"));
  }
  const double count = std::nearbyint(v.run_count);
  if (count < INT16_MIN || count > INT16_MAX) {
    return outside("run count", v.run_count, "-32768 to 32767");
  }
  return {};
}

// At most this many bytes of a bad zone are quoted in a message.
constexpr std::size_t kMostQuotedZoneBytes = 40;

// Reads and checks the file; kMissing when there is no file. The one reader
// of every mode: the screens, the one-shot switches and the command line.
ConfigResult read_contents(const std::string& path, ConfigContents& contents) {
  if (file_exists(path) == 0) {
    ConfigResult missing;
    missing.status = ConfigStatus::kMissing;
    return missing;
  }
  std::string text;
  switch (read_file_text(path, text)) {
    case TextRead::kRead:
      break;
    case TextRead::kNotRegular:
      return failure(describe(path, "is not a plain file"));
    case TextRead::kTooLarge:
      return failure(describe(path, "is too large for a configuration file (" +
                                        std::to_string(kMostConfigBytes / 1024) + " KiB or more)"));
    case TextRead::kFailed:
      return failure("The configuration file " + visible_excerpt(path, path.size()) +
                     " cannot be read: " + std::strerror(errno) + ".");
  }
  std::size_t numbers_end = 0;
  ConfigResult parsed = parse_values(path, text, contents.values, numbers_end);
  if (!parsed.ok()) return parsed;
  ConfigResult checked = check_values(path, contents.values);
  if (!checked.ok()) return checked;

  contents.later_lines = std::string(later_lines(text, numbers_end));
  contents.zone.clear();
  bool found = false;
  for_each_line(contents.later_lines, [&](std::string_view line) {
    if (found) return;
    if (const std::optional<std::string_view> zone = zone_of_line(line)) {
      contents.zone = std::string(*zone);
      found = true;
    }
  });
  if (!is_zone_text(contents.zone)) {
    return failure(describe(
        path, "has \"" + visible_excerpt(contents.zone, kMostQuotedZoneBytes) +
                  "\" on its tz= line, which is not a zone (a name such as Europe/Berlin)"));
  }
  return {};
}

// The lines after the five numbers' line of the file at path, as a save
// keeps them: none when the file is missing or unreadable; after its first
// line when its numbers cannot be read (a setup over a damaged file).
std::string later_lines_of(const std::string& path) {
  std::string text;
  if (read_file_text(path, text) != TextRead::kRead) return {};
  ConfigValues ignored;
  std::size_t numbers_end = 0;
  if (!parse_values(path, text, ignored, numbers_end).ok()) numbers_end = 0;
  return std::string(later_lines(text, numbers_end));
}

// The site's part of the file and the degree-minute texts, shared by every
// reader.
void apply_contents(const ConfigContents& contents, SiteConfig& site) {
  const ConfigValues& values = contents.values;
  site.database_zone = contents.zone;
  site.latitude = values.latitude;
  site.longitude = values.longitude;
  site.standard_zone = static_cast<float>(values.standard_zone);
  site.dst_observed = values.dst_observed == 1;  // 0 or 1, checked above
  site.run_count = static_cast<std::int16_t>(std::nearbyint(values.run_count));
  site.latitude_text = degrees_minutes_text(site.latitude, 3);
  site.longitude_text = degrees_minutes_text(site.longitude, 4);
}

const NamedZone* listed_zone(double latitude, float standard_zone) {
  if (latitude <= 18.0) return nullptr;
  for (const NamedZone& zone : kNamedZones) {
    if (standard_zone == zone.offset) return &zone;
  }
  return nullptr;
}

// The five named zones hold north of latitude 18; any other zone is named by
// its offset: "+5.5 Hours", "  0 Hours", "-3 Hours", abbreviated " 5.5",
// " 0", "-3".
void name_zone(SiteConfig& site) {
  if (const NamedZone* zone = listed_zone(site.latitude, site.standard_zone)) {
    site.zone_name = zone->name;
    site.zone_abbrev = zone->standard_abbrev;
    return;
  }
  site.international_zone = true;
  const float offset = site.standard_zone;
  std::string text;
  if (offset > 0) {
    text = "+" + number_text_bare(offset);
  } else if (offset == 0) {
    text = " " + number_text(offset);
  } else {
    text = number_text(offset);
  }
  site.zone_name = text + " Hours";
  site.zone_abbrev = number_text(offset);
}

// ----------------------------------------------------------------- writing

// The file routines' result code of a failed create (the numbering of
// platform/files.h).
int file_code_of(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return 0x104;  // too many open files
    default:
      return kAccessDenied;
  }
}

ConfigResult write_failure(const std::string& path, int error) {
  ConfigResult result =
      failure("The configuration file " + visible_excerpt(path, path.size()) +
              " cannot be written: " + std::strerror(error) + ". The old file is kept.");
  result.system_error = error;
  return result;
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link); a link to a missing file gives the missing file's path, so a save
// creates it there.
std::string link_target(const std::string& path) {
  int loop = 0;
  return final_link_target(path, loop);
}
}  // namespace

// ---------------------------------------------------------------- public

std::string home_directory() {
  const std::string path = program_path();
  const int slash = find_last(0, path, "/");
  if (slash <= 0) return {};
  return path.substr(0, static_cast<std::size_t>(slash));
}

ConfigEnvironment ConfigEnvironment::from_process() {
  ConfigEnvironment env;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) env.xdg_config_home = xdg;
  if (const char* home = std::getenv("HOME")) env.home = home;
  if (env.home.empty()) {
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
      env.home = found->pw_dir;
    }
  }
  return env;
}

std::string user_config_directory(const ConfigEnvironment& env) {
  if (!env.xdg_config_home.empty() && env.xdg_config_home.front() == '/') {
    return with_slash(env.xdg_config_home) + "varnel/";
  }
  if (!env.home.empty()) return with_slash(env.home) + ".config/varnel/";
  return {};
}

namespace {

// The configuration file in dir under either name ("varnel.cfg" first), or
// "" when there is none.
std::string existing_file(const std::string& dir) {
  for (std::string_view name : {kConfigFileName, kOldConfigFileName}) {
    const std::string candidate = dir + std::string(name);
    if (file_exists(candidate) != 0) return candidate;
  }
  return {};
}

// A save of the file at path can land: the directory of the file it stands
// for (through its links) can be written.
bool can_save_at(const std::string& path) {
  return directory_writable(directory_of(link_target(path)));
}

}  // namespace

bool is_installed_program_directory(const std::string& dir) {
  // Where installs put programs: root can write /usr/bin and a user
  // ~/.local/bin, but a site file belongs to its user, not beside the
  // installed files, where the next install or another user would not see
  // it as theirs.
  std::string folder = dir;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  return name == "bin" || name == "sbin";
}

ConfigPaths config_paths(const std::string& home_dir, const ConfigEnvironment& env) {
  const std::string home_file = existing_file(home_dir);
  const std::string home_save =
      home_file.empty() ? home_dir + std::string(kConfigFileName) : home_file;
  const std::string user_dir = user_config_directory(env);
  ConfigPaths paths;
  // With no per-user folder known, the program's folder is all there is.
  if (user_dir.empty()) {
    paths.read = paths.save = home_save;
    return paths;
  }
  const std::string user_file = existing_file(user_dir);
  const std::string user_save =
      user_file.empty() ? user_dir + std::string(kConfigFileName) : user_file;
  if (is_installed_program_directory(home_dir) || !can_save_at(home_save)) {
    // One place, the user's: a file beside the program is only read until
    // the first save has copied it there.
    paths.save = user_save;
    paths.read = !user_file.empty() ? user_file : !home_file.empty() ? home_file : user_save;
  } else {
    paths.save = home_save;
    paths.read = !home_file.empty() ? home_file : !user_file.empty() ? user_file : home_save;
  }
  return paths;
}

void remove_stale_temporaries(const std::string& path) { remove_stale_replacements(path); }

std::string degrees_minutes_text(double angle, std::size_t width) {
  const double whole = std::trunc(angle);
  std::string degrees;
  if (angle < 0) {
    degrees = "-" + number_text_bare(-whole);
  } else if (angle == 0) {
    degrees = "0";
  } else {
    degrees = "+" + number_text_bare(whole);
  }
  if (degrees.size() < width) degrees.insert(0, width - degrees.size(), ' ');
  const int minutes = static_cast<int>(std::fabs(angle - whole) * 60 + 0.5);
  std::string minutes_text = std::to_string(minutes);
  if (minutes_text.size() < 2) minutes_text.insert(0, "0");
  return degrees + ":" + minutes_text;
}

std::string site_config_line(const SiteConfig& site, std::int16_t count) {
  return number_text_bare(site.latitude) + "," + number_text_bare(site.longitude) + "," +
         number_text_bare(site.standard_zone) + "," + (site.dst_observed ? "1" : "0") + "," +
         std::to_string(count) + "\r\n";
}

std::string config_fault_message(const std::string& path, const std::string& fault) {
  return "The configuration file " + visible_excerpt(path, path.size()) + " " + fault +
         ". Correct it, or start VARNEL with the switch C to set the site up again.";
}

std::string missing_config_hint(const std::string& path) {
  return "VARNEL looked for it as " + visible_excerpt(path, path.size()) +
         "; run VARNEL without switches (or with /C) to set the site up.";
}

std::string setup_error_text(int code) {
  return "Error code " + number_text(static_cast<double>(code - 256)) + " " +
         " returned by Setup routine.";
}

bool names_a_listed_zone(double latitude, float standard_zone) {
  return listed_zone(latitude, standard_zone) != nullptr;
}

ConfigResult save_config(const std::string& path, const SiteConfig& site, std::int16_t count,
                         ZoneLine zone_line, const std::string& lines_from) {
  // Through a symbolic link the file it points to is replaced, and the link
  // stays as it is.
  const std::string target = link_target(path);
  // The save writes the numbers' line (and for the setup the tz= line);
  // every other line of the file stays as it is.
  std::string later = later_lines_of(lines_from.empty() ? target : lines_from);
  if (zone_line == ZoneLine::kFromSite) later = with_zone_line(later, site.database_zone);
  const std::string line = site_config_line(site, count) + later;
  // A symbolic link stays, a file with other hard links is rewritten where
  // it is, and anything else goes through a temporary file renamed over the
  // old one (platform/replace_file.h); a device or a FIFO, never a site
  // file, is written as it is without waiting for a reader. A rewrite in
  // place cut short between its write and its cut to length leaves the new
  // line followed by the old line's tail.
  const ReplacePlan plan = plan_replacement(path, -1);
  int error = 0;
  std::unique_ptr<FileReplacement> file;
  if (plan.error == 0 && plan.kind == ReplaceKind::kRename &&
      !make_directories(directory_of(plan.target))) {
    error = errno;
  } else {
    FileReplacement::Options options;
    options.wait_for_reader = false;
    file = FileReplacement::begin(plan, options, error);
  }
  if (!file) {
    ConfigResult result = write_failure(path, error);
    // The new file itself could not be made: the code the setup shows.
    if (plan.error == 0 && plan.kind == ReplaceKind::kRename) {
      result.replace_code = file_code_of(error);
    }
    return result;
  }
  file->write(line);
  error = file->commit();
  if (error != 0) return write_failure(path, error);
  return {};
}

ConfigResult load_config(const std::string& path, SiteConfig& site, float& title_pause,
                         bool& need_setup) {
  return load_config(path, path, site, title_pause, need_setup);
}

ConfigResult load_config(const std::string& path, const std::string& save_path, SiteConfig& site,
                         float& title_pause, bool& need_setup) {
  site.international_zone = false;
  ConfigContents contents;
  ConfigResult read = read_contents(path, contents);
  if (read.status == ConfigStatus::kMissing) need_setup = true;
  if (read.status != ConfigStatus::kDone) return read;
  apply_contents(contents, site);

  ConfigResult result;
  if (site.run_count < 8) {
    title_pause = -2.0f;
    const auto counted = static_cast<std::int16_t>(site.run_count + 1);
    // Saved elsewhere (an installed program's first save), the file read
    // goes along whole.
    const ConfigResult saved = save_config(save_path, site, counted, ZoneLine::kKept, path);
    if (saved.ok()) {
      site.run_count = counted;
    } else {
      // The count only lengthens the title's waits: the site is read, so the
      // run goes on with the file as it is.
      if (saved.replace_code != 0) result.setup_error_line = setup_error_text(saved.replace_code);
      result.warning = "The run count cannot be saved in " +
                       visible_excerpt(save_path, save_path.size()) + ": " +
                       std::strerror(saved.system_error) + ". VARNEL goes on with " +
                       visible_excerpt(path, path.size()) + " as it is.";
    }
  }
  name_zone(site);
  return result;
}

ConfigResult read_one_shot_config(const std::string& path, SiteConfig& site) {
  ConfigContents contents;
  ConfigResult read = read_contents(path, contents);
  if (read.status == ConfigStatus::kMissing) read.message = missing_config_hint(path);
  if (read.status != ConfigStatus::kDone) return read;
  apply_contents(contents, site);
  // The zone is named as for the screen run, so both apply the same
  // daylight-time rule to the same file.
  site.international_zone = false;
  name_zone(site);
  return {};
}

ConfigResult read_site_config(const std::string& path, SiteConfig& site) {
  site.international_zone = false;
  ConfigContents contents;
  ConfigResult read = read_contents(path, contents);
  if (read.status != ConfigStatus::kDone) return read;
  apply_contents(contents, site);
  name_zone(site);
  return {};
}

}  // namespace varnel
