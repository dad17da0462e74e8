#pragma once
// The bench on which the date-entry and setup screens run in tests: a
// program directory of its own for the configuration file, a video memory
// and its console, scripted keys arriving on a fake clock, the keyboard and
// the form editor, and the records the screens read and change.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "driver/run_state.h"
#include "driver/screen_context.h"
#include "screen/formedit.h"
#include "screen/pickbox.h"
#include "screen/screen.h"
#include "screen/text_console.h"
#include "tests/support/testing.h"

namespace varnel::testing_screens {

class ScreenRig : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "varnel-screens-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern + "/";
    run.config_path = dir + "varnel.cfg";
    console.set_screen_mode(true);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  static void write(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Keys the user types once each screen is up: they arrive a second apart,
  // so a screen's emptying of the keyboard buffer drops none.
  void type(const std::vector<std::string>& typed) {
    for (const auto& k : typed) {
      arrival += 1.0;
      script.push_at(arrival, k);
    }
  }

  std::string text_at(int row, int col, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(video.character(0, row, col + i));
    return text;
  }
  std::vector<int> attrs_at(int row, int col, int length) const {
    std::vector<int> a;
    for (int i = 0; i < length; ++i) a.push_back(video.attribute(0, row, col + i));
    return a;
  }

  std::string dir;
  VideoMemory video;
  Screen screen{video};
  TextConsole console{screen};
  FakeClock clock;
  ScriptedKeys script{&clock};
  std::function<void()> on_wait = [] {};
  ObservedKeys keys{script, [this] { on_wait(); }};
  RecordingSound sound;
  Keyboard keyboard{keys, clock, sound};
  EditMode mode;
  FormEditor editor{screen, console, keyboard, mode, CursorShapes{}};
  PickBoxState pick_box;
  RunState run;
  SiteConfig site;
  ScreenContext ctx{screen, console, keyboard, editor, pick_box, run, site};
  double arrival = 0;
};

}  // namespace varnel::testing_screens
