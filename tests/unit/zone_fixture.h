#pragma once
// Small compiled zone files made in a test, and a temporary zone database
// folder to put them in.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace varnel::zone_fixture {

struct Type {
  std::int32_t offset;  // seconds east
  std::uint8_t daylight;
  std::uint8_t abbreviation_at;  // into Spec::abbreviations
};

// The data of a zone file: its changes, their types, the abbreviations
// (each ended by a NUL) and the closing rule.
struct Spec {
  char version = '2';  // '\0' for a file of 32-bit data alone, without a rule
  std::vector<std::int64_t> change_at;
  std::vector<std::uint8_t> type_from;
  std::vector<Type> types;
  std::string abbreviations;
  std::string rule;
};

inline void put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xff);
}
inline void put64(std::string& out, std::uint64_t value) {
  for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xff);
}

inline void put_header(std::string& out, char version, std::uint32_t changes, std::uint32_t types,
                       std::uint32_t characters) {
  out += "TZif";
  out += version;
  out.append(15, '\0');
  for (std::uint32_t count : {0u, 0u, 0u, changes, types, characters}) put32(out, count);
}

inline void put_data(std::string& out, const Spec& spec, int time_width) {
  for (std::int64_t at : spec.change_at) {
    if (time_width == 8) {
      put64(out, static_cast<std::uint64_t>(at));
    } else {
      put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(at)));
    }
  }
  for (std::uint8_t type : spec.type_from) out += static_cast<char>(type);
  for (const Type& type : spec.types) {
    put32(out, static_cast<std::uint32_t>(type.offset));
    out += static_cast<char>(type.daylight);
    out += static_cast<char>(type.abbreviation_at);
  }
  out += spec.abbreviations;
}

// The file's bytes: for version 2 and later a minimal 32-bit part (one
// type, as the database's slim files have), then the 64-bit data and the
// rule between newlines.
inline std::string bytes_of(const Spec& spec) {
  std::string out;
  const auto counts = [&](std::string& to, char version) {
    put_header(to, version, static_cast<std::uint32_t>(spec.change_at.size()),
               static_cast<std::uint32_t>(spec.types.size()),
               static_cast<std::uint32_t>(spec.abbreviations.size()));
  };
  if (spec.version == '\0') {
    counts(out, '\0');
    put_data(out, spec, 4);
    return out;
  }
  put_header(out, spec.version, 0, 1, 1);
  put32(out, 0);
  out += '\0';
  out += '\0';
  out += '\0';
  counts(out, spec.version);
  put_data(out, spec, 8);
  out += '\n' + spec.rule + '\n';
  return out;
}

// A folder under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = "/tmp/varnel-zones-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  bool made() const { return !path_.empty(); }

  // Writes the bytes to a file under the folder (its folders made too) and
  // returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

 private:
  std::string path_;
};

}  // namespace varnel::zone_fixture
