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

// Enough for any sensible file; text past it is never looked at.
constexpr std::size_t kMostBytesRead = 64 * 1024;

std::string describe(const std::string& path, const std::string& fault) {
  return "The configuration file " + visible_excerpt(path, path.size()) + " " + fault +
         ". Correct it, or start VARNEL with the switch C to set the site up again.";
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

// Reads the file's first bytes; nullopt (errno set) when it cannot be read,
// and not_regular set for anything but a plain file (a FIFO, a device, a
// directory), which is opened without waiting for a writer and never read.
std::optional<std::string> read_file_text(const std::string& path, bool& not_regular) {
  not_regular = false;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = errno;
    not_regular = true;
    close(fd);
    errno = error;
    return std::nullopt;
  }
  // Room for the file as it stands (a byte more to see it grow), never more
  // than kMostBytesRead: a buffer of the whole limit would be cleared and
  // paged in for the twenty bytes of a usual file.
  constexpr std::size_t kFirstRead = 4096;
  const auto known = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
  std::string text(std::min(kMostBytesRead, std::max(kFirstRead, known + 1)), '\0');
  std::size_t got = 0;
  while (got < kMostBytesRead) {
    if (got == text.size()) text.resize(std::min(kMostBytesRead, text.size() * 2));
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      errno = error;
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  text.resize(got);
  return text;
}

// Splits the text into the five numbers: commas or blanks between them,
// blanks (line ends included) around them ignored, a DOS end-of-file mark
// (Ctrl+Z) ending the text. Whatever follows the fifth number is not read.
ConfigResult parse_values(const std::string& path, std::string_view text, ConfigValues& values) {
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
    skip_blanks();
    if (i < text.size() && text[i] == ',') ++i;
  }
  return {};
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

// Reads and checks the file; kMissing when there is no file.
ConfigResult read_values(const std::string& path, ConfigValues& values) {
  if (file_exists(path) == 0) {
    ConfigResult missing;
    missing.status = ConfigStatus::kMissing;
    return missing;
  }
  bool not_regular = false;
  const std::optional<std::string> text = read_file_text(path, not_regular);
  if (not_regular) return failure(describe(path, "is not a plain file"));
  if (!text) {
    return failure("The configuration file " + visible_excerpt(path, path.size()) +
                   " cannot be read: " + std::strerror(errno) + ".");
  }
  ConfigResult parsed = parse_values(path, *text, values);
  if (!parsed.ok()) return parsed;
  return check_values(path, values);
}

// The site's part of the file and the degree-minute texts, shared by both
// readers.
void apply_values(const ConfigValues& values, SiteConfig& site) {
  site.latitude = values.latitude;
  site.longitude = values.longitude;
  site.standard_zone = static_cast<float>(values.standard_zone);
  site.dst_observed = values.dst_observed == 1;  // 0 or 1, checked above
  site.run_count = static_cast<std::int16_t>(std::nearbyint(values.run_count));
  site.zone_in_effect = site.standard_zone;
  site.latitude_text = degrees_minutes_text(site.latitude, 3);
  site.longitude_text = degrees_minutes_text(site.longitude, 4);
}

struct NamedZone {
  float offset;
  const char* name;
  const char* abbrev;
};
constexpr std::array<NamedZone, 5> kNamedZones = {{{-4, "Atlantic", "AST"},
                                                   {-5, "Eastern", "EST"},
                                                   {-6, "Central", "CST"},
                                                   {-7, "Mountain", "MST"},
                                                   {-8, "Pacific", "PST"}}};

// The five named zones hold north of latitude 18; any other zone is named by
// its offset: "+5.5 Hours", "  0 Hours", "-3 Hours", abbreviated " 5.5",
// " 0", "-3".
void name_zone(SiteConfig& site) {
  if (site.latitude > 18.0) {
    for (const NamedZone& zone : kNamedZones) {
      if (site.standard_zone == zone.offset) {
        site.zone_name = zone.name;
        site.zone_abbrev = zone.abbrev;
        return;
      }
    }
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

bool is_system_program_directory(const std::string& dir) {
  // Where the system's programs live: root can write there, but a site file
  // belongs to its user, not beside the package's files.
  static constexpr std::string_view kSystemDirectories[] = {
      "/bin/", "/sbin/", "/usr/bin/", "/usr/sbin/", "/usr/local/bin/", "/usr/local/sbin/"};
  const std::string folder = with_slash(dir);
  return std::find(std::begin(kSystemDirectories), std::end(kSystemDirectories), folder) !=
         std::end(kSystemDirectories);
}

ConfigPaths config_paths(const std::string& home_dir, const ConfigEnvironment& env) {
  const std::string home_file = existing_file(home_dir);
  const std::string user_dir = user_config_directory(env);
  const std::string user_file = user_dir.empty() ? std::string() : existing_file(user_dir);
  const bool home_writable =
      !(is_system_program_directory(home_dir) && !user_dir.empty()) &&
      can_save_at(home_file.empty() ? home_dir + std::string(kConfigFileName) : home_file);
  ConfigPaths paths;
  if (home_writable || user_dir.empty()) {
    paths.save = home_file.empty() ? home_dir + std::string(kConfigFileName) : home_file;
  } else {
    paths.save = user_file.empty() ? user_dir + std::string(kConfigFileName) : user_file;
  }
  // A file of the user's own, saved because the program's folder could not
  // be written, comes before the one left in that folder.
  if (!home_writable && !user_file.empty()) {
    paths.read = user_file;
  } else if (!home_file.empty()) {
    paths.read = home_file;
  } else if (!user_file.empty()) {
    paths.read = user_file;
  } else {
    paths.read = paths.save;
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

std::string missing_config_hint(const std::string& path) {
  return "VARNEL looked for it as " + visible_excerpt(path, path.size()) +
         "; run VARNEL without switches (or with /C) to set the site up.";
}

std::string setup_error_text(int code) {
  return "Error code " + number_text(static_cast<double>(code - 256)) + " " +
         " returned by Setup routine.";
}

// The lines "tz=..." of the file at path (the zone kept for the command
// line for scripts), which a rewrite of the five numbers keeps.
static std::string kept_zone_lines(const std::string& path) {
  bool not_regular = false;
  const std::optional<std::string> text = read_file_text(path, not_regular);
  std::string kept;
  if (!text) return kept;
  std::size_t start = text->find('\n');
  while (start != std::string::npos) {
    const std::size_t end = text->find('\n', start + 1);
    const std::size_t length = end == std::string::npos ? std::string::npos : end - start;
    const std::string line = text->substr(start + 1, length);
    if (line.rfind("tz=", 0) == 0) kept += line;
    start = end;
  }
  return kept;
}

ConfigResult save_config(const std::string& path, const SiteConfig& site, std::int16_t count) {
  // Through a symbolic link the file it points to is replaced, and the link
  // stays as it is.
  const std::string target = link_target(path);
  // The zone lines the file keeps for the command line for scripts stay.
  const std::string line = site_config_line(site, count) + kept_zone_lines(target);
  // A symbolic link stays, a file with other hard links is rewritten where
  // it is, and anything else goes through a temporary file renamed over the
  // old one (platform/replace_file.h); a device or a FIFO, never a site
  // file, is written as it is without waiting for a reader. A rewrite in
  // place cut short between its write and its cut to length leaves the new
  // line followed by the old line's tail, which the reader never looks at
  // (it stops after the fifth number): the file holds the new site either way.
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
  ConfigValues values;
  ConfigResult read = read_values(path, values);
  if (read.status == ConfigStatus::kMissing) need_setup = true;
  if (read.status != ConfigStatus::kDone) return read;
  apply_values(values, site);

  ConfigResult result;
  if (site.run_count < 8) {
    title_pause = -2.0f;
    const auto counted = static_cast<std::int16_t>(site.run_count + 1);
    const ConfigResult saved = save_config(save_path, site, counted);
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
  ConfigValues values;
  ConfigResult read = read_values(path, values);
  if (read.status == ConfigStatus::kMissing) read.message = missing_config_hint(path);
  if (read.status != ConfigStatus::kDone) return read;
  apply_values(values, site);
  // The zone is named as for the screen run, so both apply the same
  // daylight-time rule to the same file.
  site.international_zone = false;
  name_zone(site);
  return {};
}

ConfigResult read_site_config(const std::string& path, SiteConfig& site) {
  site.international_zone = false;
  ConfigValues values;
  ConfigResult read = read_values(path, values);
  if (read.status != ConfigStatus::kDone) return read;
  apply_values(values, site);
  name_zone(site);
  return {};
}

}  // namespace varnel
