// option_docs TEMPLATE OUTPUT: writes OUTPUT, the template with its marker
// lines (@VARNEL_MANUAL_OPTIONS@, @VARNEL_ZSH_ARGUMENTS@ ...) replaced by
// the texts made from the program's option table: the build makes the
// manual page's OPTIONS and the completions' lists this way, so that they
// say what the options are, as the help does.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "driver/cli_docs.h"
#include "driver/cli_options.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: option_docs TEMPLATE OUTPUT\n";
    return 2;
  }
  const std::string template_path = argv[1];
  const std::string output_path = argv[2];
  std::ifstream in(template_path, std::ios::binary);
  std::ostringstream template_text;
  if (in.is_open()) template_text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    std::cerr << "option_docs: cannot read " << template_path << "\n";
    return 1;
  }
  std::string filled;
  const std::string fault =
      varnel::fill_option_template(template_text.str(), varnel::cli_option_table(), filled);
  if (!fault.empty()) {
    std::cerr << "option_docs: " << template_path << ": " << fault << "\n";
    return 1;
  }
  std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
  out << filled;
  out.close();
  if (!out) {
    std::cerr << "option_docs: cannot write " << output_path << "\n";
    std::remove(output_path.c_str());
    return 1;
  }
  return 0;
}
