#include "platform/output_device.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace varnel {

OutputDevice output_device(int fd) {
  OutputDevice device;
  device.is_terminal = fd >= 0 && ::isatty(fd) == 1;
  winsize size{};
  if (device.is_terminal && ::ioctl(fd, TIOCGWINSZ, &size) == 0) {
    device.columns = size.ws_col;
    device.rows = size.ws_row;
  }
  return device;
}

bool user_locale_is_utf8() {
  // A locale that is not installed cannot be made: the C library then stays
  // in the "C" locale, which is ASCII.
  const locale_t user = ::newlocale(LC_CTYPE_MASK, "", nullptr);
  if (user == nullptr) return false;
  const char* codeset = ::nl_langinfo_l(CODESET, user);
  const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  ::freelocale(user);
  return utf8;
}

}  // namespace varnel
